#pragma once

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
template <typename Derived>
class StoredRecord : public StampedRow
{
public:
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
    {
        Derived& record = static_cast<Derived&>(*this);
        const Derived before = record;
        const bool saved = runRetriedWrite(
            db,
            [&](QString& error, QSqlError& failure) {
                // Each attempt starts from the record as given: a rolled back insert gave an id.
                record = before;
                return Derived::table().save(db, record, userId, error, &failure);
            },
            errorText);
        if (!saved)
            record = before;
        return saved;
    }
    // The guard, when given, is a further condition of the DELETE (SqlTable::deleteStatement).
    bool deleteFromDB(const QSqlDatabase& db, QString& errorText, const QString& guard = QString()) const
    {
        return runRetriedWrite(
            db,
            [&](QString& error, QSqlError& failure) {
                return Derived::table().remove(db, static_cast<const Derived&>(*this), error, &failure, guard);
            },
            errorText);
    }
};

} // namespace TB
