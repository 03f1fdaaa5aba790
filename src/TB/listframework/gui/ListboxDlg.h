#pragma once

#include "ui_ListboxDlg.h"

#include <QDialog>
#include <QVariant>

class QListWidgetItem;

namespace TB {

// Chooser of one entry from a list of texts, each optionally carrying a data value (user role);
// checkable entries let a caller read several choices from the check states.
class ListboxDlg : public QDialog, public Ui::ListboxDlg
{
    Q_OBJECT

public:
    explicit ListboxDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    // The list owns the entry from then on.
    void addItem(QListWidgetItem* item);
    void addDataItem(const QString& text, const QVariant& data);
    void clear();

    // -1, the integer -1 and an empty text when no entry is current.
    int currentIndex() const;
    QString currentText() const;
    QVariant currentData() const;

    // Runs the dialog modally (through the registry's chooser runner when one is set).
    int run();
};

} // namespace TB
