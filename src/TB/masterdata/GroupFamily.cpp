/*
 * Describes how groups and group types appear in, and are changed through, their table models. A
 * field pairs a function that reads a value for a role with one that writes it. The group of a
 * type is stored as an id but displayed as a name, so the group type fields work over a GroupList,
 * which the list model reloads together with the types.
 */
#include "TB/masterdata/GroupFamily.h"

#include "TB/foundation/ChoiceLists.h"

namespace TB {

FieldTable<Group> GroupFamily::fields()
{
    // The function is stored as a code, with groupFunctionNames supplying its texts; the name and
    // description are plain text tied to their columns, FNEV and FLEIRAS.
    return {
        "Basic",
        {Qt::DisplayRole, Qt::UserRole},
        {columnTextField<Group>(QT_TRANSLATE_NOOP("Basic", "Name"), &Group::getName, &Group::setName, "FNEV"),
         columnTextField<Group>(QT_TRANSLATE_NOOP("Basic", "Description"), &Group::description, &Group::setDescription,
                                "FLEIRAS"),
         codeField<Group>(QT_TRANSLATE_NOOP("Basic", "Function"), &Group::function, &Group::setFunction, &groupFunctionNames)}};
}

namespace {
// The group is shown by the name of the group of its id among the groups given (its id when
// none has it); only an id of those groups is taken.
FieldTable<GroupType> groupTypeFields(const GroupList* groups)
{
    // Both functions capture the bare pointer, so the group list must outlive every model built
    // with these fields. It may be null: the id is then shown in place of the name, and no change
    // is accepted.
    Field<GroupType> group{QT_TRANSLATE_NOOP("Basic", "Group"),
                           [groups](const GroupType& type, int role) {
                               if (role == Qt::UserRole || !groups)
                                   return QVariant(type.groupId());
                               return groups->nameOf(type.groupId());
                           },
                           [groups](GroupType& type, const QVariant& value, int) {
                               bool ok = false;
                               const int id = value.toInt(&ok);
                               // The ok test keeps unreadable text, which toInt turns into 0, from
                               // being taken as an id. Refusing ids outside the list also means
                               // that -1, no group chosen, cannot be set again unless a group has
                               // that id.
                               if (!ok || !groups || !groups->hasId(id))
                                   return false;
                               type.setGroupId(id);
                               return true;
                           }};
    return {"Basic",
            {Qt::DisplayRole, Qt::UserRole},
            {columnTextField<GroupType>(QT_TRANSLATE_NOOP("Basic", "Name"), &GroupType::getName, &GroupType::setName, "FNEV"),
             columnTextField<GroupType>(QT_TRANSLATE_NOOP("Basic", "Description"), &GroupType::description,
                                        &GroupType::setDescription, "FLEIRAS"),
             group}};
}
}

GroupTypeListTableModel::GroupTypeListTableModel(GroupTypeList* list, DBConnection* connection)
    : ListTableModelT(list, connection, groupTypeFields(list->groups()), [list](GroupTypeList& fresh, QSqlDatabase& db) {
          // The group names shown are those of the same moment as the types.
          if (list->groups())
              list->groups()->loadFromDB(db);
          // The groups are reloaded in place, in the very object the field functions point to,
          // while the types go into the separate list passed in.
          fresh.loadFromDB(db);
      })
{
}

// The group list is used twice: the fields look names up in it, and groups() hands it out. The
// caller keeps it alive.
GroupTypeItemTableModel::GroupTypeItemTableModel(GroupType* groupType, GroupList* groups)
    : ItemTableModelT(groupType, groupTypeFields(groups)), groupList(groups)
{
}

} // namespace TB
