#pragma once

#include "TB/listframework/StampingUser.h"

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
        return record.deleteFromDB(db, error);
    }
    // Last touches on the editor once its model and delegate are set.
    template <typename Dialog>
    static void setUpEditor(Dialog&)
    {
    }
};

} // namespace TB
