/*
 * Edits a cell through an integer spin box: createEditor() builds it, setEditorData() fills it
 * from the model's display value and setModelData() writes the number back under Qt::EditRole.
 * Both transfers do nothing for an editor of another type.
 */
#include "TB/listframework/gui/AbstractItemEditorDelegate.h"

#include <QSpinBox>

namespace TB {

AbstractItemEditorDelegate::AbstractItemEditorDelegate(QObject* parent) : QItemDelegate(parent) {}

QWidget* AbstractItemEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new QSpinBox(parent);
    editor->setRange(0, 100);
    return editor;
}

void AbstractItemEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* spinBox = qobject_cast<QSpinBox*>(editor))
        spinBox->setValue(index.model()->data(index, Qt::DisplayRole).toInt());
}

void AbstractItemEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* spinBox = qobject_cast<QSpinBox*>(editor)) {
        // Typed text still pending is turned into the value first; otherwise value() could return
        // the earlier number.
        spinBox->interpretText();
        model->setData(index, spinBox->value(), Qt::EditRole);
    }
}

void AbstractItemEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                      const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace TB
