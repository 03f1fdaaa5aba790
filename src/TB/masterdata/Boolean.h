#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"

#include <QString>
#include <QStringList>

namespace TB {

class Boolean : public KM::TAbstractID<bool, QString>
{
public:
    Boolean() : KM::TAbstractID<bool, QString>(false) {}
    Boolean(const bool& id, const QString& name) : KM::TAbstractID<bool, QString>(id, name) {}
};

class BooleanList : public AbstractList<Boolean>
{
public:
    // Fills the global yes/no and true/false lists with translated texts.
    static void init();
};

extern BooleanList yesNoList;
extern BooleanList trueFalseList;

// Notification kinds; the ids are bit values of a partner's notification mask.
class Notification : public KM::TAbstractID<int, QString>
{
public:
    Notification() : KM::TAbstractID<int, QString>(-1) {}
    Notification(int id, const QString& name) : KM::TAbstractID<int, QString>(id, name) {}
};

class NotificationList : public AbstractList<Notification>
{
public:
    static void init();

    // The names of the kinds a partner's notification mask holds (mask AND id equals id), in
    // list order.
    QStringList chosenNames(int mask) const;
};

extern NotificationList notificationList;

} // namespace TB
