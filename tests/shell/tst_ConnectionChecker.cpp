#include "TestRegistry.h"
#include "TestSupport.h"

#include "FreezableProxy.h"
#include "KM/AbstractThread.h"
#include "TB/foundation/DBConnCheckerThread.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineInvoiceThread.h"
#include "WaitLimit.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <limits>

using TB::mainDbConnection;

namespace {

// Pauses until it is stopped.
class PausingThread : public KM::AbstractThread
{
protected:
    void run() override
    {
        // Only a stop ends this pause within the test run.
        while (pause(std::numeric_limits<int>::max())) {
        }
    }
};

// Ignores the stop request; only terminate ends it.
class StubbornThread : public KM::AbstractThread
{
protected:
    void run() override
    {
        for (;;)
            QThread::msleep(5);
    }
};

// Collects the debug and warning lines of every thread while it lives.
class LogCapture
{
public:
    LogCapture()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=true"));
        {
            QMutexLocker lock(&mutex());
            lines().clear();
        }
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            QMutexLocker lock(&mutex());
            lines() << (type == QtWarningMsg ? QStringLiteral("W:") : QStringLiteral("D:")) + text;
        });
    }
    ~LogCapture()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    }
    int count(const QString& fragment) const
    {
        QMutexLocker lock(&mutex());
        int n = 0;
        for (const QString& line : lines())
            n += line.contains(fragment) ? 1 : 0;
        return n;
    }
    QString all() const
    {
        QMutexLocker lock(&mutex());
        return lines().join(QLatin1Char('\n'));
    }
    QStringList snapshot() const
    {
        QMutexLocker lock(&mutex());
        return lines();
    }
    int warnings() const
    {
        QMutexLocker lock(&mutex());
        int n = 0;
        for (const QString& line : lines())
            n += line.startsWith(QLatin1String("W:")) ? 1 : 0;
        return n;
    }

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler previous = nullptr;
};

// What the tests need of a database kind besides the table of kinds: a session setting that
// every open must apply again (a driver statement), and a value that tells one session from the
// next (the kind's session id; SQLite has none, so a page cache size set by hand stands in).
struct Dialect
{
    QString driverStatement;
    QString statementCheck;
    QString sessionSetup;
    QString sessionQuery;
};

Dialect dialectOf(const QString& driver)
{
    const QString sessionId = TB::DatabaseKind::of(driver)->sessionIdStatement;
    if (driver == QLatin1String("QPSQL"))
        return {QStringLiteral("SET application_name TO 'tbchecker'"), QStringLiteral("SHOW application_name"), QString(),
                sessionId};
    if (driver == QLatin1String("QMYSQL"))
        return {QStringLiteral("SET @tbchecker = 'tbchecker'"), QStringLiteral("SELECT @tbchecker"), QString(), sessionId};
    if (driver == QLatin1String("QIBASE"))
        return {
            QStringLiteral(
                "EXECUTE BLOCK AS DECLARE done INTEGER; BEGIN done = RDB$SET_CONTEXT('USER_SESSION', 'TB', 'tbchecker'); END"),
            QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'TB') FROM RDB$DATABASE"), QString(), sessionId};
    return {QStringLiteral("PRAGMA foreign_keys = ON;"), QStringLiteral("PRAGMA foreign_keys"),
            QStringLiteral("PRAGMA cache_size = 1234"), QStringLiteral("PRAGMA cache_size")};
}

// The first column of the first row on the main connection, or a null value when it fails.
QVariant mainValue(const QString& sql)
{
    if (!mainDbConnection.database())
        return {};
    QSqlQuery query(*mainDbConnection.database());
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}

bool mainAnswers()
{
    const TB::DatabaseKind* kind = mainDbConnection.kind();
    return kind && mainValue(kind->probeStatement).isValid();
}

