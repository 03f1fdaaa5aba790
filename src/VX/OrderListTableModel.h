#pragma once

#include "TB/listframework/AbstractListTableModel.h"
#include "TB/partners/PartnerList.h"

#include <QDate>

namespace VX {

class OrderList;

// The orders of one import state and invoice-date period, one row each; column 0 carries the
// tick of the import. The list belongs to the window; the model reads and ticks it.
class OrderListTableModel : public TB::AbstractListTableModel
{
    Q_OBJECT

public:
    OrderListTableModel(OrderList* orders, TB::DBConnection* partnerConnection);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int stateFilter() const { return state; }
    void setStateFilter(int value) { state = value; }
    void setDateFilter(const QDate& first, const QDate& last);

    // Reads the list again; a failure leaves it empty and goes to the debug log.
    void refresh() override;
    bool removeItem(int row) override;

private:
    OrderList* orders;
    int state;
    QDate startDate;
    QDate endDate;
    TB::PartnerList partners;
};

} // namespace VX
