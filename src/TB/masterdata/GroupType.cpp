#include "TB/masterdata/GroupType.h"

namespace TB {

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

GroupTypeList::GroupTypeList(GroupList* groups) : TableList<GroupType>("GroupTypeList", true), groupList(groups) {}

GroupTypeList::GroupTypeList()
    : TableList<GroupType>("GroupTypeList", true), ownGroups(std::make_shared<GroupList>()), groupList(ownGroups.get())
{
}

} // namespace TB
