#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/Login.h"
#include "TB/shell/LoginThrottle.h"

#include <QtTest>

using TB::LoginThrottle;

Q_DECLARE_METATYPE(LoginThrottle::Claim)

namespace {
QDateTime throttleServerNow(const QSqlDatabase& db)
{
    QDateTime now;
    QString error;
    if (!TB::databaseNow(db, now, error))
        qWarning() << error;
    return now;
}

QDateTime storedThrottleWait()
{
    return SharedDatabases::value(QStringLiteral("SELECT FWAITUNTIL FROM TLOGINFAILURES WHERE FUSERID = 'nobody'")).toDateTime();
}

const QStringList throttleTables{QStringLiteral("TUSERS"), QStringLiteral("TLOGINFAILURES"), QStringLiteral("TLOGINTOKENS")};
}

// Two workstations that try one name at once: each read the name's count before either
// counted its attempt, and only one of them may check its password.
class LoginThrottleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment.reset(); }

    void attemptsAtOnceCountOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("failuresBefore"); // 0: the name has no row yet
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(", first attempt"))) << driver << 0;
            QTest::newRow(qPrintable(driver + QStringLiteral(", after wrong passwords"))) << driver << 3;
        }
    }
    void attemptsAtOnceCountOnce()
    {
        QFETCH(QString, driver);
        QFETCH(int, failuresBefore);
        TB_SHARED_DATABASE(db, driver, {QStringLiteral("TLOGINFAILURES")});
        const QDateTime now(QDate(2024, 3, 1), QTime(9, 0));
        if (failuresBefore > 0)
            QVERIFY(SharedDatabases::exec(
                QStringLiteral("INSERT INTO TLOGINFAILURES (FUSERID, FFAILURES, FWAITUNTIL) VALUES ('anna', ?, ?)"),
                {failuresBefore, now.addSecs(-1)}));
        TB::DBConnection otherWorkstation;
        QString error;
        QVERIFY2(otherWorkstation.open(db->driver, db->host, db->port, db->name, db->user, db->password,
                                       QStringLiteral("throttleOther"), error),
                 qPrintable(error));
        const QSqlDatabase& here = *TB::mainDbConnection.database();
        const QSqlDatabase& there = *otherWorkstation.database();

        LoginThrottle::State readHere, readThere;
        QVERIFY2(LoginThrottle::read(here, QStringLiteral("anna"), readHere, error), qPrintable(error));
        QVERIFY2(LoginThrottle::read(there, QStringLiteral("anna"), readThere, error), qPrintable(error));
        QCOMPARE(readHere.failures, failuresBefore);
        QCOMPARE(readThere.failures, failuresBefore);

        QCOMPARE(LoginThrottle::claim(here, QStringLiteral("anna"), readHere, now, error), LoginThrottle::Claim::Granted);
        QCOMPARE(LoginThrottle::claim(there, QStringLiteral("anna"), readThere, now, error), LoginThrottle::Claim::Waiting);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The one that lost is told the wait the other's attempt began.
        QCOMPARE(readThere.failures, failuresBefore + 1);
        QCOMPARE(LoginThrottle::secondsLeft(readThere, now), LoginThrottle::delaySeconds(failuresBefore + 1));
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT FFAILURES FROM TLOGINFAILURES WHERE FUSERID = 'anna'")).toInt(),
                 failuresBefore + 1);
    }

    // A workstation whose clock is far ahead stamps the wait after a wrong password on the
    // server's clock: the others wait the step, not the skew; and moving its own clock on does
    // not end the wait for it. (A SQLite file has no server: its workstation's clock counts.)
    void waitsOnTheServersClock_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<qint64>("skewSeconds");
        if (TestDatabase::drivers().size() < 2)
            QSKIP("no database server runs");
        for (const QString& driver : TestDatabase::drivers()) {
            if (driver == QLatin1String("QSQLITE"))
                continue;
            QTest::addRow("%s, two hours ahead", qPrintable(driver)) << driver << qint64(2 * 3600);
            QTest::addRow("%s, ten years behind", qPrintable(driver)) << driver << qint64(-3650) * 86400;
        }
    }
    void waitsOnTheServersClock()
    {
        QFETCH(QString, driver);
        QFETCH(qint64, skewSeconds);
        TB_SHARED_DATABASE(db, driver, throttleTables);
        // Eight wrong passwords before, and their wait over: the next one makes the name wait 256 s.
        const QDateTime before = throttleServerNow(TB::mainDatabase());
        QVERIFY(before.isValid());
        QVERIFY(SharedDatabases::exec(
            QStringLiteral("INSERT INTO TLOGINFAILURES (FUSERID, FFAILURES, FWAITUNTIL) VALUES ('nobody', 8, ?)"),
            {before.addSecs(-1)}));
        MessageRecorder messages;
        int digested = 0;
        ScopedSeam<std::function<void()>> digests(&TB::Seams::passwordDigested, [&digested]() { ++digested; });
        {
            ScopedSeam<std::function<QDateTime()>> clock(
                &TB::Seams::clock, [skewSeconds]() { return QDateTime::currentDateTime().addSecs(skewSeconds); });
            QCOMPARE(TB::loginAs(nullptr, QStringLiteral("nobody"), QStringLiteral("wrong"), false), TB::LoginResult::Failed);
            QCOMPARE(digested, 1);
        }
        const QDateTime after = throttleServerNow(TB::mainDatabase());
        const QDateTime waitUntil = storedThrottleWait();
        // The column keeps whole seconds on some servers.
        QVERIFY2(
            waitUntil >= before.addSecs(256 - 1) && waitUntil <= after.addSecs(256),
            qPrintable(waitUntil.toString(Qt::ISODateWithMs) + QStringLiteral(" after ") + before.toString(Qt::ISODateWithMs)));

        // The other workstation, its clock right, sees the same wait.
        TB::DBConnection otherWorkstation;
        QString error;
        QVERIFY2(otherWorkstation.open(db->driver, db->host, db->port, db->name, db->user, db->password,
                                       QStringLiteral("throttleClock"), error),
                 qPrintable(error));
        LoginThrottle::State there;
        QVERIFY2(LoginThrottle::read(*otherWorkstation.database(), QStringLiteral("nobody"), there, error), qPrintable(error));
        const int left = LoginThrottle::secondsLeft(there, throttleServerNow(*otherWorkstation.database()));
        QVERIFY2(left > 0 && left <= 256, qPrintable(QString::number(left)));

        // The skewed workstation moves its clock on past the wait: the name still waits, unchecked.
        {
            ScopedSeam<std::function<QDateTime()>> clock(
                &TB::Seams::clock, [skewSeconds]() { return QDateTime::currentDateTime().addSecs(skewSeconds + 3600); });
            messages.messages.clear();
            QCOMPARE(TB::loginAs(nullptr, QStringLiteral("nobody"), QStringLiteral("wrong"), false), TB::LoginResult::Failed);
        }
        QCOMPARE(digested, 1);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages.at(0).text.startsWith(QStringLiteral("Too many wrong passwords")),
                 qPrintable(messages.messages.at(0).text));
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT FFAILURES FROM TLOGINFAILURES WHERE FUSERID = 'nobody'")).toInt(),
                 9);
    }

    // A wait stored further ahead than the longest step (by a wrong clock before) makes the name
    // wait the longest step from the first attempt that meets it, and no longer, on every
    // workstation.
    void storedWaitNeverLongerThanTheLongestStep_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<qint64>("aheadSeconds");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s, ten years ahead", qPrintable(driver)) << driver << qint64(3650) * 86400;
            QTest::addRow("%s, two hours ahead", qPrintable(driver)) << driver << qint64(2 * 3600);
            QTest::addRow("%s, just over the step", qPrintable(driver)) << driver << qint64(301);
        }
    }
    void storedWaitNeverLongerThanTheLongestStep()
    {
        QFETCH(QString, driver);
        QFETCH(qint64, aheadSeconds);
        TB_SHARED_DATABASE(db, driver, throttleTables);
        // The program's clock stands still: on SQLite it is the clock of the waits.
        const QDateTime fixed = throttleServerNow(TB::mainDatabase());
        ScopedSeam<std::function<QDateTime()>> clock(&TB::Seams::clock, [fixed]() { return fixed; });
        const QDateTime before = throttleServerNow(TB::mainDatabase());
        QVERIFY(SharedDatabases::exec(
            QStringLiteral("INSERT INTO TLOGINFAILURES (FUSERID, FFAILURES, FWAITUNTIL) VALUES ('nobody', 3, ?)"),
            {before.addSecs(aheadSeconds)}));
        MessageRecorder messages;
        QCOMPARE(TB::loginAs(nullptr, QStringLiteral("nobody"), QStringLiteral("wrong"), false), TB::LoginResult::Failed);
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages.at(0).text.startsWith(QStringLiteral("Too many wrong passwords")),
                 qPrintable(messages.messages.at(0).text));
        const int told = messages.messages.at(0).text.section(QStringLiteral(" in "), 1).section(QLatin1Char(' '), 0, 0).toInt();
        QVERIFY2(told > 0 && told <= 300, qPrintable(messages.messages.at(0).text));
        const QDateTime after = throttleServerNow(TB::mainDatabase());
        QVERIFY2(storedThrottleWait() <= after.addSecs(300), qPrintable(storedThrottleWait().toString(Qt::ISODate)));

        // Another workstation meeting it later does not move it on.
        const QDateTime shortened = storedThrottleWait();
        LoginThrottle::State state;
        QString error;
        QVERIFY2(LoginThrottle::read(TB::mainDatabase(), QStringLiteral("nobody"), state, error), qPrintable(error));
        QCOMPARE(LoginThrottle::claim(TB::mainDatabase(), QStringLiteral("nobody"), state, after.addSecs(60), error),
                 LoginThrottle::Claim::Waiting);
        QCOMPARE(storedThrottleWait(), shortened);
        QVERIFY(LoginThrottle::secondsLeft(state, after.addSecs(60)) <= 240);
    }
};

TB_REGISTER_TEST(LoginThrottleTest)
#include "tst_LoginThrottle.moc"
