#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/document/DocumentMigration.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/UpgradeLock.h"
#include "TB/foundation/Version.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QtTest>

using TB::DbVersion;
using TB::UpgradeLock;

namespace {
QPair<int, int> versionStoredIn(const QSqlDatabase& db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT FMAJOR, FMINOR FROM TVERSION")) || !query.next())
        return {-1, -1};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

int countRows(const QString& sql)
{
    QSqlQuery query(TB::mainDatabase());
    if (!query.exec(sql) || !query.next()) {
        qWarning().noquote() << sql << query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}

bool execOn(const QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    qWarning().noquote() << sql << query.lastError().text();
    return false;
}

const QPair<int, int> currentSchema{int(TB::schemaMajor), int(TB::schemaMinor)};

// The wait's sentences as the program says them.
QString expectedWait(const QString& holder)
{
    return holder.isEmpty()
               ? QCoreApplication::translate("Main", "Another workstation is upgrading the database. The program waits until "
                                                     "it has finished, for at most %1 minutes, then goes on by itself.")
                     .arg(15)
               : QCoreApplication::translate("Main", "Another workstation is upgrading the database (%1). The program waits "
                                                     "until it has finished, for at most %2 minutes, then goes on by itself.")
                     .arg(holder)
                     .arg(15);
}

QString expectedTimeout(const QString& holder)
{
    return holder.isEmpty()
               ? QCoreApplication::translate("Main", "Another workstation has been upgrading the database for %1 minutes and "
                                                     "has not finished. The program stops without changing the database: start "
                                                     "it again once that upgrade is done.")
                     .arg(1)
               : QCoreApplication::translate("Main", "Another workstation (%1) has been upgrading the database for %2 minutes "
                                                     "and has not finished. The program stops without changing the database: "
                                                     "start it again once that upgrade is done.")
                     .arg(holder)
                     .arg(1);
}
}

// One upgrade at a time: a workstation that finds another upgrading the database waits for it,
// saying so, and then finds the schema current; a retry after a kill waits for what the killed
// program left running on the server.
class UpgradeAloneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        TB::mainDbConnection.setBusyTimeout(TB::DBConnection::defaultBusyTimeoutMs);
        environment.reset();
    }

