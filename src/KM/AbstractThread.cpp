/*
 * Implements a cooperative stop: one mutex guards the flag, and a wait condition wakes a paused
 * loop early. stopAndWait() builds on stop() and terminates the thread once the timeout has
 * passed.
 */
#include "KM/AbstractThread.h"

#include <QDeadlineTimer>
#include <QtDebug>

namespace KM {

AbstractThread::AbstractThread(QObject* parent, bool stopped) : QThread(parent), stopped(stopped) {}

void AbstractThread::stop()
{
    // Held while the flag changes, so pause() cannot miss the wake between its test and its wait.
    QMutexLocker lock(&stopMutex);
    stopped = true;
    stopRequested.wakeAll();
}

bool AbstractThread::isStopped() const
{
    QMutexLocker lock(&stopMutex);
    return stopped;
}

bool AbstractThread::stopAndWait(qint64 timeoutMs)
{
    stop();
    if (!isRunning() || wait(QDeadlineTimer(timeoutMs, Qt::CoarseTimer)))
        return true;
    qWarning() << "Worker thread did not stop in time, terminating it:" << objectName();
    terminate();
    wait();
    return false;
}

bool AbstractThread::pause(int milliseconds)
{
    // Fixed once, so repeated wakes do not lengthen the sleep.
    const QDeadlineTimer deadline(milliseconds);
    QMutexLocker lock(&stopMutex);
    // A wake without a stop request (spurious) sleeps on until the deadline.
    while (!stopped) {
        if (!stopRequested.wait(&stopMutex, deadline))
            break;
    }
    return !stopped;
}

} // namespace KM
