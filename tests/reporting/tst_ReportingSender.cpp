#include "TestRegistry.h"
#include "TestSupport.h"
#include "XmlTestUtil.h"
#include "xml/DocumentReader.h"

#include "AtOnce.h"
#include "DocumentFixture.h"
#include "QueuedInvoice.h"
#include "SampleInvoiceBuilder.h"
#include "StandInTest.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/NAVOnlineInvoiceThread.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/reporting/ReportingSender.h"
#include "TB/reporting/TechnicalAnnulment.h"

#include <QDeadlineTimer>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QUuid>
#include <QtTest>

namespace {

using Row = TB::NAVOnlineInvoice;
using Action = TB::SenderStep::Action;

using XmlTestUtil::kApi;
// The inactivity limit and the overall deadline of one request in these tests: short, so that
// the faults end soon, yet far above what a local answer takes on a busy machine.
constexpr int kInactivityMs = 3000;
constexpr int kDeadlineMs = 6000;

Row stored(int id)
{
    Row row;
    QString error;
    row.loadFromDB(id, TB::mainDatabase(), error);
    return row;
}

QString operationOf(const QJsonObject& entry)
{
    QDomDocument request;
    request.setContent(field(entry, "request"), true);
    const QDomElement item = request.elementsByTagNameNS(kApi, QStringLiteral("invoiceData")).at(0).parentNode().toElement();
    return item.firstChildElement(QStringLiteral("invoiceOperation")).text();
}

} // namespace

// The sender against the stand-in, on a SQLite file: a queued invoice reaches DONE with the
// stored bytes; each fault leaves the row where it can be settled, and an invoice the authority
// may have taken is never sent a second time.
class ReportingSenderTest : public StandInTest
{
    Q_OBJECT

public:
    ReportingSenderTest() : StandInTest(false, kInactivityMs, kDeadlineMs) {}

private:
    // A saved invoice of the company, queued as the final save queues it; its document id.
    int queuedInvoice(int subtype = TB::Document::Normal)
    {
        TB::Document document = Docs::invoice(2);
        if (!saveOnIssueDay(document))
            return -1;
        if (subtype != TB::Document::Normal &&
            !Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FTIPUS = ? WHERE FAZONOSITO = ?"), {subtype, document.getId()}))
            return -1;
        return queueStoredInvoice(document.getId()) ? document.getId() : -1;
    }

    // Saved on the invoices' issue day; the requests and leases run on the real clock.
    static bool saveOnIssueDay(TB::Document& document)
    {
        Docs::setToday(QDate(2024, 3, 5));
        const bool saved = Docs::save(document);
        TB::resetSeam(&TB::Seams::clock);
        return saved;
    }

    bool prepare()
    {
        if (!skipReason.isEmpty())
            return false;
        Docs::setUpCompany();
        TB::resetSeam(&TB::Seams::clock);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return false;
        NavStandIn::useAccount(account, kInactivityMs, kDeadlineMs);
        TB::ReportingTimings timings;
        timings.graceMs = 300;
        timings.pollMs = 0;
        timings.stepPauseMs = 50;
        timings.backoffFirstMs = 1000;
        timings.backoffMaxMs = 2000;
        TB::setSeam(&TB::Seams::reporting, timings);
        return true;
    }

    void finish()
    {
        TB::resetSeam(&TB::Seams::reporting);
        TB::resetSeam(&TB::Seams::clock);
        Docs::tearDown();
    }

    // The stand-in as two services of its own, the test and the production one, and the mode.
    void useTwoServices(bool testMode)
    {
        TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        configuration.testMode = testMode;
        configuration.testRoot = NavStandIn::serviceUrl(QStringLiteral("test"));
        configuration.productionRoot = NavStandIn::serviceUrl(QStringLiteral("production"));
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
    }

    // Steps until the row is finished (or a generous limit has passed).
    static QString drain(TB::ReportingSender& sender, int id)
    {
        for (QDeadlineTimer limit(kWaitLimitMs); !Row::isFinished(stored(id).status()) && !limit.hasExpired();) {
            sender.step();
            QTest::qWait(50);
        }
        return stored(id).status();
    }

private slots:
    // A queued invoice goes to the authority once, by its subtype's operation, and the row keeps
    // the transaction id, the exact bytes sent and their hash.
    void queuedInvoiceIsReported_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("operation");
        QTest::newRow("invoice") << int(TB::Document::Normal) << QStringLiteral("CREATE");
        QTest::newRow("storno invoice") << int(TB::Document::StornoInvoice) << QStringLiteral("STORNO");
    }
    void queuedInvoiceIsReported()
    {
        QFETCH(int, subtype);
        QFETCH(QString, operation);
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        const int id = queuedInvoice(subtype);
        QVERIFY(id > 0);
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        const TB::SenderStep first = sender.step();
        QCOMPARE(first.invoiceId, id);
        QCOMPARE(first.action, Action::Sent);
        QVERIFY(first.networkNs > 0 && first.networkNs <= first.elapsedNs);
        QCOMPARE(drain(sender, id), Row::statusDone);

        const Row row = stored(id);
        const QList<QJsonObject> manage = entriesOf(standIn.ledger(), QStringLiteral("manageInvoice"));
        QCOMPARE(manage.size(), 1);
        QCOMPARE(row.transactionId(), field(manage.at(0), "transactionId"));
        QCOMPARE(operationOf(manage.at(0)), operation);
        QCOMPARE(submittedInvoiceData(manage.at(0)), row.xmlInvoice());
        QCOMPARE(row.invoiceHash(), TB::NAVOnlineCommunicator::electronicInvoiceHash(row.xmlInvoice().toUtf8()));
        TB::Document document;
        QString error;
        QVERIFY2(document.loadFromDB(id, false, false, TB::mainDatabase(), error), qPrintable(error));
        QVERIFY(row.xmlInvoice().contains(QStringLiteral("<invoiceNumber>%1</invoiceNumber>").arg(document.numberText())));
        // Nothing more is due: the next step finds no work.
        QCOMPARE(sender.step().action, Action::Idle);
    }

