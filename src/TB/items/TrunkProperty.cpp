#include "TB/items/TrunkProperty.h"

#include "TB/foundation/Collation.h"

namespace TB {

const SqlTable<TrunkProperty>& TrunkProperty::table()
{
    static const auto table = SqlTable<TrunkProperty>(QStringLiteral("TTULAJDONSAGOK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &TrunkProperty::getId, &TrunkProperty::setId)
                                  .column(QStringLiteral("FNEV"), &TrunkProperty::getName, &TrunkProperty::setName)
                                  .column(QStringLiteral("FTIPUS"), &TrunkProperty::type, &TrunkProperty::setType)
                                  .column(QStringLiteral("FLEIRAS"), &TrunkProperty::description, &TrunkProperty::setDescription)
                                  .stamped()
                                  .orderedBy(QStringLiteral("FNEV"));
    return table;
}

bool TrunkProperty::saveToDB(const QSqlDatabase& db, const QString& userId, QString& error)
{
    return table().save(db, *this, userId, error);
}

bool TrunkProperty::deleteFromDB(const QSqlDatabase& db, QString& error) const
{
    return table().remove(db, *this, error);
}

bool TrunkPropertyList::load(const QSqlDatabase& db, QString& error)
{
    if (!TrunkProperty::table().loadAll(db, *this, error))
        return false;
    sortByName(*this);
    return true;
}

void TrunkPropertyList::loadFromDB(const QSqlDatabase& db)
{
    QString error;
    load(db, error);
}

} // namespace TB
