#pragma once

#include <QStyledItemDelegate>

class QLineEdit;

namespace TB {

// The editor of the item code and name cells of the line grid: a line edit that lists matching
// articles of the item master while the user types. Choosing a code writes it, which fills
// the line, and moves on to the next cell.
class DocumentItemCompletingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit DocumentItemCompletingDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The entries offered for the text typed into a cell of the column.
    static QStringList entriesFor(int column, const QString& typed);

private:
    void complete(QLineEdit* edit, int column, const QString& typed) const;
};

} // namespace TB
