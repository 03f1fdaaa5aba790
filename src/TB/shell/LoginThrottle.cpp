#include "TB/shell/LoginThrottle.h"

#include "TB/foundation/Statement.h"

namespace TB {

namespace {
constexpr int MAX_DELAY_SECONDS = 300;
constexpr int NAME_LENGTH = 50; // TUSERS.FUSERID
}

int LoginThrottle::delaySeconds(int failures)
{
    if (failures <= 0)
        return 0;
    return failures > 9 ? MAX_DELAY_SECONDS : qMin(MAX_DELAY_SECONDS, 1 << (failures - 1));
}

int LoginThrottle::secondsLeft(const State& state, const QDateTime& now)
{
    if (!state.stored || !state.waitUntil.isValid() || state.waitUntil <= now)
        return 0;
    // A wait of a fraction of a second is told as one second; a wait stamped further ahead than
    // the longest step (by a clock that was wrong) is never told as longer.
    return int(qBound(qint64(1), (now.msecsTo(state.waitUntil) + 999) / 1000, qint64(MAX_DELAY_SECONDS)));
}

QString LoginThrottle::key(const QString& name) { return name.left(NAME_LENGTH); }

bool LoginThrottle::read(const QSqlDatabase& db, const QString& name, State& state, QString& error)
{
    state = State();
    Statement select(db, QStringLiteral("SELECT FFAILURES, FWAITUNTIL FROM TLOGINFAILURES WHERE FUSERID = :USERID"));
    select.bind(QStringLiteral(":USERID"), key(name));
    if (!select.exec(error))
        return false;
    if (select.next()) {
        state.stored = true;
        state.failures = select.value(0).toInt();
        state.waitUntil = select.value(1).toDateTime();
    }
    return true;
}

LoginThrottle::Claim LoginThrottle::claim(const QSqlDatabase& db, const QString& name, State& state, const QDateTime& now,
                                          QString& error)
{
    error.clear();
    if (state.stored && state.waitUntil.isValid() && state.waitUntil > now.addSecs(MAX_DELAY_SECONDS)) {
        // Stamped by a wrong clock: the wait ends the longest step from now. Each workstation
        // only ever shortens it, so the first to see it sets the end.
        const QDateTime latest = now.addSecs(MAX_DELAY_SECONDS);
        Statement shorten(db, QStringLiteral("UPDATE TLOGINFAILURES SET FWAITUNTIL = :UNTIL"
                                             " WHERE FUSERID = :USERID AND FWAITUNTIL > :LATEST"));
        shorten.bind(QStringLiteral(":UNTIL"), latest)
            .bind(QStringLiteral(":USERID"), key(name))
            .bind(QStringLiteral(":LATEST"), latest);
        if (!shorten.exec(error) || !read(db, name, state, error))
            return Claim::Failed;
    }
    if (secondsLeft(state, now) > 0)
        return Claim::Waiting;
    const int failures = state.failures + 1;
    const QDateTime waitUntil = now.addSecs(delaySeconds(failures));
    if (state.stored) {
        Statement update(db, QStringLiteral("UPDATE TLOGINFAILURES SET FFAILURES = :FAILURES, FWAITUNTIL = :UNTIL"
                                            " WHERE FUSERID = :USERID AND FFAILURES = :READ"));
        update.bind(QStringLiteral(":FAILURES"), failures)
            .bind(QStringLiteral(":UNTIL"), waitUntil)
            .bind(QStringLiteral(":USERID"), key(name))
            .bind(QStringLiteral(":READ"), state.failures);
        if (update.execChanging(error))
            return Claim::Granted;
        if (!error.isEmpty())
            return Claim::Failed;
    } else {
        Statement insert(db, QStringLiteral("INSERT INTO TLOGINFAILURES (FUSERID, FFAILURES, FWAITUNTIL)"
                                            " VALUES (:USERID, :FAILURES, :UNTIL)"));
        insert.bind(QStringLiteral(":USERID"), key(name))
            .bind(QStringLiteral(":FAILURES"), failures)
            .bind(QStringLiteral(":UNTIL"), waitUntil);
        if (insert.exec(error))
            return Claim::Granted;
    }
    // Another workstation counted an attempt since the read (its row, or its change of it), or
    // the database failed: what is stored now tells which.
    const QString failure = error;
    if (!read(db, name, state, error))
        return Claim::Failed;
    if (!state.stored && !failure.isEmpty()) {
        error = failure;
        return Claim::Failed;
    }
    error.clear();
    return Claim::Waiting;
}

bool LoginThrottle::clear(const QSqlDatabase& db, const QString& name, QString& error)
{
    Statement remove(db, QStringLiteral("DELETE FROM TLOGINFAILURES WHERE FUSERID = :USERID"));
    remove.bind(QStringLiteral(":USERID"), key(name));
    return remove.exec(error);
}

} // namespace TB
