#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "FreezableProxy.h"
#include "LockingWorkstation.h"
#include "TB/document/Document.h"
#include "TB/foundation/DBConnCheckerThread.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/StatementWatch.h"
#include "TB/issuing/Issuer.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <sys/socket.h>
#include <unistd.h>

using TB::Document;

namespace {
// Short limits, so that the tests sit out each wait quickly: a statement 3 s; a lock 1 s, within a
// statement limit that leaves a busy server time to end the lock wait it was asked to end.
constexpr int statementLimitMs = 3000;
constexpr int lockLimitMs = 1000;
constexpr int roomyStatementLimitMs = 30000;

const QString notAnswered = QStringLiteral("The database server did not answer within 3 seconds, so the work was stopped and "
                                           "nothing of it was saved. The program reconnects by itself when the server "
                                           "answers again; then try again.");
const QString connectionLost =
    QStringLiteral("The connection to the database is lost; the program reconnects by itself. Try again in a few seconds.");
const QString numberingHeld = QStringLiteral("Another workstation is saving a document of the same numbering and has not "
                                             "finished it in time, so this document was not saved. Please save it again in "
                                             "a moment.");

// Reopens the main connection with the limits, through the proxy when one is given; cleanup()
// closes it again, so that the next test opens it as usual.
bool reopenMain(FreezableProxy* proxy, int statementMs, int lockMs = 0)
{
    const TB::DBConnection::Endpoint target = TB::mainDbConnection.endpoint();
    TB::mainDbConnection.setStatementTimeout(statementMs);
    TB::mainDbConnection.setLockTimeout(lockMs);
    QString error;
    if (!TB::mainDbConnection.open(target.driver, target.host, proxy ? proxy->port() : target.port, target.databaseName,
                                   target.userName, target.password, TB::mainDbConnection.connectionName(), error)) {
        qWarning() << "reopen:" << error;
        return false;
    }
    return true;
}

void restoreMain()
{
    TB::mainDbConnection.setStatementTimeout(TB::DBConnection::defaultStatementTimeoutMs);
    TB::mainDbConnection.setLockTimeout(0);
    TB::mainDbConnection.close();
}

// Ends the main connection's session on the server, as an administrator or a restart does.
QString endSessionStatement(const QString& driver, qint64 session)
{
    if (driver == QLatin1String("QPSQL"))
        return QStringLiteral("SELECT pg_terminate_backend(%1)").arg(session);
    if (driver == QLatin1String("QMYSQL"))
        return QStringLiteral("KILL %1").arg(session);
    return QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(session);
}

bool mainAnswers()
{
    const TB::DatabaseKind* kind = TB::mainDbConnection.kind();
    QSqlQuery probe(TB::mainDatabase());
    return kind && probe.exec(kind->probeStatement) && probe.next();
}

// A statement's session as a pair of connected sockets: the watch closes one end, as it closes a
// session's socket, and the other end then reads the end of the stream.
struct WatchedSession
{
    int ends[2] = {-1, -1};
    WatchedSession() { ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends); }
    ~WatchedSession()
    {
        for (int end : ends) {
            if (end >= 0)
                ::close(end);
        }
    }
    bool isOpen() const { return ends[0] >= 0 && ends[1] >= 0; }
    bool interrupted() const
    {
        char byte = 0;
        return ::recv(ends[1], &byte, 1, MSG_DONTWAIT) == 0;
    }
};

int headersOn(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ")) && query.next() ? query.value(0).toInt() : -1;
}
} // namespace

