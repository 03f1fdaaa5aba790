#pragma once

#include <QMutex>
#include <QThread>
#include <QWaitCondition>

namespace KM {

// Base of the program's worker threads, so that the owner stops any of them the same way:
// a stop request, a bounded wait, and terminate only when the thread does not end in time.
// A worker's loop pauses through pause(), which a stop request cuts short.
class AbstractThread : public QThread
{
public:
    static constexpr qint64 defaultStopTimeoutMs = 30000000;

    explicit AbstractThread(QObject* parent = nullptr, bool stopped = false);

    // Asks the loop to end at its next test of the flag; asking again changes nothing.
    virtual void stop();
    bool isStopped() const;

    // Stops the thread and waits until it has ended. True when it ended by itself within
    // the timeout, false when it had to be terminated.
    bool stopAndWait(qint64 timeoutMs = defaultStopTimeoutMs);

protected:
    // Sleeps for the given time unless a stop is asked for; false once stopped.
    bool pause(int milliseconds);

private:
    mutable QMutex stopMutex;
    QWaitCondition stopRequested;
    bool stopped;
};

} // namespace KM
