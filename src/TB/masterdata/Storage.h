#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"
#include "TB/foundation/TableList.h"

#include <QList>
#include <QMap>
#include <QString>

namespace TB {

// A storage (type 1) or a cost centre (type 0); one table holds both.
class Storage : public KM::TAbstractID<int, QString>, public StoredRecord<Storage>
{
public:
    Storage() : KM::TAbstractID<int, QString>(-1) {}
    Storage(int id, const QString& name, int type) : KM::TAbstractID<int, QString>(id, name), storageType(type) {}

    int type() const { return storageType; }
    void setType(int type) { storageType = type; }

    static const SqlTable<Storage>& table();

private:
    int storageType = 1;
};

// Every storage and cost centre in name order. The type filter only answers acceptsItem, for
// callers that offer one kind (the settings: storages for the default storage).
class StorageList : public TableList<Storage>
{
public:
    StorageList() : TableList<Storage>("StorageList", true) {}

    void clearFilter() override { types.clear(); }
    void addFilter(int type) override
    {
        if (!types.contains(type))
            types.append(type);
    }
    bool acceptsItem(const Storage& storage) override { return types.isEmpty() || types.contains(storage.type()); }

private:
    QList<int> types;
};

// The texts of the types (0 "Cost Centre", 1 "Storage"); the start-up fills the map, which the
// foundation also knows as storageKindNames.
extern QMap<int, QString>& storageTypeNames;

} // namespace TB
