#include "TestRegistry.h"
#include "TestSupport.h"
#include "XmlTestUtil.h"

#include "StandInTest.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ProcessingState.h"
#include "TB/reporting/RequestSignature.h"
#include "TB/reporting/TechnicalAnnulment.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

// Lets the enum travel in a QVariant, which addColumn and QFETCH need for the outcome column. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TB::SubmissionOutcome)

namespace {

using Outcome = TB::SubmissionOutcome;

using XmlTestUtil::kApi;
const QString kQuietLog = QStringLiteral("default.debug=false");
// The inactivity limit and the overall deadline of these tests (the defaults are 15 and 60 s):
// short, so that the faults end soon, yet far above what a local answer takes on a busy machine.
constexpr int kSubmissionInactivityMs = 3000;
// This must stay well above the inactivity limit. An answer that trickles in never reaches 3
// seconds of silence, so only the deadline can end it, and the tests can tell the two limits
// apart.
constexpr int kSubmissionDeadlineMs = 6000;

// The file is read without text conversion because hashes and Base64 content are later compared
// byte for byte. A file that cannot be opened gives an empty array, which invoiceRequest checks
// before it sends anything.
QByteArray sampleInvoice(const QString& name)
{
    QFile file(XmlTestUtil::navPath(QStringLiteral("samples/data/") + name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds only the unprefixed form of the tag and takes the first one. Without a match the result is
// empty.
QString invoiceNumberOf(const QByteArray& invoiceData)
{
    static const QRegularExpression number(QStringLiteral("<invoiceNumber>([^<]+)</invoiceNumber>"));
    return number.match(QString::fromUtf8(invoiceData)).captured(1);
}

int processedCount(const QList<QJsonObject>& ledger, const QString& operation)
{
    int count = 0;
    for (const QJsonObject& entry : entriesOf(ledger, operation))
        count += entry.value(QStringLiteral("processed")).toBool() ? 1 : 0;
    return count;
}

// The first business (or else technical) validation error code the stand-in gave the item.
QString validationCodeOf(const QJsonObject& transaction)
{
    // Only the first item is examined, as the submissions here carry a single operation. With no
    // items at() yields an undefined value, which turns into an empty object, and the function
    // ends with an empty code. Each message is itself an array with its code in second place.
    const QJsonObject item = transaction.value(QStringLiteral("items")).toArray().at(0).toObject();
    for (const char* kind : {"business", "technical"}) {
        const QJsonArray messages = item.value(QLatin1String(kind)).toArray();
        if (!messages.isEmpty())
            return messages.at(0).toArray().at(1).toString();
    }
    return QString();
}

// Asks the service with a communicator of its own, so the one that made the submission keeps its
// state. A failed query is not reported separately: it gives a default-constructed state, and the
// caller's comparison has to catch it.
TB::ProcessingState statusOf(const QString& transactionId)
{
    TB::NAVOnlineCommunicator communicator;
    NAVAPI::QueryTransactionStatusResponse answer;
    NAVAPI::GeneralErrorResponseType errorAnswer;
    if (!communicator.queryTransactionStatus(answer, errorAnswer, transactionId))
        return TB::ProcessingState();
    return TB::ProcessingState::fromAnswer(answer);
}

// The transaction id under which the service holds the invoice of that number; empty when none.
QString reportedTransactionOf(const QString& invoiceNumber, QByteArray* invoiceData = nullptr)
{
    TB::NAVOnlineCommunicator communicator;
    NAVAPI::QueryInvoiceDataResponseType answer;
    NAVAPI::GeneralErrorResponseType errorAnswer;
    // A failed query must not look like "no such invoice", which is an empty id. Returning the
    // error text makes the caller's comparison fail and print the reason.
    if (!communicator.queryInvoiceData(answer, errorAnswer, invoiceNumber))
        return QStringLiteral("query failed: ") + TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);
    // The bytes are decoded from Base64 so that a caller can compare them directly with the
    // submitted file. After a failed query the array is left untouched.
    if (invoiceData)
        *invoiceData = QByteArray::fromBase64(answer.invoiceDataResult().invoiceData().value().toLatin1());
    return answer.invoiceDataResult().auditData().transactionId().value();
}

} // namespace

// Invoice and annulment submissions against the local stand-in of the service: the requests, the
// outcome a sender sees for every kind of answer, the token rules, the processing of the
// invoices and annulments, and the secrets kept out of logs and stored answers.
class NavSubmissionTest : public StandInTest
{
    Q_OBJECT

public:
    // The short limits go to the base class. The rows of submissionOutcome_data calculate their
    // least waiting times from the same constants, so both follow a change of value.
    NavSubmissionTest() : StandInTest(false, kSubmissionInactivityMs, kSubmissionDeadlineMs) {}

private slots:
    // The request carries the invoice's exact bytes in Base64 under one operation, the hash of
    // those bytes when the invoice is electronic, and the token of the exchange just before it.
    void invoiceRequest_data()
    {
        // The electronic column decides whether the request must contain an electronicInvoiceHash
        // element. The operation is expected to appear in the request unchanged.
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("electronic");
        QTest::newRow("CREATE, paper invoice") << "Belfoldi_termekertekesites.xml"
                                               << "CREATE" << false;
        QTest::newRow("CREATE, electronic invoice") << "Belfoldi_devizas_szamla.xml"
                                                    << "CREATE" << true;
        QTest::newRow("STORNO, electronic") << "Modositas_es_ervenytelenites_1.xml"
                                            << "STORNO" << true;
    }
    void invoiceRequest()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, sample);
        QFETCH(QString, operation);
        QFETCH(bool, electronic);
        const QByteArray invoice = sampleInvoice(sample);
        QVERIFY(!invoice.isEmpty());

        TB::NAVOnlineCommunicator communicator;
        // One call covers both steps, the token exchange and manageInvoice. That is why the ledger
        // below must hold exactly two entries, in this order.
        const TB::SubmissionResult result = communicator.submitInvoice(invoice, operation, electronic);
        QVERIFY2(result.outcome == Outcome::Accepted, qPrintable(result.message));
        // The hash is handed back for paper invoices too, although their request does not contain
        // it.
        QCOMPARE(result.invoiceHash, TB::NAVOnlineCommunicator::electronicInvoiceHash(invoice));
        QVERIFY(result.errorCode.isEmpty());
        QVERIFY(result.message.isEmpty());
        QVERIFY(result.answerXml.contains(result.transactionId));

        const QList<QJsonObject> ledger = standIn.ledger();
        QCOMPARE(ledger.size(), 2);
        QCOMPARE(field(ledger.at(0), "operation"), QStringLiteral("tokenExchange"));
        const QJsonObject manage = ledger.at(1);
        QCOMPARE(field(manage, "operation"), QStringLiteral("manageInvoice"));
        QCOMPARE(field(manage, "transactionId"), result.transactionId);
        // The signature was checked by the service: it covered exactly this operation and data.
        QCOMPARE(manage.value(QStringLiteral("status")).toInt(), 200);
        const QString token = field(manage, "exchangeToken");
        // The ledger entry of the exchange holds the token in plain form. Equality shows that the
        // sender deciphered the token it received and passed on exactly that text.
        QCOMPARE(token, field(ledger.at(0), "token"));
        QVERIFY(token.size() <= 48);

        const QString request = field(manage, "request");
        const auto [valid, messages] = XmlTestUtil::validateWithXmllint(request);
        QVERIFY2(valid, qPrintable(messages));
        QDomDocument document;
        QVERIFY(document.setContent(request, true));
        QCOMPARE(document.elementsByTagNameNS(kApi, QStringLiteral("compressedContent")).at(0).toElement().text(),
                 QStringLiteral("false"));
        // From the data element the way goes up to its parent, the single operation item, whose
        // other children are then read by name. The count on the next line makes sure that there
        // is no second item.
        const QDomElement item = document.elementsByTagNameNS(kApi, QStringLiteral("invoiceData")).at(0).parentNode().toElement();
        QCOMPARE(document.elementsByTagNameNS(kApi, QStringLiteral("invoiceData")).size(), 1);
        QCOMPARE(item.firstChildElement(QStringLiteral("index")).text(), QStringLiteral("1"));
        QCOMPARE(item.firstChildElement(QStringLiteral("invoiceOperation")).text(), operation);
        // Comparing the decoded bytes with the file shows that the invoice was not parsed and
        // written anew, which could change line ends or encoding and with them the hash.
        QCOMPARE(QByteArray::fromBase64(item.firstChildElement(QStringLiteral("invoiceData")).text().toLatin1()), invoice);
        const QDomElement hash = item.firstChildElement(QStringLiteral("electronicInvoiceHash"));
        // For a paper invoice the element must be absent, not merely empty.
        QCOMPARE(!hash.isNull(), electronic);
        const QJsonObject received = manage.value(QStringLiteral("invoices")).toArray().at(0).toObject();
        QCOMPARE(field(received, "invoiceNumber"), invoiceNumberOf(invoice));
        if (electronic) {
            QCOMPARE(hash.text(), result.invoiceHash);
            QCOMPARE(hash.attribute(QStringLiteral("cryptoType")), QStringLiteral("SHA3-512"));
            // The service recomputed it over the invoice data it decoded.
            QVERIFY(received.value(QStringLiteral("hashOk")).toBool());
        }

        const TB::ProcessingState state = statusOf(result.transactionId);
        QCOMPARE(state.status, QStringLiteral("DONE"));
        QCOMPARE(state.message, QStringLiteral("-"));
    }

