#pragma once

#include <QStyledItemDelegate>
#include <functional>

namespace TB {

// The number cells of the grid: a spin box of the column's rule (the model's), with the line's
// unit or currency after the number, typed with a decimal comma or point. A number left as it
// was shown goes back as it is stored, every decimal kept, and is still reported to the view;
// what was typed goes to the model as typed, which takes it or holds it as refused, the cell
// showing it, until the cell is typed again. A cell opened again shows the text refused.
class DocumentItemListNumberDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using Suffix = std::function<QString(const QModelIndex& index)>;
    DocumentItemListNumberDelegate(Suffix suffix, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Suffix suffix;
};

// Quantity cells, with the line's unit; more than 0 (a negative quantity is typed in the line
// editor).
class DocumentItemListAmountDelegate : public DocumentItemListNumberDelegate
{
public:
    explicit DocumentItemListAmountDelegate(QObject* parent = nullptr);
};

// Discount cells: 0 to below 100 percent.
class DocumentItemListPercentageDelegate : public DocumentItemListNumberDelegate
{
public:
    explicit DocumentItemListPercentageDelegate(QObject* parent = nullptr);
};

// Unit and net price cells, with the line's currency; more than 0.
class DocumentItemListPriceDelegate : public DocumentItemListNumberDelegate
{
public:
    explicit DocumentItemListPriceDelegate(QObject* parent = nullptr);
};

// Line total cells, with the line's currency: money, more than 0.
class DocumentItemListTotalDelegate : public DocumentItemListNumberDelegate
{
public:
    explicit DocumentItemListTotalDelegate(QObject* parent = nullptr);
};

} // namespace TB