// No statement of the main connection waits without bound: a server that stops answering, a
// workstation that holds the numbering, a session the server ended each end the save with a
// sentence, leave nothing written, and the next save works once the server answers.
class BoundedWaitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup()
    {
        restoreMain();
        Docs::tearDown();
    }

    // Each statement's wait ends at its own limit, whatever limits the statement before it had:
    // a lock limit after a statement with a far limit and none for locks, or a statement limit
    // after one with a farther limit. The limits before are a day, so a watch that kept the
    // deadline of the statement before would not end the wait while the test waits.
    void watchEndsEachWaitAtItsLimit_data()
    {
        QTest::addColumn<QList<int>>("before"); // lock and statement limit of the statement before; none: idle
        QTest::addColumn<QList<int>>("limits"); // lock and statement limit of the statement watched
        QTest::addColumn<int>("ended");         // StatementWatch::Ended
        constexpr int day = 24 * 3600 * 1000;
        const int lock = int(TB::StatementWatch::Ended::LockLimit);
        const int statement = int(TB::StatementWatch::Ended::StatementLimit);
        QTest::newRow("lock limit, watch idle") << QList<int>{} << QList<int>{200, day} << lock;
        QTest::newRow("lock limit after a statement without one") << QList<int>{0, day} << QList<int>{200, day} << lock;
        QTest::newRow("lock limit after a longer one") << QList<int>{day / 2, day} << QList<int>{200, day} << lock;
        QTest::newRow("statement limit after a longer one") << QList<int>{0, day} << QList<int>{0, 200} << statement;
        QTest::newRow("statement limit after a lock limit") << QList<int>{day / 2, day} << QList<int>{0, 200} << statement;
    }
    void watchEndsEachWaitAtItsLimit()
    {
        QFETCH(QList<int>, before);
        QFETCH(QList<int>, limits);
        QFETCH(int, ended);
        constexpr int graceMs = 100;
        WatchedSession session;
        QVERIFY(session.isOpen());
        TB::StatementWatch watch;
        watch.setTarget(TB::DatabaseKind::Interrupt::CloseSocket, session.ends[0]);
        if (!before.isEmpty()) {
            watch.arm(before.at(0), before.at(1), graceMs);
            // The watch's thread goes to sleep until that statement's deadline.
            QThread::msleep(50);
            QCOMPARE(watch.disarm(), TB::StatementWatch::Ended::No);
        }
        watch.arm(limits.at(0), limits.at(1), graceMs);
        QTRY_VERIFY_WITH_TIMEOUT(session.interrupted(), kWaitLimitMs);
        QCOMPARE(int(watch.disarm()), ended);
    }

    // The server stops answering in the middle of a save, before its header is written.
    void frozenServer_data() { addDriverRows(true); }
    void frozenServer()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        const TB::DBConnection::Endpoint server = TB::mainDbConnection.endpoint();
        FreezableProxy proxy(server.host, server.port);
        QVERIFY(reopenMain(&proxy, statementLimitMs));

        TB::IssueRequest request(false, false, false);
        request.beforeHeaderWrite = [&](const Document&) { proxy.freeze(); };
        Document frozen = Docs::invoice();
        QString error;
        TB::RetryOutcome retry;
        QVERIFY(!TB::Issuer::save(frozen, request, TB::mainDatabase(), error, &retry));
        // Ended by the limit, not by an answer: the server never saw the statement.
        QCOMPARE(error, notAnswered);
        QCOMPARE(retry.attempts, 1);
        QCOMPARE(frozen.serialNumber(), 0);
        QCOMPARE(frozen.getId(), 0);

        proxy.thaw();
        QCOMPARE(headersOn(other.db()), 0);
        // The connection checker reconnects once the server answers; the next save works.
        TB::DBConnCheckerThread checker;
        QTRY_VERIFY_WITH_TIMEOUT((checker.checkConnection(), mainAnswers()), kWaitLimitMs);
        Document next = Docs::invoice();
        QVERIFY2(TB::Issuer::save(next, {false, false, false}, TB::mainDatabase(), error), qPrintable(error));
        QCOMPARE(next.serialNumber(), 1);
        QCOMPARE(headersOn(other.db()), 1);
    }

    // Another workstation has written a header of the same numbering and not finished: the save
    // waits for it up to the lock limit, tries once more, and then says who holds it; nothing of
    // it is written, and it saves once the other has finished.
    void heldNumbering_data() { addDriverRows(true); }
    void heldNumbering()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        QVERIFY(reopenMain(nullptr, roomyStatementLimitMs, lockLimitMs));
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());

        QString error, theirError;
        TB::RetryOutcome retry;
        bool mineSaved = true;
        Document mine = Docs::invoice();
        // Their save holds its numbered header uncommitted while this workstation saves.
        TB::IssueRequest theirRequest(false, false, false);
        theirRequest.alsoInTransaction = [&](const Document&, const QSqlDatabase&, QString&) {
            mineSaved = TB::Issuer::save(mine, {false, false, false}, TB::mainDatabase(), error, &retry);
            return true;
        };
        Document theirs = Docs::invoice();
        QVERIFY2(TB::Issuer::save(theirs, theirRequest, other.db(), theirError), qPrintable(theirError));
        QVERIFY(!mineSaved);
        QCOMPARE(error, numberingHeld);
        // Both attempts ended at the lock limit: the second came after the first one's wait.
        QCOMPARE(retry.attempts, 2);
        QCOMPARE(retry.lockWaits, 2);
        QCOMPARE(mine.serialNumber(), 0);
        QCOMPARE(Docs::count(), 1);

        QVERIFY2(TB::Issuer::save(mine, {false, false, false}, TB::mainDatabase(), error), qPrintable(error));
        QCOMPARE(mine.serialNumber(), 2);
    }

    // The server ends the session (a restart, an administrator): the save says so in a sentence
    // and the next one, after the reconnect, works.
    void droppedSession_data() { addDriverRows(true); }
    void droppedSession()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QSqlQuery end(other.db());
        QVERIFY2(end.exec(endSessionStatement(driver, TB::mainDbConnection.sessionId())), qPrintable(end.lastError().text()));
        end.finish();

        Document dropped = Docs::invoice();
        QString error;
        QVERIFY(!TB::Issuer::save(dropped, {false, false, false}, TB::mainDatabase(), error));
        QCOMPARE(error, connectionLost);
        QCOMPARE(headersOn(other.db()), 0);

        TB::DBConnCheckerThread checker;
        QTRY_VERIFY_WITH_TIMEOUT((checker.checkConnection(), mainAnswers()), kWaitLimitMs);
        QVERIFY2(TB::Issuer::save(dropped, {false, false, false}, TB::mainDatabase(), error), qPrintable(error));
        QCOMPARE(dropped.serialNumber(), 1);
    }
};
TB_REGISTER_TEST(BoundedWaitsTest)

#include "tst_BoundedWaits.moc"
