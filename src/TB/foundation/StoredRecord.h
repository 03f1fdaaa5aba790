#pragma once

#include "TB/foundation/References.h"
#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/RowStamp.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace TB {

// The save and delete of a record whose table is described by its static table() (SqlTable):
// update-then-insert with the new id set on the record, and a delete that is false with an
// empty error text when the row was already gone. The record carries the stamp of the row it
// was read from (see SqlTable::versioned).
//
// Each runs in a retried transaction of its own when the caller holds none: a write moves the
// table's shared change counter, which another workstation may be moving at the same moment.
// A record that points at other rows says which (its references(), none by default): the save
// checks and holds them in its transaction before it writes.
template <typename Derived>
class StoredRecord : public StampedRow
{
public:
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
    {
        Derived& record = static_cast<Derived&>(*this);
        const Derived before = record;
        const References pointedAt = before.references();
        const bool saved = runRetriedWrite(
            db,
            [&](QString& error, QSqlError& failure) {
                // Each attempt starts from the record as given: a rolled back insert gave an id.
                record = before;
                return pointedAt.check(db, error, &failure) && Derived::table().save(db, record, userId, error, &failure);
            },
            errorText);
        if (!saved)
            record = before;
        return saved;
    }
    // The guard, when given, is a further condition of the DELETE (SqlTable::deleteStatement): the
    // row is taken first, so that the guard sees what a save holding it has just stored.
    bool deleteFromDB(const QSqlDatabase& db, QString& errorText, const QString& guard = QString()) const
    {
        const Derived& record = static_cast<const Derived&>(*this);
        const auto& table = Derived::table();
        return runRetriedWrite(
            db,
            [&](QString& error, QSqlError& failure) {
                return (guard.isEmpty() ||
                        References::holdForDelete(db, table.name(), table.keyName(), table.keyOf(record), error, &failure)) &&
                       table.remove(db, record, error, &failure, guard);
            },
            errorText);
    }
    References references() const { return References(); }
};

} // namespace TB
