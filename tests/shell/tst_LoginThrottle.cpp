#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/shell/LoginThrottle.h"

#include <QtTest>

using TB::LoginThrottle;

Q_DECLARE_METATYPE(LoginThrottle::Claim)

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
};

TB_REGISTER_TEST(LoginThrottleTest)
#include "tst_LoginThrottle.moc"
