/*
 * Maps Group to the table TCSOPORTOK and answers lookups by id on a loaded GroupList. Both lookups
 * scan the list in memory and never query the database, so they know only the groups read by the
 * last load.
 */
#include "TB/masterdata/Group.h"

namespace TB {

const SqlTable<Group>& Group::table()
{
    // Built once, on the first call, and shared by all groups. The widths and the sort order refer
    // to columns by name, so renaming one means changing it there too.
    static const auto table = SqlTable<Group>(QStringLiteral("TCSOPORTOK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &Group::getId, &Group::setId)
                                  .column(QStringLiteral("FNEV"), &Group::getName, &Group::setName)
                                  .column(QStringLiteral("FLEIRAS"), &Group::description, &Group::setDescription)
                                  .column(QStringLiteral("FFUNKCIO"), &Group::function, &Group::setFunction)
                                  .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")},
                                           {"FLEIRAS", 255, QT_TRANSLATE_NOOP("Basic", "Description")}})
                                  .editorWidths({{"FNEV", 70}})
                                  .versioned()
                                  .orderedBy(QStringLiteral("FNEV"));
    return table;
}

bool GroupList::hasId(int id) const
{
    for (const Group& group : *this)
        if (group.getId() == id)
            return true;
    return false;
}

QVariant GroupList::nameOf(int id) const
{
    for (const Group& group : *this)
        if (group.getId() == id)
            return group.getName();
    // Returned as an int inside the QVariant, whereas a found name is a string.
    return id;
}

} // namespace TB
