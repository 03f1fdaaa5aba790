#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace TB {

// How one run of a transaction's work ended.
enum class AttemptResult {
    Done,     // commit it
    Failed,   // roll it back and give up; the work's error text stands
    Collided, // another workstation took the same number or row at the same moment: try again
    Waited,   // another workstation held the rows longer than a lock may be waited for: try once more
};

// What a retried transaction took: the result of its last attempt, how many attempts it made,
// how many of them ended waiting for another workstation's lock, how long it paused between
// them and how long it took in all. overran: the last attempt collided and was not run again
// because it alone had taken longer than the limit (the time its failed statement waited for
// other workstations aside): the work itself was too slow, not the others too many.
struct RetryOutcome
{
    AttemptResult last = AttemptResult::Failed;
    int attempts = 0;
    int lockWaits = 0;
    qint64 waitedMs = 0;
    qint64 elapsedMs = 0;
    bool overran = false;
};

// How many attempts in a row may end waiting for a lock: one more after the first.
constexpr int maxLockWaits = 2;

// How long work that keeps colliding is tried again: several seconds by default.
constexpr int defaultRetryLimitMs = 8000;

// Runs work in a transaction of its own on the database and commits it when the work is done.
// When the work collides with another workstation, the whole transaction is rolled back and
// the work runs again in a fresh one after a short random wait, until it is done, fails
// otherwise, or limitMs have passed since the first attempt (then last is Collided); the time
// the failed statements of the attempts spent waiting for other workstations' locks does not
// count. An attempt that ended waiting for a lock (the database's lock time-out) always runs
// once more; a second one in a row ends with Waited. So does a begin that waited in vain for a
// lock (SQLite takes the file's write lock at the begin), except that a second one ends with
// Failed and the begin's sentence. The work therefore starts each attempt from the same state
// and holds no network call or question.
//
// When the caller holds a transaction on the database already, the work runs once inside it:
// a nested transaction cannot be run again by itself, the caller decides.
//
// A failed begin or commit ends with Failed and a sentence in error.
RetryOutcome runRetriedTransaction(const QSqlDatabase& db, int limitMs, const std::function<AttemptResult(QString& error)>& work,
                                   QString& error);

// The attempt a write's outcome makes: done, collided when the database refused it because
// another workstation was writing the same row (a counter that triggers move, say), waited when
// it held the row longer than a lock may be waited for, failed otherwise.
AttemptResult attemptOfWrite(const QSqlDatabase& db, bool written, const QSqlError& failure);

// One write of rows several workstations write at once, in a retried transaction of its own:
// a write that meets another workstation's write of the same row runs again in a fresh
// transaction, and one still colliding at the limit ends false with a sentence. Inside a
// caller's transaction, or on a connection no wrapper holds (a worker's own, whose transactions
// its owner keeps), it runs once as it is: the caller decides, attemptOfWrite tells it how. A
// write that fails otherwise keeps its error text (empty when it changed no row).
bool runRetriedWrite(const QSqlDatabase& db, const std::function<bool(QString& error, QSqlError& failure)>& write,
                     QString& error);

} // namespace TB
