#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "QueuedInvoice.h"
#include "SampleInvoiceBuilder.h"
#include "StandInTest.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/reporting/ReportingSender.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QtTest>

namespace {

using Row = TB::NAVOnlineInvoice;
using Part = TB::Settings::CredentialPart;

// The waits of a refused access in these tests: short, so that more than ten of them pass
// within seconds on every database kind (whose server's clock the leases follow).
constexpr int kBackoffFirstMs = 300;
constexpr int kBackoffMaxMs = 600;

Row queueRowOf(int id)
{
    Row row;
    QString error;
    row.loadFromDB(id, TB::mainDatabase(), error);
    return row;
}

QString reportedNumberOf(const QJsonObject& entry)
{
    return elementValues(submittedInvoiceData(entry), QStringLiteral("invoiceNumber")).value(0);
}

QList<TB::ReportingAccess::Pause> storedPauses()
{
    QList<TB::ReportingAccess::Pause> all;
    QString error;
    if (!TB::ReportingAccess::read(TB::mainDatabase(), all, error))
        qWarning().noquote() << error;
    return all;
}

} // namespace

// The company's access to the tax authority's services against two stand-in services, a test and
// a production one, each with technical users of its own, on every database kind: a refused
// access pauses the service and counts against no invoice, and each invoice is followed on the
// service it was issued for, as the user that reported it.
class ReportingAccessTest : public QObject
{
    Q_OBJECT

    QString skipReason;
    // Known to the test service only, to the production service only, and to both.
    QJsonObject testUser;
    QJsonObject productionUser;
    QJsonObject bothUser;
    NavStandIn standIns[3];

    // The stand-in as its two services, the mode, and each service's access.
    static void useServices(bool testMode, const QJsonObject& testAccount, const QJsonObject& productionAccount)
    {
        TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        configuration.testMode = testMode;
        configuration.testRoot = NavStandIn::serviceUrl(QStringLiteral("test"));
        configuration.productionRoot = NavStandIn::serviceUrl(QStringLiteral("production"));
        configuration.transferTimeout = 3000;
        configuration.requestDeadline = 6000;
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
        // A database left naming another run's key file gets this one's.
        if (!TB::settings.secretsKeyError().isEmpty())
            TB::settings.setProperty(TB::SECRETS_KEY, QString());
        TB::settings.taxNumber = testAccount.value(QStringLiteral("taxpayerId")).toString() + QStringLiteral("-2-41");
        NavStandIn::setAccess(TB::settings, testAccount, {true});
        NavStandIn::setAccess(TB::settings, productionAccount, {false});
    }

    // An invoice saved on its issue day; queued for the service given, as the final save in
    // production mode queues it (the production service), or as an earlier version left it
    // (the test service, or none).
    static int queuedInvoice(const QString& service)
    {
        TB::Document document = Docs::invoice(2);
        Docs::setToday(QDate(2024, 3, 5));
        const bool saved = Docs::save(document);
        TB::resetSeam(&TB::Seams::clock);
        if (!saved || !queueStoredInvoice(document.getId()))
            return -1;
        if (!service.isEmpty() && !Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSZOLGALTATAS = ? WHERE FSZAMLA = ?"),
                                              {service, document.getId()}))
            return -1;
        return document.getId();
    }

    // A final save in the mode given, with the mode and the access as stored.
    static int issuedIn(bool testMode)
    {
        TB::Settings company(TB::settings);
        company.setNAVOnlineInvoiceTestMode(testMode);
        if (!storeSettings(company))
            return -1;
        TB::Document document = Docs::invoice(2);
        Docs::setToday(QDate(2024, 3, 5));
        const bool saved = Docs::save(document);
        TB::resetSeam(&TB::Seams::clock);
        return saved && queueRowOf(document.getId()).getId() == document.getId() ? document.getId() : -1;
    }
    static int issuedInProduction() { return issuedIn(false); }

    // Steps until every row is finished or a generous limit has passed.
    static bool drain(TB::ReportingSender& sender, const QList<int>& ids)
    {
        for (QDeadlineTimer limit(kWaitLimitMs); !limit.hasExpired();) {
            bool finished = true;
            for (int id : ids)
                finished = finished && Row::isFinished(queueRowOf(id).status());
            if (finished)
                return true;
            sender.step();
            QTest::qWait(50);
        }
        return false;
    }

    NavStandIn& standInOf(const QJsonObject& account)
    {
        for (NavStandIn& standIn : standIns)
            if (standIn.user() == field(account, "login"))
                return standIn;
        return standIns[0];
    }

    // The processing of the transactions made from now on, for every user.
    bool processFor(double seconds)
    {
        bool ok = true;
        for (NavStandIn& standIn : standIns)
            ok = standIn.configure({{"processingSeconds", seconds}}) && ok;
        return ok;
    }
    bool finishAll()
    {
        bool ok = true;
        for (NavStandIn& standIn : standIns)
            ok = standIn.finishProcessing() && ok;
        return ok;
    }

    // Every request any of the users made, each with the service's transactions it concerns.
    QList<QJsonObject> ledger()
    {
        QList<QJsonObject> all;
        for (NavStandIn& standIn : standIns)
            all += standIn.ledger();
        return all;
    }
    QHash<QString, QString> realmOfTransactions()
    {
        QHash<QString, QString> realms;
        for (NavStandIn& standIn : standIns)
            for (const QJsonObject& transaction : standIn.transactions())
                realms.insert(field(transaction, "transactionId"), field(transaction, "realm"));
        return realms;
    }

