#pragma once

#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/masterdata/Group.h"
#include "TB/masterdata/GroupType.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

class GroupItemEditorDelegate;
class GroupItemEditorDlg;
class GroupTypeItemEditorDelegate;
class GroupTypeItemEditorDlg;

// Item groups: name, description and function (its text; the code as Qt::UserRole).
struct GroupFamily : FamilyTraits<GroupFamily, Group, GroupList>
{
    using ListModel = FamilyListModel<GroupFamily>;
    using ItemModel = FamilyItemModel<GroupFamily>;
    using Delegate = GroupItemEditorDelegate;
    using EditorDlg = GroupItemEditorDlg;
    static constexpr const char* context = "Group";
    static constexpr int usedAs = RecordUses::Group;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Group", "Group list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Group", "Group editor");
    static constexpr const char* icon = ":/icons/groups.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Group", "Critical error");

    static FieldTable<Group> fields();
    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

using GroupListTableModel = GroupFamily::ListModel;
using GroupItemTableModel = GroupFamily::ItemModel;

// Group types: name, description and group (its name, or its id as a number when the group
// is gone; the id as Qt::UserRole). Refresh reads the groups and then the types, so the
// names shown are those of one moment.
class GroupTypeListTableModel : public ListTableModelT<GroupTypeList>
{
public:
    GroupTypeListTableModel(GroupTypeList* list, DBConnection* connection);
};

// One group type over the groups it may belong to (not owned).
class GroupTypeItemTableModel : public ItemTableModelT<GroupType>
{
public:
    GroupTypeItemTableModel(GroupType* groupType, GroupList* groups);

    GroupList* groups() const { return groupList; }

private:
    GroupList* groupList;
};

struct GroupTypeFamily : FamilyTraits<GroupTypeFamily, GroupType, GroupTypeList>
{
    using ListModel = GroupTypeListTableModel;
    using ItemModel = GroupTypeItemTableModel;
    using Delegate = GroupTypeItemEditorDelegate;
    using EditorDlg = GroupTypeItemEditorDlg;
    static constexpr const char* context = "GroupType";
    static constexpr int usedAs = RecordUses::GroupType;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("GroupType", "Grouptype list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("GroupType", "Grouptype editor");
    static constexpr const char* icon = ":/icons/types.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("GroupType", "Critical error");

    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

} // namespace TB
