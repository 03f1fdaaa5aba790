/*
 * Presents a TrunkPropertyValueList as an editable one-column table, with the property names as
 * row headers. The model keeps no copy: data reads the list's entries and setData writes into
 * them, so the list must outlive the model. Only refresh touches the database, and it replaces the
 * entries, dropping edits that were not saved.
 */
#include "TB/items/TrunkPropertyValueListTableModel.h"

#include "TB/listframework/Numbers.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace TB {

TrunkPropertyValueListTableModel::TrunkPropertyValueListTableModel(TrunkPropertyValueList* values, DBConnection* connection)
    : AbstractListTableModel(connection), values(values)
{
    // Entries already in the list are replaced here, so the list needs its storage code set before
    // the model is built.
    refresh();
}

int TrunkPropertyValueListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || !values ? 0 : int(values->entries().size());
}

int TrunkPropertyValueListTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant TrunkPropertyValueListTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    // rowCount is 0 without a list, so this test also keeps the access below from a null pointer.
    if (index.row() >= rowCount() || index.column() != 0)
        return QString();
    const QVariant& value = values->entries().at(index.row()).value();
    // The editor gets the typed value, such as a QDate, and a property without a value stays
    // invalid in both roles.
    if (role == Qt::EditRole || !value.isValid())
        return value;
    switch (value.typeId()) {
    case QMetaType::Double:
        return formatDecimal(value.toDouble(), QLocale::FloatingPointShortest);
    case QMetaType::QDate:
        return hungarianLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::QTime:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value;
    }
}

bool TrunkPropertyValueListTableModel::setData(const QModelIndex& index, const QVariant& value, int)
{
    if (!index.isValid() || index.row() >= rowCount())
        return false;
    // Changes only the current value in memory. An invalid value makes the next save of this entry
    // delete its row.
    values->entries()[index.row()].setValue(value);
    // An empty role list tells the views that every role may have changed, as display and edit
    // data both come from this value.
    emit dataChanged(index, index, {});
    return true;
}

QVariant TrunkPropertyValueListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Horizontal && section == 0)
            return QCoreApplication::translate("Basic", "Value");
        if (orientation == Qt::Vertical && section >= 0 && section < rowCount())
            return values->entries().at(section).property().getName();
    }
    return AbstractListTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TrunkPropertyValueListTableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = AbstractListTableModel::flags(index);
    if (index.isValid())
        result |= Qt::ItemIsEditable;
    return result;
}

void TrunkPropertyValueListTableModel::refresh()
{
    if (!values) {
        AbstractListTableModel::refresh();
        return;
    }
    // The number and order of rows may change with the definitions, so the views are told to start
    // over. A failed read gives no message here and shows as an empty table.
    beginResetModel();
    values->loadFromDB(values->storageCode(), database());
    endResetModel();
}

bool TrunkPropertyValueListTableModel::removeItem(int row)
{
    if (!values || row < 0 || row >= values->entries().size())
        return false;
    values->entries().removeAt(row);
    return true;
}

void TrunkPropertyValueListTableModel::addItem(const TrunkPropertyValue& value)
{
    if (!values)
        return;
    const int row = int(values->entries().size());
    // Qt requires the new row's position to be announced before the list grows; the entry goes to
    // the end, whatever its name.
    beginInsertRows(QModelIndex(), row, row);
    values->entries().append(value);
    endInsertRows();
}

} // namespace TB
