/*
 * Maps GroupType to the table TTIPUSOK, declares the group it depends on, and sets up the list
 * together with the groups that name its groups. The list reaches its groups through one pointer,
 * whether they belong to the caller or to the list itself, so other code need not tell the two
 * cases apart.
 */
#include "TB/masterdata/GroupType.h"

#include <QCoreApplication>

namespace TB {

References GroupType::references() const
{
    // The braces tell where the reference is stored: table, key column, this record's id and the
    // column FCSOPORT. That column name is repeated in table() and must stay the same in both. The
    // message is completed with the name the type has at the time of this call.
    return References().require(References::group, group,
                                QCoreApplication::translate("TB::GroupType",
                                                            "The group chosen for the group type \"%1\" was deleted on another "
                                                            "workstation, so the group type was not saved. Choose another group.")
                                    .arg(getName()),
                                {table().name(), table().keyName(), getId(), QStringLiteral("FCSOPORT")});
}

const SqlTable<GroupType>& GroupType::table()
{
    static const auto table = SqlTable<GroupType>(QStringLiteral("TTIPUSOK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &GroupType::getId, &GroupType::setId)
                                  .column(QStringLiteral("FNEV"), &GroupType::getName, &GroupType::setName)
                                  .column(QStringLiteral("FCSOPORT"), &GroupType::groupId, &GroupType::setGroupId)
                                  .column(QStringLiteral("FLEIRAS"), &GroupType::description, &GroupType::setDescription)
                                  .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")},
                                           {"FLEIRAS", 255, QT_TRANSLATE_NOOP("Basic", "Description")}})
                                  .editorWidths({{"FNEV", 70}})
                                  .versioned()
                                  .orderedBy(QStringLiteral("FNEV"));
    return table;
}

// ownGroups stays empty here, so the caller must keep the group list alive as long as this list
// uses it.
GroupTypeList::GroupTypeList(GroupList* groups) : TableList<GroupType>("GroupTypeList", true), groupList(groups) {}

// ownGroups is declared before groupList in the class and is therefore initialised first; swapping
// the declarations would make get() read an unconstructed pointer. Being shared, the groups also
// stay alive for a copy of the list, whose groupList points to the same object.
GroupTypeList::GroupTypeList()
    : TableList<GroupType>("GroupTypeList", true), ownGroups(std::make_shared<GroupList>()), groupList(ownGroups.get())
{
}

} // namespace TB
