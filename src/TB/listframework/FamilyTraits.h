#pragma once

#include "TB/listframework/StampingUser.h"

#include <QSqlDatabase>
#include <QString>

namespace TB {

// Defaults of a family; each may be redeclared by the family.
template <typename R, typename L>
struct FamilyTraits
{
    using Record = R;
    using List = L;
    static constexpr const char* icon = nullptr;

    static Record newRecord() { return Record(); }
    // Saves stamp FUSER with the logged-in user.
    static bool save(Record& record, QSqlDatabase& db, QString& error)
    {
        return record.saveToDB(db, currentUserId.value(), error);
    }
    static bool remove(Record& record, QSqlDatabase& db, QString& error) { return record.deleteFromDB(db, error); }
    // Last touches on the editor once its model and delegate are set.
    template <typename Dialog>
    static void setUpEditor(Dialog&)
    {
    }
};

} // namespace TB
