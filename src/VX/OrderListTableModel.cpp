/*
 * Shows a borrowed order list as a table of fifteen columns, where the view edits nothing but the
 * tick in the first. The filter setters only store state and dates; refresh() then empties the
 * list, loads it through the base class's connection and lets the base class finish. Ticks are
 * written straight into the shared orders, so the owner of the list reads them there. Customer
 * names come from a partner list loaded once, at construction, from the main database.
 */
#include "VX/OrderListTableModel.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "VX/Order.h"

#include <QDebug>

namespace VX {

namespace {
constexpr int columns = 15;
}

// endDate copies startDate, which works because startDate is declared first, so the initial period
// is the single current day. The refresh() at the end loads at once, so the connection has to be
// usable before construction.
OrderListTableModel::OrderListTableModel(OrderList* orders, TB::DBConnection* partnerConnection)
    : TB::AbstractListTableModel(partnerConnection), orders(orders), state(WaitForInvoice),
      startDate(TB::currentDateTime().date()), endDate(startDate)
{
    partners.loadFromDB(TB::mainDatabase());
    refresh();
}

int OrderListTableModel::rowCount(const QModelIndex&) const { return orders ? orders->size() : 0; }

int OrderListTableModel::columnCount(const QModelIndex&) const { return columns; }

QVariant OrderListTableModel::data(const QModelIndex& index, int role) const
{
    // A view may still hold an index from before the list shrank; such a row gets an empty value.
    if (!orders || !index.isValid() || index.row() >= orders->size() || index.column() >= columns)
        return QVariant();
    const Order& order = orders->at(index.row());
    if (role == Qt::CheckStateRole)
        return index.column() == 0 ? QVariant(order.isChecked() ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 0:
        return order.getId();
    case 1:
        return order.orderNumber();
    case 2:
        // A linear search per cell; an order whose customer id has no partner shows the
        // placeholder instead.
        for (const TB::Partner& partner : partners)
            if (partner.getId() == order.customerId())
                return partner.getName();
        return QStringLiteral("-NA-");
    case 3:
        return order.customerOrganisationalUnit();
    case 4:
        return order.paymentCondition();
    case 5:
        return order.currency();
    case 6:
        return order.rate();
    case 7:
        return order.performanceDate();
    case 8:
        return order.invoiceDate();
    case 9:
        return order.dueDate();
    case 10:
        return order.invoiceNumber();
    case 11:
        return order.flowStateUser();
    case 12:
        return order.flowStateTime();
    case 13:
        return order.invoiceStateUser();
    // Only column 14 gets here, since the guard above turned away 15 and more.
    default:
        return order.invoiceStateTime();
    }
}

// Qt::Checked is 2, so 2 ticks the order while 0 and the partial state 1 both clear it.
bool OrderListTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!orders || !index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || index.row() >= orders->size())
        return false;
    (*orders)[index.row()].setChecked(value.toInt() == Qt::Checked);
    return true;
}

QVariant OrderListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columns)
        return TB::AbstractListTableModel::headerData(section, orientation, role);
    static const char* const titles[columns] = {
        "#",
        QT_TR_NOOP("Order number"),
        QT_TR_NOOP("Customer name"),
        QT_TR_NOOP("Department"),
        QT_TR_NOOP("Payment method"),
        QT_TR_NOOP("Currency"),
        QT_TR_NOOP("Exchange rate"),
        QT_TR_NOOP("Performance date"),
        QT_TR_NOOP("Invoice date"),
        QT_TR_NOOP("Due date"),
        QT_TR_NOOP("Invoice number"),
        QT_TR_NOOP("IFLOW user"),
        QT_TR_NOOP("IFLOW timestamp"),
        QT_TR_NOOP("Process user"),
        QT_TR_NOOP("Process timestamp"),
    };
    return section == 0 ? QStringLiteral("#") : tr(titles[section]);
}

Qt::ItemFlags OrderListTableModel::flags(const QModelIndex& index) const
{
    if (index.isValid() && index.column() == 0)
        return Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return TB::AbstractListTableModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

void OrderListTableModel::setDateFilter(const QDate& first, const QDate& last)
{
    startDate = first;
    endDate = last;
}

void OrderListTableModel::refresh()
{
    if (!orders)
        return;
    orders->clear();
    QString error;
    if (!orders->load(database(), state, startDate, endDate, error)) {
        // Drops rows that a load may have added before it failed, so no partial list is shown.
        orders->clear();
        qDebug() << "OrderListTableModel::refresh:" << error;
    }
    TB::AbstractListTableModel::refresh();
}

bool OrderListTableModel::removeItem(int row)
{
    if (!orders || row < 0 || row >= orders->size())
        return false;
    // Takes the order out of the shared list, so the list's owner loses it too.
    orders->removeAt(row);
    return true;
}

} // namespace VX
