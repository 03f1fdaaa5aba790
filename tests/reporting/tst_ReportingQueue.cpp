#include "TestRegistry.h"
#include "TestSupport.h"

#include "AtOnce.h"
#include "SharedDatabases.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Statement.h"
#include "TB/reporting/ReportingQueue.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

Q_DECLARE_METATYPE(TB::ReportingQueue::Change)

namespace {

using Row = TB::NAVOnlineInvoice;
using Change = TB::ReportingQueue::Change;

const QString kOwn = QStringLiteral("{00000000-0000-0000-0000-00000000000a}");
const QString kOther = QStringLiteral("{00000000-0000-0000-0000-00000000000b}");
const QString kSecondConnection = QStringLiteral("queue-other-workstation");

QDateTime now()
{
    QDateTime value;
    QString error;
    TB::databaseNow(TB::mainDatabase(), value, error);
    return value;
}

bool insertRow(int id, const QString& status, const QString& owner, const QDateTime& leaseEnd,
               const QString& transactionId = QStringLiteral("{placeholder}"))
{
    QSqlQuery query(TB::mainDatabase());
    query.prepare(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FNAVTRANACTIONID, FSTATUSZ, FUZENET, "
                                 "FPROGPELDANY, FERVENYESSEG, FIDO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(id);
    query.addBindValue(transactionId);
    query.addBindValue(status);
    query.addBindValue(QStringLiteral("-"));
    query.addBindValue(owner);
    query.addBindValue(leaseEnd);
    query.addBindValue(leaseEnd.addSecs(-3600));
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return false;
    }
    return true;
}

Row stored(int id, const QSqlDatabase& db = TB::mainDatabase())
{
    Row row;
    QString error;
    row.loadFromDB(id, db, error);
    return row;
}

bool clearQueue() { return QSqlQuery(TB::mainDatabase()).exec(QStringLiteral("DELETE FROM TNAVONLINESZAMLA")); }

// The second workstation: a connection of its own to the same database, in this thread.
QSqlDatabase otherWorkstation()
{
    if (!QSqlDatabase::contains(kSecondConnection))
        QSqlDatabase::cloneDatabase(TB::mainDatabase(), kSecondConnection);
    QSqlDatabase db = QSqlDatabase::database(kSecondConnection, false);
    if (!db.isOpen())
        db.open();
    return db;
}

} // namespace

// The guarded state changes of the reporting queue: what each claim takes in which state and
// lease, and that of two workstations acting on one row only one changes it.
class ReportingQueueTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

    bool useDatabase(const QString& driver)
    {
        if (!SharedDatabases::current(driver))
            return false;
        return clearQueue();
    }

