#include "TB/editor/gui/DocumentItemNumericDelegates.h"

#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/foundation/gui/NumberFields.h"

namespace TB {

namespace {
// The grid takes no negative number: a return is typed in the line editor.
NumberRule positive(NumberRule rule)
{
    rule.minimum = 0;
    return rule;
}

QString afterNumber(const QModelIndex& index, int role) { return QLatin1Char(' ') + index.data(role).toString(); }
QString unit(const QModelIndex& index) { return afterNumber(index, DocumentItemListTableModel::UnitRole); }
QString currency(const QModelIndex& index) { return afterNumber(index, DocumentItemListTableModel::CurrencyRole); }
} // namespace

DocumentItemListNumberDelegate::DocumentItemListNumberDelegate(const NumberRule& rule, Suffix suffix, QObject* parent)
    : QStyledItemDelegate(parent), rule(rule), suffix(std::move(suffix))
{
}

QWidget* DocumentItemListNumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex& index) const
{
    auto* box = new NumberSpinBox(parent);
    box->setRule(rule.named(index.model()->headerData(index.column(), Qt::Horizontal).toString()));
    box->setSuffix(suffix(index));
    return box;
}

void DocumentItemListNumberDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<NumberSpinBox*>(editor)->showNumber(index.data(Qt::EditRole).toDouble());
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
    const TypedNumber typed = box->typed();
    if (!typed.isNumber()) {
        if (lines)
            lines->refuseCell(index, typed.refusal);
        showRefusal(box, typed.refusal);
        return;
    }
    if (lines)
        lines->forgetRefusal(index);
    model->setData(index, typed.value, Qt::EditRole);
}

void DocumentItemListNumberDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                          const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

DocumentItemListAmountDelegate::DocumentItemListAmountDelegate(QObject* parent)
    : DocumentItemListNumberDelegate(positive(NumberRules::lineQuantity()), unit, parent)
{
}

DocumentItemListPercentageDelegate::DocumentItemListPercentageDelegate(QObject* parent)
    : DocumentItemListNumberDelegate(
          NumberRules::discount(), [](const QModelIndex&) { return QStringLiteral(" %"); }, parent)
{
}

DocumentItemListPriceDelegate::DocumentItemListPriceDelegate(QObject* parent)
    : DocumentItemListNumberDelegate(positive(NumberRules::lineUnitPrice()), currency, parent)
{
}

DocumentItemListTotalDelegate::DocumentItemListTotalDelegate(QObject* parent)
    : DocumentItemListNumberDelegate(positive(NumberRules::lineTotal()), currency, parent)
{
}

} // namespace TB
