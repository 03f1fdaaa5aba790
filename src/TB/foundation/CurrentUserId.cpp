/*
 * Keeps one process-wide user id behind a mutex, so a reader gets the old or the new id whole.
 */
#include "TB/foundation/CurrentUserId.h"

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
    return id;
}

} // namespace TB