private slots:
    void initTestCase()
    {
        skipReason = TestServers::missing({"TB_NAVSTANDIN_URL", "TB_TEST_CA"});
        if (!skipReason.isEmpty())
            return;
        QVERIFY(TestServers::trustTestCa());
        testUser = NavStandIn::account(3);
        productionUser = NavStandIn::account(4);
        bothUser = NavStandIn::account(5);
        QVERIFY(!testUser.isEmpty() && !productionUser.isEmpty() && !bothUser.isEmpty());
        standIns[0].setLogin(field(testUser, "login"));
        standIns[1].setLogin(field(productionUser, "login"));
        standIns[2].setLogin(field(bothUser, "login"));
    }

    void init()
    {
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
        TestServers::trustTestCa(true);
        Docs::setUpCompany();
        TB::resetSeam(&TB::Seams::clock);
        for (NavStandIn& standIn : standIns)
            QVERIFY(standIn.reset());
        TB::ReportingTimings timings;
        timings.graceMs = 300;
        timings.pollMs = 0;
        timings.stepPauseMs = 50;
        timings.backoffFirstMs = kBackoffFirstMs;
        timings.backoffMaxMs = kBackoffMaxMs;
        TB::setSeam(&TB::Seams::reporting, timings);
    }

    void cleanup()
    {
        if (!skipReason.isEmpty())
            return;
        TB::resetSeam(&TB::Seams::reporting);
        Docs::tearDown();
        TB::NAVOnlineCommunicator::setConfiguration(TB::NAVOnlineConfiguration());
        verifyRequestsValid(ledger());
    }

    // The technical user's password, signing key or exchange key is wrong for longer than ten
    // back-offs: the production service pauses (one try per back-off, by the clock of the
    // database), no invoice is counted against or given up, and none is touched. Saved right,
    // every invoice goes on from where it stood: the one sent under way ends DONE, the one whose
    // send was lost is looked up and reported exactly once, the queued one is sent once.
    void accessRefusedThenCorrected_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("code");
        for (const QString& driver : TestDatabase::drivers())
            QTest::addRow("%s: password", qPrintable(driver))
                << driver << int(Part::Password) << QStringLiteral("INVALID_SECURITY_USER");
        QTest::newRow("QSQLITE: signing key") << "QSQLITE" << int(Part::SigningKey) << "INVALID_REQUEST_SIGNATURE";
        QTest::newRow("QSQLITE: exchange key") << "QSQLITE" << int(Part::ExchangeKey) << "EXCHANGE_TOKEN_ERROR";
    }
    void accessRefusedThenCorrected()
    {
        QFETCH(QString, driver);
        QFETCH(int, part);
        QFETCH(QString, code);
        if (!Docs::useDatabase(driver))
            return;
        useServices(false, testUser, productionUser);
        NavStandIn& production = standInOf(productionUser);
        QVERIFY(processFor(3600));
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        // Sent and being processed; sent with its answer lost; queued.
        const int underWay = issuedInProduction();
        QVERIFY(underWay > 0);
        QCOMPARE(queueRowOf(underWay).service(), Row::serviceProduction);
        sender.step();
        QCOMPARE(queueRowOf(underWay).status(), QStringLiteral("PROCESSING"));
        const int lost = issuedInProduction();
        QVERIFY(lost > 0);
        QVERIFY(production.addFault({{"kind", "drop"}, {"operation", "manageInvoice"}, {"count", 1}, {"process", true}}));
        sender.step();
        QCOMPARE(queueRowOf(lost).status(), Row::statusSending);
        const int queued = issuedInProduction();
        QVERIFY(queued > 0);
        const QList<int> ids{underWay, lost, queued};
        QVERIFY(finishAll());

        const QString right = TB::settings.reportingCredential(false, Part(part));
        const QString wrong =
            part == int(Part::ExchangeKey) ? QStringLiteral("0000000000000000") : QStringLiteral("wrong-") + right;
        TB::settings.setReportingCredential(false, Part(part), wrong);
        const int before = production.ledger().size();
        QElapsedTimer wrongFor;
        wrongFor.start();
        // Longer than ten back-offs, stepping far more often than they allow requests.
        while (wrongFor.elapsed() < 12 * kBackoffMaxMs) {
            sender.step();
            for (int id : ids) {
                const Row row = queueRowOf(id);
                QCOMPARE(row.unansweredTries(), 0);
                QVERIFY(!TB::ReportingQueue::noLongerAsked(row));
            }
            QTest::qWait(50);
        }
        const qint64 elapsed = wrongFor.elapsed();
        const QList<TB::ReportingAccess::Pause> paused = storedPauses();
        QCOMPARE(paused.size(), 1);
        QCOMPARE(paused.first().service, Row::serviceProduction);
        QCOMPARE(paused.first().errorCode, code);
        QVERIFY(paused.first().tries >= 2);
        const QString sentence = TB::ReportingAccess::sentence(paused.first());
        QVERIFY2(sentence.contains(QLatin1String("Settings, tab \"NAV Online Invoice\", column \"Production service\"")),
                 qPrintable(sentence));
        // No request faster than the back-off: one refusal, then one try of the access per wait.
        const int requests = production.ledger().size() - before;
        QVERIFY2(requests >= 2 && requests <= elapsed / kBackoffFirstMs + 3, qPrintable(QString::number(requests)));
        // Nothing was sent to the other service meanwhile.
        QVERIFY(standInOf(testUser).ledger().isEmpty());

        // Saved right: every invoice goes on at once, from where it stood.
        TB::settings.setReportingCredential(false, Part(part), right);
        QVERIFY(processFor(0));
        QVERIFY(drain(sender, ids));
        QVERIFY(storedPauses().isEmpty());
        QStringList numbers;
        for (int id : ids) {
            const Row row = queueRowOf(id);
            QCOMPARE(row.status(), Row::statusDone);
            QVERIFY(!TB::ReportingQueue::noLongerAsked(row));
            TB::Document document;
            QString error;
            QVERIFY2(document.loadFromDB(id, false, false, TB::mainDatabase(), error), qPrintable(error));
            numbers << document.numberText();
        }
        QStringList reported;
        for (const QJsonObject& entry : entriesOf(production.ledger(), QStringLiteral("manageInvoice")))
            if (entry.value(QStringLiteral("processed")).toBool())
                reported << reportedNumberOf(entry);
        // Each once, the lost one too (its first send was taken, and found).
        reported.sort();
        numbers.sort();
        QCOMPARE(reported, numbers);
    }

    // The mode is switched while invoices are under way, with one technical user for both services
    // or one of each: every invoice ends on the service it was issued for (or taken by), queued
    // invoices go to the service of their issue, and no request carries the other service's user.
    void switchesKeepEachInvoiceOnItsService_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("toTest"); // production -> test; otherwise test -> production
        QTest::addColumn<bool>("userPerService");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s: production to test, a user per service", qPrintable(driver)) << driver << true << true;
            QTest::addRow("%s: test to production, a user per service", qPrintable(driver)) << driver << false << true;
        }
        QTest::newRow("QSQLITE: production to test, one user") << "QSQLITE" << true << false;
        QTest::newRow("QSQLITE: test to production, one user") << "QSQLITE" << false << false;
    }
    void switchesKeepEachInvoiceOnItsService()
    {
        QFETCH(QString, driver);
        QFETCH(bool, toTest);
        QFETCH(bool, userPerService);
        if (!Docs::useDatabase(driver))
            return;
        const QJsonObject& testAccount = userPerService ? testUser : bothUser;
        const QJsonObject& productionAccount = userPerService ? productionUser : bothUser;
        useServices(toTest ? false : true, testAccount, productionAccount);
        QVERIFY(processFor(3600));
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        // Before the switch: one under way, one whose send was lost, on the service of the mode.
        const QString before = toTest ? Row::serviceProduction : Row::serviceTest;
        const QString after = toTest ? Row::serviceTest : Row::serviceProduction;
        const auto issue = [&](const QString& service) { return issuedIn(service == Row::serviceTest); };
        const int underWay = issue(before);
        QVERIFY(underWay > 0);
        sender.step();
        QCOMPARE(queueRowOf(underWay).status(), QStringLiteral("PROCESSING"));
        const int lost = issue(before);
        QVERIFY(lost > 0);
        QVERIFY(standInOf(before == Row::serviceTest ? testAccount : productionAccount)
                    .addFault({{"kind", "drop"}, {"operation", "manageInvoice"}, {"count", 1}, {"process", true}}));
        // The row saved longest ago comes first: the one under way may be asked before.
        for (int i = 0; i < 3 && queueRowOf(lost).status() == Row::statusCreated; ++i)
            sender.step();
        QCOMPARE(queueRowOf(lost).status(), Row::statusSending);
        // Issued before the switch, not sent yet.
        const int queuedBefore = issue(before);
        QVERIFY(queuedBefore > 0);

        useServices(toTest, testAccount, productionAccount);
        TB::Settings company(TB::settings);
        company.setNAVOnlineInvoiceTestMode(toTest);
        QVERIFY(storeSettings(company));
        // Issued after the switch: reported to the service of the new mode.
        const int queuedAfter = issue(after);
        QVERIFY(queuedAfter > 0);
        QVERIFY(finishAll());
        QVERIFY(processFor(0));
        const QList<int> ids{underWay, lost, queuedBefore, queuedAfter};
        QVERIFY(drain(sender, ids));

        const QHash<int, QString> serviceOf{{underWay, before}, {lost, before}, {queuedBefore, before}, {queuedAfter, after}};
        const QHash<QString, QString> realms = realmOfTransactions();
        QHash<QString, QString> numberRealm;
        for (int id : std::as_const(ids)) {
            const Row row = queueRowOf(id);
            QCOMPARE(row.status(), Row::statusDone);
            QCOMPARE(row.service(), serviceOf.value(id));
            const QString realm = row.service() == Row::serviceTest ? QStringLiteral("test") : QStringLiteral("production");
            QCOMPARE(realms.value(row.transactionId()), realm);
            TB::Document document;
            QString error;
            QVERIFY2(document.loadFromDB(id, false, false, TB::mainDatabase(), error), qPrintable(error));
            numberRealm.insert(document.numberText(), realm);
        }
        QHash<QString, int> reports;
        for (const QJsonObject& entry : ledger()) {
            const QString realm = field(entry, "realm");
            // Each service is asked only as its own user.
            if (userPerService)
                QCOMPARE(field(entry, "login"), field(realm == QLatin1String("test") ? testAccount : productionAccount, "login"));
            // A question about a transaction goes to the service that holds it.
            if (field(entry, "operation") == QLatin1String("queryTransactionStatus"))
                QCOMPARE(realms.value(elementValues(field(entry, "request"), QStringLiteral("transactionId")).value(0)), realm);
            if (field(entry, "operation") == QLatin1String("manageInvoice") &&
                entry.value(QStringLiteral("processed")).toBool()) {
                const QString number = reportedNumberOf(entry);
                QCOMPARE(realm, numberRealm.value(number));
                ++reports[number];
            }
        }
        for (auto it = numberRealm.cbegin(); it != numberRealm.cend(); ++it)
            QCOMPARE(reports.value(it.key()), 1);
    }

    // The service's technical user is replaced while an invoice it reported is under way: the
    // invoice is no longer asked about (nothing counted, nothing sent as the new user about it)
    // and says for whom it waits, while new invoices go as the new user. Entered again, the
    // former user's access lets it end.
    void waitsForTheUserThatReportedIt_data()
    {
        QTest::addColumn<QString>("driver");
        for (const QString& driver : TestDatabase::drivers())
            QTest::newRow(qPrintable(driver)) << driver;
    }
    void waitsForTheUserThatReportedIt()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        useServices(false, testUser, productionUser);
        QVERIFY(processFor(3600));
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        const int first = issuedInProduction();
        QVERIFY(first > 0);
        sender.step();
        const Row reported = queueRowOf(first);
        QCOMPARE(reported.status(), QStringLiteral("PROCESSING"));
        QCOMPARE(reported.technicalUser(), field(productionUser, "login"));

        NavStandIn::setAccess(TB::settings, bothUser, {false});
        const int second = issuedInProduction();
        QVERIFY(second > 0);
        QVERIFY(finishAll());
        QVERIFY(processFor(0));
        QVERIFY(drain(sender, {second}));
        for (int i = 0; i < 10; ++i) {
            sender.step();
            QTest::qWait(20);
        }
        const Row waiting = queueRowOf(first);
        QCOMPARE(waiting.status(), QStringLiteral("PROCESSING"));
        QCOMPARE(waiting.unansweredTries(), 0);
        QCOMPARE(queueRowOf(second).technicalUser(), field(bothUser, "login"));
        // Nothing about the first one was asked as the new user.
        for (const QJsonObject& entry : standInOf(bothUser).ledger())
            QVERIFY(!field(entry, "request").contains(reported.transactionId()));
        const QString why = sender.waitingFor(waiting);
        QVERIFY2(why.contains(field(productionUser, "login")) &&
                     why.contains(TB::ReportingAccess::waitingForUser(Row::serviceProduction, field(productionUser, "login"))),
                 qPrintable(why));
        QString error;
        Row asked = waiting;
        QVERIFY(!sender.queryTransactionStatus(asked, error));
        QCOMPARE(error, why);

        NavStandIn::setAccess(TB::settings, productionUser, {false});
        QVERIFY(drain(sender, {first}));
        QCOMPARE(queueRowOf(first).status(), Row::statusDone);
    }

    // An invoice queued before the service was recorded does not say which service took it. One the
    // production service does not know is reported there once; one it knows is followed there.
    void earlierVersionsRowToProduction_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("productionKnowsIt");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s: unknown to production", qPrintable(driver)) << driver << false;
            QTest::addRow("%s: known to production", qPrintable(driver)) << driver << true;
        }
    }
    void earlierVersionsRowToProduction()
    {
        QFETCH(QString, driver);
        QFETCH(bool, productionKnowsIt);
        if (!Docs::useDatabase(driver))
            return;
        // Reported by an earlier version in test mode, or in production mode.
        useServices(!productionKnowsIt, bothUser, bothUser);
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        const int id = queuedInvoice(QString());
        QVERIFY(id > 0);
        QVERIFY(drain(sender, {id}));
        // As an earlier version stored it: no service, no technical user.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSZOLGALTATAS = NULL, FTECHNIKAIFELHASZNALO = NULL"
                                          " WHERE FSZAMLA = ?"),
                           {id}));
        const QString firstTransaction = queueRowOf(id).transactionId();
        useServices(false, bothUser, bothUser);
        NavStandIn& standIn = standInOf(bothUser);
        const int before = entriesOf(standIn.ledger(), QStringLiteral("manageInvoice")).size();

        Row row = queueRowOf(id);
        QVERIFY(TB::ReportingQueue::maySendToProduction(row));
        NAVAPI::GeneralErrorResponseType answer;
        bool known = true;
        QVERIFY2(sender.lookUpOnProduction(row, known, answer), qPrintable(TB::NAVOnlineCommunicator::errorText(answer)));
        QCOMPARE(known, productionKnowsIt);
        if (!known) {
            QString error;
            QCOMPARE(
                TB::ReportingQueue(TB::mainDatabase(), TB::programInstanceId, TB::currentDateTime()).sendToProduction(row, error),
                TB::ReportingQueue::Change::Done);
        }
        QVERIFY(drain(sender, {id}));
        const Row after = queueRowOf(id);
        QCOMPARE(after.status(), Row::statusDone);
        QCOMPARE(after.service(), Row::serviceProduction);
        const QList<QJsonObject> sends = entriesOf(standIn.ledger(), QStringLiteral("manageInvoice"));
        QCOMPARE(sends.size() - before, productionKnowsIt ? 0 : 1);
        for (const QJsonObject& entry : sends.mid(before))
            QCOMPARE(field(entry, "realm"), QStringLiteral("production"));
        QCOMPARE(after.transactionId() == firstTransaction, productionKnowsIt);
    }
};

TB_REGISTER_TEST(ReportingAccessTest)
#include "tst_ReportingAccess.moc"
