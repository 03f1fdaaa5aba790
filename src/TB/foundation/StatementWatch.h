#pragma once

#include "TB/foundation/DatabaseKind.h"

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QVariant;

namespace TB {

// Ends a statement of one connection that waits too long, from a thread of its own, for the
// kinds whose own time-outs need a server that still runs (DatabaseKind::interrupt). The
// connection's thread arms the watch before each statement and disarms it after; a statement
// still running at its limit is interrupted: a lock wait, where the kind has no lock time-out,
// is cancelled at the lock limit; any statement is cancelled at the statement limit and cut
// off (its socket closed, or the client library's abort) a grace period later, which a server
// that stopped answering needs. Each wait ends at its own limit: arming wakes the watch's thread
// when it is idle or sleeps until a later deadline than the statement's first (a lock limit after
// a statement that had none), and costs no wake-up otherwise.
class StatementWatch
{
public:
    enum class Ended { No, LockLimit, StatementLimit };

    StatementWatch();
    ~StatementWatch();
    StatementWatch(const StatementWatch&) = delete;
    StatementWatch& operator=(const StatementWatch&) = delete;

    // What is interrupted and how: the session's socket (CloseSocket) or the client library's
    // handle of the session (CancelOperation); set while no statement runs. None: nothing is.
    void setTarget(DatabaseKind::Interrupt how, qintptr handle);
    // The socket or handle of the open connection of the driver's handle (the value of
    // QSqlDriver::handle()), 0 when it cannot be had.
    static qintptr targetOf(DatabaseKind::Interrupt how, const QVariant& driverHandle);

    // lockMs 0: the statement holds no lock wait to end.
    void arm(int lockMs, int statementMs, int graceMs);
    // Whether, and at which limit, the watch interrupted the statement.
    Ended disarm();

private:
    using Clock = std::chrono::steady_clock;
    enum class Stage { Lock, Statement, Cut, Done };
    void loop();
    void interrupt(bool abort);

    std::mutex mutex;
    std::condition_variable wake;
    std::thread thread;
    bool stopping = false;
    bool idle = false;
    // The deadline the watch's thread sleeps until; the latest time point while it does not.
    Clock::time_point sleepsUntil = Clock::time_point::max();
    bool armed = false;
    Stage stage = Stage::Done;
    Clock::time_point lockAt;
    Clock::time_point statementAt;
    Clock::time_point cutAt;
    Ended ended = Ended::No;
    DatabaseKind::Interrupt how = DatabaseKind::Interrupt::None;
    qintptr target = 0;
};

} // namespace TB
