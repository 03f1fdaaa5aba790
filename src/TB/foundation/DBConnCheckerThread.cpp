#include "TB/foundation/DBConnCheckerThread.h"

#include "TB/foundation/DBConnection.h"

#include <QSqlQuery>
#include <QtDebug>

namespace TB {

namespace {

void reconnect()
{
    QString errorText;
    if (!mainDbConnection.reopen(errorText))
        qWarning().noquote() << errorText;
}

// The driver's open flag and last error do not see a connection that the server has cut;
// only a statement does.
bool answers(QSqlDatabase& db)
{
    const DatabaseKind* kind = mainDbConnection.kind();
    QSqlQuery query(db);
    return kind && query.exec(kind->probeStatement) && query.next();
}

} // namespace

DBConnCheckerThread::DBConnCheckerThread(QObject* parent, const QString& name, bool stopped)
    : KM::AbstractThread(parent, stopped), name(name)
{
    setObjectName(name);
}

DBConnCheckerThread::~DBConnCheckerThread() = default;

void DBConnCheckerThread::run()
{
    pause(intervalMs);
    qDebug().noquote() << name + QStringLiteral(" -> thread is started!");
    while (!isStopped()) {
        qDebug().noquote() << name + QStringLiteral(" -> thread is alive!");
        if (!checkPending.exchange(true)) {
            // Runs on this object's thread, the GUI thread; dropped when the object is deleted first.
            QMetaObject::invokeMethod(
                this,
                [this]() {
                    checkPending = false;
                    checkConnection();
                },
                Qt::QueuedConnection);
        }
        pause(intervalMs);
    }
    qDebug().noquote() << name + QStringLiteral(" -> thread is stopped!");
}

void DBConnCheckerThread::checkConnection()
{
    QSqlDatabase* db = mainDbConnection.database();
    if (!db) {
        qWarning().noquote() << QStringLiteral("DBConnCheckerThread -> *db is null") << qt_error_string();
        return;
    }
    // A reopen would cut the transaction in progress without its owner knowing; its own
    // statements report a lost connection, and the next cycle after it ends reconnects.
    if (mainDbConnection.inTransaction()) {
        qDebug().noquote() << QStringLiteral("DBConnCheckerThread: transaction in progress, the check waits");
        return;
    }
    if (!db->isOpen()) {
        qDebug().noquote() << QStringLiteral("DBConnCheckerThread: DB is closed try to reconnect");
        reconnect();
        return;
    }
    qDebug().noquote() << QStringLiteral("Check DB Connection: ") + db->connectionName();
    // The statement decides: an error the driver still reports from an earlier failed
    // statement says nothing about the connection now.
    if (!answers(*db)) {
        qDebug().noquote() << QStringLiteral("Error raised on SQL conection: try to reconnect");
        reconnect();
    }
}

} // namespace TB
