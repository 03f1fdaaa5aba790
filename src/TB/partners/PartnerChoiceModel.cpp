/*
 * Serves a flat list of partners to a box and finds a partner's row by id. The id lookup uses the
 * list's ready index until an edit changes ids or row positions; from then on the rows are
 * searched one by one, until setChoices brings a new list.
 */
#include "TB/partners/PartnerChoiceModel.h"

namespace TB {

void PartnerChoiceModel::setChoices(const PartnerChoices::List& list)
{
    beginResetModel();
    choices = list;
    indexed = true;
    endResetModel();
}

int PartnerChoiceModel::rowOfId(int id) const
{
    if (indexed)
        return int(choices.rowById.value(id, -1));
    // The index may now point to wrong rows, so the rows themselves decide; the first one with the
    // id counts.
    for (qsizetype row = 0; row < choices.rows.size(); ++row)
        if (choices.rows.at(row).id == id)
            return int(row);
    return -1;
}

int PartnerChoiceModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(choices.rows.size()); }

QVariant PartnerChoiceModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= choices.rows.size())
        return {};
    const PartnerChoice& choice = choices.rows.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return choice.name;
    if (role == Qt::UserRole)
        return choice.id;
    return {};
}

bool PartnerChoiceModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= choices.rows.size())
        return false;
    // The non-const access detaches the rows from the list they were shared with, so other holders
    // do not see the edit.
    PartnerChoice& choice = choices.rows[index.row()];
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // A new name moves no row and changes no id, so the index stays valid.
        choice.name = value.toString();
    } else if (role == Qt::UserRole) {
        choice.id = value.toInt();
        indexed = false;
    } else {
        return false;
    }
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags PartnerChoiceModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool PartnerChoiceModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to the size is allowed and appends.
    if (parent.isValid() || row < 0 || row > choices.rows.size() || count < 1)
        return false;
    beginInsertRows(parent, row, row + count - 1);
    choices.rows.insert(row, count, PartnerChoice());
    indexed = false;
    endInsertRows();
    return true;
}

bool PartnerChoiceModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // With 5 rows, removing 3 from row 3 is refused, as 3 + 3 exceeds 5.
    if (parent.isValid() || row < 0 || count < 1 || row + count > choices.rows.size())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    choices.rows.remove(row, count);
    indexed = false;
    endRemoveRows();
    return true;
}

} // namespace TB
