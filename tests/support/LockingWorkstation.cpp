#include "LockingWorkstation.h"

#include "TB/foundation/DBConnection.h"
#include "WaitLimit.h"

#include <QDeadlineTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace {
// Whether the session waits for a lock, asked on a connection that sees the server's state now.
QString lockWaitQuery(const QString& driver, qint64 session)
{
    if (driver == QLatin1String("QPSQL"))
        return QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1 AND wait_event_type = 'Lock'").arg(session);
    if (driver == QLatin1String("QMYSQL"))
        return QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_mysql_thread_id = %1"
                              " AND trx_state = 'LOCK WAIT'")
            .arg(session);
    // Firebird lists a statement that waits for a lock as running.
    return QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = %1 AND MON$STATE = 1").arg(session);
}
} // namespace

LockingWorkstation::LockingWorkstation(const QStringList& statements)
    : cloneName(QStringLiteral("locking_") + QUuid::createUuid().toString(QUuid::Id128)),
      probeName(QStringLiteral("lockprobe_") + QUuid::createUuid().toString(QUuid::Id128))
{
    const QString driver = TB::mainDbConnection.driverName();
    const qint64 session = TB::mainDbConnection.sessionId();
    const QString mainName = TB::mainDbConnection.connectionName();
    thread = std::thread([this, statements, driver, session, mainName]() {
        // Cloned on the thread that uses the clones, as a connection belongs to its thread.
        QSqlDatabase::cloneDatabase(mainName, cloneName);
        QSqlDatabase::cloneDatabase(mainName, probeName);
        run(statements, driver, session);
        QSqlDatabase::removeDatabase(cloneName);
        QSqlDatabase::removeDatabase(probeName);
    });
}

LockingWorkstation::~LockingWorkstation() { finish(); }

void LockingWorkstation::run(const QStringList& statements, const QString& driver, qint64 mainSession)
{
    {
        QSqlDatabase db = QSqlDatabase::database(cloneName, false);
        QSqlDatabase probe = QSqlDatabase::database(probeName, false);
        if (!db.open() || !probe.open() || !db.transaction()) {
            failure = db.lastError().text() + probe.lastError().text();
            state = 2;
            return;
        }
        for (const QString& statement : statements) {
            QSqlQuery query(db);
            if (!query.exec(statement)) {
                failure = statement + QStringLiteral(": ") + query.lastError().text();
                db.rollback();
                state = 2;
                return;
            }
        }
        state = 1;
        // MariaDB refreshes its list of transactions only when it was not read for 0.1 s.
        for (QDeadlineTimer limit(kWaitLimitMs); !limit.hasExpired() && !sawWait; QThread::msleep(150)) {
            // A transaction of its own each time: Firebird's monitoring tables hold still within one.
            probe.transaction();
            QSqlQuery query(probe);
            sawWait = query.exec(lockWaitQuery(driver, mainSession)) && query.next() && query.value(0).toInt() > 0;
            query.finish();
            probe.commit();
        }
        if (!db.commit())
            failure = db.lastError().text();
        db.close();
        probe.close();
    }
}

bool LockingWorkstation::waitHolding()
{
    for (QDeadlineTimer limit(kWaitLimitMs); state == 0 && !limit.hasExpired();)
        QThread::msleep(5);
    return state == 1;
}

bool LockingWorkstation::finish()
{
    if (thread.joinable())
        thread.join();
    return sawWait;
}
