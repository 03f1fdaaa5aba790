/*
 * Fills the global lists of yes/no, true/false and notification kinds. Texts are translated when
 * appended, so the translator must be installed before init() runs, and a second call would append
 * duplicates.
 */
#include "TB/masterdata/Boolean.h"

#include <QCoreApplication>

namespace TB {

BooleanList yesNoList;
BooleanList trueFalseList;
NotificationList notificationList;

void BooleanList::init()
{
    yesNoList.append(Boolean(true, QCoreApplication::translate("QApplication", "Yes", "Basic")));
    yesNoList.append(Boolean(false, QCoreApplication::translate("QApplication", "No", "Basic")));
    trueFalseList.append(Boolean(true, QCoreApplication::translate("QApplication", "True", "Basic")));
    trueFalseList.append(Boolean(false, QCoreApplication::translate("QApplication", "False", "Basic")));
}

void NotificationList::init()
{
    notificationList.append(Notification(1, QCoreApplication::translate("QApplication", "New invoice", "Basic")));
    notificationList.append(Notification(2, QCoreApplication::translate("QApplication", "Payment reminder", "Basic")));
}

QStringList NotificationList::chosenNames(int mask) const
{
    QStringList names;
    // A mask of 3 gives both names, 2 only the payment reminder, and 0 an empty list.
    for (const Notification& kind : *this)
        if ((mask & kind.getId()) == kind.getId())
            names << kind.getName();
    return names;
}

} // namespace TB
