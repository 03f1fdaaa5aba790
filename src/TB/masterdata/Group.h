#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"
#include "TB/foundation/TableList.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace TB {

// An item group: name, free description and function (0 storage item, 1 activity, 2 unit;
// texts in groupFunctionNames).
class Group : public KM::TAbstractID<int, QString>, public StoredRecord<Group>
{
public:
    Group() : KM::TAbstractID<int, QString>(-1) {}
    Group(int id, const QString& name, const QString& description, int function)
        : KM::TAbstractID<int, QString>(id, name), text(description), groupFunction(function)
    {
    }

    QString description() const { return text; }
    void setDescription(const QString& value) { text = value; }
    int function() const { return groupFunction; }
    void setFunction(int value) { groupFunction = value; }

    static const SqlTable<Group>& table();

private:
    QString text;
    int groupFunction = 0;
};

// Every item group in name order.
class GroupList : public TableList<Group>
{
public:
    GroupList() : TableList<Group>("GroupList", true) {}

    bool hasId(int id) const;
    // The name of the group of the id, or the id as a number when no group has it (a deleted
    // group stays visible by its number).
    QVariant nameOf(int id) const;
};

} // namespace TB
