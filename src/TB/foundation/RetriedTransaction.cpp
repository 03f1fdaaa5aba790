#include "TB/foundation/RetriedTransaction.h"

#include "TB/foundation/DBConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

namespace TB {

namespace {
// Workstations that collided should not meet again at the same moment: a random wait that
// grows with each collision, up to a tenth of a second.
qint64 pauseBefore(int attempt)
{
    const qint64 ceiling = qMin<qint64>(100, qint64(4) << qMin(attempt, 5));
    return QRandomGenerator::global()->bounded(qint64(1), ceiling + 1);
}
}

RetryOutcome runRetriedTransaction(const QSqlDatabase& db, int limitMs, const std::function<AttemptResult(QString& error)>& work,
                                   QString& error)
{
    RetryOutcome outcome;
    const bool nested = DBConnection::holdsTransaction(db);
    QElapsedTimer clock;
    clock.start();
    // The time the failing statements spent waiting for other workstations, which the limit
    // does not count: a workstation that waited for a lock deserves its turn after it.
    qint64 lockWaitMs = 0;
    int lockWaitsInRow = 0;
    const auto finish = [&]() {
        outcome.elapsedMs = clock.elapsed();
        return outcome;
    };
    for (;;) {
        ++outcome.attempts;
        error.clear();
        bool beginWaited = false;
        QElapsedTimer attemptClock;
        attemptClock.start();
        qint64 attemptMs = 0;
        {
            DBConnection::Transaction transaction(db);
            if (!transaction.isActive()) {
                error = transaction.failure();
                outcome.last = AttemptResult::Failed;
                beginWaited = transaction.beginWaitedForLock();
                if (!beginWaited)
                    return finish();
                lockWaitMs += DBConnection::lastStatementMs(db);
            } else {
                outcome.last = work(error);
                if (outcome.last == AttemptResult::Done) {
                    if (transaction.commit())
                        return finish();
                    error = transaction.failure();
                    outcome.last = AttemptResult::Failed;
                    return finish();
                }
                if (outcome.last == AttemptResult::Collided || outcome.last == AttemptResult::Waited) {
                    const qint64 failedWaitMs = DBConnection::lastStatementMs(db);
                    lockWaitMs += failedWaitMs;
                    attemptMs = attemptClock.elapsed() - failedWaitMs;
                }
                transaction.rollback();
            }
        }
        const bool waited = beginWaited || outcome.last == AttemptResult::Waited;
        if ((!waited && outcome.last != AttemptResult::Collided) || nested)
            return finish();
        const qint64 pause = pauseBefore(outcome.attempts);
        if (waited) {
            ++outcome.lockWaits;
            if (++lockWaitsInRow >= maxLockWaits)
                return finish();
        } else {
            lockWaitsInRow = 0;
            if (clock.elapsed() - lockWaitMs + pause > qMax(0, limitMs)) {
                outcome.overran = limitMs > 0 && attemptMs > limitMs;
                return finish();
            }
        }
        QThread::msleep(static_cast<unsigned long>(pause));
        outcome.waitedMs += pause;
    }
}

AttemptResult attemptOfWrite(const QSqlDatabase& db, bool written, const QSqlError& failure)
{
    if (written)
        return AttemptResult::Done;
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    if (kind && kind->isUpdateConflict(failure))
        return AttemptResult::Collided;
    return DBConnection::endedByLockWait(db, failure) ? AttemptResult::Waited : AttemptResult::Failed;
}

bool runRetriedWrite(const QSqlDatabase& db, const std::function<bool(QString& error, QSqlError& failure)>& write, QString& error)
{
    // A connection of its own (a worker's) may hold a transaction no wrapper knows of, which a
    // begin here would end: its owner decides, the write runs as it is.
    if (!DBConnection::isWrapped(db)) {
        error.clear();
        QSqlError failure;
        return write(error, failure);
    }
    const RetryOutcome outcome = runRetriedTransaction(
        db, defaultRetryLimitMs,
        [&](QString& attemptError) {
            QSqlError failure;
            return attemptOfWrite(db, write(attemptError, failure), failure);
        },
        error);
    // Inside a caller's transaction the caller tries again; its own message stands. A write that
    // still waited for a lock keeps the database's sentence.
    if (outcome.last == AttemptResult::Collided && !DBConnection::holdsTransaction(db))
        error = QCoreApplication::translate("TB::RetriedTransaction",
                                            "Another workstation kept writing the same data; nothing was saved. Try again.");
    return outcome.last == AttemptResult::Done;
}

} // namespace TB
