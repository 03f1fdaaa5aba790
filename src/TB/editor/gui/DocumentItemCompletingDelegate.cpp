#include "TB/editor/gui/DocumentItemCompletingDelegate.h"

#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/ItemCompletion.h"
#include "TB/foundation/DBConnection.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>

namespace TB {

DocumentItemCompletingDelegate::DocumentItemCompletingDelegate(QObject* parent) : QStyledItemDelegate(parent)
{
}

QStringList DocumentItemCompletingDelegate::entriesFor(int column, const QString& typed)
{
    QStringList entries;
    QString error;
    const bool ok = column == DocumentItemListTableModel::ItemCode
        ? ItemCompletion::codes(mainDatabase(), typed, entries, error)
        : ItemCompletion::names(mainDatabase(), typed, entries, error);
    if (!ok)
        qCDebug(itemEditorTableLog) << "completion" << error;
    return entries;
}

QWidget* DocumentItemCompletingDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                      const QModelIndex& index) const
{
    const int column = index.column();
    if (column != DocumentItemListTableModel::ItemCode && column != DocumentItemListTableModel::Name)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = new QLineEdit(parent);
    auto* completer = new QCompleter(new QStringListModel(edit), edit);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    edit->setCompleter(completer);
    connect(edit, &QLineEdit::textEdited, this, [this, edit, column](const QString& typed) { complete(edit, column, typed); });
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this, edit, column](const QString& entry) {
        edit->setText(column == DocumentItemListTableModel::ItemCode ? ItemCompletion::codeOf(entry) : entry);
        auto* self = const_cast<DocumentItemCompletingDelegate*>(this);
        emit self->commitData(edit);
        emit self->closeEditor(edit, QAbstractItemDelegate::EditNextItem);
    });
    return edit;
}

void DocumentItemCompletingDelegate::complete(QLineEdit* edit, int column, const QString& typed) const
{
    auto* model = qobject_cast<QStringListModel*>(edit->completer()->model());
    if (!model)
        return;
    model->setStringList(typed.trimmed().isEmpty() ? QStringList() : entriesFor(column, typed.trimmed()));
    edit->completer()->complete();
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
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // An untouched cell writes nothing: a line is not reloaded from the item master again.
        if (edit->text() != index.data(Qt::EditRole).toString())
            model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace TB
