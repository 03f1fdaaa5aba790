#include "TB/listframework/StampingUser.h"

#include <QMutex>

namespace TB {

namespace {
QMutex sourceMutex;
std::function<QString()>& source()
{
    static std::function<QString()> function;
    return function;
}
}

void setStampingUser(std::function<QString()> newSource)
{
    QMutexLocker lock(&sourceMutex);
    source() = std::move(newSource);
}

QString stampingUserId()
{
    std::function<QString()> current;
    {
        QMutexLocker lock(&sourceMutex);
        current = source();
    }
    return current ? current() : QString();
}

} // namespace TB
