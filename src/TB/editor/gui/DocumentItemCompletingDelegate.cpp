/*
 * Offers matching articles in a popup while an item code or name is typed into the line grid, and
 * writes the chosen one to the model. createEditor gives the cell a line edit with its own
 * completer, and typing refills that completer's list through entriesFor. Highlighting or
 * activating an entry records its storage code and text, which setModelData uses in place of the
 * typed text. This record is shared by the whole delegate and belongs to the editor held in
 * lineEdit, so it must be emptied whenever that editor or its text changes.
 */
#include "TB/editor/gui/DocumentItemCompletingDelegate.h"

#include "KM/StringValidator.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/foundation/DBConnection.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>

namespace TB {

namespace {
using Model = DocumentItemListTableModel;

bool completes(int column) { return column == Model::ItemCode || column == Model::Name; }
}

DocumentItemCompletingDelegate::DocumentItemCompletingDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

// Any column other than ItemCode is searched by name, so the column has to be checked before this
// is called; createEditor connects the search only for the two completing columns.
bool DocumentItemCompletingDelegate::entriesFor(int column, const QString& typed, ItemCompletion::Entries& entries)
{
    QString error;
    const bool ok = column == Model::ItemCode ? ItemCompletion::codes(mainDatabase(), typed, entries, error)
                                              : ItemCompletion::names(mainDatabase(), typed, entries, error);
    if (!ok)
        qCDebug(itemEditorTableLog) << "completion" << error;
    return ok;
}

QWidget* DocumentItemCompletingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const
{
    if (!completes(index.column()))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = new QLineEdit(parent);
    // What is typed is searched for among the articles: no control character (a pasted NUL).
    edit->setValidator(&KM::sharedTextValidator);
    // Both the list and the completer are children of the line edit and are deleted with it.
    auto* completer = new QCompleter(new QStandardItemModel(edit), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    // The query has already chosen the rows. Filtering by prefix as well would hide an entry whose
    // text does not begin with what was typed.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    edit->setCompleter(completer);
    auto* self = const_cast<DocumentItemCompletingDelegate*>(this);
    // textEdited reports only the user's edits, not setText, so filling the editor neither starts
    // a query nor drops the choice.
    connect(edit, &QLineEdit::textEdited, self, &DocumentItemCompletingDelegate::lineEditTextEdited);
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::highlighted), self,
            &DocumentItemCompletingDelegate::completerHighlighted);
    connect(completer, qOverload<const QModelIndex&>(&QCompleter::activated), self,
            &DocumentItemCompletingDelegate::completerActivated);
    lineEdit = edit;
    editedColumn = index.column();
    selectedStorageCode.clear();
    selectedText.clear();
    return edit;
}

void DocumentItemCompletingDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Only the editor being followed clears the record; another one destroyed later must not wipe
    // the choice made in the open cell.
    if (editor == lineEdit) {
        lineEdit = nullptr;
        selectedStorageCode.clear();
        selectedText.clear();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void DocumentItemCompletingDelegate::lineEditTextEdited(const QString& text)
{
    // Cleared ahead of the early returns, so that typing on after a highlight writes the typed
    // text even if the query fails.
    selectedStorageCode.clear();
    selectedText.clear();
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    auto* model = qobject_cast<QStandardItemModel*>(edit->completer()->model());
    if (!model)
        return;
    ItemCompletion::Entries entries;
    // Blank text skips the query, leaving entries empty: the old list is cleared and no popup is
    // shown.
    const QString typed = text.trimmed();
    // A failed query leaves the list as it was; the typed text is still written.
    if (!typed.isEmpty() && !entriesFor(editedColumn, typed, entries))
        return;
    model->clear();
    for (const ItemCompletion::Entry& entry : std::as_const(entries)) {
        auto* row = new QStandardItem(entry.text);
        row->setData(entry.storageCode, StorageCodeRole);
        row->setEditable(false);
        model->appendRow(row);
    }
    edit->completer()->complete();
}

void DocumentItemCompletingDelegate::completerHighlighted(const QModelIndex& index)
{
    // An invalid index yields empty strings, which drops the earlier choice.
    selectedStorageCode = index.data(StorageCodeRole).toString();
    selectedText = index.data(Qt::DisplayRole).toString();
    qCDebug(itemEditorTableLog) << "Highlightedd" << selectedStorageCode;
}

void DocumentItemCompletingDelegate::completerActivated(const QModelIndex& index)
{
    selectedStorageCode = index.data(StorageCodeRole).toString();
    selectedText = index.data(Qt::DisplayRole).toString();
    qCDebug(itemEditorTableLog) << "Activatedd" << selectedStorageCode;
    if (!lineEdit)
        return;
    // Copied because the commit can lead to destroyEditor, which sets lineEdit to null before
    // closeEditor is emitted.
    QLineEdit* edit = lineEdit;
    // In the code column an entry "A1 - Screw" with code A1 puts "A1" into the editor; in the name
    // column its whole text is put there.
    const bool byCode = editedColumn == Model::ItemCode && !selectedStorageCode.isEmpty();
    edit->setText(byCode ? selectedStorageCode : selectedText);
    // The commit must come first: closing leads to destroyEditor, which empties the record
    // setModelData reads.
    emit commitData(edit);
    emit closeEditor(edit, QAbstractItemDelegate::EditNextItem);
}

void DocumentItemCompletingDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(index.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void DocumentItemCompletingDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    if (!edit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // The base class can also create a QLineEdit for other columns; such an editor must not write
    // the article chosen in this one.
    const QString code = editor == lineEdit.data() ? selectedStorageCode : QString();
    const QString name = selectedText;
    const int row = index.row();
    const int column = index.column();
    if (!code.isEmpty() && completes(column)) {
        // Emptied before writing, with copies kept, so a further commit from the same editor does
        // not load the article again.
        selectedStorageCode.clear();
        selectedText.clear();
        if (column == Model::ItemCode) {
            // Written as if typed: the article fills the line, the totals follow, and the grid
            // counts an article as entered and moves past customs code and name.
            qCDebug(itemEditorTableLog) << "storagecode set selected" << code;
            model->setData(index, code, Qt::EditRole);
        } else {
            qCDebug(itemEditorTableLog) << "name set storagecode" << code;
            // The row was read beforehand and each index is made afresh, since a model reset
            // during the first write would invalidate the old one. The name goes last so that the
            // load cannot overwrite it.
            model->setData(model->index(row, Model::ItemCode), code, Model::StorageCodeLoadRole);
            // The name of the entry chosen, also when it was only highlighted and the editor
            // still holds the typed part.
            model->setData(model->index(row, Model::Name), name, Qt::EditRole);
        }
        return;
    }
    // An untouched cell writes nothing: a line is not reloaded from the item master again.
    if (edit->text() != index.data(Qt::EditRole).toString())
        model->setData(index, edit->text(), Qt::EditRole);
}

void DocumentItemCompletingDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                          const QModelIndex& index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // "CODE - Name" entries need more room than the narrow code column.
    if (auto* edit = qobject_cast<QLineEdit*>(editor); edit && edit->completer() && index.column() == Model::ItemCode)
        edit->completer()->popup()->setMinimumWidth(3 * option.rect.width());
}

} // namespace TB