private Q_SLOTS:
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup()
    {
        QSqlDatabase::database(kSecondConnection, false).close();
        QSqlDatabase::removeDatabase(kSecondConnection);
        TB::ReportingTimings::set(TB::ReportingTimings());
        environment.reset();
    }

    // Which claim takes a row, by status, owner and lease, and whether the row is due for this
    // instance at all.
    void leaseTable_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("leaseEnded");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<Change>("expected");
        QTest::addColumn<bool>("due");
        struct Case
        {
            const char* name;
            QString status;
            bool own;
            bool leaseEnded;
            const char* claim;
            Change expected;
            bool due;
        };
        const QList<Case> cases{
            {"queued, own, lease runs", Row::statusCreated, true, false, "sending", Change::Done, true},
            {"queued, own, lease ended", Row::statusCreated, true, true, "sending", Change::Done, true},
            {"queued, other's lease runs", Row::statusCreated, false, false, "sending", Change::Lost, false},
            {"queued, other's lease ended", Row::statusCreated, false, true, "sending", Change::Done, true},
            {"sending, own, lease runs", Row::statusSending, true, false, "recovery", Change::Lost, false},
            {"sending, other's lease runs", Row::statusSending, false, false, "recovery", Change::Lost, false},
            {"sending, own, lease ended", Row::statusSending, true, true, "recovery", Change::Done, true},
            {"sending, other's lease ended", Row::statusSending, false, true, "recovery", Change::Done, true},
            {"sending is not sent again", Row::statusSending, false, true, "sending", Change::Lost, true},
            {"annulment sending, other's lease ended", Row::statusAnnulSending, false, true, "recovery", Change::Done, true},
            {"annulment sending, other's lease runs", Row::statusAnnulSending, false, false, "recovery", Change::Lost, false},
            {"sent, other's lease runs", Row::statusSent, false, false, "recovery", Change::Lost, false},
            {"sent, own", Row::statusSent, true, false, "sending", Change::Lost, true},
            {"sent, other's lease ended", Row::statusSent, false, true, "annulment", Change::Lost, true},
            {"received", QStringLiteral("RECEIVED"), false, true, "sending", Change::Lost, true},
            {"done, annulled", Row::statusDone, false, false, "annulment", Change::Done, false},
            {"done is finished", Row::statusDone, true, true, "recovery", Change::Lost, false},
            {"aborted, no annulment", Row::statusAborted, false, true, "annulment", Change::Lost, false},
            {"annulment aborted, annulled again", Row::statusAnnulAborted, false, false, "annulment", Change::Done, false},
            {"annulled, not again", Row::statusAnnulDone, true, true, "annulment", Change::Lost, false},
            {"annulment sent, not again", Row::statusAnnulSent, true, false, "annulment", Change::Lost, true},
        };
        for (const QString& driver : TestDatabase::drivers()) {
            for (const Case& c : cases)
                QTest::addRow("%s: %s", qPrintable(driver), c.name)
                    << driver << c.status << c.own << c.leaseEnded << QString::fromLatin1(c.claim) << c.expected << c.due;
        }
    }
    void leaseTable()
    {
        QFETCH(QString, driver);
        QFETCH(QString, status);
        QFETCH(bool, own);
        QFETCH(bool, leaseEnded);
        QFETCH(QString, claim);
        QFETCH(Change, expected);
        QFETCH(bool, due);
        if (!useDatabase(driver))
            return;
        const QDateTime clock = now();
        QVERIFY(clock.isValid());
        const QDateTime lease = leaseEnded ? clock.addSecs(-60) : clock.addSecs(60);
        QVERIFY(insertRow(7, status, own ? kOwn : kOther, lease, QStringLiteral("TX7")));

        Row::PendingFilter filter;
        filter.now = clock;
        Row next;
        QString error;
        QCOMPARE(next.loadNextPending(kOwn, filter, TB::mainDatabase(), error), due);
        QCOMPARE(error, QString());

        Row row = stored(7);
        TB::ReportingQueue queue(TB::mainDatabase(), kOwn, clock);
        Change change = Change::Failed;
        if (claim == QLatin1String("sending"))
            change = queue.claimForSending(row, error);
        else if (claim == QLatin1String("recovery"))
            change = queue.claimForRecovery(row, error);
        else
            change = queue.claimForAnnulment(row, error);
        QVERIFY2(change != Change::Failed, qPrintable(error));
        QCOMPARE(change, expected);
        const Row after = stored(7);
        if (expected == Change::Done) {
            QCOMPARE(after.programInstance(), kOwn);
            QVERIFY(after.validUntil() > clock);
            QCOMPARE(after.status(), row.status());
            QCOMPARE(after.transactionId(), QStringLiteral("TX7"));
        } else {
            QCOMPARE(after.status(), status);
            QCOMPARE(after.programInstance(), own ? kOwn : kOther);
        }
    }

    // Both workstations read the row; the first change wins, the second finds the row changed
    // and writes nothing.
    void secondChangeIsLost_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        const char* changes[] = {"claimForSending", "claimForRecovery", "claimForAnnulment", "accepted", "release",
                                 "keepUnknown",     "freeze",           "evaluated",         "adopted",  "resend"};
        for (const QString& driver : TestDatabase::drivers()) {
            for (const char* change : changes)
                QTest::addRow("%s: %s", qPrintable(driver), change) << driver << QString::fromLatin1(change);
        }
    }
    void secondChangeIsLost()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        if (!useDatabase(driver))
            return;
        const QDateTime clock = now();
        QString status = Row::statusSent;
        QDateTime lease = clock.addSecs(-60);
        if (change == QLatin1String("claimForSending"))
            status = Row::statusCreated;
        const bool whileClaimed = change == QLatin1String("accepted") || change == QLatin1String("release") ||
                                  change == QLatin1String("keepUnknown") || change == QLatin1String("freeze");
        if (change == QLatin1String("claimForRecovery") || whileClaimed)
            status = Row::statusSending;
        else if (change == QLatin1String("claimForAnnulment"))
            status = Row::statusDone;
        else if (change == QLatin1String("resend"))
            status = Row::statusAborted;
        QVERIFY(insertRow(9, status, kOther, lease, QStringLiteral("TX9")));
        const QSqlDatabase second = otherWorkstation();
        QVERIFY(second.isOpen());
        Row mine = stored(9);
        Row theirs = stored(9, second);
        TB::ReportingQueue myQueue(TB::mainDatabase(), kOwn, clock);
        TB::ReportingQueue theirQueue(second, kOther, clock);

        const auto apply = [&change](TB::ReportingQueue& queue, Row& row, const QString& tag, QString& error) {
            if (change == QLatin1String("claimForSending"))
                return queue.claimForSending(row, error);
            if (change == QLatin1String("claimForRecovery"))
                return queue.claimForRecovery(row, error);
            if (change == QLatin1String("claimForAnnulment"))
                return queue.claimForAnnulment(row, error);
            if (change == QLatin1String("accepted"))
                return queue.accepted(row, QStringLiteral("ACCEPTED") + tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("release"))
                return queue.release(row, Row::statusCreated, tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("keepUnknown"))
                return queue.keepUnknown(row, tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("freeze"))
                return queue.freeze(row, QStringLiteral("<InvoiceData>") + tag, tag, error);
            if (change == QLatin1String("evaluated"))
                return queue.evaluated(row, Row::statusDone, tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("adopted"))
                return queue.adopted(row, QStringLiteral("ADOPTED") + tag, QStringLiteral("<answer/>"), error);
            return queue.resend(row, error);
        };
        QString error;
        if (whileClaimed) {
            // The sender that claimed it (the other) lost its lease; this one recovered the row.
            // The late change of the first must not overwrite what the second does.
            QCOMPARE(myQueue.claimForRecovery(mine, error), Change::Done);
            QCOMPARE(apply(theirQueue, theirs, QStringLiteral("B"), error), Change::Lost);
            QCOMPARE(apply(myQueue, mine, QStringLiteral("A"), error), Change::Done);
        } else {
            QCOMPARE(apply(myQueue, mine, QStringLiteral("A"), error), Change::Done);
            QCOMPARE(apply(theirQueue, theirs, QStringLiteral("B"), error), Change::Lost);
        }
        QCOMPARE(error, QString());
        const Row after = stored(9);
        QCOMPARE(after.status(), mine.status());
        QCOMPARE(after.transactionId(), mine.transactionId());
        QCOMPARE(after.programInstance(), mine.programInstance());
        QCOMPARE(after.message(), mine.message());
        QCOMPARE(after.xmlInvoice(), mine.xmlInvoice());
    }

    // Two workstations claim the same rows at the same instant: each row goes to exactly one.
    void claimRace_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("claim");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s: sending", qPrintable(driver)) << driver << QStringLiteral("sending");
            QTest::addRow("%s: annulment", qPrintable(driver)) << driver << QStringLiteral("annulment");
        }
    }
    void claimRace()
    {
        QFETCH(QString, driver);
        QFETCH(QString, claim);
        if (!useDatabase(driver))
            return;
        const bool annulment = claim == QLatin1String("annulment");
        for (int round = 0; round < 8; ++round) {
            const int id = 100 + round;
            const QDateTime clock = now();
            QVERIFY(insertRow(id, annulment ? Row::statusDone : Row::statusCreated, kOther, clock.addSecs(-60),
                              QStringLiteral("TX")));
            const Row read = stored(id);
            QList<Change> results{Change::Failed, Change::Failed};
            const auto act = [&](int i, const QString& instance) {
                return [&, i, instance](const QString& connectionName) {
                    Row row(read);
                    QString error;
                    TB::ReportingQueue queue(QSqlDatabase::database(connectionName, false), instance, clock);
                    results[i] = annulment ? queue.claimForAnnulment(row, error) : queue.claimForSending(row, error);
                    if (results[i] == Change::Failed)
                        qWarning().noquote() << error;
                };
            };
            runAtOnce({act(0, kOwn), act(1, kOther)});
            QCOMPARE(results.count(Change::Done), 1);
            QCOMPARE(results.count(Change::Lost), 1);
            const Row after = stored(id);
            QCOMPARE(after.programInstance(), results.at(0) == Change::Done ? kOwn : kOther);
            QCOMPARE(after.status(), annulment ? Row::statusAnnulSending : Row::statusSending);
        }
    }
};

TB_REGISTER_TEST(ReportingQueueTest)
#include "tst_ReportingQueue.moc"