    // What the caller of manageInvoice learns from each kind of answer: taken, certainly not taken
    // (may be sent again), or unknown (must be asked about first). "processed" is how many times
    // the service took the invoice.
    void submissionOutcome_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<int>("processed");
        QTest::addColumn<int>("minMs");
        QTest::addColumn<bool>("deadlineEnds"); // the overall deadline ended the wait, and the message says so
        // Adds the kind and ties the fault to manageInvoice, so that the token exchange is left
        // alone. The object is taken by value, which lets each row pass its extra fields in
        // braces.
        const auto fault = [](const char* kind, QJsonObject more = QJsonObject()) {
            more.insert(QStringLiteral("kind"), QLatin1String(kind));
            more.insert(QStringLiteral("operation"), QStringLiteral("manageInvoice"));
            return more;
        };
        const QString none;
        QTest::newRow("taken") << QJsonObject() << none << Outcome::Accepted << QString() << 1 << 0 << false;
        QTest::newRow("taken after 300 ms") << fault("latency", {{"ms", 300}}) << none << Outcome::Accepted << QString() << 1
                                            << 300 << false;
        // A readable error answer settles the matter: the invoice was not taken, so the outcome is
        // Failed and the processed count is 0. The next two rows follow the same rule.
        QTest::newRow("500 OPERATION_FAILED")
            << fault("operationFailed") << none << Outcome::Failed << "OPERATION_FAILED" << 0 << 0 << false;
        QTest::newRow("503 maintenance") << fault("maintenance") << none << Outcome::Failed << "MAINTENANCE" << 0 << 0 << false;
        QTest::newRow("wrong signature") << QJsonObject() << "wrongSigningKey" << Outcome::Failed << "INVALID_REQUEST_SIGNATURE"
                                         << 0 << 0 << false;
        // No connection was made, so the request cannot have been taken. This makes the outcome
        // Failed, unlike the rows where the request went out and the answer is missing or
        // unreadable.
        QTest::newRow("connection refused") << QJsonObject() << "refusedPort" << Outcome::Failed << "NETWOR_OR_PROXY_ERROR" << 0
                                            << 0 << false;
        QTest::newRow("TLS failure") << QJsonObject() << "untrustedCa" << Outcome::Failed << "NETWOR_OR_PROXY_ERROR" << 0 << 0
                                     << false;
        // This row and the next look the same to the sender, yet the invoice was taken in only one
        // of them. Neither Accepted nor Failed would be right for both, hence Unknown.
        QTest::newRow("200 garbage") << fault("garbage") << none << Outcome::Unknown << "REPONSE_PARSE_ERROR" << 0 << 0 << false;
        QTest::newRow("200 garbage after processing")
            << fault("garbage", {{"process", true}}) << none << Outcome::Unknown << "REPONSE_PARSE_ERROR" << 1 << 0 << false;
        QTest::newRow("502 HTML page") << fault("html", {{"status", 502}}) << none << Outcome::Unknown << "HTTP_STATUS_ERROR" << 0
                                       << 0 << false;
        QTest::newRow("500 without XML, processed")
            << fault("http500", {{"process", true}}) << none << Outcome::Unknown << "HTTP_STATUS_ERROR" << 1 << 0 << false;
        // The invoice was taken, but without an id the sender cannot ask for its status. It counts
        // as an answer that cannot be used, and the outcome is Unknown.
        QTest::newRow("OK without transaction id")
            << fault("okWithoutTransactionId") << none << Outcome::Unknown << "REPONSE_PARSE_ERROR" << 1 << 0 << false;
        // The 8 seconds of silence outlast the inactivity limit of 3000 ms, which ends the wait
        // before the overall deadline. The least time is 2700 ms, nine tenths of the limit, which
        // leaves room for a coarse timer.
        QTest::newRow("no answer") << fault("stall", {{"seconds", 8}}) << none << Outcome::Unknown << "ANSWER_TIMEOUT" << 0
                                   << kSubmissionInactivityMs * 9 / 10 << false;
        QTest::newRow("a byte every 0.4 s") << fault("drip", {{"interval", 0.4}}) << none << Outcome::Unknown << "ANSWER_TIMEOUT"
                                            << 1 << kSubmissionDeadlineMs - 100 << true;
        // Request ids are never reused: a repeated one is a copy of this request, which may have been taken.
        QTest::newRow("repeated request id refused")
            << fault("generalError",
                     {{"status", 400}, {"errorCode", "REQUEST_ID_NOT_UNIQUE"}, {"message", "Ismételt kérésazonosító."}})
            << none << Outcome::Unknown << "REQUEST_ID_NOT_UNIQUE" << 0 << 0 << false;
        // The network layer sends the request again when its connection closes unanswered; the
        // service refuses that copy's request id.
        QTest::newRow("processed, then the connection dropped")
            << fault("drop", {{"process", true}}) << none << Outcome::Unknown << QString() << 1 << 0 << false;
    }
    void submissionOutcome()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(QString, meanwhile);
        QFETCH(Outcome, outcome);
        QFETCH(QString, errorCode);
        QFETCH(int, processed);
        QFETCH(int, minMs);
        QFETCH(bool, deadlineEnds);
        const QByteArray invoice = sampleInvoice(QStringLiteral("Belfoldi_termekertekesites.xml"));
        // The token is fetched while everything still works and through a separate communicator.
        // Whatever the row disturbs afterwards therefore concerns the submission alone.
        NAVAPI::TokenExchangeResponse token;
        {
            TB::NAVOnlineCommunicator exchange;
            NAVAPI::GeneralErrorResponseType errorAnswer;
            QVERIFY(exchange.tokenExchangeWithSettings(token, errorAnswer));
        }
        // These changes must come after the exchange. A closed port, an untrusted certificate or a
        // wrong signing key would otherwise stop the test at the token.
        if (meanwhile == QLatin1String("refusedPort")) {
            QVERIFY(NavStandIn::useClosedPort() > 0);
        } else if (meanwhile == QLatin1String("untrustedCa")) {
            TestServers::trustTestCa(false);
        } else if (meanwhile == QLatin1String("wrongSigningKey")) {
            // The key is set for both the test and the production credentials, so the change takes
            // effect whichever mode the communicator uses.
            for (const bool test : {false, true})
                TB::settings.setReportingCredential(test, TB::Settings::CredentialPart::SigningKey,
                                                    QStringLiteral("a1-b2c3-d4e5f6a7b8c91Q2W3E4R5T6Z"));
        }
        if (!fault.isEmpty())
            QVERIFY(standIn.addFault(fault));

        TB::NAVOnlineCommunicator communicator;
        NAVAPI::ManageInvoiceResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QString hash;
        QElapsedTimer timer;
        timer.start();
        // Calls manageInvoice itself, not submitInvoice, because the token was fetched beforehand.
        // The hash is an output argument.
        const bool ok = communicator.manageInvoice(token, answer, errorAnswer, invoice, QStringLiteral("CREATE"), false, hash);
        const qint64 elapsed = timer.elapsed();
        const QString text = TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);

        QCOMPARE(communicator.lastSubmissionOutcome(), outcome);
        // The return value is true only for Accepted. Failed and Unknown both give false, so a
        // caller must read lastSubmissionOutcome before it decides whether to send again.
        QCOMPARE(ok, outcome == Outcome::Accepted);
        QVERIFY2(elapsed >= minMs, qPrintable(QString::number(elapsed)));
        // This works in both directions: the sentence must be present when the deadline ended the
        // wait and absent in all other rows, the inactivity timeout included.
        QCOMPARE(text.contains(QLatin1String("its answer did not arrive in full within")), deadlineEnds);
        // A wait the program ended is never told as a cancellation.
        QVERIFY2(!text.contains(QLatin1String("canceled")), qPrintable(text));
        // The hash is filled in whatever the outcome, even when the request never reached the
        // service.
        QCOMPARE(hash, TB::NAVOnlineCommunicator::electronicInvoiceHash(invoice));
        const QList<QJsonObject> ledger = standIn.ledger();
        // The ledger and the list of transactions are counted separately, so an invoice taken
        // twice, or taken without a matching record, would be noticed.
        QCOMPARE(processedCount(ledger, QStringLiteral("manageInvoice")), processed);
        QCOMPARE(standIn.transactions().size(), processed);
        if (ok) {
            QCOMPARE(answer.transactionId().value(),
                     standIn.transactions().at(0).value(QStringLiteral("transactionId")).toString());
            QVERIFY(text.isEmpty());
            return;
        }
        QVERIFY(answer.transactionId().value().isEmpty());
        // The text must hold more than the code and a pair of brackets. For MAINTENANCE, with 11
        // letters, it needs more than 13 characters, so there has to be some explanation beside
        // the code.
        QVERIFY2(text.size() > errorCode.size() + 2, qPrintable(text));
        // An empty expected code means that the row leaves the code open, as the row with the
        // dropped connection does.
        if (!errorCode.isEmpty())
            QCOMPARE(errorAnswer.result().errorCode().value(), errorCode);
        if (meanwhile == QLatin1String("refusedPort"))
            QCOMPARE(communicator.lastNetworkError(), int(QNetworkReply::ConnectionRefusedError));
        // In these two cases the ledger must show that nothing arrived, which is what justifies
        // the outcome Failed.
        if (meanwhile == QLatin1String("refusedPort") || meanwhile == QLatin1String("untrustedCa"))
            QVERIFY(entriesOf(ledger, QStringLiteral("manageInvoice")).isEmpty());
    }

    // Random faults come from a seeded generator: the same seed, the same faults in the same order.
    void randomFaults()
    {
        const QByteArray invoice = sampleInvoice(QStringLiteral("Belfoldi_termekertekesites.xml"));
        // The faults are limited to manageInvoice and to these four kinds, and none of them
        // processes the invoice. At a rate of 0.6 about five of the eight submissions are hit.
        const QJsonObject mode{{"seed", 20240615},
                               {"rate", 0.6},
                               {"operations", QJsonArray{"manageInvoice"}},
                               {"kinds", QJsonArray{"operationFailed", "maintenance", "garbage", "html"}},
                               {"process", false}};
        QList<QStringList> runs;
        for (int run = 0; run < 2; ++run) {
            QVERIFY(standIn.reset());
            QVERIFY(standIn.setRandomFaults(mode));
            QStringList seen;
            TB::NAVOnlineCommunicator communicator;
            for (int i = 0; i < 8; ++i) {
                const TB::SubmissionResult result = communicator.submitInvoice(invoice, QStringLiteral("CREATE"), false);
                // The last manageInvoice entry belongs to the submission just made. Its fault
                // field is empty when no fault was drawn.
                const QString fault = field(entriesOf(standIn.ledger(), QStringLiteral("manageInvoice")).last(), "fault");
                // The token exchanges are never hit, and the outcome follows the fault.
                const Outcome expected = fault.isEmpty()                                                       ? Outcome::Accepted
                                         : fault == QLatin1String("garbage") || fault == QLatin1String("html") ? Outcome::Unknown
                                                                                                               : Outcome::Failed;
                // Unreadable answers (garbage, html) leave the outcome Unknown, and readable
                // refusals (operationFailed, maintenance) make it Failed, as in
                // submissionOutcome_data.
                QCOMPARE(result.outcome, expected);
                seen << fault;
            }
            runs << seen;
        }
        // Equal lists alone would prove little if no fault, or nothing but faults, had been drawn.
        // The two checks that follow demand at least one clean and one disturbed submission among
        // the eight.
        QCOMPARE(runs.at(0), runs.at(1));
        QVERIFY(runs.at(0).count(QString()) >= 1);
        QVERIFY(runs.at(0).count(QString()) < 8);
    }

    // One token per submission: a token is spent by the request that carries it, and one that has
    // expired or cannot be deciphered does not make a submission.
    void tokens_data()
    {
        QTest::addColumn<QString>("misuse");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("a fresh token for each submission") << QString() << QString() << QString();
        QTest::newRow("a token used twice") << "reuse"
                                            << "INVALID_EXCHANGE_TOKEN"
                                            << "reused";
        QTest::newRow("an expired token") << "expire"
                                          << "INVALID_EXCHANGE_TOKEN"
                                          << "expired";
        QTest::newRow("a wrong exchange key") << "wrongExchangeKey"
                                              << "EXCHANGE_TOKEN_ERROR" << QString();
    }
    void tokens()
    {
        QFETCH(QString, misuse);
        QFETCH(QString, errorCode);
        QFETCH(QString, refusal);
        // Two different invoices are used so that the second submission can repeat the token
        // without also repeating the invoice.
        const QList<QByteArray> invoices = {sampleInvoice(QStringLiteral("Belfoldi_termekertekesites.xml")),
                                            sampleInvoice(QStringLiteral("Belfoldi_vegszamla.xml"))};
        // The validity has to be shortened before the token is issued. With 0.3 s of validity and
        // a wait of 700 ms after the exchange, the token is surely out of date when it is used.
        if (misuse == QLatin1String("expire"))
            QVERIFY(standIn.configure({{"tokenValiditySeconds", 0.3}}));
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::TokenExchangeResponse token;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QList<TB::SubmissionOutcome> outcomes;
        for (const QByteArray& invoice : invoices) {
            // The token lives outside the loop. The regular row fetches a new one each round,
            // while the misuse rows keep the first, which is not empty in the second round. For
            // "reuse" this alone is the misuse.
            if (misuse.isEmpty() || token.encodedExchangeToken().value().isEmpty())
                QVERIFY(communicator.tokenExchangeWithSettings(token, errorAnswer));
            if (misuse == QLatin1String("expire"))
                QTest::qWait(700);
            // The key is changed only after the exchange, so the token was issued properly and
            // only its deciphering fails.
            if (misuse == QLatin1String("wrongExchangeKey"))
                for (const bool test : {false, true})
                    TB::settings.setReportingCredential(test, TB::Settings::CredentialPart::ExchangeKey,
                                                        QStringLiteral("0000000000000000"));
            NAVAPI::ManageInvoiceResponse answer;
            QString hash;
            // The return value is not needed here, as the outcome is collected below and
            // errorAnswer keeps the error of the last round for the checks after the loop.
            communicator.manageInvoice(token, answer, errorAnswer, invoice, QStringLiteral("CREATE"), false, hash);
            outcomes << communicator.lastSubmissionOutcome();
        }
        const QList<QJsonObject> ledger = standIn.ledger();
        const QList<QJsonObject> exchanges = entriesOf(ledger, QStringLiteral("tokenExchange"));
        const QList<QJsonObject> submissions = entriesOf(ledger, QStringLiteral("manageInvoice"));
        if (misuse.isEmpty()) {
            QCOMPARE(outcomes, (QList<TB::SubmissionOutcome>{Outcome::Accepted, Outcome::Accepted}));
            QCOMPARE(exchanges.size(), 2);
            QCOMPARE(submissions.size(), 2);
            // Pairs each submission with the exchange of the same position: the first must carry
            // the first token and the second the second.
            for (int i = 0; i < 2; ++i)
                QCOMPARE(field(submissions.at(i), "exchangeToken"), field(exchanges.at(i), "token"));
            QVERIFY(field(exchanges.at(0), "token") != field(exchanges.at(1), "token"));
            // Each submission follows its own exchange directly.
            QVERIFY(submissions.at(0).value(QStringLiteral("seq")).toInt() <
                    exchanges.at(1).value(QStringLiteral("seq")).toInt());
            return;
        }
        QCOMPARE(exchanges.size(), 1);
        // Only the last outcome is common to the misuse rows. With "reuse" the first submission is
        // still accepted and the second one fails.
        QCOMPARE(outcomes.last(), Outcome::Failed);
        QCOMPARE(errorAnswer.result().errorCode().value(), errorCode);
        if (refusal.isEmpty()) {
            // Nothing was sent without a token.
            QVERIFY(submissions.isEmpty());
            return;
        }
        QCOMPARE(field(submissions.last(), "tokenRefusal"), refusal);
        // A reused token was good once, so one invoice was processed. With an expired token
        // neither was.
        QCOMPARE(processedCount(ledger, QStringLiteral("manageInvoice")), misuse == QLatin1String("reuse") ? 1 : 0);
    }

    // A submission without a token made no submission at all.
    void failedTokenExchange()
    {
        // The wrong password is set for both modes and makes the token exchange itself fail, so
        // submitInvoice must stop before manageInvoice.
        for (const bool test : {false, true})
            TB::settings.setReportingCredential(test, TB::Settings::CredentialPart::Password, QStringLiteral("wrong password"));
        TB::NAVOnlineCommunicator communicator;
        const TB::SubmissionResult result =
            communicator.submitInvoice(sampleInvoice(QStringLiteral("Belfoldi_vegszamla.xml")), QStringLiteral("CREATE"), false);
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.errorCode, QStringLiteral("INVALID_SECURITY_USER"));
        // The message is the service's own text followed by the code in brackets, ready to be
        // shown to a user.
        QCOMPARE(result.message, QStringLiteral("Helytelen authentikációs adatok! (INVALID_SECURITY_USER)"));
        // No submission answer exists in this case, so the stored answer is the error answer to
        // the token exchange.
        QVERIFY(result.answerXml.contains(QLatin1String("GeneralErrorResponse")));
        QVERIFY(result.transactionId.isEmpty());
        QVERIFY(entriesOf(standIn.ledger(), QStringLiteral("manageInvoice")).isEmpty());
    }

    // The status is RECEIVED, then PROCESSING, then the final one with its messages: each phase
    // held by the stand-in long enough that the question certainly falls into it.
    void statusSequence_data()
    {
        QTest::addColumn<double>("receivedSeconds");
        QTest::addColumn<double>("processingSeconds");
        QTest::addColumn<QString>("seen");
        // A phase of 30 seconds is far longer than the time between submission and question, and a
        // phase of 0 is passed at once. Each row can thus ask a single time and still know which
        // phase it meets.
        QTest::newRow("received") << 30.0 << 0.0 << "RECEIVED|-";
        QTest::newRow("processing") << 0.0 << 30.0 << "PROCESSING|-";
        // The scripted warning shows only in the final status, as severity, code and text. A
        // warning does not prevent DONE.
        QTest::newRow("done") << 0.0 << 0.0 << "DONE|WARN INCORRECT_COUNTY_CODE: A megyekód hibás.";
    }
    void statusSequence()
    {
        QFETCH(double, receivedSeconds);
        QFETCH(double, processingSeconds);
        QFETCH(QString, seen);
        QVERIFY(standIn.configure({{"receivedSeconds", receivedSeconds}, {"processingSeconds", processingSeconds}}));
        const QByteArray invoice = sampleInvoice(QStringLiteral("Belfoldi_egyszerusitett_szamla.xml"));
        // The script is tied to the number of this invoice and set before the submission. It is
        // the same for all rows, so the first two also show that its messages stay hidden until
        // processing has ended.
        QVERIFY(standIn.script({{"invoiceNumber", invoiceNumberOf(invoice)},
                                {"messages", QJsonArray{QJsonObject{{"resultCode", "WARN"},
                                                                    {"errorCode", "INCORRECT_COUNTY_CODE"},
                                                                    {"message", "A megyekód hibás."}}}}}));
        TB::NAVOnlineCommunicator communicator;
        const TB::SubmissionResult result = communicator.submitInvoice(invoice, QStringLiteral("CREATE"), false);
        QCOMPARE(result.outcome, Outcome::Accepted);
        const TB::ProcessingState state = statusOf(result.transactionId);
        QVERIFY(state.known);
        QCOMPARE(state.status + QLatin1Char('|') + state.message, seen);
    }

    // Scripted validation messages and the duplicate-number rule decide the final status.
    void processingOutcome_data()
    {
        // The before column says what became of an earlier submission with the same number, and is
        // empty when there was none.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QJsonObject>("script");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("validationCode");
        const QJsonObject none;
        const auto script = [](const char* kind, const char* resultCode, const char* code) {
            return QJsonObject{
                {"messages", QJsonArray{QJsonObject{
                                 {"kind", kind}, {"resultCode", resultCode}, {"errorCode", code}, {"message", "Őrző üzenet"}}}}};
        };
        QTest::newRow("clean invoice") << QString() << none << "DONE" << QString();
        QTest::newRow("business warning") << QString() << script("business", "WARN", "INCORRECT_COUNTY_CODE") << "DONE"
                                          << "INCORRECT_COUNTY_CODE";
        QTest::newRow("business error") << QString() << script("business", "ERROR", "INVALID_LINE_AMOUNT") << "ABORTED"
                                        << "INVALID_LINE_AMOUNT";
        QTest::newRow("technical error") << QString() << script("technical", "ERROR", "SCHEMA_VIOLATION") << "ABORTED"
                                         << "SCHEMA_VIOLATION";
        // A number counts as used once an invoice with it is done or still being processed. The
        // third of these rows shows that an aborted invoice does not use up its number.
        QTest::newRow("number reported before") << "done" << none << "ABORTED"
                                                << "INVOICE_NUMBER_NOT_UNIQUE";
        QTest::newRow("number reported, still processing") << "processing" << none << "ABORTED"
                                                           << "INVOICE_NUMBER_NOT_UNIQUE";
        QTest::newRow("number reported and aborted before") << "aborted" << none << "DONE" << QString();
    }
    void processingOutcome()
    {
        QFETCH(QString, before);
        QFETCH(QJsonObject, script);
        QFETCH(QString, status);
        QFETCH(QString, validationCode);
        const QByteArray invoice = sampleInvoice(QStringLiteral("Belfoldi_elolegszamla.xml"));
        TB::NAVOnlineCommunicator communicator;
        if (!before.isEmpty()) {
            // The script names no invoice number and is meant for the earlier submission only:
            // this row expects the one under test to end as DONE.
            if (before == QLatin1String("aborted"))
                QVERIFY(standIn.script({{"messages", QJsonArray{QJsonObject{{"resultCode", "ERROR"}}}}}));
            if (before == QLatin1String("processing"))
                QVERIFY(standIn.configure({{"processingSeconds", 30}}));
            QCOMPARE(communicator.submitInvoice(invoice, QStringLiteral("CREATE"), true).outcome, Outcome::Accepted);
            // Sets the processing time back to 0 so that the submission under test reaches its
            // final status by the time it is asked for.
            QVERIFY(standIn.configure({{"processingSeconds", 0}}));
        }
        if (!script.isEmpty())
            QVERIFY(standIn.script(script));
        const TB::SubmissionResult result = communicator.submitInvoice(invoice, QStringLiteral("CREATE"), true);
        // The submission is accepted even in rows that end as ABORTED. Validation takes place
        // during processing, so its result is visible only through the status query.
        QCOMPARE(result.outcome, Outcome::Accepted);
        const TB::ProcessingState state = statusOf(result.transactionId);
        QCOMPARE(state.status, status);
        // Both sides are truth values: the message must be "-" exactly when no validation code is
        // expected.
        QCOMPARE(state.message == QLatin1String("-"), validationCode.isEmpty());
        QJsonObject transaction;
        // The list may also hold the earlier submission, so the transaction is looked up by its id
        // and not by its position.
        for (const QJsonObject& t : standIn.transactions()) {
            if (field(t, "transactionId") == result.transactionId)
                transaction = t;
        }
        QCOMPARE(validationCodeOf(transaction), validationCode);
    }

    // The invoice-data query finds an invoice once it is processed, under its transaction.
    void invoiceDataQuery_data()
    {
        // Only an invoice that finished processing can be found. The other three states must give
        // an empty id, even though in two of them the service has a transaction for the invoice.
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("found");
        QTest::newRow("processed") << "done" << true;
        QTest::newRow("still processing") << "processing" << false;
        QTest::newRow("aborted") << "aborted" << false;
        QTest::newRow("never reported") << "none" << false;
    }
    void invoiceDataQuery()
    {
        QFETCH(QString, state);
        QFETCH(bool, found);
        const QByteArray invoice = sampleInvoice(QStringLiteral("Gyujtoszamla_1.xml"));
        QString transactionId;
        if (state != QLatin1String("none")) {
            // A long first phase holds the invoice at RECEIVED, so it is accepted but not yet
            // processed when the query comes.
            if (state == QLatin1String("processing"))
                QVERIFY(standIn.configure({{"receivedSeconds", 30}}));
            if (state == QLatin1String("aborted"))
                QVERIFY(standIn.script({{"messages", QJsonArray{QJsonObject{{"resultCode", "ERROR"}}}}}));
            TB::NAVOnlineCommunicator communicator;
            const TB::SubmissionResult result = communicator.submitInvoice(invoice, QStringLiteral("CREATE"), false);
            QCOMPARE(result.outcome, Outcome::Accepted);
            transactionId = result.transactionId;
        }
        QByteArray stored;
        const QString reported = reportedTransactionOf(invoiceNumberOf(invoice), &stored);
        // The empty string also rules out a failed query, since reportedTransactionOf would then
        // return an error text. "Not found" is a regular answer of the service.
        QCOMPARE(reported, found ? transactionId : QString());
        // The service must give back the very bytes that were submitted, which completes the round
        // trip through Base64.
        if (found)
            QCOMPARE(stored, invoice);
    }

    // An annulment needs a processed invoice of that number and is accepted once; an aborted
    // annulment leaves the way open to another.
    void annulment_data()
    {
        // The before column describes the state that the annulment under test meets. Values
        // beginning with "annul" mean that another annulment was submitted first.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("validationCode");
        QTest::newRow("of a processed invoice") << "done"
                                                << "DONE" << QString();
        QTest::newRow("a second annulment") << "annulled"
                                            << "ABORTED"
                                            << "ANNULMENT_ALREADY_EXISTS";
        QTest::newRow("a second annulment, the first still processing") << "annulling"
                                                                        << "ABORTED"
                                                                        << "ANNULMENT_ALREADY_EXISTS";
        // An aborted annulment must not block the next one, just as an aborted invoice does not
        // block its number in processingOutcome.
        QTest::newRow("after an aborted annulment") << "annulmentAborted"
                                                    << "DONE" << QString();
        QTest::newRow("of an invoice still processing") << "processing"
                                                        << "ABORTED"
                                                        << "ANNULMENT_REFERENCE_NOT_DONE";
        QTest::newRow("of an aborted invoice") << "aborted"
                                               << "ABORTED"
                                               << "ANNULMENT_REFERENCE_NOT_DONE";
        QTest::newRow("of a number never reported") << "none"
                                                    << "ABORTED"
                                                    << "ANNULMENT_REFERENCE_NOT_DONE";
    }
    void annulment()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, before);
        QFETCH(QString, status);
        QFETCH(QString, validationCode);
        const QByteArray invoice = sampleInvoice(QStringLiteral("Belfoldi_termekertekesites_maganszemelynek.xml"));
        const QString number = invoiceNumberOf(invoice);
        const QByteArray annulment = TB::TechnicalAnnulment::document(number, QDateTime::currentDateTimeUtc());
        TB::NAVOnlineCommunicator communicator;
        const auto submitInvoice = [&] { return communicator.submitInvoice(invoice, QStringLiteral("CREATE"), false).outcome; };
        // From here to the first annulment the order of steps decides what a setting acts on. The
        // two settings before submitInvoice concern the invoice, the two after it the first
        // annulment.
        if (before == QLatin1String("processing"))
            QVERIFY(standIn.configure({{"processingSeconds", 30}}));
        if (before == QLatin1String("aborted"))
            QVERIFY(standIn.script({{"messages", QJsonArray{QJsonObject{{"resultCode", "ERROR"}}}}}));
        if (before != QLatin1String("none"))
            QCOMPARE(submitInvoice(), Outcome::Accepted);
        // The same script as for the aborted invoice, but set after the invoice went in, so it
        // strikes the first annulment.
        if (before == QLatin1String("annulmentAborted"))
            QVERIFY(standIn.script({{"messages", QJsonArray{QJsonObject{{"resultCode", "ERROR"}}}}}));
        // The invoice has already passed its phases, so the long first phase holds back only the
        // first annulment.
        if (before == QLatin1String("annulling"))
            QVERIFY(standIn.configure({{"receivedSeconds", 30}}));
        // The prefix fits "annulled", "annulling" and "annulmentAborted" but not "aborted". In
        // these cases the same annulment document is sent twice.
        if (before.startsWith(QLatin1String("annul"))) {
            const TB::SubmissionResult first = communicator.submitAnnulment(annulment);
            QCOMPARE(first.outcome, Outcome::Accepted);
        }
        // The annulment itself is processed at once, whatever came before it.
        QVERIFY(standIn.configure({{"receivedSeconds", 0}, {"processingSeconds", 0}}));

        const TB::SubmissionResult result = communicator.submitAnnulment(annulment);
        // A refusal such as ANNULMENT_REFERENCE_NOT_DONE also comes out during processing. The
        // submission itself counts as accepted in each row.
        QCOMPARE(result.outcome, Outcome::Accepted);
        // An annulment carries no invoice, so there is no invoice hash to store.
        QVERIFY(result.invoiceHash.isEmpty());
        const TB::ProcessingState state = statusOf(result.transactionId);
        QCOMPARE(state.status, status);
        QJsonObject transaction;
        for (const QJsonObject& t : standIn.transactions()) {
            if (field(t, "transactionId") == result.transactionId)
                transaction = t;
        }
        QCOMPARE(validationCodeOf(transaction), validationCode);

        // The last manageAnnulment entry is the one under test, because a first annulment, if
        // there was one, came before it.
        const QJsonObject request = entriesOf(standIn.ledger(), QStringLiteral("manageAnnulment")).last();
        const auto [valid, messages] = XmlTestUtil::validateWithXmllint(field(request, "request"));
        QVERIFY2(valid, qPrintable(messages));
        QDomDocument document;
        QVERIFY(document.setContent(field(request, "request"), true));
        const QDomElement item =
            document.elementsByTagNameNS(kApi, QStringLiteral("invoiceAnnulment")).at(0).parentNode().toElement();
        QCOMPARE(item.firstChildElement(QStringLiteral("index")).text(), QStringLiteral("1"));
        QCOMPARE(item.firstChildElement(QStringLiteral("annulmentOperation")).text(), QStringLiteral("ANNUL"));
        QCOMPARE(QByteArray::fromBase64(item.firstChildElement(QStringLiteral("invoiceAnnulment")).text().toLatin1()), annulment);
        // An annulment request has no compressedContent element at all, whereas invoiceRequest
        // expects one with the value "false".
        QVERIFY(document.elementsByTagNameNS(kApi, QStringLiteral("compressedContent")).isEmpty());

        // An annulment that succeeded has two effects to check: the query by number no longer
        // finds the invoice, and a new submission ends as DONE instead of being refused as a
        // repeated number.
        if (status == QLatin1String("DONE")) {
            // The annulled invoice is gone, and its number may be reported anew.
            QCOMPARE(reportedTransactionOf(number), QString());
            const TB::SubmissionResult again = communicator.submitInvoice(invoice, QStringLiteral("CREATE"), false);
            QCOMPARE(statusOf(again.transactionId).status, QStringLiteral("DONE"));
        }
    }

    // Neither the HTTP log, the debug output nor what a sender stores holds a credential, a digest
    // of one or a token.
    void noSecretInLogsOrResults()
    {
        // Logging has to be allowed first, as there would otherwise be no HTTP log to search.
        TB::settings.setLoggingAllowed(true);
        // A message handler is a plain function pointer, so the lambda cannot capture anything and
        // writes to a static list. The list outlives the test and is therefore emptied first.
        static QStringList debugLines;
        debugLines.clear();
        // Turns on the debug output of all categories, so that the search also covers text that is
        // normally suppressed.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { debugLines << text; });
        const QByteArray invoice = sampleInvoice(QStringLiteral("Belfoldi_devizas_szamla.xml"));
        QList<TB::SubmissionResult> results;
        QString logFileName;
        {
            // The block destroys the communicator before the log is read and the handler is
            // removed, so messages from its destruction are collected too.
            TB::NAVOnlineCommunicator communicator;
            logFileName = communicator.httpLogFileName();
            results << communicator.submitInvoice(invoice, QStringLiteral("CREATE"), true);
            results << communicator.submitAnnulment(
                TB::TechnicalAnnulment::document(invoiceNumberOf(invoice), QDateTime::currentDateTimeUtc()));
            // The fault is added only now, so it strikes the third submission. That brings an
            // answer of unknown outcome into the stored results as well.
            QVERIFY(standIn.addFault({{"kind", "okWithoutTransactionId"}, {"operation", "manageInvoice"}}));
            results << communicator.submitInvoice(invoice, QStringLiteral("CREATE"), true);
        }
        // The handler and the filter are put back before the comparisons that follow, since a
        // failing one leaves the function at once.
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(kQuietLog);
        QCOMPARE(results.at(0).outcome, Outcome::Accepted);
        QCOMPARE(results.at(1).outcome, Outcome::Accepted);
        QCOMPARE(results.at(2).outcome, Outcome::Unknown);

        // The four secrets known beforehand: the password, its digest, the signing key and the
        // exchange key. The rest is gathered from the ledger, which holds the requests and answers
        // as they were really exchanged.
        QStringList secrets = {field(account, "password"), NAVCOMMON::sha512Hex(field(account, "password")),
                               field(account, "signingKey"), field(account, "exchangeKey")};
        for (const QJsonObject& entry : standIn.ledger()) {
            secrets << elementValues(field(entry, "request"), QStringLiteral("passwordHash"))
                    << elementValues(field(entry, "request"), QStringLiteral("requestSignature"))
                    << elementValues(field(entry, "request"), QStringLiteral("exchangeToken"))
                    << elementValues(field(entry, "answer"), QStringLiteral("encodedExchangeToken"));
            if (!field(entry, "token").isEmpty())
                secrets << field(entry, "token");
        }
        // The same value turns up more than once: the password digest stands in each request, and
        // a plain token in both the exchange entry and the submission. What remains must be at
        // least 4 + 6 + 3 + 3 = 16 values, otherwise the gathering went wrong and the search would
        // prove less than it claims.
        secrets.removeDuplicates();
        // Six signatures, and three tokens, each also encoded.
        QVERIFY2(secrets.size() >= 4 + 6 + 3 + 3, qPrintable(QString::number(secrets.size())));
        QFile log(logFileName);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logText = QString::fromUtf8(log.readAll());
        // The request names must be in the log. A search for secrets in an empty log would succeed
        // without showing anything, and the debug output is checked in the same way below.
        QVERIFY(logText.contains(QLatin1String("ManageInvoiceRequest")));
        QVERIFY(logText.contains(QLatin1String("ManageAnnulmentRequest")));
        const QString debugText = debugLines.join(QLatin1Char('\n'));
        QVERIFY(debugText.contains(QLatin1String("ManageInvoiceRequest")));
        QString stored;
        // Joins what a sender keeps of each result, the answer and the message, so that a single
        // search covers all three submissions.
        for (const TB::SubmissionResult& result : results)
            stored += result.answerXml + result.message;
        // Each secret is looked for as plain text in all three places. On a failure the secret
        // itself is printed, to show which one got through; these are the credentials of the test
        // account.
        for (const QString& secret : secrets) {
            QVERIFY2(!logText.contains(secret), qPrintable(secret));
            QVERIFY2(!debugText.contains(secret), qPrintable(secret));
            QVERIFY2(!stored.contains(secret), qPrintable(secret));
        }
    }
};

TB_REGISTER_TEST(NavSubmissionTest)
#include "tst_NavSubmission.moc"
