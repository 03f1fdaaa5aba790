/*
 * Keeps the process-wide user id behind a mutex, so one thread may set it while others read it.
 */
#include "TB/listframework/StampingUser.h"

#include "TB/listframework/FamilyTraits.h"

#include <QCoreApplication>

namespace TB {

CurrentUserId currentUserId;

CurrentUserId& CurrentUserId::operator=(const QString& newId)
{
    QMutexLocker lock(&mutex);
    id = newId;
    return *this;
}

QString CurrentUserId::value() const
{
    QMutexLocker lock(&mutex);
    // The copy is made before the lock is released.
    return id;
}

QString noRightToChangeText()
{
    return QCoreApplication::translate("Basic", "The logged-in user has no right to change these records.");
}

} // namespace TB
