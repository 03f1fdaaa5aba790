#pragma once

#include "TB/editor/ItemCompletion.h"

#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

namespace TB {

// The editor of the item code and name cells of the line grid: a line edit that lists matching
// articles of the item master while the user types. An article chosen from the list (or the
// one highlighted when the editor closes) fills the line: code, customs code, name, unit, the
// price in the line's currency, VAT rate; quantity and discount stay. Then the grid moves on.
class DocumentItemCompletingDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Where an entry of the list keeps its article's storage code.
    static constexpr int StorageCodeRole = Qt::UserRole + 1;

    explicit DocumentItemCompletingDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The entries offered for the text typed into a cell of the column; false (logged) when
    // the query failed.
    static bool entriesFor(int column, const QString& typed, ItemCompletion::Entries& entries);

private slots:
    void lineEditTextEdited(const QString& text);
    void completerHighlighted(const QModelIndex& index);
    void completerActivated(const QModelIndex& index);

private:
    // The article of the entry last highlighted or chosen in the open editor, and the entry's
    // text; emptied when the editor opens, on every keystroke and once written.
    mutable QString selectedStorageCode;
    mutable QString selectedText;
    mutable QPointer<QLineEdit> lineEdit;
    mutable int editedColumn = -1;
};

} // namespace TB
