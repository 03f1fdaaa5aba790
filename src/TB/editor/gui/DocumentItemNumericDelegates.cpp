#include "TB/editor/gui/DocumentItemNumericDelegates.h"

#include "TB/editor/DocumentItemListTableModel.h"

namespace TB {

namespace {
// The model refuses more than this, so the spin box does not offer it.
constexpr double largest = DocumentItemListTableModel::maxAmount;

QDoubleSpinBox* spinBox(QDoubleSpinBox* box, double maximum, const QString& suffix)
{
    box->setMinimum(0);
    box->setMaximum(maximum);
    box->setSuffix(suffix);
    return box;
}
} // namespace

DocumentItemListPriceDoubleSpinBox::DocumentItemListPriceDoubleSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    connect(this, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &DocumentItemListPriceDoubleSpinBox::valueChangedSlot);
}

void DocumentItemListPriceDoubleSpinBox::valueChangedSlot(double value) { currentValue = value; }

QWidget* DocumentItemListAmountDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex& index) const
{
    return spinBox(new QDoubleSpinBox(parent), largest,
                   QLatin1Char(' ') + index.data(DocumentItemListTableModel::UnitRole).toString());
}

void DocumentItemListAmountDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
}

void DocumentItemListAmountDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<QDoubleSpinBox*>(editor);
    box->interpretText();
    if (box->value() != 0)
        model->setData(index, box->value(), Qt::EditRole);
}

void DocumentItemListAmountDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                          const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QWidget* DocumentItemListPercentageDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return spinBox(new QDoubleSpinBox(parent), 100, QStringLiteral(" %"));
}

void DocumentItemListPercentageDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<QDoubleSpinBox*>(editor)->setValue(index.data(Qt::EditRole).toDouble());
}

void DocumentItemListPercentageDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<QDoubleSpinBox*>(editor);
    box->interpretText();
    if (box->value() < 100)
        model->setData(index, box->value(), Qt::EditRole);
}

void DocumentItemListPercentageDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                              const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

QWidget* DocumentItemListPriceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    return spinBox(new DocumentItemListPriceDoubleSpinBox(parent), largest,
                   QLatin1Char(' ') + index.data(DocumentItemListTableModel::CurrencyRole).toString());
}

void DocumentItemListPriceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = static_cast<DocumentItemListPriceDoubleSpinBox*>(editor);
    const double value = index.data(Qt::EditRole).toDouble();
    box->setValue(value);
    box->startValue = value;
    box->currentValue = value;
}

void DocumentItemListPriceDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* box = static_cast<DocumentItemListPriceDoubleSpinBox*>(editor);
    box->interpretText();
    if (box->value() <= 0)
        return;
    // The box shows two decimals: a price the user left alone goes back as it was.
    if (!qFuzzyCompare(box->currentValue, box->startValue))
        model->setData(index, box->value(), Qt::EditRole);
    else
        model->setData(index, index.data(Qt::EditRole), Qt::EditRole);
}

void DocumentItemListPriceDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                         const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace TB
