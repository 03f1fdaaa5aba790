#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"
#include "TB/foundation/TableList.h"

#include <QString>

namespace TB {

// A freely defined, typed property that every article may carry a value of. The type codes
// are the keys of propertyTypeNames.
class TrunkProperty : public KM::TAbstractID<int, QString>, public StoredRecord<TrunkProperty>
{
public:
    enum Type { Undefined = 0, Text = 1, Integer = 2, Double = 3, Date = 4, Time = 5 };

    TrunkProperty() : KM::TAbstractID<int, QString>(-1) {}
    TrunkProperty(int id, const QString& name, int type, const QString& description)
        : KM::TAbstractID<int, QString>(id, name), propertyType(type), text(description)
    {
    }
    TrunkProperty(const TrunkProperty& other) = default;
    TrunkProperty& operator=(const TrunkProperty& other) = default;

    int type() const { return propertyType; }
    void setType(int code) { propertyType = code; }
    QString description() const { return text; }
    void setDescription(const QString& value) { text = value; }

    // Saved by update-then-insert (a new definition gets the id the database gave it) and
    // deleted by id (StoredRecord). The values stored for a deleted property stay; articles no
    // longer show them.
    static const SqlTable<TrunkProperty>& table();

private:
    int propertyType = Undefined;
    QString text;
};

// Every property definition, in Hungarian name order.
class TrunkPropertyList : public TableList<TrunkProperty>
{
public:
    TrunkPropertyList() : TableList<TrunkProperty>("TrunkPropertyList", true) {}
    // Without a message: a failure leaves the list empty (the item window goes on without
    // properties).
    bool loadFromDB(const QSqlDatabase& db) override;
};

} // namespace TB
