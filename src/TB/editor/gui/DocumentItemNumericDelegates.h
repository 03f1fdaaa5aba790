#pragma once

#include "TB/foundation/TypedNumber.h"

#include <QStyledItemDelegate>
#include <functional>

namespace TB {

// The number cells of the grid: a spin box of the column's rule, with the line's unit or
// currency after the number, typed with a decimal comma or point. A number left as it was shown
// goes back as it is stored, every decimal kept, and is still reported to the view; one that
// cannot be read or kept is refused under the cell and written nowhere, and the model holds the
// refusal until the cell is typed again.
class DocumentItemListNumberDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using Suffix = std::function<QString(const QModelIndex& index)>;
    DocumentItemListNumberDelegate(const NumberRule& rule, Suffix suffix, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    NumberRule rule;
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
