#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/foundation/SqlTable.h"

#include <QSqlDatabase>
#include <QString>

namespace TB {

// A freely defined, typed property that every article may carry a value of. The type codes
// are the keys of propertyTypeNames.
class TrunkProperty : public KM::TAbstractID<int, QString>
{
public:
    enum Type { Undefined = 0, Text = 1, Integer = 2, Double = 3, Date = 4, Time = 5 };
    // The longest name and description the editor takes.
    static constexpr int NameLength = 70;
    static constexpr int DescriptionLength = 255;

    TrunkProperty() : KM::TAbstractID<int, QString>(-1) {}
    TrunkProperty(int id, const QString& name, int type, const QString& description)
        : KM::TAbstractID<int, QString>(id, name), propertyType(type), text(description) {}
    TrunkProperty(const TrunkProperty& other) = default;
    TrunkProperty& operator=(const TrunkProperty& other)
    {
        KM::TAbstractID<int, QString>::operator=(other);
        propertyType = other.propertyType;
        text = other.text;
        return *this;
    }

    int type() const { return propertyType; }
    void setType(int code) { propertyType = code; }
    QString description() const { return text; }
    void setDescription(const QString& value) { text = value; }

    // Update-then-insert; a new definition gets the id the database gave it.
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& error);
    // False with an empty error text when the row was already gone. The values stored for the
    // property stay; articles no longer show them.
    bool deleteFromDB(const QSqlDatabase& db, QString& error) const;

    static const SqlTable<TrunkProperty>& table();

private:
    int propertyType = Undefined;
    QString text;
};

// Every property definition, in Hungarian name order.
class TrunkPropertyList : public AbstractList<TrunkProperty>
{
public:
    // Replaces the contents; false with the database's text, the list then empty.
    bool load(const QSqlDatabase& db, QString& error);
    // The same without a message: a failure leaves the list empty.
    void loadFromDB(const QSqlDatabase& db);
};

} // namespace TB
