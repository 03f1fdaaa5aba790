#pragma once

#include <QDoubleSpinBox>
#include <QStyledItemDelegate>

namespace TB {

// The spin box of the price cells: remembers the value it was opened with, so that a price the
// user did not touch is written back with all its decimals rather than as the two it shows.
class DocumentItemListPriceDoubleSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit DocumentItemListPriceDoubleSpinBox(QWidget* parent = nullptr);

    double startValue = 0;
    double currentValue = 0;

public Q_SLOTS:
    void valueChangedSlot(double value);
};

// Quantity cells: a spin box with the line's unit; a quantity of 0 is not written.
class DocumentItemListAmountDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Discount cells: 0 to below 100 percent; 100 is not written.
class DocumentItemListPercentageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Unit and net price cells: a spin box with the line's currency; a price of 0 or less is not
// written, an untouched one keeps its decimals.
class DocumentItemListPriceDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace TB