    // The invoice data are built when the sender takes a row. An invoice issued with 4 digits and
    // without the individual VAT exemption, and its storno made after another workstation set 6
    // digits and the exemption, are reported as they were issued: the storno names the invoice
    // by the number the authority holds.
    void reportedAsIssued()
    {
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        TB::settings.setDocumentNumberLeadingZeros(4);
        TB::settings.setIndividualVatExemption(false);
        QVERIFY(storeSettings(TB::settings));
        TB::Document invoice = Docs::invoice(2);
        QVERIFY(saveOnIssueDay(invoice));
        TB::Settings elsewhere = TB::settings;
        elsewhere.setDocumentNumberLeadingZeros(6);
        elsewhere.setIndividualVatExemption(true);
        QVERIFY(storeSettings(elsewhere));
        QString stornoNumber;
        int stornoId = 0;
        QString error;
        QVERIFY2(TB::Issuer::cancel(invoice, TB::mainDatabase(), stornoNumber, stornoId, error), qPrintable(error));
        QCOMPARE(stornoNumber, QStringLiteral("SZ 2024/000002"));
        QVERIFY(queueStoredInvoice(invoice.getId()) && queueStoredInvoice(stornoId));

        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        QCOMPARE(drain(sender, invoice.getId()), Row::statusDone);
        QCOMPARE(drain(sender, stornoId), Row::statusDone);
        const QString reported = stored(invoice.getId()).xmlInvoice();
        const QString storno = stored(stornoId).xmlInvoice();
        QCOMPARE(elementValues(reported, QStringLiteral("invoiceNumber")), QStringList{QStringLiteral("SZ 2024/0001")});
        QCOMPARE(elementValues(storno, QStringLiteral("invoiceNumber")), QStringList{stornoNumber});
        QCOMPARE(elementValues(storno, QStringLiteral("originalInvoiceNumber")), QStringList{QStringLiteral("SZ 2024/0001")});
        for (const QString& xml : {reported, storno})
            QCOMPARE(elementValues(xml, QStringLiteral("individualExemption")), QStringList());
    }

