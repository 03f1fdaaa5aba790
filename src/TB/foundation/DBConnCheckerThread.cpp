#include "TB/foundation/DBConnCheckerThread.h"

#include "TB/foundation/DBConnection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace TB {

// The checker's own connection to the main connection's server.
class DBConnCheckerThread::Probe
{
public:
    explicit Probe(const QString& connectionName) : connectionName(connectionName) {}
    ~Probe() { drop(); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    Verdict check(const DBConnection::Endpoint& target)
    {
        const DatabaseKind* kind = DatabaseKind::of(target.driver);
        if (!kind || !kind->server || target.session == 0 || kind->sessionExistsStatement.isEmpty())
            return Verdict::NoServer;
        // A connection the server has cut answers with an error: one fresh try.
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!open(target, *kind))
                return Verdict::ServerSilent;
            bool exists = false;
            if (sessionExists(*kind, target.session, exists))
                return exists ? Verdict::Alive : Verdict::SessionGone;
            drop();
        }
        return Verdict::ServerSilent;
    }

private:
    bool open(const DBConnection::Endpoint& target, const DatabaseKind& kind)
    {
        const QString key = target.driver + target.host + QString::number(target.port) + target.databaseName + target.userName;
        if (opened && key == openedFor)
            return true;
        drop();
        QSqlDatabase db = QSqlDatabase::addDatabase(kind.driver, connectionName);
        db.setHostName(target.host);
        db.setPort(target.port);
        db.setDatabaseName(target.databaseName);
        db.setUserName(target.userName);
        db.setPassword(target.password);
        db.setConnectOptions(kind.probeConnectOptions);
        opened = db.open();
        openedFor = key;
        if (!opened)
            qDebug().noquote() << QStringLiteral("DBConnCheckerThread: the server does not answer:") << db.lastError().text();
        return opened;
    }

    bool sessionExists(const DatabaseKind& kind, qint64 session, bool& exists)
    {
        QSqlQuery query(QSqlDatabase::database(connectionName, false));
        if (!query.prepare(kind.sessionExistsStatement))
            return false;
        query.bindValue(QStringLiteral(":SESSION"), session);
        if (!query.exec())
            return false;
        exists = query.next();
        return true;
    }

    void drop()
    {
        if (!QSqlDatabase::contains(connectionName))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        opened = false;
    }

    QString connectionName;
    QString openedFor;
    bool opened = false;
};

namespace {

void reconnect()
{
    QString errorText;
    if (!mainDbConnection.reopen(errorText))
        qWarning().noquote() << errorText;
}

// The driver's open flag and last error do not see a connection that the server has cut;
// only a statement does. Used where there is no server that could hang (a file).
bool answers(QSqlDatabase& db)
{
    const DatabaseKind* kind = mainDbConnection.kind();
    QSqlQuery query(db);
    return kind && query.exec(kind->probeStatement) && query.next();
}

QString probeName(const void* checker, const char* where)
{
    return QStringLiteral("%1Checker%2%3")
        .arg(mainDbConnection.connectionName())
        .arg(quintptr(checker), 0, 16)
        .arg(QLatin1String(where));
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
    {
        // Lives and dies on this thread, like its connection.
        Probe probe(probeName(this, "Thread"));
        while (!isStopped()) {
            qDebug().noquote() << name + QStringLiteral(" -> thread is alive!");
            if (!checkPending.load()) {
                const DBConnection::Endpoint target = mainDbConnection.endpoint();
                const Verdict verdict = probe.check(target);
                checkPending = true;
                // Runs on this object's thread, the GUI thread; dropped when the object is deleted first.
                QMetaObject::invokeMethod(
                    this,
                    [this, verdict, session = target.session]() {
                        checkPending = false;
                        apply(verdict, session);
                    },
                    Qt::QueuedConnection);
            }
            pause(intervalMs);
        }
    }
    qDebug().noquote() << name + QStringLiteral(" -> thread is stopped!");
}

void DBConnCheckerThread::checkConnection()
{
    if (!directProbe)
        directProbe = std::make_unique<Probe>(probeName(this, "Direct"));
    const DBConnection::Endpoint target = mainDbConnection.endpoint();
    apply(directProbe->check(target), target.session);
}

void DBConnCheckerThread::apply(Verdict verdict, qint64 session)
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
    // Reopening towards a server that does not answer would hold the GUI thread.
    if (verdict == Verdict::ServerSilent) {
        qDebug().noquote() << QStringLiteral("DBConnCheckerThread: the server does not answer, the check waits");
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
    const bool lost =
        verdict == Verdict::NoServer ? !answers(*db) : verdict == Verdict::SessionGone && session == mainDbConnection.sessionId();
    if (lost) {
        qDebug().noquote() << QStringLiteral("Error raised on SQL conection: try to reconnect");
        reconnect();
    }
}

} // namespace TB
