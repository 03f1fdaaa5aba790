/*
 * Puts queue rows into TNAVONLINESZAMLA with plain SQL, lets one or two workstations act on them
 * through TB::ReportingQueue, and reads the stored row back to see who changed it. Competition is
 * tested in two ways: step by step in one thread, where the second side holds a copy of the row
 * that has gone stale, and at the same instant through runAtOnce. Refused accesses get the same
 * treatment through TB::ReportingAccess. The tests share the main database, so the queue is
 * emptied before each data row, and one clock value is read and handed to both sides. Owner ids
 * are checked separately, by starting a helper program.
 */
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "AtOnce.h"
#include "SharedDatabases.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Statement.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/shell/User.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// Lets QtTest carry the enum in a data column, as leaseTable does with its expected result. It
// stands outside the unnamed namespace because the macro specialises a Qt template at global
// scope; the alias QueueChange names the same type and needs no declaration of its own.
Q_DECLARE_METATYPE(TB::ReportingQueue::Change)

namespace {

using Row = TB::NAVOnlineInvoice;
using QueueChange = TB::ReportingQueue::Change;

// This program, an earlier run (or a second program) of the same workstation, another workstation.
const QString kOwn = QStringLiteral("{00000000-0000-0000-0000-00000000000a}/00000001");
// Shares the part before the slash with kOwn and differs only after it, so it is the same
// workstation but another program. The cases depend on this: a queued row of this owner is free to
// kOwn while its lease still runs, a row being sent is not.
const QString kOwnEarlier = QStringLiteral("{00000000-0000-0000-0000-00000000000a}/00000000");
const QString kOther = QStringLiteral("{00000000-0000-0000-0000-00000000000b}/00000001");
const QString kSecondConnection = QStringLiteral("queue-other-workstation");

// Leases are judged against this value, so it is asked through the main database and not taken
// from the machine's own clock. The error text is dropped here; leaseTable checks the result with
// isValid() before it builds a lease end from it.
QDateTime now()
{
    QDateTime value;
    QString error;
    TB::databaseNow(TB::mainDatabase(), value, error);
    return value;
}

// Writes the row past the queue, so that a test can start from whatever combination of status,
// owner and lease it needs. The service and the count of unanswered questions are not set here;
// takenBy() adds them to a row that is already there.
bool insertRow(int id, const QString& status, const QString& owner, const QDateTime& leaseEnd,
               const QString& transactionId = QStringLiteral("{placeholder}"))
{
    QSqlQuery query(TB::mainDatabase());
    query.prepare(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FNAVTRANACTIONID, FSTATUSZ, FUZENET, "
                                 "FPROGPELDANY, FERVENYESSEG, FIDO) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // The placeholders are positional: the values must be bound in the order of the column list
    // above, and a new column needs its value at the same place.
    query.addBindValue(id);
    query.addBindValue(transactionId);
    query.addBindValue(status);
    query.addBindValue(QStringLiteral("-"));
    query.addBindValue(owner);
    query.addBindValue(leaseEnd);
    // The row counts as saved one hour before its lease ends. With a lease that runs until 60
    // seconds after the clock, FIDO is 3540 seconds before it, so the save time lies in the past
    // for running and ended leases alike.
    query.addBindValue(leaseEnd.addSecs(-3600));
    if (!query.exec()) {
        qWarning() << query.lastError().text();
        return false;
    }
    return true;
}

// The service that took the row's invoice, and its unanswered questions in a row.
bool takenBy(int id, const QString& service, int unansweredTries)
{
    QSqlQuery query(TB::mainDatabase());
    query.prepare(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSZOLGALTATAS = ?, FPROBALKOZAS = ? WHERE FSZAMLA = ?"));
    query.addBindValue(service);
    query.addBindValue(unansweredTries);
    query.addBindValue(id);
    // An UPDATE that matches no row still succeeds in SQL, so the affected count is what reveals a
    // missing id. This is why insertRow() has to come first.
    if (!query.exec() || query.numRowsAffected() != 1) {
        qWarning() << query.lastError().text();
        return false;
    }
    return true;
}

// Reads the row anew through the given connection, so a test compares what is stored and not what
// a queue left in memory. A load that fails is not reported here; it can show only in the values
// the caller compares.
Row loadedRow(int id, const QSqlDatabase& db = TB::mainDatabase())
{
    Row row;
    QString error;
    row.loadFromDB(id, db, error);
    return row;
}

// The tests use fixed ids (7, 9 and 100 to 107) again for each driver and case, so rows left from
// the previous data row would collide with them or be picked up as pending.
bool clearQueue() { return QSqlQuery(TB::mainDatabase()).exec(QStringLiteral("DELETE FROM TNAVONLINESZAMLA")); }

// The owner id a program started with this home folder works under.
QString ownerIdOfARun(const QString& home)
{
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only HOME is replaced. The rest of the environment stays inherited, so the helper program
    // starts under the same conditions as this one and differs just in its home folder.
    environment.insert(QStringLiteral("HOME"), home);
    run.setProcessEnvironment(environment);
    run.start(TestPaths::runtimeDir() + QStringLiteral("/tst_sender_runner"), {QStringLiteral("--identity")});
    // A helper that does not start, runs longer than a minute or exits with an error gives an
    // empty string. That never matches the pattern in ownerIdentityAcrossRestarts, so the failure
    // shows there.
    if (!run.waitForFinished(60000) || run.exitCode() != 0)
        return QString();
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

// The second workstation: a connection of its own to the same database, in this thread.
QSqlDatabase otherWorkstation()
{
    // Cloning copies the connection settings under a second name but does not open the connection.
    // The check keeps an existing clone, because adding a connection under a name in use replaces
    // the old one.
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

    // Has to run before a test inserts its first row, since it empties the queue. On false the
    // test functions return at once, without touching a row.
    bool useDatabase(const QString& driver)
    {
        if (!SharedDatabases::current(driver))
            return false;
        return clearQueue();
    }

private Q_SLOTS:
    // QtTest calls init and cleanup around each data row and not just around each test function,
    // so every driver and case combination gets a fresh environment and user.
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        // The lists' changes (a re-send) are a Documents user's.
        SharedDatabases::actAs(QStringLiteral("anna"), TB::User::RIGHT_DOCUMENTS);
    }
    void cleanup()
    {
        // Qt expects no handle to a connection to be alive when it is removed. The handle here is
        // a temporary that is gone at the end of the statement, and those of the test function
        // have already left their scope. For tests that never made the second connection both
        // calls find nothing to do.
        QSqlDatabase::database(kSecondConnection, false).close();
        QSqlDatabase::removeDatabase(kSecondConnection);
        TB::resetSeam(&TB::Seams::reporting);
        environment.reset();
    }

    // Every start of the program on a workstation (a user's home folder on a machine) works
    // under that workstation's identity, with a part of its own that tells two programs apart.
    void ownerIdentityAcrossRestarts()
    {
        // Two empty home folders stand for two workstations. Starting the helper twice with the
        // first one plays a restart, starting it with the second one plays another workstation;
        // both folders are deleted when the test returns.
        QTemporaryDir first;
        QTemporaryDir second;
        const QString run1 = ownerIdOfARun(first.path());
        const QString run2 = ownerIdOfARun(first.path());
        const QString elsewhere = ownerIdOfARun(second.path());
        const QRegularExpression shape(
            QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}/[0-9a-f]{8}$"));
        for (const QString& id : {run1, run2, elsewhere})
            QVERIFY2(shape.match(id).hasMatch(), qPrintable(id));
        // An id of the shape checked above has 47 characters: 38 for the identifier with its
        // braces, one slash and 8 hex digits. claimRace relies on the same split when it cuts the
        // workstation part out with left(38).
        QVERIFY(run1.size() <= 50); // FPROGPELDANY
        QCOMPARE(TB::workstationOf(run2), TB::workstationOf(run1));
        QVERIFY(run2 != run1);
        QVERIFY(TB::workstationOf(elsewhere) != TB::workstationOf(run1));
    }

    // Which claim takes a row, by status, owner and lease, and whether the row is due for this
    // instance at all.
    void leaseTable_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("leaseEnded");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QueueChange>("expected");
        // Independent of the expected claim result: it tells whether loadNextPending offers the
        // row to kOwn. A row whose sending lease ended is due, for recovery, although
        // claimForSending loses it; a finished invoice is not due, although claimForAnnulment
        // takes it.
        QTest::addColumn<bool>("due");
        struct Case
        {
            const char* name;
            QString status;
            QString owner;
            bool leaseEnded;
            // One of "sending", "recovery", "annulment" and "confirmed annulment". leaseTable()
            // treats everything but the first two as an annulment, so a misspelt name would
            // silently test that claim.
            const char* claim;
            QueueChange expected;
            bool due;
        };
        // While a lease runs, the status decides whether the owner matters. Queued and sent rows
        // are due at once for their own workstation, whichever of its programs wrote them, and
        // wait for others. Rows being sent, with their number taken or with an unknown annulment
        // are due only when the lease has ended, even for their own owner. Finished, aborted and
        // refused rows are not due at all.
        const QList<Case> cases{
            {"queued, own, lease runs", Row::statusCreated, kOwn, false, "sending", QueueChange::Done, true},
            {"queued, own, lease ended", Row::statusCreated, kOwn, true, "sending", QueueChange::Done, true},
            // A restart keeps the workstation: what the last run queued is sent at once.
            {"queued by the last run, lease runs", Row::statusCreated, kOwnEarlier, false, "sending", QueueChange::Done, true},
            {"queued, other's lease runs", Row::statusCreated, kOther, false, "sending", QueueChange::Lost, false},
            {"queued, other's lease ended", Row::statusCreated, kOther, true, "sending", QueueChange::Done, true},
            {"sending, own, lease runs", Row::statusSending, kOwn, false, "recovery", QueueChange::Lost, false},
            // ... but what it was sending waits for its lease: the outcome is not known.
            {"sending by the last run, lease runs", Row::statusSending, kOwnEarlier, false, "recovery", QueueChange::Lost, false},
            {"sending, other's lease runs", Row::statusSending, kOther, false, "recovery", QueueChange::Lost, false},
            {"sending, own, lease ended", Row::statusSending, kOwn, true, "recovery", QueueChange::Done, true},
            {"sending, other's lease ended", Row::statusSending, kOther, true, "recovery", QueueChange::Done, true},
            {"sending is not sent again", Row::statusSending, kOther, true, "sending", QueueChange::Lost, true},
            {"annulment sending, other's lease ended", Row::statusAnnulSending, kOther, true, "recovery", QueueChange::Done,
             true},
            {"annulment sending, other's lease runs", Row::statusAnnulSending, kOther, false, "recovery", QueueChange::Lost,
             false},
            {"number taken, own, asked later", Row::statusNumberTaken, kOwn, false, "recovery", QueueChange::Lost, false},
            {"number taken, time to ask", Row::statusNumberTaken, kOther, true, "recovery", QueueChange::Done, true},
            {"number taken is not sent again", Row::statusNumberTaken, kOwn, true, "sending", QueueChange::Lost, true},
            {"sent, other's lease runs", Row::statusSent, kOther, false, "recovery", QueueChange::Lost, false},
            {"sent, own", Row::statusSent, kOwn, false, "sending", QueueChange::Lost, true},
            {"sent by the last run", Row::statusSent, kOwnEarlier, false, "sending", QueueChange::Lost, true},
            {"sent, other's lease ended", Row::statusSent, kOther, true, "annulment", QueueChange::Lost, true},
            {"received", QStringLiteral("RECEIVED"), kOther, true, "sending", QueueChange::Lost, true},
            // Without its invoice saved since, refused data wait whatever the lease says.
            {"data refused", Row::statusDataError, kOwn, true, "sending", QueueChange::Lost, false},
            {"done, annulled", Row::statusDone, kOther, false, "annulment", QueueChange::Done, false},
            {"done is finished", Row::statusDone, kOwn, true, "recovery", QueueChange::Lost, false},
            {"aborted, no annulment", Row::statusAborted, kOther, true, "annulment", QueueChange::Lost, false},
            {"annulment aborted, annulled again", Row::statusAnnulAborted, kOther, false, "annulment", QueueChange::Done, false},
            {"annulled, not again", Row::statusAnnulDone, kOwn, true, "annulment", QueueChange::Lost, false},
            {"annulment sent, not again", Row::statusAnnulSent, kOwn, false, "annulment", QueueChange::Lost, true},
            // An annulment whose answer was lost: the authority is asked again after each lease end,
            // and it is annulled again only when the user confirms it.
            {"annulment unknown, asked again", Row::statusAnnulUnknown, kOwn, true, "recovery", QueueChange::Done, true},
            {"annulment unknown, asked later", Row::statusAnnulUnknown, kOwn, false, "recovery", QueueChange::Lost, false},
            {"annulment unknown, not annulled unasked", Row::statusAnnulUnknown, kOther, true, "annulment", QueueChange::Lost,
             true},
            {"annulment unknown, annulled when confirmed", Row::statusAnnulUnknown, kOther, false, "confirmed annulment",
             QueueChange::Done, false},
            {"done, confirmation changes nothing", Row::statusDone, kOther, false, "confirmed annulment", QueueChange::Done,
             false},
            {"aborted, not even confirmed", Row::statusAborted, kOther, true, "confirmed annulment", QueueChange::Lost, false},
        };
        for (const QString& driver : TestDatabase::drivers()) {
            for (const Case& c : cases)
                QTest::addRow("%s: %s", qPrintable(driver), c.name)
                    << driver << c.status << c.owner << c.leaseEnded << QString::fromLatin1(c.claim) << c.expected << c.due;
        }
    }
    // Checks one row in two steps: first whether it is offered as pending, then what the named
    // claim does with it. The order matters, because a successful claim changes the owner and the
    // lease that the first step looks at.
    void leaseTable()
    {
        QFETCH(QString, driver);
        QFETCH(QString, status);
        QFETCH(QString, owner);
        QFETCH(bool, leaseEnded);
        QFETCH(QString, claim);
        QFETCH(QueueChange, expected);
        QFETCH(bool, due);
        if (!useDatabase(driver))
            return;
        const QDateTime clock = now();
        QVERIFY(clock.isValid());
        // Lease, filter and queue all use the same clock value, so a lease 60 seconds before or
        // after it is clearly ended or running, however long the statements in between take.
        const QDateTime lease = leaseEnded ? clock.addSecs(-60) : clock.addSecs(60);
        QVERIFY(insertRow(7, status, owner, lease, QStringLiteral("TX7")));

        Row::PendingFilter filter;
        filter.now = clock;
        Row next;
        QString error;
        // Row 7 is the only one in the table, so a true result can only mean that row. The empty
        // error then tells "nothing is due" apart from a read that failed.
        QCOMPARE(next.loadNextPending(kOwn, filter, TB::mainDatabase(), error), due);
        QCOMPARE(error, QString());

        // Loaded separately from the pending search, because the claim is also tried in the cases
        // where that search offers nothing.
        Row row = loadedRow(7);
        TB::ReportingQueue queue(TB::mainDatabase(), kOwn, clock);
        QueueChange change = QueueChange::Failed;
        if (claim == QLatin1String("sending"))
            change = queue.claimForSending(row, error);
        else if (claim == QLatin1String("recovery"))
            change = queue.claimForRecovery(row, error);
        else
            change = queue.claimForAnnulment(row, error, claim == QLatin1String("confirmed annulment"));
        // Checked before the comparison so that a database error is printed with its text. No case
        // expects Failed: a claim that is refused gives Lost.
        QVERIFY2(change != QueueChange::Failed, qPrintable(error));
        QCOMPARE(change, expected);
        const Row after = loadedRow(7);
        // A claim that succeeds moves the row to kOwn, whoever held it, and gives it a lease that
        // ends after the clock. The stored status is compared with the row in memory, because the
        // claim has to bring both to the same state; the transaction id must survive it.
        if (expected == QueueChange::Done) {
            QCOMPARE(after.programInstance(), kOwn);
            QVERIFY(after.validUntil() > clock);
            QCOMPARE(after.status(), row.status());
            QCOMPARE(after.transactionId(), QStringLiteral("TX7"));
        } else {
            QCOMPARE(after.status(), status);
            QCOMPARE(after.programInstance(), owner);
        }
    }

    // Both workstations read the row; the first change wins, the second finds the row changed
    // and writes nothing.
    void secondChangeIsLost_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("theirs"); // the owner id of the other side
        // Each name selects a starting status in secondChangeIsLost() and a branch in its apply
        // function. A name without a branch there falls through to resend, so a new change has to
        // be added in both places.
        const char* changes[] = {"claimForSending",  "claimForRecovery", "claimForAnnulment",
                                 "accepted",         "release",          "keepUnknown",
                                 "annulmentUnknown", "freeze",           "park",
                                 "evaluated",        "numberTaken",      "adopted",
                                 "resend",           "unanswered",       "resume",
                                 "sendToProduction"};
        // A second program of this workstation late with a change of its claim: the claim is
        // the other program's now.
        const char* claimedChanges[] = {"accepted", "release", "keepUnknown", "annulmentUnknown", "freeze", "park"};
        for (const QString& driver : TestDatabase::drivers()) {
            for (const char* change : changes)
                QTest::addRow("%s: %s", qPrintable(driver), change) << driver << QString::fromLatin1(change) << kOther;
            for (const char* change : claimedChanges)
                QTest::addRow("%s: %s, same workstation", qPrintable(driver), change)
                    << driver << QString::fromLatin1(change) << kOwnEarlier;
        }
    }
    // Plays the two sides one after the other in one thread, which makes the order certain. Both
    // read the row before either writes, so the later one acts on values that are no longer
    // stored, and its guarded write has to find nothing to change.
    void secondChangeIsLost()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(QString, theirs);
        if (!useDatabase(driver))
            return;
        const QDateTime clock = now();
        // The starting point of the changes not named below: evaluated, numberTaken, adopted,
        // unanswered and resume act on an invoice that was already sent.
        QString status = Row::statusSent;
        // Ended a minute ago, so that kOwn may take over a row that belongs to the other side.
        // With a running lease claimForRecovery would be lost, as leaseTable shows.
        QDateTime lease = clock.addSecs(-60);
        if (change == QLatin1String("claimForSending"))
            status = Row::statusCreated;
        const bool whileClaimed = change == QLatin1String("accepted") || change == QLatin1String("release") ||
                                  change == QLatin1String("keepUnknown") || change == QLatin1String("freeze") ||
                                  change == QLatin1String("park") || change == QLatin1String("annulmentUnknown");
        // Tested before whileClaimed because this change belongs to that group too and would
        // otherwise start as an invoice being sent, not as an annulment being sent.
        if (change == QLatin1String("annulmentUnknown"))
            status = Row::statusAnnulSending;
        else if (change == QLatin1String("claimForRecovery") || whileClaimed)
            status = Row::statusSending;
        else if (change == QLatin1String("claimForAnnulment"))
            status = Row::statusDone;
        else if (change == QLatin1String("resend"))
            status = Row::statusAborted;
        else if (change == QLatin1String("sendToProduction"))
            status = Row::statusDone;
        QVERIFY(insertRow(9, status, theirs, lease, QStringLiteral("TX9")));
        // Taken by the test service; no longer asked for the user's question to resume.
        QVERIFY(takenBy(9, Row::serviceTest, change == QLatin1String("resume") ? TB::ReportingTimings().unansweredLimit : 0));
        const QSqlDatabase second = otherWorkstation();
        QVERIFY(second.isOpen());
        // Both copies must be loaded before the first change. If the second were read later, it
        // would hold the new state and the guard would not be tested.
        Row mine = loadedRow(9);
        Row their = loadedRow(9, second);
        TB::ReportingQueue myQueue(TB::mainDatabase(), kOwn, clock);
        TB::ReportingQueue theirQueue(second, theirs, clock);

        // The tag, "A" for this side and "B" for the other, goes into the texts and transaction
        // ids that a change writes. After accepted, for example, the row must hold "ACCEPTEDA";
        // "ACCEPTEDB" would mean that the late write got through.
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
            if (change == QLatin1String("annulmentUnknown"))
                return queue.annulmentUnknown(row, tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("freeze"))
                return queue.freeze(row, QStringLiteral("<InvoiceData>") + tag, tag, error);
            if (change == QLatin1String("park"))
                return queue.park(row, tag, error);
            if (change == QLatin1String("evaluated"))
                return queue.evaluated(row, Row::statusDone, tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("numberTaken"))
                return queue.numberTaken(row, tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("adopted"))
                return queue.adopted(row, QStringLiteral("ADOPTED") + tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("unanswered"))
                return queue.unanswered(row, QString(), tag, QStringLiteral("<answer/>"), error);
            if (change == QLatin1String("resume"))
                return queue.resume(row, error);
            if (change == QLatin1String("sendToProduction"))
                return queue.sendToProduction(row, error);
            return queue.resend(row, error);
        };
        QString error;
        if (whileClaimed) {
            // The sender that claimed it (the other) lost its lease; this one recovered the row.
            // The late change of the first must not overwrite what the second does.
            QCOMPARE(myQueue.claimForRecovery(mine, error), QueueChange::Done);
            // The late change goes first here and the rightful one second, so the test also shows
            // that the lost attempt left the new claim usable. When both ids belong to one
            // workstation only the part after the slash differs, so matching the workstation alone
            // would not be enough.
            QCOMPARE(apply(theirQueue, their, QStringLiteral("B"), error), QueueChange::Lost);
            QCOMPARE(apply(myQueue, mine, QStringLiteral("A"), error), QueueChange::Done);
        } else {
            QCOMPARE(apply(myQueue, mine, QStringLiteral("A"), error), QueueChange::Done);
            QCOMPARE(apply(theirQueue, their, QStringLiteral("B"), error), QueueChange::Lost);
        }
        // Losing a row is an ordinary result and not an error, so the text stays empty after both
        // changes.
        QCOMPARE(error, QString());
        const Row after = loadedRow(9);
        // The winner's row in memory must mirror what is stored, field by field. This proves that
        // the other side wrote nothing, and also that a change updates the object it was given,
        // which later steps go on using.
        QCOMPARE(after.status(), mine.status());
        QCOMPARE(after.transactionId(), mine.transactionId());
        QCOMPARE(after.programInstance(), mine.programInstance());
        QCOMPARE(after.message(), mine.message());
        QCOMPARE(after.xmlInvoice(), mine.xmlInvoice());
        QCOMPARE(after.unansweredTries(), mine.unansweredTries());
        QCOMPARE(after.service(), mine.service());
    }

    // Two workstations claim the same rows at the same instant: each row goes to exactly one.
    void claimRace_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("claim");
        QTest::addColumn<QString>("second"); // the owner id of the second claimant
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s: sending", qPrintable(driver)) << driver << QStringLiteral("sending") << kOther;
            QTest::addRow("%s: annulment", qPrintable(driver)) << driver << QStringLiteral("annulment") << kOther;
            // Two users send the same invoice of the test service to the production one.
            QTest::addRow("%s: to production", qPrintable(driver)) << driver << QStringLiteral("production") << kOther;
            // Two workstations count the same unanswered question: it counts once.
            QTest::addRow("%s: unanswered", qPrintable(driver)) << driver << QStringLiteral("unanswered") << kOther;
            // Two programs of one workstation, its own row with a running lease: still one sender.
            QTest::addRow("%s: sending, one workstation", qPrintable(driver))
                << driver << QStringLiteral("sending") << kOwnEarlier;
        }
    }
    // Lets two threads act on the same row and requires that one changes it and the other finds it
    // taken. Which of them wins is left open; the checks after the race work the winner out from
    // the results.
    void claimRace()
    {
        QFETCH(QString, driver);
        QFETCH(QString, claim);
        QFETCH(QString, second);
        if (!useDatabase(driver))
            return;
        const bool annulment = claim == QLatin1String("annulment");
        const bool production = claim == QLatin1String("production");
        const bool unanswered = claim == QLatin1String("unanswered");
        const bool oneWorkstation = second == kOwnEarlier;
        const QString status = annulment || production ? Row::statusDone : unanswered ? Row::statusSent : Row::statusCreated;
        // A single try might run one after the other by chance, so the race is repeated eight
        // times. Each round has a row of its own, ids 100 to 107, and does not depend on how the
        // last one ended.
        for (int round = 0; round < 8; ++round) {
            const int id = 100 + round;
            const QDateTime clock = now();
            // Both claimants must be entitled to the row, or one would lose for the wrong reason.
            // Against another workstation the lease has therefore ended; within one workstation it
            // still runs, which leaves a queued row open to both of its programs.
            QVERIFY(insertRow(id, status, oneWorkstation ? kOwnEarlier : kOther,
                              oneWorkstation ? clock.addSecs(60) : clock.addSecs(-60), QStringLiteral("TX")));
            QVERIFY(takenBy(id, Row::serviceTest, 0));
            const Row read = loadedRow(id);
            // Each thread writes only its own element. Starting from Failed means that an action
            // that did not run is counted neither as Done nor as Lost.
            QList<QueueChange> results{QueueChange::Failed, QueueChange::Failed};
            // The index and the owner id are captured by value, because they are parameters of act
            // and gone when the returned function runs. The other variables live in the round and
            // are captured by reference.
            const auto act = [&](int i, const QString& instance) {
                return [&, i, instance](const QString& connectionName) {
                    // Each thread needs its own copy, since a claim changes the row it is given;
                    // both copies start from the state read before the race.
                    Row row(read);
                    QString error;
                    TB::ReportingQueue queue(QSqlDatabase::database(connectionName, false), instance, clock);
                    if (annulment)
                        results[i] = queue.claimForAnnulment(row, error);
                    else if (production)
                        results[i] = queue.sendToProduction(row, error);
                    else if (unanswered)
                        results[i] = queue.unanswered(row, QString(), QStringLiteral("unreadable"), QString(), error);
                    else
                        results[i] =
                            queue.claimForSending(row, error, Row::serviceProduction, QStringLiteral("tech") + instance.left(38));
                    if (results[i] == QueueChange::Failed)
                        qWarning().noquote() << error;
                };
            };
            runAtOnce({act(0, kOwn), act(1, second)});
            // Two Done would mean that both sides act on the invoice, for example send it twice;
            // two Lost would leave it with nobody.
            QCOMPARE(results.count(QueueChange::Done), 1);
            QCOMPARE(results.count(QueueChange::Lost), 1);
            const Row after = loadedRow(id);
            const QString winner = results.at(0) == QueueChange::Done ? kOwn : second;
            // Sending to production queues the invoice anew: it is back in the created state and
            // the old transaction id "TX" has given way to a placeholder.
            if (production) {
                QCOMPARE(after.status(), Row::statusCreated);
                QCOMPARE(after.service(), Row::serviceProduction);
                QVERIFY(Row::isPlaceholderTransactionId(after.transactionId()));
            } else if (unanswered) {
                QCOMPARE(after.status(), Row::statusSent);
                // The count starts at 0, so 2 would mean that both workstations were counted. The
                // lease had ended before the clock, so an end after it was set by the winner.
                QCOMPARE(after.unansweredTries(), 1);
                QVERIFY(after.validUntil() > clock);
            } else {
                QCOMPARE(after.programInstance(), winner);
                QCOMPARE(after.status(), annulment ? Row::statusAnnulSending : Row::statusSending);
            }
            // The claim for sending names the service and the technical user of the one that won.
            if (!annulment && !production && !unanswered) {
                QCOMPARE(after.service(), Row::serviceProduction);
                // For two programs of one workstation the first 38 characters are the same, so
                // this comparison cannot tell them apart; there the owner id checked above names
                // the winner.
                QCOMPARE(after.technicalUser(), QStringLiteral("tech") + winner.left(38));
            }
        }
    }

    // A refused access is one pause of the service between all workstations: two that meet the
    // refusal at once store one pause, and of two whose next try has come at once one tries; a
    // pause ends only as it was read (a later refusal of another access stays).
    void accessPauseAtOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("action");
        for (const QString& driver : TestDatabase::drivers())
            for (const char* action : {"refused", "try", "resume"})
                QTest::addRow("%s: %s", qPrintable(driver), action) << driver << QString::fromLatin1(action);
    }
    void accessPauseAtOnce()
    {
        QFETCH(QString, driver);
        QFETCH(QString, action);
        if (!useDatabase(driver))
            return;
        // useDatabase() empties only the invoice queue. The pauses are in a table of their own,
        // and one left from the case before would change the counts checked below.
        QVERIFY(QSqlQuery(TB::mainDatabase()).exec(QStringLiteral("DELETE FROM TNAVHOZZAFERES")));
        const QDateTime clock = now();
        TB::ReportingAccess::Pause refusal;
        refusal.service = Row::serviceProduction;
        refusal.technicalUser = QStringLiteral("technikus");
        refusal.errorCode = QStringLiteral("INVALID_SECURITY_USER");
        refusal.message = QStringLiteral("Helytelen authentikációs adatok!");
        refusal.access = QByteArrayLiteral("digest-of-the-access");
        QString error;
        // The try and resume cases need a pause that already exists. It is stored as of a minute
        // before the clock, so that its next try has come when the two threads ask for it.
        if (action != QLatin1String("refused"))
            QCOMPARE(TB::ReportingAccess::pause(TB::mainDatabase(), clock.addSecs(-60), refusal, error),
                     TB::ReportingAccess::Change::Done);
        // Read once before the race, so both threads start from the same stored pause. In the
        // refused case the list is empty, and that branch does not use it.
        QList<TB::ReportingAccess::Pause> read;
        QVERIFY2(TB::ReportingAccess::read(TB::mainDatabase(), read, error), qPrintable(error));
        QList<TB::ReportingAccess::Change> results{TB::ReportingAccess::Change::Failed, TB::ReportingAccess::Change::Failed};
        const auto act = [&](int i) {
            return [&, i](const QString& connectionName) {
                const QSqlDatabase db = QSqlDatabase::database(connectionName, false);
                QString actionError;
                if (action == QLatin1String("refused")) {
                    results[i] = TB::ReportingAccess::pause(db, clock, refusal, actionError);
                } else if (action == QLatin1String("try")) {
                    TB::ReportingAccess::Pause pause = read.first();
                    results[i] = TB::ReportingAccess::claimTry(db, clock, pause, actionError);
                } else if (i == 0) {
                    results[i] = TB::ReportingAccess::resume(db, read.first(), actionError);
                } else {
                    // Another access refused meanwhile.
                    TB::ReportingAccess::Pause other = refusal;
                    other.access = QByteArrayLiteral("digest-of-another-access");
                    results[i] = TB::ReportingAccess::pause(db, clock, other, actionError);
                }
                if (results[i] == TB::ReportingAccess::Change::Failed)
                    qWarning().noquote() << actionError;
            };
        };
        runAtOnce({act(0), act(1)});
        QVERIFY(!results.contains(TB::ReportingAccess::Change::Failed));
        QList<TB::ReportingAccess::Pause> after;
        QVERIFY2(TB::ReportingAccess::read(TB::mainDatabase(), after, error), qPrintable(error));
        if (action == QLatin1String("refused")) {
            // Unlike a claim, a second refusal is not lost: both calls report Done, but they end
            // in one stored pause that counts one try, not two.
            QCOMPARE(results.count(TB::ReportingAccess::Change::Done), 2);
            QCOMPARE(after.size(), 1);
            QCOMPARE(after.first().errorCode, refusal.errorCode);
            QCOMPARE(after.first().tries, 1);
            QVERIFY(after.first().nextTry > clock);
        } else if (action == QLatin1String("try")) {
            QCOMPARE(results.count(TB::ReportingAccess::Change::Done), 1);
            QCOMPARE(after.size(), 1);
            // Only the thread that got the try raises the count; an increase by two would mean
            // that both went on to use the refused access.
            QCOMPARE(after.first().tries, read.first().tries + 1);
            QVERIFY(after.first().nextTry > clock);
        } else {
            // Ended as read, or paused anew for the other access: never the new pause lost.
            const bool endedFirst = results.at(0) == TB::ReportingAccess::Change::Done &&
                                    (after.isEmpty() || after.first().access == QByteArrayLiteral("digest-of-another-access"));
            // Both orders are allowed. If the resume comes first it ends the old pause and the
            // other refusal then stores its own; if the refusal comes first the pause is no longer
            // the one that was read, and the resume is lost. Either way the pause of the other
            // access is the one that remains.
            QVERIFY(endedFirst || results.at(0) == TB::ReportingAccess::Change::Lost);
            QCOMPARE(after.size(), 1);
            QCOMPARE(after.first().access, QByteArrayLiteral("digest-of-another-access"));
        }
    }
};

// The class has Q_OBJECT inside a .cpp, so the code moc generates for it has to be included below,
// after the class definition it refers to.
TB_REGISTER_TEST(ReportingQueueTest)
#include "tst_ReportingQueue.moc"
