/*
 * Keeps the one shared Seams object and the mutex guarding it, both built on first use.
 */
#include "TB/foundation/Seams.h"

namespace TB {

namespace SeamsDetail {

QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

Seams& registry()
{
    static Seams seams;
    return seams;
}

}

void resetSeams()
{
    QMutexLocker locker(&SeamsDetail::lock());
    SeamsDetail::registry() = Seams();
}

} // namespace TB
