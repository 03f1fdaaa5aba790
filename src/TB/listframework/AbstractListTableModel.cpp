/*
 * Supplies the defaults of an empty table and the announcements that attached views rely on. A
 * subclass overrides the counts, data and removeItem; removeRows, refresh and refreshRow then tell
 * the views what changed.
 */
#include "TB/listframework/AbstractListTableModel.h"

#include "TB/foundation/DBConnection.h"

namespace TB {

AbstractListTableModel::AbstractListTableModel(DBConnection* connection) : QAbstractTableModel(nullptr), connection(connection) {}

QSqlDatabase AbstractListTableModel::database() const
{
    QSqlDatabase* current = connection ? connection->database() : nullptr;
    return current ? *current : QSqlDatabase();
}

int AbstractListTableModel::rowCount(const QModelIndex&) const { return 0; }

int AbstractListTableModel::columnCount(const QModelIndex&) const { return 0; }

QVariant AbstractListTableModel::data(const QModelIndex&, int) const { return QVariant(); }

bool AbstractListTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // Subtracting avoids an overflow of row + count. With 5 rows, removing 3 from row 3 is
    // refused, as 3 > 2.
    if (parent.isValid() || row < 0 || count < 1 || row > rowCount(parent) - count)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        // The same row is removed each time, because the next one moves up into its place.
        if (!removeItem(row)) {
            // Part of the rows may be gone already: the views start again from the data.
            endRemoveRows();
            beginResetModel();
            endResetModel();
            return false;
        }
    }
    endRemoveRows();
    return true;
}

void AbstractListTableModel::sort(int column, Qt::SortOrder)
{
    if (column != 0)
        return;
    // No row is moved between the two signals.
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

void AbstractListTableModel::refresh()
{
    beginResetModel();
    endResetModel();
}

bool AbstractListTableModel::removeItem(int) { return true; }

void AbstractListTableModel::refreshRow(int row)
{
    const int columns = columnCount();
    if (row < 0 || row >= rowCount() || columns < 1)
        return;
    // The empty role list means that any role may have changed.
    emit dataChanged(index(row, 0), index(row, columns - 1), {});
}

} // namespace TB
