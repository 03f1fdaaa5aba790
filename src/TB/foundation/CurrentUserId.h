#pragma once

#include <QMutex>
#include <QString>
#include <QVariant>

namespace TB {

// The id of the logged-in user, written into every FUSER. The login sets it; the saves below
// the shell read it. Worker threads read it while a login may replace it, so every access takes
// the lock and a reader gets its own copy.
class CurrentUserId
{
public:
    CurrentUserId& operator=(const QString& id);
    QString value() const;
    operator QString() const { return value(); }
    operator QVariant() const { return value(); }
    bool isEmpty() const { return value().isEmpty(); }

private:
    mutable QMutex mutex;
    QString id;
};

extern CurrentUserId currentUserId;

} // namespace TB
