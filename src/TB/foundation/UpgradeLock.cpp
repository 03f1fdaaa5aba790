/*
 * Reserves a database for one upgrading workstation by the means its kind names: the connection's
 * own transaction, a lock of the server session, or an uncommitted row inserted over a second
 * connection. take() repeats tryTake() until the lock is taken, a try fails, the user gives up or
 * the time runs out. tryTake() sets held on success, and release(), which the destructor also
 * calls, uses it to decide what there is to undo. The connection is only referenced, so it must
 * outlive the lock.
 */
#include "TB/foundation/UpgradeLock.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Statement.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>
#include <QtDebug>

namespace TB {

namespace {
// Between two tries; a try of the row lock also waits this long for the holder.
constexpr int pollMs = 250;

// The minutes are the whole wait allowed, not what is left of it, so the sentence stays the same
// from try to try unless the holder changes.
QString waitSentence(const QString& holder, int minutes)
{
    return holder.isEmpty()
               ? QCoreApplication::translate("Main", "Another workstation is upgrading the database. The program waits until "
                                                     "it has finished, for at most %1 minutes, then goes on by itself.")
                     .arg(minutes)
               : QCoreApplication::translate("Main", "Another workstation is upgrading the database (%1). The program waits "
                                                     "until it has finished, for at most %2 minutes, then goes on by itself.")
                     .arg(holder)
                     .arg(minutes);
}

QString timeoutSentence(const QString& holder, int minutes)
{
    return holder.isEmpty()
               ? QCoreApplication::translate("Main", "Another workstation has been upgrading the database for %1 minutes and "
                                                     "has not finished. The program stops without changing the database: start "
                                                     "it again once that upgrade is done.")
                     .arg(minutes)
               : QCoreApplication::translate("Main", "Another workstation (%1) has been upgrading the database for %2 minutes "
                                                     "and has not finished. The program stops without changing the database: "
                                                     "start it again once that upgrade is done.")
                     .arg(holder)
                     .arg(minutes);
}

// The notice of the seams, or the log when there is none.
bool notice(const QString& text)
{
    // The same sentence comes with every try, so it is logged only when it differs from the last
    // one. An empty text ends the notice and clears this memory, so that a later wait is logged
    // again.
    static QString logged;
    // False from the seam makes take() give up; the log variant cannot stop the wait and returns
    // true.
    if (const auto shown = seam(&Seams::waitNotice))
        return shown(text);
    if (!text.isEmpty() && text != logged)
        qInfo().noquote() << text;
    logged = text;
    return true;
}
}

UpgradeLock::UpgradeLock(DBConnection& connection) : connection(connection) {}

UpgradeLock::~UpgradeLock() { release(); }

bool UpgradeLock::isTransaction() const
{
    const DatabaseKind* kind = connection.kind();
    return kind && kind->upgradeLock == DatabaseKind::UpgradeLock::Transaction;
}

UpgradeLock::Attempt UpgradeLock::tryTake(QString& holder, QString& error)
{
    holder.clear();
    error.clear();
    // Trying again while the lock is held changes nothing, so no second transaction or row is
    // begun.
    if (held)
        return Attempt::Taken;
    const DatabaseKind* kind = connection.kind();
    if (!kind || !connection.database() || !connection.database()->isOpen()) {
        error = QCoreApplication::translate("Main", "The database connection is not open.");
        return Attempt::Failed;
    }
    switch (kind->upgradeLock) {
    case DatabaseKind::UpgradeLock::Transaction:
        if (connection.transaction()) {
            held = true;
            return Attempt::Taken;
        }
        // Tells a begin that met another's lock from a real failure. No holder is known here, so
        // the notice goes without a name.
        if (connection.beginWaitedForLock())
            return Attempt::Held;
        error = connection.transactionFailure();
        return Attempt::Failed;
    case DatabaseKind::UpgradeLock::Session: {
        const QSqlDatabase& db = *connection.database();
        // The name is set before the lock is tried, so that it is there to be read once the lock
        // is held. It is tried once per object, even if it fails, and not at every poll.
        if (!named && !kind->workstationNameStatement.isEmpty()) {
            // Only what a waiting workstation reads: a failure costs nothing but the name.
            QString ignored;
            Statement name(db, kind->workstationNameStatement);
            name.bind(QStringLiteral(":NAME"), QSysInfo::machineHostName());
            if (!name.exec(ignored))
                qWarning().noquote() << "UpgradeLock: the workstation's name is not shown:" << ignored;
            named = true;
        }
        Statement lock(db, kind->upgradeLockStatement);
        if (!lock.exec(error))
            return Attempt::Failed;
        // A statement that ran is not yet a lock: a false or NULL value means that another session
        // has it.
        if (lock.next() && lock.value(0).toBool()) {
            held = true;
            return Attempt::Taken;
        }
        // Ends the lock query's result before holderName() sends its own over the same connection.
        lock.finish();
        holder = holderName();
        return Attempt::Held;
    }
    // The row lock works on a connection of its own, below the switch.
    case DatabaseKind::UpgradeLock::Row:
        break;
    }
    // openRowConnection() sets rowConnection before it opens it, so a failure must drop it again;
    // otherwise the next try would take it for a usable one.
    if (!rowConnection && !openRowConnection(error)) {
        rowConnection.reset();
        return Attempt::Failed;
    }
    // The row is never committed: the open transaction is the lock, and rolling it back removes
    // the row.
    if (!rowConnection->transaction()) {
        error = rowConnection->transactionFailure();
        return Attempt::Failed;
    }
    QSqlError failure;
    bool waitedForHolder = false;
    {
        // The block ends the query before the rollback below. Success returns from inside it and
        // leaves the transaction open.
        QSqlQuery insert(*rowConnection->database());
        bool inserted = false;
        {
            DBConnection::BoundedWait wait(rowConnection.get());
            inserted = insert.exec(kind->upgradeLockStatement);
        }
        if (inserted) {
            held = true;
            return Attempt::Taken;
        }
        failure = insert.lastError();
        waitedForHolder = rowConnection->lastWait() == DBConnection::WaitEnd::LockLimit;
    }
    // Ends the failed try's transaction, so that the next try can begin a new one on the same
    // connection.
    rowConnection->rollback();
    // Each of these four outcomes is taken as another workstation's row being in the way, so
    // take() keeps waiting; any other error ends the wait.
    if (waitedForHolder || kind->isBusy(failure) || kind->isUpdateConflict(failure) || kind->isUniqueViolation(failure))
        return Attempt::Held;
    error = Statement::describe(failure);
    return Attempt::Failed;
}

bool UpgradeLock::openRowConnection(QString& error)
{
    static QAtomicInt made;
    const DBConnection::Endpoint at = connection.endpoint();
    const DatabaseKind* kind = connection.kind();
    rowConnection = std::make_unique<DBConnection>();
    // An insert may thus wait about 250 ms and take() sleeps as long again, so a held row is tried
    // roughly twice a second.
    rowConnection->setLockTimeout(pollMs);
    // A name of its own: a test holds the lock of another workstation in the same process.
    const QString name = QStringLiteral("QtTallowbridgeUpgradeLock%1").arg(made.fetchAndAddRelaxed(1));
    // A negative port, Qt's value for one not set, is passed on as 0.
    if (!rowConnection->open(at.driver, at.host, qMax(0, at.port), at.databaseName, at.userName, at.password, name, error))
        return false;
    const QSqlDatabase& db = *rowConnection->database();
    if (hasTable(db, kind->upgradeLockTable))
        return true;
    QSqlQuery create(db);
    // Two workstations may make it at the same moment: the second finds it made.
    if (create.exec(kind->upgradeLockTableStatement) || hasTable(db, kind->upgradeLockTable))
        return true;
    error = Statement::describe(create.lastError());
    return false;
}

// An empty name is a normal answer: the kind may have no such statement, the query may fail, or
// the holder may have just let go. The sentences then leave the name out.
QString UpgradeLock::holderName()
{
    const DatabaseKind* kind = connection.kind();
    if (!kind || kind->upgradeLockHolderStatement.isEmpty())
        return QString();
    QString ignored;
    Statement who(*connection.database(), kind->upgradeLockHolderStatement);
    if (!who.exec(ignored) || !who.next())
        return QString();
    return who.value(0).toString().trimmed();
}

bool UpgradeLock::take()
{
    const int waitMs = seam(&Seams::upgradeWaitMs);
    // Rounds up to whole minutes: 90000 ms gives 149999 / 60000 = 2, and a wait of 0 is still
    // called 1 minute.
    const int minutes = qMax(1, (waitMs + 59999) / 60000);
    // A negative wait becomes 0, because QDeadlineTimer takes -1 as never expiring.
    const QDeadlineTimer limit(qMax(0, waitMs));
    bool waiting = false;
    // Takes the notice away if one was shown. The failing paths call it before critical(), so that
    // the waiting notice is gone when the message appears.
    const auto done = [&waiting](bool result) {
        if (waiting)
            notice(QString());
        return result;
    };
    for (;;) {
        QString holder;
        QString error;
        switch (tryTake(holder, error)) {
        case Attempt::Taken:
            return done(true);
        case Attempt::Failed:
            done(false);
            critical(QString(), QCoreApplication::translate("Main", "The database could not be reserved for its upgrade, so the "
                                                                    "program stops without changing it: %1")
                                    .arg(error));
            return false;
        case Attempt::Held:
            break;
        }
        // Tested only after a try, so even a wait of 0 makes one attempt.
        if (limit.hasExpired()) {
            done(false);
            critical(QString(), timeoutSentence(holder, minutes));
            return false;
        }
        // Set before the notice, so that done() also clears it when the user stops waiting; that
        // way out shows no message.
        waiting = true;
        if (!notice(waitSentence(holder, minutes)))
            return done(false);
        QThread::msleep(pollMs);
    }
}

void UpgradeLock::release()
{
    // A try that ended in Held leaves the row connection open for the next one, so it is closed
    // here even though no lock was taken.
    if (!held) {
        rowConnection.reset();
        return;
    }
    // Cleared first, so a second release(), such as the destructor's, undoes nothing twice.
    held = false;
    const DatabaseKind* kind = connection.kind();
    switch (kind ? kind->upgradeLock : DatabaseKind::UpgradeLock::Transaction) {
    case DatabaseKind::UpgradeLock::Transaction:
        // After the upgrade's commit there is nothing left to undo. Any transaction open on the
        // connection at this point is rolled back, so a caller must not begin another before
        // releasing.
        if (connection.inTransaction())
            connection.rollback();
        break;
    case DatabaseKind::UpgradeLock::Session:
        if (connection.database() && connection.database()->isOpen()) {
            // The server frees it with the session in any case.
            QString error;
            Statement unlock(*connection.database(), kind->upgradeUnlockStatement);
            if (!unlock.exec(error))
                qWarning().noquote() << "UpgradeLock: not released:" << error;
        }
        break;
    case DatabaseKind::UpgradeLock::Row:
        if (rowConnection)
            rowConnection->rollback();
        break;
    }
    rowConnection.reset();
}

} // namespace TB
