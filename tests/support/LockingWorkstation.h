#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

// Another workstation on a thread of its own, on a connection of its own cloned from the main
// one: it runs its statements in a transaction, so that it holds their rows, and commits as soon
// as the main connection's session waits for one of its locks (or after kWaitLimitMs, a fault).
// So a test sees the main connection's statement meet the lock, whatever the machine's speed.
class LockingWorkstation
{
public:
    explicit LockingWorkstation(const QStringList& statements);
    ~LockingWorkstation();
    // Waits until the statements ran (true) or failed (false, see error()).
    bool waitHolding();
    // Waits until the transaction ended; whether the main session was seen waiting before it.
    bool finish();
    QString error() const { return failure; }

private:
    void run(const QStringList& statements, const QString& driver, qint64 mainSession);

    std::thread thread;
    std::atomic<int> state{0}; // 0 running, 1 holding, 2 failed
    std::atomic<bool> sawWait{false};
    QString failure;
    QString cloneName;
    QString probeName;
};
