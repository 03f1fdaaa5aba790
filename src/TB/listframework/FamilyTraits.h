#pragma once

#include "TB/foundation/CurrentUserId.h"
#include "TB/foundation/RecordUses.h"

#include <QSqlDatabase>
#include <QString>

namespace TB {

// "The logged-in user has no right to change these records."
QString noRightToChangeText();

// Defaults of a family; each may be redeclared by the family. Family is the deriving family,
// whose mayChange() tells whether the logged-in user may change its records.
template <typename Family, typename R, typename L>
struct FamilyTraits
{
    using Record = R;
    using List = L;
    static constexpr const char* icon = nullptr;
    // The RecordUses kind of records that others use (-1: none): such a record is deleted only
    // while nothing uses it.
    static constexpr int usedAs = -1;

    static Record newRecord() { return Record(); }
    // Saves stamp FUSER with the logged-in user. The family's right is checked here, where the
    // work is done, not only by the windows that offer it.
    static bool save(Record& record, QSqlDatabase& db, QString& error)
    {
        if (!Family::mayChange()) {
            error = noRightToChangeText();
            return false;
        }
        return record.saveToDB(db, currentUserId.value(), error);
    }
    static bool remove(Record& record, QSqlDatabase& db, QString& error)
    {
        if (!Family::mayChange()) {
            error = noRightToChangeText();
            return false;
        }
        if constexpr (Family::usedAs >= 0) {
            // One statement checks and deletes; what stopped it is named afterwards.
            const RecordUses& uses = RecordUses::of(RecordUses::Kind(Family::usedAs));
            if (record.deleteFromDB(db, error, uses.deleteGuard()))
                return true;
            if (error.isEmpty())
                error = uses.whyNotDeleted(db, QVariant(record.getId()));
            return false;
        } else {
            return record.deleteFromDB(db, error);
        }
    }
    // The sentence why the record may not be deleted, empty when it may.
    static QString deleteRefusal(const Record& record, QSqlDatabase& db)
    {
        if constexpr (Family::usedAs >= 0) {
            return RecordUses::of(RecordUses::Kind(Family::usedAs)).whyNotDeleted(db, QVariant(record.getId()));
        } else {
            (void)record;
            (void)db;
            return QString();
        }
    }
    // Last touches on the editor once its model and delegate are set.
    template <typename Dialog>
    static void setUpEditor(Dialog&)
    {
    }
};

} // namespace TB
