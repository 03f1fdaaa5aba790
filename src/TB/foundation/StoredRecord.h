#pragma once

#include <QSqlDatabase>
#include <QString>

namespace TB {

// The save and delete of a record whose table is described by its static table() (SqlTable):
// update-then-insert with the new id set on the record, and a delete that is false with an
// empty error text when the row was already gone.
template <typename Derived>
class StoredRecord
{
public:
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
    {
        return Derived::table().save(db, static_cast<Derived&>(*this), userId, errorText);
    }
    bool deleteFromDB(const QSqlDatabase& db, QString& errorText) const
    {
        return Derived::table().remove(db, static_cast<const Derived&>(*this), errorText);
    }
};

} // namespace TB