    // Two workstations started at the same instant on a database that needs an upgrade, each in
    // a process of its own: one upgrades, the other finds the schema current; neither is shown an
    // error, and a new database gets its starting master data once.
    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("fromMinor"); // 0: a new, empty database
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" from 1.20"))) << driver << 20;
            QTest::newRow(qPrintable(driver + QStringLiteral(" new database"))) << driver << 0;
        }
    }
    void twoWorkstationsAtOnce()
    {
        QFETCH(QString, driver);
        QFETCH(int, fromMinor);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        if (fromMinor > 0)
            QVERIFY2(runChainTo(1, fromMinor, error), qPrintable(error));

        const QStringList answers = actAtOnce(*db, {{QStringLiteral("upgrade")}, {QStringLiteral("upgrade")}});
        QCOMPARE(answers.size(), 2);
        int upgraded = 0;
        for (const QString& answer : answers) {
            QVERIFY2(answer.startsWith(QLatin1String("ok ran=")), qPrintable(answers.join(QStringLiteral("\n"))));
            upgraded += answer.section(QLatin1Char(' '), 1, 1).section(QLatin1Char('='), 1).toInt() > 0 ? 1 : 0;
        }
        QVERIFY2(upgraded == 1, qPrintable(answers.join(QStringLiteral("\n"))));

        QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));
        QCOMPARE(versionStoredIn(TB::mainDatabase()), currentSchema);
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM TVERSION")), 1);
        QVERIFY(TB::hasColumn(TB::mainDatabase(), QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("FSZSZAMSZOVEG")));
        if (fromMinor == 0)
            QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM TVALUTAK")), 8);
        // The next start asks nothing.
        MessageRecorder messages;
        QVERIFY(DbVersion(TB::documentDataSteps()).checkDbVersion());
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
    }

    // A workstation that makes a new database's version table holds the upgrade lock until its
    // row is written; where the table is seen before the row (MariaDB commits a structure change
    // at once), another start waits for that row instead of refusing the database.
    void versionTableSeenBeforeItsRow_data()
    {
        QTest::addColumn<QString>("driver");
        for (const QString& driver : TestDatabase::drivers())
            QTest::newRow(qPrintable(driver)) << driver;
    }
    void versionTableSeenBeforeItsRow()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        TB::mainDbConnection.setBusyTimeout(100);
        QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));

        TB::DBConnection other;
        QVERIFY2(other.open(db->driver, db->host, db->port, db->name, db->user, db->password, QStringLiteral("other"), error),
                 qPrintable(error));
        QVERIFY(execOn(*other.database(), QStringLiteral("CREATE TABLE TVERSION (FMAJOR INT, FMINOR INT)")));
        UpgradeLock otherLock(other);
        QString holder;
        QCOMPARE(otherLock.tryTake(holder, error), UpgradeLock::Attempt::Taken);

        int notices = 0;
        ScopedSeam<std::function<bool(const QString&)>> notice(&TB::Seams::waitNotice, [&](const QString& text) {
            if (!text.isEmpty() && ++notices == 1) {
                // The other workstation writes the row of the schema it made.
                execOn(*other.database(), QStringLiteral("INSERT INTO TVERSION (FMAJOR, FMINOR) VALUES (%1, %2)")
                                              .arg(TB::schemaMajor)
                                              .arg(TB::schemaMinor));
                if (otherLock.isTransaction())
                    other.commit();
                otherLock.release();
            }
            return true;
        });
        MessageRecorder messages;
        DbVersion version(TB::documentDataSteps());
        QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        QCOMPARE(notices, 1);
        otherLock.release();
        other.close();
        QCOMPARE(versionStoredIn(TB::mainDatabase()), currentSchema);
    }

    // Another workstation holds the database for its upgrade: the start says so, naming that
    // workstation where the server tells it, and waits. When the other is done, the start finds
    // the schema current and changes nothing; "Mégse" or a wait that runs out ends the start and
    // leaves the database as it was.
    void waitsForTheWorkstationThatUpgrades_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("outcome");
        for (const QString& driver : TestDatabase::drivers())
            for (const char* outcome : {"other finishes", "user stops waiting", "wait runs out"})
                QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(outcome)))
                    << driver << QString::fromLatin1(outcome);
    }
    void waitsForTheWorkstationThatUpgrades()
    {
        QFETCH(QString, driver);
        QFETCH(QString, outcome);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 20, error), qPrintable(error));
        // Each try of this start waits briefly for the file another connection writes to.
        TB::mainDbConnection.setBusyTimeout(100);
        QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));

        TB::DBConnection other;
        QVERIFY2(other.open(db->driver, db->host, db->port, db->name, db->user, db->password, QStringLiteral("other"), error),
                 qPrintable(error));
        UpgradeLock otherLock(other);
        QString holder;
        QCOMPARE(otherLock.tryTake(holder, error), UpgradeLock::Attempt::Taken);
        // What the server tells of the other workstation.
        QString name;
        if (driver == QLatin1String("QPSQL")) {
            name = QSysInfo::machineHostName();
        } else if (driver == QLatin1String("QMYSQL")) {
            QSqlQuery own(*other.database());
            QVERIFY(own.exec(QStringLiteral("SELECT HOST FROM information_schema.PROCESSLIST WHERE ID = CONNECTION_ID()")));
            QVERIFY(own.next());
            const QString host = own.value(0).toString();
            name = host.contains(QLatin1Char(':')) ? host.left(host.lastIndexOf(QLatin1Char(':'))) : host;
        }

        QStringList notices;
        ScopedSeam<std::function<bool(const QString&)>> notice(&TB::Seams::waitNotice, [&](const QString& text) {
            notices << text;
            if (outcome == QLatin1String("user stops waiting"))
                return false;
            if (notices.size() == 1) {
                // The other workstation's upgrade ends.
                execOn(*other.database(),
                       QStringLiteral("UPDATE TVERSION SET FMAJOR = %1, FMINOR = %2").arg(TB::schemaMajor).arg(TB::schemaMinor));
                if (otherLock.isTransaction())
                    other.commit();
                otherLock.release();
            }
            return true;
        });
        ScopedSeam<int> limit(&TB::Seams::upgradeWaitMs, outcome == QLatin1String("wait runs out") ? 0 : 15 * 60 * 1000);
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        const bool started = version.checkDbVersion();
        QCOMPARE(started, outcome == QLatin1String("other finishes"));
        QCOMPARE(version.statementsRun, 0);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);
        if (outcome == QLatin1String("wait runs out")) {
            QCOMPARE(messages.messages.size(), 2);
            QCOMPARE(messages.messages.last().kind, TB::MessageKind::Critical);
            QCOMPARE(messages.messages.last().text, expectedTimeout(name));
            QVERIFY(notices.isEmpty());
        } else {
            QVERIFY2(messages.messages.size() == 1, qPrintable(messages.all()));
            QVERIFY(notices.size() >= 2);
            QCOMPARE(notices.first(), expectedWait(name));
            QCOMPARE(notices.last(), QString()); // the notice is closed
        }
        otherLock.release();
        other.close();
        QCOMPARE(versionStoredIn(TB::mainDatabase()), started ? currentSchema : qMakePair(1, 20));
        QVERIFY(!TB::hasColumn(TB::mainDatabase(), QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("FSZSZAMSZOVEG")));
    }

    // MariaDB goes on with a structure change of a program that was killed: a start right after
    // the kill waits until that statement is over, then completes the upgrade. The change is made
    // long (a full-text index makes the server rebuild the table) so that it is caught running.
    void retryRightAfterAKill()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QMYSQL"), Opened);
        QString error;
        QVERIFY2(runChainTo(1, 20, error), qPrintable(error));
        const QSqlDatabase& main = TB::mainDatabase();
        QVERIFY(execOn(main, QStringLiteral("CREATE FULLTEXT INDEX IX_TEST_MEGJEGYZES ON TBIZONYLATFEJ (FMEGJEGYZES)")));
        QVERIFY(
            execOn(main, QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FSZEV, FSZSZAM, FSTATUS, FMEGJEGYZES) "
                                        "SELECT seq, 3, 2024, 0, 0, CONCAT('megjegyzes ', seq) FROM seq_1_to_200000")));

        QProcess killed;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TB_ACTOR_PASSWORD"), db->password);
        killed.setProcessEnvironment(environment);
        killed.start(TestPaths::runtimeDir() + QStringLiteral("/tst_actor"),
                     {db->driver, db->host, QString::number(db->port), db->name, db->user, QStringLiteral("upgrade")});
        QVERIFY(killed.waitForReadyRead(kWaitLimitMs));
        QCOMPARE(killed.readLine().trimmed(), QByteArray("ready"));
        killed.write("go\n");
        QVERIFY(killed.waitForBytesWritten(kWaitLimitMs));
        // The statement the program is killed in, as the server runs it.
        const QString running = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                               "WHERE INFO LIKE '%ADD COLUMN FSZSZAMSZOVEG%' AND ID <> CONNECTION_ID()");
        QDeadlineTimer limit(kWaitLimitMs);
        while (countRows(running) < 1 && killed.state() == QProcess::Running && !limit.hasExpired())
            QTest::qSleep(5);
        killed.kill();
        QVERIFY(killed.waitForFinished(kWaitLimitMs));
        QVERIFY2(countRows(running) == 1, "the structure change was not caught running on the server");

        QStringList notices;
        ScopedSeam<std::function<bool(const QString&)>> notice(&TB::Seams::waitNotice, [&notices](const QString& text) {
            notices << text;
            return true;
        });
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion retry(TB::documentDataSteps());
        QVERIFY2(retry.checkDbVersion(), qPrintable(messages.all()));
        QVERIFY2(messages.messages.size() == 1, qPrintable(messages.all())); // the question only
        // The killed program connected from this machine, as the test does.
        QSqlQuery own(main);
        QVERIFY(own.exec(QStringLiteral("SELECT HOST FROM information_schema.PROCESSLIST WHERE ID = CONNECTION_ID()")));
        QVERIFY(own.next());
        const QString host = own.value(0).toString();
        QVERIFY(!notices.isEmpty());
        QCOMPARE(notices.first(), expectedWait(host.left(host.lastIndexOf(QLatin1Char(':')))));
        QCOMPARE(countRows(running), 0);
        QCOMPARE(versionStoredIn(main), currentSchema);
        for (const char* column : {"FSZSZAMSZOVEG", "FSTORNOSZLASZOVEG", "FALANYIADOMENTES"})
            QVERIFY(TB::hasColumn(main, QStringLiteral("TBIZONYLATFEJ"), QLatin1String(column)));
        QCOMPARE(countRows(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FALANYIADOMENTES = 0")), 200000);
    }
};

TB_REGISTER_TEST(UpgradeAloneTest)

#include "tst_UpgradeAlone.moc"
