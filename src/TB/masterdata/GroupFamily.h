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

// Groups: name, description and function (its text; the code as Qt::UserRole).
class GroupListTableModel : public ListTableModelT<GroupList>
{
    Q_OBJECT

public:
    GroupListTableModel(GroupList* list, DBConnection* connection);
};

class GroupItemTableModel : public ItemTableModelT<Group>
{
    Q_OBJECT

public:
    explicit GroupItemTableModel(Group* group);
};

struct GroupFamily : FamilyTraits<Group, GroupList>
{
    using ListModel = GroupListTableModel;
    using ItemModel = GroupItemTableModel;
    using Delegate = GroupItemEditorDelegate;
    using EditorDlg = GroupItemEditorDlg;
    static constexpr const char* context = "Group";
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Group", "Group list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Group", "Group editor");
    static constexpr const char* icon = ":/icons/groups.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Group", "Critical error");

    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

// Group types: name, description and group (its name, or its id as a number when the group
// is gone; the id as Qt::UserRole). Refresh reads the groups and then the types.
class GroupTypeListTableModel : public ListTableModelT<GroupTypeList>
{
    Q_OBJECT

public:
    GroupTypeListTableModel(GroupTypeList* list, DBConnection* connection);
};

// One group type over the groups it may belong to (not owned).
class GroupTypeItemTableModel : public ItemTableModelT<GroupType>
{
    Q_OBJECT

public:
    GroupTypeItemTableModel(GroupType* groupType, GroupList* groups);

    GroupList* groups() const { return groupList; }

private:
    GroupList* groupList;
};

struct GroupTypeFamily : FamilyTraits<GroupType, GroupTypeList>
{
    using ListModel = GroupTypeListTableModel;
    using ItemModel = GroupTypeItemTableModel;
    using Delegate = GroupTypeItemEditorDelegate;
    using EditorDlg = GroupTypeItemEditorDlg;
    static constexpr const char* context = "GroupType";
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("GroupType", "Grouptype list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("GroupType", "Grouptype editor");
    static constexpr const char* icon = ":/icons/types.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("GroupType", "Critical error");

    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

} // namespace TB