// Cuts the main connection on the server side, as a server restart does.
bool cutOnServer(const TestDatabase& db, const QVariant& session, QString& error)
{
    QSqlQuery admin(db.adminConnection());
    const QString sql = db.driver == QLatin1String("QPSQL")
                            ? QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'"
                                             " AND pid <> pg_backend_pid()")
                                  .arg(db.name)
                            : QStringLiteral("KILL %1").arg(session.toLongLong());
    if (!admin.exec(sql)) {
        error = admin.lastError().text();
        return false;
    }
    return true;
}

// Whether the server still lists the session among its own.
bool sessionListed(const TestDatabase& db, const QVariant& session)
{
    QSqlQuery admin(db.adminConnection());
    admin.prepare(TB::DatabaseKind::of(db.driver)->sessionExistsStatement);
    admin.bindValue(QStringLiteral(":SESSION"), session.toLongLong());
    return !admin.exec() || admin.next();
}

// The checker's looks at the server that the window acted on, after the first `after` of them, up
// to the one that reconnected (-1 when none did).
int looksUntilReconnect(const QStringList& lines, int after)
{
    int looks = 0;
    for (const QString& line : lines) {
        const bool closed = line.contains(QLatin1String("DB is closed try to reconnect"));
        if (closed || line.contains(QLatin1String("Check DB Connection: ")))
            ++looks;
        if (looks > after && (closed || line.contains(QLatin1String("Error raised on SQL conection: try to reconnect"))))
            return looks - after;
    }
    return -1;
}

int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

enum Situation { Healthy, StaleDriverError, ClosedFromOutside, CutByServer, ClosedInTransaction, CutInTransaction, ReopenFails };

} // namespace

Q_DECLARE_METATYPE(Situation)

class ConnectionCheckerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { resetGlobals(); }

    // A pause that is not cut short, or the default timeout instead of the one given, would hold
    // the test until the test runner's own limit; a terminated thread waited at least its timeout.
    void stopContract_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("timeoutMs");
        QTest::addColumn<bool>("endsByItself");
        QTest::addColumn<qint64>("minElapsedMs");
        QTest::newRow("a pause is cut short")
            << QStringLiteral("pausing") << KM::AbstractThread::defaultStopTimeoutMs << true << qint64(0);
        QTest::newRow("never started") << QStringLiteral("unstarted") << KM::AbstractThread::defaultStopTimeoutMs << true
                                       << qint64(0);
        QTest::newRow("terminated only after the timeout") << QStringLiteral("stubborn") << qint64(300) << false << qint64(290);
    }
    void stopContract()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, timeoutMs);
        QFETCH(bool, endsByItself);
        QFETCH(qint64, minElapsedMs);

        std::unique_ptr<KM::AbstractThread> thread;
        if (kind == QLatin1String("stubborn"))
            thread = std::make_unique<StubbornThread>();
        else
            thread = std::make_unique<PausingThread>();
        if (kind != QLatin1String("unstarted")) {
            thread->start();
            QTRY_VERIFY_WITH_TIMEOUT(thread->isRunning(), kWaitLimitMs);
            QTest::qWait(50);
        }
        QVERIFY(!thread->isStopped());

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(thread->stopAndWait(timeoutMs), endsByItself);
        const qint64 elapsed = clock.elapsed();
        QVERIFY2(elapsed >= minElapsedMs, qPrintable(QString::number(elapsed)));
        QVERIFY(!thread->isRunning());
        QVERIFY(thread->isStopped());

        // A second request changes nothing.
        thread->stop();
        QVERIFY(thread->isStopped());
        QVERIFY(thread->stopAndWait(timeoutMs));
    }

    // Stopped in its first pause (ten minutes, which the stop cuts short), or after the window
    // has handled the first cycle's answer.
    void checkerPacesTheCycles_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<bool>("cyclesRan");
        QTest::newRow("stopped in the first pause") << 600000 << false;
        QTest::newRow("cycles after the first pause") << 100 << true;
    }
    void checkerPacesTheCycles()
    {
        QFETCH(int, intervalMs);
        QFETCH(bool, cyclesRan);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        mainDbConnection.database()->close();

        LogCapture log;
        {
            TB::DBConnCheckerThread checker;
            checker.setInterval(intervalMs);
            checker.start();
            if (cyclesRan)
                QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("DBConnCheckerThread: DB is closed try to reconnect")) > 0,
                                         kWaitLimitMs);
            else
                QTest::qWait(100);
            QVERIFY(checker.stopAndWait());
            QCoreApplication::processEvents();
        }
        QCOMPARE(log.count(QStringLiteral("DBConnCheckerThread -> thread is started!")), 1);
        QCOMPARE(log.count(QStringLiteral("DBConnCheckerThread -> thread is stopped!")), 1);
        QCOMPARE(log.count(QStringLiteral("DBConnCheckerThread -> thread is alive!")) > 0, cyclesRan);
        QCOMPARE(log.count(QStringLiteral("DBConnCheckerThread: DB is closed try to reconnect")) > 0, cyclesRan);
        QCOMPARE(mainDbConnection.database()->isOpen(), cyclesRan);
    }

    // A check posted by the thread but not yet run is dropped with the checker object.
    void pendingCheckDroppedWithTheChecker()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        mainDbConnection.database()->close();
        LogCapture log;
        {
            TB::DBConnCheckerThread checker;
            checker.setInterval(20);
            checker.start();
            // No events are handled here, so the posted checks wait. The second cycle begins
            // after the first has posted its check.
            const QString alive = QStringLiteral("DBConnCheckerThread -> thread is alive!");
            for (QDeadlineTimer limit(kWaitLimitMs); log.count(alive) < 2 && !limit.hasExpired();)
                QThread::msleep(5);
            QVERIFY(log.count(alive) >= 2);
            QVERIFY(checker.stopAndWait());
        }
        QCoreApplication::processEvents();
        QVERIFY(!mainDbConnection.database()->isOpen());
    }

    void checkConnection_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<bool>("reopened");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* name, Situation situation, bool reopened) {
                QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(name))) << driver << situation << reopened;
            };
            row("healthy, left alone", Healthy, false);
            row("stale driver error, left alone", StaleDriverError, false);
            row("closed from outside", ClosedFromOutside, true);
            row("closed inside a transaction", ClosedInTransaction, false);
            row("reopen fails", ReopenFails, false);
            if (driver == QLatin1String("QPSQL") || driver == QLatin1String("QMYSQL")) {
                row("cut by the server", CutByServer, true);
                row("cut by the server inside a transaction", CutInTransaction, false);
            }
        }
    }
    void checkConnection()
    {
        QFETCH(QString, driver);
        QFETCH(Situation, situation);
        QFETCH(bool, reopened);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        const Dialect dialect = dialectOf(driver);
        mainDbConnection.setDriverSettings(QString(), {dialect.driverStatement});
        QVERIFY2(mainDbConnection.runDriverStatements(error), qPrintable(error));
        if (!dialect.sessionSetup.isEmpty())
            QVERIFY(QSqlQuery(*mainDbConnection.database()).exec(dialect.sessionSetup));
        const QVariant session = mainValue(dialect.sessionQuery);
        QVERIFY(session.isValid());

        const bool inTransaction = situation == ClosedInTransaction || situation == CutInTransaction;
        if (inTransaction)
            QVERIFY(mainDbConnection.transaction());
        switch (situation) {
        case ClosedFromOutside:
        case ClosedInTransaction:
            mainDbConnection.database()->close();
            break;
        case CutByServer:
        case CutInTransaction:
            QVERIFY2(cutOnServer(*db, session, error), qPrintable(error));
            QTRY_VERIFY_WITH_TIMEOUT(!mainAnswers(), kWaitLimitMs);
            break;
        case ReopenFails:
            // As a server that stays down: every reopen fails.
            if (driver == QLatin1String("QSQLITE"))
                mainDbConnection.database()->setDatabaseName(db->name + QStringLiteral(".missing/none.sqlite"));
            else
                mainDbConnection.database()->setPort(freePort());
            mainDbConnection.database()->close();
            break;
        case StaleDriverError:
            // A commit without a transaction leaves an error in the driver of a working connection.
            mainDbConnection.database()->commit();
            if (!mainDbConnection.database()->lastError().isValid())
                QSKIP("this driver keeps no error from a commit without a transaction");
            break;
        case Healthy:
            break;
        }

        LogCapture log;
        TB::DBConnCheckerThread checker;
        checker.checkConnection();
        const int warnings = log.warnings();

        QCOMPARE(mainDbConnection.inTransaction(), inTransaction);
        const bool usable = situation == Healthy || situation == StaleDriverError || reopened;
        QCOMPARE(mainAnswers(), usable);
        if (situation != ReopenFails)
            QVERIFY2(warnings == 0, qPrintable(log.all()));
        if (usable) {
            QCOMPARE(mainValue(dialect.sessionQuery) == session, !reopened);
            QCOMPARE(mainValue(dialect.statementCheck).toString(),
                     driver == QLatin1String("QSQLITE") ? QStringLiteral("1") : QStringLiteral("tbchecker"));
        }
        if (situation == ReopenFails) {
            // One warning per cycle, and the next cycle tries again.
            QVERIFY2(warnings == 1, qPrintable(log.all()));
            const int before = log.warnings();
            checker.checkConnection();
            QCOMPARE(log.warnings() - before, 1);
            QVERIFY(!mainDbConnection.database()->isOpen());
        }
        if (inTransaction) {
            // Once the transaction has ended, the next cycle reconnects.
            mainDbConnection.rollback();
            checker.checkConnection();
            QVERIFY2(mainAnswers(), qPrintable(log.all()));
            QVERIFY(mainValue(dialect.sessionQuery) != session);
        }
    }

    void checkWithoutConnectionObject()
    {
        LogCapture log;
        TB::DBConnCheckerThread checker;
        checker.checkConnection();
        QCOMPARE(log.count(QStringLiteral("W:DBConnCheckerThread -> *db is null")), 1);
        QVERIFY(!mainDbConnection.database());
    }

    // The program's own checker, at its own pace, after the server cut every connection: the
    // first look at the server after the session is gone reconnects (counted in looks, not in
    // seconds; one look begun before may come first).
    void serverRestartRecoveredWithinOneInterval_data() { addDriverRows(true); }
    void serverRestartRecoveredWithinOneInterval()
    {
        QFETCH(QString, driver);
        if (driver != QLatin1String("QPSQL") && driver != QLatin1String("QMYSQL"))
            QSKIP("the test cuts connections on PostgreSQL and MySQL only");
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        const QVariant session = mainValue(dialectOf(driver).sessionQuery);

        LogCapture log;
        const auto looks = [&log]() {
            return log.count(QStringLiteral("Check DB Connection: ")) +
                   log.count(QStringLiteral("DB is closed try to reconnect"));
        };
        TB::DBConnCheckerThread checker;
        QCOMPARE(checker.interval(), 5000);
        checker.start();
        const auto stopChecker = qScopeGuard([&checker]() { checker.stopAndWait(); });
        QTest::qWait(500);
        QVERIFY2(cutOnServer(*db, session, error), qPrintable(error));
        const int looksAtCut = looks();
        QTRY_VERIFY_WITH_TIMEOUT(!sessionListed(*db, session), kWaitLimitMs);
        const int looksAtGone = looks();
        QTRY_VERIFY_WITH_TIMEOUT(mainAnswers(), kWaitLimitMs);
        const int reconnectedAt = looksAtCut + looksUntilReconnect(log.snapshot(), looksAtCut);
        QVERIFY2(reconnectedAt > looksAtCut && reconnectedAt <= looksAtGone + 2, qPrintable(log.all()));
        QVERIFY(mainValue(dialectOf(driver).sessionQuery) != session);
    }

    // The server stops answering (a frozen relay in front of it) while the main connection is
    // lost: the checker's look at the server waits on its own thread and the window goes on
    // handling its events; the main connection is reopened once the server answers again, never
    // while it does not. The checker starts after the server stopped, so that no look from
    // before it can arrive late. Whether the window was held shows in events, not in time: the
    // window itself lets the server answer again after fifty ticks of its timer (many of the
    // checker's cycles) and, where the checker's own connection gives up on a silent server (not
    // on Firebird), after it has handled that answer; only when it cannot does a stand-by thread
    // let the server answer, much later.
    void stoppedServerNeverHoldsTheWindow_data() { addDriverRows(true); }
    void stoppedServerNeverHoldsTheWindow()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Created);
        FreezableProxy proxy(db->host, db->port);
        QString error;
        QVERIFY2(mainDbConnection.open(driver, QStringLiteral("127.0.0.1"), proxy.port(), db->name, db->user, db->password,
                                       QStringLiteral("QtTallowbridge"), error),
                 qPrintable(error));
        mainDbConnection.database()->close();
        proxy.freeze();
        QSemaphore thawedByTheWindow;
        std::atomic<bool> rescued{false};
        std::unique_ptr<QThread> rescue(QThread::create([&]() {
            if (!thawedByTheWindow.tryAcquire(1, kWaitLimitMs)) {
                rescued = true;
                proxy.thaw();
            }
        }));
        rescue->start();
        const auto joinRescue = qScopeGuard([&]() {
            thawedByTheWindow.release();
            rescue->wait();
        });
        LogCapture log;
        {
            TB::DBConnCheckerThread checker;
            checker.setInterval(100);
            checker.start();
            const auto stopChecker = qScopeGuard([&checker]() { checker.stopAndWait(); });

            int ticks = 0;
            QTimer tick;
            tick.setInterval(20);
            QObject::connect(&tick, &QTimer::timeout, [&ticks]() { ++ticks; });
            tick.start();
            const bool givesUp = driver != QLatin1String("QIBASE");
            const QString silent = QStringLiteral("DBConnCheckerThread: the server does not answer, the check waits");
            QTRY_VERIFY_WITH_TIMEOUT((ticks >= 50 && (!givesUp || log.count(silent) > 0)) || rescued, 2 * kWaitLimitMs);
            tick.stop();
            QVERIFY2(!rescued, "the window was held while the server did not answer");
            QVERIFY(!mainDbConnection.database()->isOpen());
            QVERIFY2(log.count(QStringLiteral("DBConnCheckerThread: DB is closed try to reconnect")) == 0, qPrintable(log.all()));

            proxy.thaw();
            thawedByTheWindow.release();
            QTRY_VERIFY_WITH_TIMEOUT(mainAnswers(), kWaitLimitMs);
        }
    }

    // A worker reads a snapshot taken under the settings' lock: while the GUI thread changes
    // the company fields under it, every snapshot holds the fields of one change.
    void snapshotsAreWhole()
    {
        TestEnvironment environment;
        std::atomic<bool> done{false};
        std::atomic<int> torn{0};
        std::atomic<int> taken{0};
        std::unique_ptr<QThread> reader(QThread::create([&]() {
            while (!done) {
                const TB::Settings copy = TB::settings.snapshot(nullptr);
                if (copy.companyName != copy.taxNumber || copy.getCity() != copy.companyName)
                    ++torn;
                ++taken;
            }
        }));
        reader->start();
        // Changes go on until the reader has taken enough snapshots among them.
        QDeadlineTimer limit(kWaitLimitMs);
        for (int i = 0; taken < 2000 && !limit.hasExpired(); ++i) {
            QMutexLocker lock(&TB::settings.mutex());
            TB::settings.companyName = QString::number(i);
            TB::settings.setCity(QString::number(i));
            TB::settings.taxNumber = QString::number(i);
        }
        done = true;
        reader->wait();
        QVERIFY(taken >= 2000);
        QCOMPARE(torn.load(), 0);
    }

    // The sender starts from the workstation's settings and reads them again at a step when
    // another workstation stored a change.
    void senderSeesTheSettingsOfItsStep()
    {
        TestEnvironment environment;
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        QSettings ini(environment.home() + QStringLiteral("/s.ini"), QSettings::IniFormat);
        TB::settings.iniSettings = &ini;
        {
            QMutexLocker lock(&TB::settings.mutex());
            TB::settings.companyName = QStringLiteral("Első Kft.");
        }
        QVERIFY(storeSettings(TB::settings));
        // As the workstation reads them at its start.
        QString error;
        QVERIFY2(TB::settings.readStored(TB::mainDatabase(), error), qPrintable(error));
        TB::ReportingTimings timings;
        timings.stepPauseMs = 200;
        TB::setSeam(&TB::Seams::reporting, timings);
        const auto restore = qScopeGuard([] { TB::resetSeam(&TB::Seams::reporting); });
        TB::NAVOnlineInvoiceThread sender;
        sender.start();
        QTRY_COMPARE_WITH_TIMEOUT(sender.settingsSeen().companyName, QStringLiteral("Első Kft."), kWaitLimitMs);
        {
            const QString name = QStringLiteral("otherWorkstation");
            {
                QSqlDatabase other = QSqlDatabase::cloneDatabase(TB::mainDatabase(), name);
                QVERIFY(other.open());
                TB::Settings elsewhere(TB::settings);
                elsewhere.companyName = QStringLiteral("Második Kft.");
                QVERIFY(storeSettings(elsewhere, other));
            }
            QSqlDatabase::removeDatabase(name);
        }
        QTRY_COMPARE_WITH_TIMEOUT(sender.settingsSeen().companyName, QStringLiteral("Második Kft."), kWaitLimitMs);
        QVERIFY(sender.stopAndWait());
        TB::settings.iniSettings = nullptr;
    }

    // Stopping cuts the sender's pause short: it ends long before the pause (ten minutes) would.
    void senderThreadOwnsItsConnection_data() { addDriverRows(); }
    void senderThreadOwnsItsConnection()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        TB::ReportingTimings timings;
        // Only a stop ends this pause within the test run.
        timings.stepPauseMs = 24 * 3600 * 1000;
        TB::setSeam(&TB::Seams::reporting, timings);
        const auto restore = qScopeGuard([] { TB::resetSeam(&TB::Seams::reporting); });

        const auto sessionsOnServer = [&db]() {
            QSqlQuery admin(db->adminConnection());
            admin.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = '%1'").arg(db->name));
            return admin.next() ? admin.value(0).toInt() : -1;
        };
        TB::NAVOnlineInvoiceThread sender;
        QCOMPARE(sender.connectionName(), QStringLiteral("QtTallowbridgeNAVOnlineInvoiceThread"));
        QVERIFY(!QSqlDatabase::contains(sender.connectionName()));
        sender.start();
        QTRY_VERIFY_WITH_TIMEOUT(QSqlDatabase::contains(sender.connectionName()), kWaitLimitMs);
        if (driver == QLatin1String("QPSQL"))
            QTRY_COMPARE_WITH_TIMEOUT(sessionsOnServer(), 2, kWaitLimitMs);

        QVERIFY(sender.stopAndWait());
        QVERIFY(!QSqlDatabase::contains(sender.connectionName()));
        if (driver == QLatin1String("QPSQL"))
            QTRY_COMPARE_WITH_TIMEOUT(sessionsOnServer(), 1, kWaitLimitMs);
        QVERIFY(mainAnswers());
    }
};

TB_REGISTER_TEST(ConnectionCheckerTest)
#include "tst_ConnectionChecker.moc"
