#include "TB/editor/gui/DocumentItemNumericDelegates.h"

#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/numbers/gui/NumberFields.h"

namespace TB {

namespace {
QString afterNumber(const QModelIndex& index, int role) { return QLatin1Char(' ') + index.data(role).toString(); }
QString unit(const QModelIndex& index) { return afterNumber(index, DocumentItemListTableModel::UnitRole); }
QString currency(const QModelIndex& index) { return afterNumber(index, DocumentItemListTableModel::CurrencyRole); }
} // namespace

DocumentItemListNumberDelegate::DocumentItemListNumberDelegate(Suffix suffix, QObject* parent)
    : QStyledItemDelegate(parent), suffix(std::move(suffix))
{
}

QWidget* DocumentItemListNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex& index) const
{
    auto* box = new NumberSpinBox(parent);
    if (const auto* lines = qobject_cast<const DocumentItemListTableModel*>(index.model()))
        box->setRule(lines->numberRule(index.column()));
    box->setSuffix(suffix(index));
    return box;
}

void DocumentItemListNumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<NumberSpinBox*>(editor);
    box->showNumber(index.data(Qt::EditRole).toDouble());
    // A text typed before and not taken is typed on, not replaced by the number it did not change.
    const QVariant typed = index.data(DocumentItemListTableModel::TypedTextRole);
    if (typed.isValid())
        box->showTyped(typed.toString());
}

void DocumentItemListNumberDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<NumberSpinBox*>(editor);
    auto* lines = qobject_cast<DocumentItemListTableModel*>(model);
    if (!box->isTouched()) {
        // Left as shown: the stored number goes back as it is, and the view hears of the edit.
        if (lines)
            lines->forgetRefusal(index);
        model->setData(index, index.data(Qt::EditRole), Qt::EditRole);
        return;
    }
    // The model reads what was typed with the column's rule and takes it or says why not.
    if (!model->setData(index, box->typedText(), Qt::EditRole) && lines)
        showRefusal(box, index.data(Qt::ToolTipRole).toString());
}

void DocumentItemListNumberDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                          const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

DocumentItemListAmountDelegate::DocumentItemListAmountDelegate(QObject* parent) : DocumentItemListNumberDelegate(unit, parent) {}

DocumentItemListPercentageDelegate::DocumentItemListPercentageDelegate(QObject* parent)
    : DocumentItemListNumberDelegate([](const QModelIndex&) { return QStringLiteral(" %"); }, parent)
{
}

DocumentItemListPriceDelegate::DocumentItemListPriceDelegate(QObject* parent) : DocumentItemListNumberDelegate(currency, parent)
{
}

DocumentItemListTotalDelegate::DocumentItemListTotalDelegate(QObject* parent) : DocumentItemListNumberDelegate(currency, parent)
{
}

} // namespace TB
