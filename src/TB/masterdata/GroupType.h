#pragma once

#include "TB/masterdata/Group.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace TB {

// A group type: the finer class of an article within its group (groupId; -1 while none chosen).
class GroupType : public KM::TAbstractID<int, QString>, public StoredRecord<GroupType>
{
public:
    GroupType() : KM::TAbstractID<int, QString>(-1) {}
    GroupType(int id, const QString& name, int groupId, const QString& description)
        : KM::TAbstractID<int, QString>(id, name), group(groupId), text(description)
    {
    }

    int groupId() const { return group; }
    void setGroupId(int value) { group = value; }
    QString description() const { return text; }
    void setDescription(const QString& value) { text = value; }

    static const SqlTable<GroupType>& table();
    // The group it belongs to, checked by its save.
    References references() const;

private:
    int group = -1;
    QString text;
};

// Every group type in name order, with the groups that name their groups. The filter (group
// ids) never changes what the list holds; it answers acceptsItem for callers that offer the
// types of one group.
class GroupTypeList : public TableList<GroupType>
{
public:
    // Over a group list of the caller's, which it neither loads nor owns.
    explicit GroupTypeList(GroupList* groups);
    // Over a group list of its own.
    GroupTypeList();

    GroupList* groups() const { return groupList; }

    void clearFilter() override { groupIds.clear(); }
    void addFilter(int groupId) override { groupIds.append(groupId); }
    bool acceptsItem(const GroupType& type) override { return groupIds.isEmpty() || groupIds.contains(type.groupId()); }

private:
    std::shared_ptr<GroupList> ownGroups;
    GroupList* groupList;
    QList<int> groupIds;
};

} // namespace TB