    // Each fault of the manageInvoice answer: the row after the step, and after the sender has
    // settled it. An invoice the authority took is never sent again.
    void faults_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("afterStep");
        QTest::addColumn<int>("requests"); // manageInvoice requests in all
        // The service's code ends the stored message in brackets; a failure of the way to the
        // service, or an answer that cannot be read, is said in words, without the program's code.
        QTest::addColumn<QString>("code");
        const auto fault = [](const char* kind, QJsonObject more = QJsonObject()) {
            more.insert(QStringLiteral("kind"), QLatin1String(kind));
            more.insert(QStringLiteral("operation"), QStringLiteral("manageInvoice"));
            more.insert(QStringLiteral("count"), 1);
            return more;
        };
        const QString network = QStringLiteral("cannot be reached");
        const QString unread = QStringLiteral("cannot be read");
        const QString slow = QStringLiteral("was too slow");
        const QString serverError = QStringLiteral("failed with HTTP status 500");
        QTest::newRow("500 OPERATION_FAILED") << fault("operationFailed") << Row::statusCreated << 2 << "OPERATION_FAILED";
        QTest::newRow("503 maintenance") << fault("maintenance") << Row::statusCreated << 2 << "MAINTENANCE";
        QTest::newRow("error answer") << fault("generalError", {{"status", 400}, {"errorCode", "INVALID_REQUEST"}})
                                      << Row::statusCreated << 2 << "INVALID_REQUEST";
        // Longer than the column: cut after a word, the code kept.
        QTest::newRow("error answer, longer than its column")
            << fault("generalError", {{"status", 400},
                                      {"errorCode", "INVALID_REQUEST"},
                                      {"message", QStringLiteral("A kérés nem felel meg a sémának. ").repeated(40)},
                                      {"validationMessages", 40}})
            << Row::statusCreated << 2 << "INVALID_REQUEST";
        QTest::newRow("no answer") << fault("stall", {{"seconds", 8}}) << Row::statusSending << 2 << slow;
        QTest::newRow("processed, then the connection dropped")
            << fault("drop", {{"process", true}}) << Row::statusSending << 1 << network;
        QTest::newRow("processed, 200 garbage") << fault("garbage", {{"process", true}}) << Row::statusSending << 1 << unread;
        QTest::newRow("processed, 500 plain text")
            << fault("http500", {{"process", true}}) << Row::statusSending << 1 << serverError;
        QTest::newRow("OK without transaction id")
            << fault("okWithoutTransactionId", {{"process", true}}) << Row::statusSending << 1 << unread;
        QTest::newRow("a byte every 0.5 s") << fault("drip", {{"interval", 0.5}}) << Row::statusSending << 1 << slow;
    }
    void faults()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, afterStep);
        QFETCH(int, requests);
        QFETCH(QString, code);
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        QVERIFY(standIn.addFault(fault));
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        sender.step();
        const Row afterFirst = stored(id);
        QCOMPARE(afterFirst.status(), afterStep);
        QVERIFY(afterFirst.message() != QStringLiteral("-"));
        // A sentence within its column: with the service's code in brackets at its end, or the
        // words of what happened on the way and no code of the program's own.
        const QString message = stored(id).message();
        const bool serviceCode = code == code.toUpper();
        QVERIFY2(message.size() <= Row::messageLength, qPrintable(message));
        if (serviceCode)
            QVERIFY2(message.endsWith(QStringLiteral(" (%1)").arg(code)) && !message.contains(code + QLatin1Char(':')),
                     qPrintable(message));
        else
            QVERIFY2(message.contains(code) && !message.contains(QLatin1String("NETWOR_OR_PROXY_ERROR")) &&
                         !message.contains(QLatin1String("REPONSE_PARSE_ERROR")) && !message.contains(QLatin1String("canceled")),
                     qPrintable(message));
        if (QByteArray(QTest::currentDataTag()).contains("longer than its column"))
            QVERIFY2(message.contains(QChar(0x2026)), qPrintable(message));
        QVERIFY(!afterFirst.xmlInvoice().isEmpty());
        if (afterStep == Row::statusSending)
            QVERIFY(Row::isPlaceholderTransactionId(afterFirst.transactionId()));
        // Sending waits after the failure; status queries would go on.
        QVERIFY(sender.sendingPaused());

        QCOMPARE(drain(sender, id), Row::statusDone);
        const Row row = stored(id);
        const QList<QJsonObject> manage = entriesOf(standIn.ledger(), QStringLiteral("manageInvoice"));
        // A new request only after a definite failure: neither the sender nor the network layer
        // repeats one whose answer was lost.
        QCOMPARE(manage.size(), requests);
        QSet<QString> requestIds;
        QStringList taken;
        for (const QJsonObject& entry : manage) {
            requestIds.insert(field(entry, "requestId"));
            // Every attempt carried the same bytes, frozen at the first.
            QCOMPARE(submittedInvoiceData(entry), afterFirst.xmlInvoice());
            if (entry.value(QStringLiteral("processed")).toBool() && !field(entry, "transactionId").isEmpty())
                taken << field(entry, "transactionId");
        }
        QCOMPARE(requestIds.size(), requests);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(row.transactionId(), taken.first());
    }

    // The service took the invoice but its answer was lost. Asked while it is still processing
    // it (only processed invoices are found), the sender sends it again and the authority refuses
    // the number as taken: the row then takes over the first report instead of ending ABORTED,
    // and the user cannot send it again meanwhile. Asked later, the first report is found at once.
    void lostAcceptance_data()
    {
        QTest::addColumn<bool>("stillProcessing"); // until the invoice was sent a second time
        QTest::addColumn<int>("requests");         // manageInvoice requests in all
        QTest::newRow("processed when asked") << false << 1;
        QTest::newRow("still processing when asked") << true << 2;
    }
    void lostAcceptance()
    {
        QFETCH(bool, stillProcessing);
        QFETCH(int, requests);
        const double processingSeconds = stillProcessing ? 3600 : 0;
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        QVERIFY(standIn.configure({{"processingSeconds", processingSeconds}}));
        QVERIFY(standIn.addFault({{"kind", "drop"}, {"operation", "manageInvoice"}, {"count", 1}, {"process", true}}));
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        QSet<QString> seen;
        QElapsedTimer clock;
        clock.start();
        bool finished = !stillProcessing;
        while (!Row::isFinished(stored(id).status()) && clock.elapsed() < 30000) {
            sender.step();
            if (!finished && entriesOf(standIn.ledger(), QStringLiteral("manageInvoice")).size() > 1)
                finished = standIn.finishProcessing();
            Row row = stored(id);
            seen.insert(row.status());
            if (row.status() == Row::statusNumberTaken) {
                QVERIFY2(row.message().contains(QLatin1String("INVOICE_NUMBER_NOT_UNIQUE")), qPrintable(row.message()));
                QVERIFY(TB::ReportingQueue::authorityMayHoldNumber(row));
                QVERIFY(!TB::ReportingQueue::mayResend(row));
                QString error;
                QCOMPARE(TB::ReportingQueue(TB::mainDatabase(), TB::programInstanceId, TB::currentDateTime()).resend(row, error),
                         TB::ReportingQueue::Change::Lost);
            }
            QTest::qWait(50);
        }
        const Row row = stored(id);
        QCOMPARE(row.status(), Row::statusDone);
        const QList<QJsonObject> manage = entriesOf(standIn.ledger(), QStringLiteral("manageInvoice"));
        QCOMPARE(manage.size(), requests);
        // The transaction of the first, lost acceptance.
        QCOMPARE(row.transactionId(), field(manage.at(0), "transactionId"));
        QCOMPARE(seen.contains(Row::statusNumberTaken), requests > 1);
        QVERIFY(!seen.contains(Row::statusAborted));
        for (const QJsonObject& transaction : standIn.transactions()) {
            if (field(transaction, "transactionId") != row.transactionId())
                QVERIFY(QJsonDocument(transaction).toJson().contains("INVOICE_NUMBER_NOT_UNIQUE"));
        }
    }

    // A reported invoice is annulled once: the annulment follows its own transaction and states,
    // and the invoice keeps its transaction id. Of two workstations annulling it at the same
    // instant, one sends the annulment and the other is refused without a request.
    void annulment_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("one after the other") << false;
        QTest::newRow("two workstations at once") << true;
    }
    void annulment()
    {
        QFETCH(bool, atOnce);
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        {
            TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
            sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
            QCOMPARE(drain(sender, id), Row::statusDone);
        }
        const QString invoiceTransaction = stored(id).transactionId();
        using Outcome = TB::ReportingSender::AnnulmentOutcome;
        QList<Outcome> outcomes;
        if (!atOnce) {
            // The annulment names the number as reported, whatever the numbering settings are now.
            TB::settings.setDocumentNumberLeadingZeros(3);
            for (int i = 0; i < 2; ++i) {
                TB::ReportingSender lists(TB::mainDbConnection.connectionName(), false);
                Row row = stored(id);
                QString message;
                outcomes << lists.annul(row, message);
            }
        } else {
            outcomes = annulTwiceAtOnce(stored(id));
        }
        QCOMPARE(outcomes.count(Outcome::Accepted), 1);
        QCOMPARE(outcomes.count(Outcome::Refused), 1);
        {
            TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
            sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
            QCOMPARE(drain(sender, id), Row::statusAnnulDone);
        }
        const Row row = stored(id);
        QCOMPARE(row.transactionId(), invoiceTransaction);
        const QList<QJsonObject> annulments = entriesOf(standIn.ledger(), QStringLiteral("manageAnnulment"));
        QCOMPARE(annulments.size(), 1);
        QCOMPARE(row.annulmentId(), field(annulments.at(0), "transactionId"));
        // Annulled: not again.
        TB::ReportingSender lists(TB::mainDbConnection.connectionName(), false);
        Row again = stored(id);
        QString message;
        QCOMPARE(lists.annul(again, message), Outcome::Refused);
        QVERIFY(!message.isEmpty());
        QCOMPARE(entriesOf(standIn.ledger(), QStringLiteral("manageAnnulment")).size(), 1);
    }

    // The service took a technical annulment but its answer never arrived: lost on the way, or the
    // program was killed as it came. While the annulment waits for approval the service still
    // lists the invoice, so that proves nothing: the row says the outcome is unknown, never DONE,
    // and no second annulment goes out unless the user confirms one. Once the annulment took
    // effect, the invoice is no longer listed and the row says so.
    void lostAnnulmentAnswer_data()
    {
        QTest::addColumn<bool>("killed");           // the program, as the answer arrived
        QTest::addColumn<bool>("waitsForApproval"); // the annulment is still being processed
        QTest::addColumn<QString>("settled");       // the row after the sender has asked
        QTest::newRow("answer lost, annulment waits") << false << true << Row::statusAnnulUnknown;
        QTest::newRow("killed as it arrived, annulment waits") << true << true << Row::statusAnnulUnknown;
        QTest::newRow("answer lost, annulment took effect") << false << false << Row::statusAnnulDone;
    }
    void lostAnnulmentAnswer()
    {
        QFETCH(bool, killed);
        QFETCH(bool, waitsForApproval);
        QFETCH(QString, settled);
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        QCOMPARE(drain(sender, id), Row::statusDone);
        QVERIFY(standIn.configure({{"processingSeconds", waitsForApproval ? 3600 : 0}}));
        using Outcome = TB::ReportingSender::AnnulmentOutcome;
        QString message;
        if (killed) {
            // Taken by the service; the row still as the claim left it, its lease run out.
            const QString number = sender.reportedInvoiceNumber(stored(id));
            TB::NAVOnlineCommunicator communicator;
            QCOMPARE(communicator.submitAnnulment(TB::TechnicalAnnulment::document(number, TB::currentDateTime())).outcome,
                     TB::SubmissionOutcome::Accepted);
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TNAVONLINESZAMLA SET FSTATUSZ = ?, FERVENYESSEG = ? WHERE FSZAMLA = ?"),
                               {Row::statusAnnulSending, TB::currentDateTime().addSecs(-60), id}));
        } else {
            QVERIFY(standIn.addFault({{"kind", "drop"}, {"operation", "manageAnnulment"}, {"count", 1}, {"process", true}}));
            Row row = stored(id);
            QCOMPARE(TB::ReportingSender(TB::mainDbConnection.connectionName(), false).annul(row, message), Outcome::Unknown);
            QCOMPARE(stored(id).status(), Row::statusAnnulUnknown);
        }
        QCOMPARE(entriesOf(standIn.ledger(), QStringLiteral("manageAnnulment")).size(), 1);

        // The sender asks once the grace time has passed; the row never shows the invoice standing.
        QSet<QString> seen;
        for (QDeadlineTimer limit(kWaitLimitMs);
             !entriesOf(standIn.ledger(), QStringLiteral("queryInvoiceData")).size() && !limit.hasExpired();) {
            sender.step();
            seen.insert(stored(id).status());
            QTest::qWait(50);
        }
        const Row row = stored(id);
        QCOMPARE(row.status(), settled);
        QVERIFY(!seen.contains(Row::statusDone));
        QVERIFY2(!row.message().contains(QLatin1String("did not reach")), qPrintable(row.message()));
        if (settled == Row::statusAnnulDone)
            return;
        QVERIFY2(row.message().contains(QLatin1String("still lists the invoice")), qPrintable(row.message()));
        QCOMPARE(Row::statusName(row.status()), QStringLiteral("Outcome of the technical annulment unknown"));

        // Not annulled again unasked; when the user confirms, it is sent.
        TB::ReportingSender lists(TB::mainDbConnection.connectionName(), false);
        Row again = row;
        QCOMPARE(lists.annul(again, message), Outcome::Refused);
        QVERIFY(!message.isEmpty());
        QCOMPARE(stored(id).status(), Row::statusAnnulUnknown);
        QCOMPARE(entriesOf(standIn.ledger(), QStringLiteral("manageAnnulment")).size(), 1);
        QCOMPARE(lists.annul(again, message, true), Outcome::Accepted);
        QCOMPARE(entriesOf(standIn.ledger(), QStringLiteral("manageAnnulment")).size(), 2);
    }

    // An annulment whose answer was lost while the authority still lists the invoice is asked
    // about again after a wait that doubles each time (at least the grace time), and after the
    // limit no more, saying so; the user asks again from the lists, and once the annulment took
    // effect the row says it. Nothing is annulled a second time meanwhile.
    void unknownAnnulmentBacksOff()
    {
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        constexpr int kLimit = 4;
        TB::ReportingTimings timings = TB::reportingTimings();
        timings.backoffFirstMs = 1000;
        timings.backoffMaxMs = 4000;
        timings.graceMs = 1500;
        timings.unansweredLimit = kLimit;
        TB::setSeam(&TB::Seams::reporting, timings);
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        QCOMPARE(drain(sender, id), Row::statusDone);
        QVERIFY(standIn.configure({{"processingSeconds", 3600}}));
        QVERIFY(standIn.addFault({{"kind", "drop"}, {"operation", "manageAnnulment"}, {"count", 1}, {"process", true}}));
        Row row = stored(id);
        QString message;
        QCOMPARE(sender.annul(row, message), TB::ReportingSender::AnnulmentOutcome::Unknown);

        QDateTime clock = stored(id).validUntil().addMSecs(1);
        TB::setSeam(&TB::Seams::clock, std::function<QDateTime()>([&clock] { return clock; }));
        const QString lookUp = QStringLiteral("queryInvoiceData");
        QList<qint64> waits;
        for (int tries = 1; tries <= kLimit; ++tries) {
            sender.step();
            const Row asked = stored(id);
            QCOMPARE(asked.status(), Row::statusAnnulUnknown);
            QCOMPARE(asked.unansweredTries(), tries);
            // Asked again later until the limit, then no longer: never both. Each sentence begins
            // with a capital.
            const QString said = asked.message();
            QVERIFY2(said.startsWith(QLatin1String("The answer to the technical annulment was lost; the tax authority still "
                                                   "lists the invoice, as it does while an annulment waits for approval. ")),
                     qPrintable(said));
            QVERIFY2(said.endsWith(QLatin1String(" It is asked again later.")) == (tries < kLimit), qPrintable(said));
            static const QRegularExpression noLonger(
                QStringLiteral("\\. The tax authority's \\w+ service said nothing about this invoice to 4 questions in a row"));
            QVERIFY2(said.contains(noLonger) == (tries == kLimit), qPrintable(said));
            static const QRegularExpression lowerAfterStop(QStringLiteral("\\.\\s+\\p{Ll}"));
            QVERIFY2(!said.contains(lowerAfterStop), qPrintable(said));
            waits << clock.msecsTo(asked.validUntil());
            const int lookUps = entriesOf(standIn.ledger(), lookUp).size();
            QCOMPARE(sender.step().action, Action::Idle);
            QCOMPARE(entriesOf(standIn.ledger(), lookUp).size(), lookUps);
            clock = asked.validUntil().addMSecs(1);
        }
        QCOMPARE(waits, (QList<qint64>{1500, 2000, 4000, 4000}));
        const Row ended = stored(id);
        QVERIFY(TB::ReportingQueue::noLongerAsked(ended));
        QVERIFY2(ended.message().startsWith(QLatin1String("The answer to the technical annulment was lost")) &&
                     ended.message().contains(QLatin1String("no longer asks")),
                 qPrintable(ended.message()));
        clock = clock.addDays(1);
        QCOMPARE(sender.step().action, Action::Idle);
        QCOMPARE(entriesOf(standIn.ledger(), lookUp).size(), kLimit);

        // Asked again by the user: still listed, then, once the annulment took effect, annulled.
        Row again = ended;
        QString error;
        QVERIFY(!sender.askAboutAnnulment(again, error));
        QVERIFY2(error.contains(QLatin1String("still lists the invoice")), qPrintable(error));
        QCOMPARE(stored(id).unansweredTries(), 1);
        QVERIFY(standIn.finishProcessing());
        again = stored(id);
        QVERIFY2(sender.askAboutAnnulment(again, error), qPrintable(error));
        QCOMPARE(stored(id).status(), Row::statusAnnulDone);
        QCOMPARE(entriesOf(standIn.ledger(), QStringLiteral("manageAnnulment")).size(), 1);
    }

    // An invoice the test service took is followed there, as long as it is under way, after the
    // test mode was left: never asked on the production service, which does not know it. Then it
    // counts as reported only to the test service, nothing sends it to the production service by
    // itself, and once the user sends it there it is reported as a new invoice.
    void leavingTestMode_data()
    {
        QTest::addColumn<bool>("answerLost"); // the test service took it, its answer was lost
        QTest::newRow("accepted, still processing") << false;
        QTest::newRow("accepted, its answer lost") << true;
    }
    void leavingTestMode()
    {
        QFETCH(bool, answerLost);
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        useTwoServices(true);
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        QVERIFY(standIn.configure({{"processingSeconds", 3600}}));
        if (answerLost)
            QVERIFY(standIn.addFault({{"kind", "drop"}, {"operation", "manageInvoice"}, {"count", 1}, {"process", true}}));
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        sender.step();
        const Row sent = stored(id);
        QCOMPARE(sent.service(), Row::serviceTest);
        QCOMPARE(sent.technicalUser(), field(account, "login"));
        QCOMPARE(sent.status(), answerLost ? Row::statusSending : QStringLiteral("PROCESSING"));
        const int sentBefore = standIn.ledger().size();

        useTwoServices(false);
        if (!answerLost) {
            // Still processing there: asked there.
            QCOMPARE(sender.step().action, Action::Polled);
            QCOMPARE(stored(id).status(), QStringLiteral("PROCESSING"));
        }
        QVERIFY(standIn.finishProcessing());
        QCOMPARE(drain(sender, id), Row::statusDone);
        const QList<QJsonObject> afterSwitch = standIn.ledger().mid(sentBefore);
        QVERIFY(!afterSwitch.isEmpty());
        for (const QJsonObject& entry : afterSwitch)
            QCOMPARE(field(entry, "realm"), QStringLiteral("test"));
        QCOMPARE(stored(id).transactionId(),
                 field(entriesOf(standIn.ledger(), QStringLiteral("manageInvoice")).at(0), "transactionId"));

        int testOnly = -1;
        QString error;
        QVERIFY2(TB::ReportingQueue::countReportedToTestOnly(TB::mainDatabase(), testOnly, error), qPrintable(error));
        QCOMPARE(testOnly, 1);
        // Nothing goes to the production service unasked.
        QCOMPARE(sender.step().action, Action::Idle);
        QCOMPARE(standIn.ledger().size(), sentBefore + afterSwitch.size());

        Row row = stored(id);
        QVERIFY(TB::ReportingQueue::maySendToProduction(row));
        QVERIFY(standIn.configure({{"processingSeconds", 0}}));
        QCOMPARE(
            TB::ReportingQueue(TB::mainDatabase(), TB::programInstanceId, TB::currentDateTime()).sendToProduction(row, error),
            TB::ReportingQueue::Change::Done);
        QCOMPARE(drain(sender, id), Row::statusDone);
        row = stored(id);
        QCOMPARE(row.service(), Row::serviceProduction);
        const QList<QJsonObject> production = entriesOf(standIn.ledger(), QStringLiteral("manageInvoice"));
        QCOMPARE(production.size(), 2);
        QCOMPARE(field(production.at(1), "realm"), QStringLiteral("production"));
        QCOMPARE(row.transactionId(), field(production.at(1), "transactionId"));
        QVERIFY2(TB::ReportingQueue::countReportedToTestOnly(TB::mainDatabase(), testOnly, error), qPrintable(error));
        QCOMPARE(testOnly, 0);
    }

    // Another program of the company reported the invoice in a batch of two whose first invoice
    // has a schema error. The invoice's own report is refused as a number reported before; the
    // row takes over that batch at the index the look-up names and reads that result: the
    // invoice is DONE, never the other's ABORTED.
    void batchTakenOver_data()
    {
        QTest::addColumn<bool>("byTheLists"); // the look-up of the lists' status query, not the sender's
        QTest::newRow("by the sender") << false;
        QTest::newRow("by the lists' query") << true;
    }
    void batchTakenOver()
    {
        QFETCH(bool, byTheLists);
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        TB::Document document;
        QString error;
        QVERIFY2(document.loadFromDB(id, true, true, TB::mainDatabase(), error), qPrintable(error));
        QString ours;
        QCOMPARE(sampleInvoiceBuilder(QString(), document, ours, error), 0);
        QString other = ours;
        other.replace(QStringLiteral("<invoiceNumber>%1</invoiceNumber>").arg(document.numberText()),
                      QStringLiteral("<invoiceNumber>MASIK-1</invoiceNumber>"));
        other.replace(QRegularExpression(QStringLiteral("<invoiceIssueDate>[^<]*</invoiceIssueDate>")),
                      QStringLiteral("<invoiceIssueDate>not a date</invoiceIssueDate>"));
        QVERIFY(standIn.batch({other.toUtf8(), ours.toUtf8()}));
        QString batch;
        for (const QJsonObject& transaction : standIn.transactions())
            batch = field(transaction, "transactionId");
        QVERIFY(!batch.isEmpty());

        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        if (byTheLists) {
            sender.step();
            Row row = stored(id);
            QCOMPARE(row.status(), Row::statusNumberTaken);
            NAVAPI::GeneralErrorResponseType answer;
            QVERIFY2(sender.queryInvoiceData(row, sender.reportedInvoiceNumber(row), answer),
                     qPrintable(TB::NAVOnlineCommunicator::errorText(answer)));
            QCOMPARE(row.batchIndex(), 2);
            QVERIFY2(sender.queryTransactionStatus(row, error), qPrintable(error));
        } else {
            QCOMPARE(drain(sender, id), Row::statusDone);
        }
        const Row row = stored(id);
        QCOMPARE(row.status(), Row::statusDone);
        QCOMPARE(row.transactionId(), batch);
        QCOMPARE(row.batchIndex(), 2);
        QCOMPARE(row.message(), QStringLiteral("-"));
    }

    // An answer that cannot be read, whatever the reason (the service's garbage, or more than the
    // reader takes), is asked again only after a wait that doubles each time; after the limit the
    // program no longer asks and says so in a sentence that names what to do, and the user's
    // question asks again. Status queries and the look-up of an invoice whose answer was lost
    // alike, on the test's clock.
    void unreadableAnswer_data()
    {
        QTest::addColumn<QString>("operation"); // the question whose answers cannot be read
        QTest::addColumn<bool>("readerLimits"); // too large for the reader, not garbage
        QTest::newRow("status, garbage") << "queryTransactionStatus" << false;
        QTest::newRow("status, beyond the reader's limits") << "queryTransactionStatus" << true;
        QTest::newRow("look-up, garbage") << "queryInvoiceData" << false;
        QTest::newRow("look-up, beyond the reader's limits") << "queryInvoiceData" << true;
    }
    void unreadableAnswer()
    {
        QFETCH(QString, operation);
        QFETCH(bool, readerLimits);
        if (!prepare())
            return;
        const XML::ReaderLimits limits = XML::readerLimits();
        const auto done = qScopeGuard([this, limits] {
            XML::setReaderLimits(limits);
            finish();
        });
        constexpr int kLimit = 4;
        TB::ReportingTimings timings = TB::reportingTimings();
        timings.backoffFirstMs = 1000;
        timings.backoffMaxMs = 4000;
        timings.unansweredLimit = kLimit;
        TB::setSeam(&TB::Seams::reporting, timings);
        const bool lookUp = operation == QLatin1String("queryInvoiceData");
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        QVERIFY(standIn.configure({{"processingSeconds", 3600}}));
        if (lookUp)
            QVERIFY(standIn.addFault({{"kind", "drop"}, {"operation", "manageInvoice"}, {"count", 1}, {"process", true}}));
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
        sender.step();
        const QString status = stored(id).status();
        QCOMPARE(status, lookUp ? Row::statusSending : QStringLiteral("PROCESSING"));
        if (lookUp)
            QVERIFY(standIn.finishProcessing());
        if (readerLimits) {
            XML::ReaderLimits tiny = limits;
            tiny.maxCharacters = 200;
            XML::setReaderLimits(tiny);
        } else {
            QVERIFY(standIn.addFault({{"kind", "garbage"}, {"operation", operation}, {"count", kLimit}}));
        }

        QDateTime clock = stored(id).validUntil().addMSecs(1);
        TB::setSeam(&TB::Seams::clock, std::function<QDateTime()>([&clock] { return clock; }));
        QList<qint64> waits;
        for (int tries = 1; tries <= kLimit; ++tries) {
            sender.step();
            const Row row = stored(id);
            QCOMPARE(row.status(), status);
            QCOMPARE(row.unansweredTries(), tries);
            QVERIFY2(row.message().contains(QLatin1String("cannot be read")), qPrintable(row.message()));
            waits << clock.msecsTo(row.validUntil());
            // Not asked again before the wait is over.
            const int asked = entriesOf(standIn.ledger(), operation).size();
            QCOMPARE(sender.step().action, Action::Idle);
            QCOMPARE(entriesOf(standIn.ledger(), operation).size(), asked);
            clock = row.validUntil().addMSecs(1);
        }
        QCOMPARE(waits, (QList<qint64>{1000, 2000, 4000, 4000}));
        const Row ended = stored(id);
        // Whole, the explanation first: what the service answered, which user and how often.
        QVERIFY2(ended.message().startsWith(QLatin1String("The answer of the tax authority's online service cannot be read")) ||
                     ended.message().startsWith(QLatin1String("The tax authority cannot be asked")),
                 qPrintable(ended.message()));
        QVERIFY2(ended.message().contains(QLatin1String("no longer asks")) &&
                     ended.message().contains(QLatin1String("\"Query data of invoice from NAV\"")) &&
                     ended.message().contains(field(account, "login")) && !ended.message().contains(QChar(0x2026)) &&
                     ended.message().size() <= Row::messageLength,
                 qPrintable(ended.message()));
        QCOMPARE(stored(id).message(), ended.message());
        QVERIFY(TB::ReportingQueue::noLongerAsked(ended));
        // A day later still nothing is asked.
        clock = clock.addDays(1);
        QCOMPARE(sender.step().action, Action::Idle);
        QCOMPARE(entriesOf(standIn.ledger(), operation).size(), kLimit + (lookUp ? 0 : 1));

        // The service's answers can be read again; the user asks, and the row is followed to its end.
        XML::setReaderLimits(limits);
        QVERIFY(standIn.finishProcessing());
        Row row = ended;
        QString error;
        QCOMPARE(TB::ReportingQueue(TB::mainDatabase(), TB::programInstanceId, clock).resume(row, error),
                 TB::ReportingQueue::Change::Done);
        clock = clock.addMSecs(1);
        QCOMPARE(drain(sender, id), Row::statusDone);
        QCOMPARE(stored(id).unansweredTries(), 0);
    }

    // The background thread keeps one access manager for its life: its requests share a kept-alive
    // connection, yet each carries its own request id, timestamp and signature (the service checks
    // the signature against them). When the service drops its connections (a restart), the next
    // invoice is reported over a new one.
    void connectionsAreReused_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<int>("connections");
        QTest::newRow("kept alive") << false << 1;
        QTest::newRow("service restarted between invoices") << true << 2;
    }
    void connectionsAreReused()
    {
        QFETCH(bool, restart);
        QFETCH(int, connections);
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        TB::NAVOnlineInvoiceThread thread;
        thread.setInvoiceDataBuilder(sampleInvoiceBuilder);
        thread.start();
        QList<int> firstConnectionOf;
        for (int invoice = 0; invoice < 2; ++invoice) {
            const int seen = standIn.ledger().size();
            if (invoice == 1 && restart)
                QVERIFY(standIn.hangUp());
            const int id = queuedInvoice();
            QVERIFY(id > 0);
            QTRY_COMPARE_WITH_TIMEOUT(stored(id).status(), Row::statusDone, kWaitLimitMs);
            const QList<QJsonObject> ledger = standIn.ledger();
            QVERIFY(ledger.size() > seen);
            firstConnectionOf << ledger.at(seen).value(QStringLiteral("connection")).toInt();
        }
        QVERIFY(thread.stopAndWait());

        QSet<int> used;
        QSet<QString> requestIds, signatures;
        QString lastTimestamp;
        const QList<QJsonObject> ledger = standIn.ledger();
        for (const QJsonObject& entry : ledger) {
            QCOMPARE(field(entry, "funcCode"), QStringLiteral("OK"));
            used << entry.value(QStringLiteral("connection")).toInt();
            const QString request = field(entry, "request");
            requestIds << elementValues(request, QStringLiteral("requestId")).value(0);
            signatures << elementValues(request, QStringLiteral("requestSignature")).value(0);
            const QString timestamp = elementValues(request, QStringLiteral("timestamp")).value(0);
            QVERIFY2(!timestamp.isEmpty() && timestamp >= lastTimestamp, qPrintable(timestamp));
            lastTimestamp = timestamp;
        }
        QCOMPARE(requestIds.size(), ledger.size());
        QCOMPARE(signatures.size(), ledger.size());
        QCOMPARE(used.size(), connections);
        QCOMPARE(firstConnectionOf.at(0) != firstConnectionOf.at(1), restart);
    }

    // Another workstation leaves the test mode while this one runs in it: this workstation's
    // next final save queues its invoice, and its sender reports it to the production service
    // before any further request (the test service's address is one where nothing answers).
    void testModeLeftElsewhere()
    {
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        // As this workstation read the settings at its start: test mode, with the registration.
        QVERIFY(storeSettings(TB::settings));
        QString error;
        QVERIFY2(TB::settings.readStored(TB::mainDatabase(), error), qPrintable(error));
        QVERIFY(!TB::NAVOnlineCommunicator::isProductionMode());
        TB::NAVOnlineInvoiceThread thread;
        thread.setInvoiceDataBuilder(sampleInvoiceBuilder);
        thread.start();
        {
            Docs::OtherWorkstation other;
            QVERIFY(other.isOpen());
            TB::Settings elsewhere(TB::settings);
            elsewhere.setNAVOnlineInvoiceTestMode(false);
            elsewhere.setNAVOnlineInvoiceProductionUrl(NavStandIn::url());
            elsewhere.setNAVOnlineInvoiceTestUrl(QStringLiteral("https://127.0.0.1:1/"));
            QVERIFY(storeSettings(elsewhere, other.db()));
        }
        TB::Document invoice = Docs::invoice(2);
        QVERIFY(saveOnIssueDay(invoice));
        QCOMPARE(stored(invoice.getId()).status(), Row::statusCreated);
        QTRY_COMPARE_WITH_TIMEOUT(stored(invoice.getId()).status(), Row::statusDone, kWaitLimitMs);
        QVERIFY(thread.stopAndWait());
        QCOMPARE(entriesOf(standIn.ledger(), QStringLiteral("manageInvoice")).size(), 1);
        QCOMPARE(thread.settingsSeen().isNAVOnlineInvoiceTestMode(), false);
        QVERIFY(TB::NAVOnlineCommunicator::isProductionMode());
        QCOMPARE(TB::NAVOnlineCommunicator::baseUrl(), NavStandIn::url());
    }

    // While the authority does not answer, the program's own connection saves invoices at once
    // (the request still waits), and stopping the sender ends with the request's time-out, long
    // before the service would answer, leaving the row to be settled.
    void stalledService()
    {
        if (!prepare())
            return;
        const auto done = qScopeGuard([this] { finish(); });
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        constexpr int stallMs = 60000;
        constexpr int inactivityMs = 10000;
        QVERIFY(standIn.addFault({{"kind", "stall"}, {"operation", "manageInvoice"}, {"count", 1}, {"seconds", stallMs / 1000}}));
        NavStandIn::useAccount(account, inactivityMs, 2 * inactivityMs);
        TB::NAVOnlineInvoiceThread thread;
        thread.setInvoiceDataBuilder(sampleInvoiceBuilder);
        thread.start();
        QTRY_VERIFY_WITH_TIMEOUT(!entriesOf(standIn.ledger(), QStringLiteral("manageInvoice")).isEmpty(), kWaitLimitMs);
        QCOMPARE(stored(id).status(), Row::statusSending);

        TB::Document other = Docs::invoice(3);
        QVERIFY(saveOnIssueDay(other));
        // Saved while the request was still waiting: the row has no outcome yet.
        QVERIFY(!stored(id).message().contains(QStringLiteral("not known")));

        QVERIFY(thread.stopAndWait());
        // Ended by the request's time-out: an answer of the service would have settled the row.
        const Row row = stored(id);
        QCOMPARE(row.status(), Row::statusSending);
        QVERIFY(row.message().contains(QStringLiteral("not known")));
    }
};

TB_REGISTER_TEST(ReportingSenderTest)
#include "tst_ReportingSender.moc"
