#pragma once

#include "ui_AbstractItemEditorDlg.h"

#include "TB/foundation/gui/GuardedWindow.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QVariant>

class QAbstractItemModel;

namespace TB {

// A modal editor that shows one record as a table of fields. OK stays disabled until
// setModified(true), which the entity editors call for users who may change the table. Cancel,
// Escape, the window's close button and the quit of the program drop changes only after the user
// agreed.
class AbstractItemEditorDlg : public QDialog, public Ui::AbstractItemEditorDlg, public GuardedWindow
{
    Q_OBJECT

public:
    explicit AbstractItemEditorDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    virtual void setModified(bool modified);
    virtual bool isModified();
    // True when the record shown may be saved; otherwise false with the message in error, which
    // accept shows as a refusal of the input. False with an empty error: validate has told the
    // user itself (a failure, a record deleted elsewhere), and nothing more is shown.
    virtual bool validate(QString& error) = 0;

    // A field shows something else than when the editor was shown, for a user who may save it.
    bool hasUnsavedWork() override;
    bool askToDropUnsavedWork() override;

    void setModel(QAbstractItemModel* model);

    // Why a text typed into a field was not taken, the first; empty when every one was (the
    // fields' delegate holds them). The sentence shows under the table while it stands.
    virtual QString heldRefusal() const;

public Q_SLOTS:
    // Commits a cell still being edited, then closes only when validate agrees.
    void accept() override;
    // Closes without saving; changes the user typed are dropped only after the user agreed.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Remembers what each cell editor opened with, whatever delegate made it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the fields hold, cell by cell and role by role, to compare.
    QList<QMap<int, QVariant>> shownValues() const;
    void showHeldRefusal();

    QMetaObject::Connection followedDelegate;
    QMetaObject::Connection followedModel;
    bool modified = false;
    bool shownOnce = false;
    QList<QMap<int, QVariant>> shownAtStart;
};

} // namespace TB
