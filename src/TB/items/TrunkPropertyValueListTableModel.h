#pragma once

#include "TB/items/TrunkPropertyValue.h"
#include "TB/listframework/AbstractListTableModel.h"

namespace TB {

// The property values of one article as one column "Value", a row per property headed by its
// name. Edits go straight into the list (not owned); the article's save stores them.
class TrunkPropertyValueListTableModel : public AbstractListTableModel
{
    Q_OBJECT

public:
    // Reads the values of the list's article anew.
    TrunkPropertyValueListTableModel(TrunkPropertyValueList* values, DBConnection* connection);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The display role gives the value as the user reads it, the edit role the value itself.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Any role sets the row's value; an invalid value clears it.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void refresh() override;
    // Takes the row's entry out of the list, not out of the database.
    bool removeItem(int row) override;
    void addItem(const TrunkPropertyValue& value);

    TrunkPropertyValueList* valueList() const { return values; }

private:
    TrunkPropertyValueList* values;
};

} // namespace TB
