#include "TestRegistry.h"
#include "TestSupport.h"
#include "xml/DocumentReader.h"

#include "PeakMemory.h"
#include "StandInTest.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/RequestSignature.h"
#include "WaitLimit.h"

#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTimer>
#include <QtTest>

namespace {

// The full form of the company's own number. Its first eight digits are the taxpayer id that
// companyTaxNumber_data() also tries alone.
const QString kCompanyTaxNumber = QStringLiteral("12345678-2-41");
// The filter rule that logsHoldNoSecret() puts back after it has switched the debug output of
// every category on.
const QString kQuietClientLog = QStringLiteral("default.debug=false");

// Builds the description of a misbehaviour for standIn.addFault(): the parameters in `more` plus
// the kind. Test bodies that fetch a column called `fault` hide this function with that variable,
// so there the name means the row's finished object.
QJsonObject fault(const QString& kind, const QJsonObject& more = QJsonObject())
{
    // Works on a copy, so the caller's parameters stay as they were. The kind is inserted last and
    // would replace a "kind" already among them.
    QJsonObject f = more;
    f.insert(QStringLiteral("kind"), kind);
    return f;
}

} // namespace

// The tax authority client against the local stand-in of the service.
class NavClientTest : public StandInTest
{
    Q_OBJECT

public:
    // Answers of tens of MB come slowly from the stand-in on a loaded machine: only a fault
    // reaches the limits; the rows that test a stall set their own.
    NavClientTest() : StandInTest(true, kWaitLimitMs, kWaitLimitMs) {}

private slots:
    // An empty errorCode means that the exchange must succeed. An empty errorText with a code
    // means that the exact wording is not compared: tokenExchange() then checks only that the text
    // starts with the code and has something after it.
    void tokenExchange_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("signingKey");
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("timeout");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("errorText");
        // A placeholder for "use the account's own value". The real password and signing key are
        // read from the account in tokenExchange().
        const QString good = QStringLiteral("*");
        QTest::newRow("OK, password with an accented letter")
            << good << good << QJsonObject() << kWaitLimitMs << QString() << QString();
        // The expected text is the code, a colon, a blank and the service's message, which is the
        // form resultErrorText() has to give.
        QTest::newRow("wrong password") << "Jelszo-orzo 1" << good << QJsonObject() << kWaitLimitMs << "INVALID_SECURITY_USER"
                                        << QStringLiteral("INVALID_SECURITY_USER: Helytelen authentikációs adatok!");
        QTest::newRow("wrong signing key") << good << "a1-b2c3-d4e5f6a7b8c91Q2W3E4R5T6Z" << QJsonObject() << kWaitLimitMs
                                           << "INVALID_REQUEST_SIGNATURE"
                                           << QStringLiteral("INVALID_REQUEST_SIGNATURE: A kérés aláírása érvénytelen.");
        // Code and message are chosen by the fault itself, so this row shows that both pass
        // through the client unchanged: MAINTENANCE and its message come back as "MAINTENANCE: "
        // followed by that message.
        QTest::newRow("GeneralErrorResponse")
            << good << good
            << fault(QStringLiteral("generalError"),
                     {{QStringLiteral("errorCode"), QStringLiteral("MAINTENANCE")},
                      {QStringLiteral("message"), QStringLiteral("A szolgáltatás karbantartás miatt szünetel.")}})
            << kWaitLimitMs << "MAINTENANCE" << QStringLiteral("MAINTENANCE: A szolgáltatás karbantartás miatt szünetel.");
        QTest::newRow("HTML page") << good << good << fault(QStringLiteral("html")) << kWaitLimitMs << "REPONSE_PARSE_ERROR"
                                   << QString();
        QTest::newRow("HTTP 500 without XML")
            << good << good << fault(QStringLiteral("http500")) << kWaitLimitMs << "HTTP_STATUS_ERROR" << QString();
        QTest::newRow("stalled answer") << good << good << fault(QStringLiteral("stall"), {{QStringLiteral("seconds"), 60}})
                                        << 3000 << "ANSWER_TIMEOUT" << QString();
        // An answer whose header holds no timestamp is no answer of the service.
        QTest::newRow("header timestamp 2021-13-45T99:99:99Z")
            << good << good << fault(QStringLiteral("badTimestamp")) << kWaitLimitMs << "REPONSE_PARSE_ERROR"
            << QStringLiteral("REPONSE_PARSE_ERROR: it is not in the form of the service's answers");
    }
    void tokenExchange()
    {
        QFETCH(QString, password);
        QFETCH(QString, signingKey);
        QFETCH(QJsonObject, fault);
        QFETCH(int, timeout);
        QFETCH(QString, errorCode);
        QFETCH(QString, errorText);
        if (!fault.isEmpty())
            QVERIFY(standIn.addFault(fault));
        // The configuration is read, changed in one field and written back, so that the other
        // fields keep their values. This comes before the communicator is made, so the call runs
        // under the row's time-out.
        TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        configuration.transferTimeout = timeout;
        TB::NAVOnlineCommunicator::setConfiguration(configuration);

        TB::NAVOnlineCommunicator communicator;
        NAVAPI::TokenExchangeResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        const bool ok = communicator.tokenExchange(answer, errorAnswer, field(account, "login"),
                                                   password == QLatin1String("*") ? field(account, "password") : password,
                                                   signingKey == QLatin1String("*") ? field(account, "signingKey") : signingKey);
        // A stalled answer ends at the transfer time-out: had the client waited for the service, it
        // would have got its good answer and no error.

        const QList<QJsonObject> ledger = standIn.ledger();
        QCOMPARE(ledger.size(), 1);
        QCOMPARE(field(ledger.first(), "contentType"), QStringLiteral("application/xml"));
        QCOMPARE(field(ledger.first(), "accept"), QStringLiteral("application/xml"));
        QCOMPARE(ok, errorCode.isEmpty());
        // After a success the error answer must be untouched: its function code is not set and its
        // text is empty. A caller may therefore not take the mere existence of the object for an
        // error.
        if (ok) {
            QVERIFY(!errorAnswer.result().funcCode().isSet());
            QCOMPARE(TB::NAVOnlineCommunicator::resultErrorText(errorAnswer), QString());
            QCOMPARE(answer.result().funcCode().value(), QStringLiteral("OK"));
            const QString token =
                communicator.decryptAES(answer.encodedExchangeToken().value().trimmed(), field(account, "exchangeKey"));
            QCOMPARE(token.size(), 48);
            QCOMPARE(token, field(ledger.first(), "token"));
            return;
        }
        QCOMPARE(errorAnswer.result().funcCode().value(), QStringLiteral("ERROR"));
        QCOMPARE(errorAnswer.result().errorCode().value(), errorCode);
        const QString text = TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);
        if (!errorText.isEmpty())
            QCOMPARE(text, errorText);
        QVERIFY(text.startsWith(errorCode + QStringLiteral(": ")));
        // Something must follow the code and its separator. ANSWER_TIMEOUT has 14 characters, so
        // with ": " a text of 16 would be bare and at least 17 are needed.
        QVERIFY(text.size() > errorCode.size() + 2);
        if (fault.value(QStringLiteral("kind")).toString() == QLatin1String("http500"))
            QVERIFY2(text.contains(QLatin1String("HTTP status 500")), qPrintable(text));
        // What a person reads: what happened in words; the service's own code after its message,
        // never one of the program's, nor a cancellation nobody made.
        const QString shown = TB::NAVOnlineCommunicator::errorText(errorAnswer);
        QVERIFY2(!shown.contains(QLatin1String("NETWOR_OR_PROXY_ERROR")) &&
                     !shown.contains(QLatin1String("REPONSE_PARSE_ERROR")) && !shown.contains(QLatin1String("canceled")) &&
                     shown.endsWith(QLatin1Char(TB::NAVOnlineCommunicator::isClientCode(errorCode) ? '.' : ')')),
                 qPrintable(shown));
        // A code that isClientCode() does not claim must close the sentence in brackets, as in
        // "... (X)" for a code X. This is stricter than the check above, which looks at the last
        // character alone.
        if (!TB::NAVOnlineCommunicator::isClientCode(errorCode))
            QVERIFY2(shown.endsWith(QStringLiteral(" (%1)").arg(errorCode)), qPrintable(shown));
        if (fault.value(QStringLiteral("kind")).toString() == QLatin1String("stall"))
            QVERIFY2(shown.contains(QLatin1String("no answer arrived within 3 seconds after the request was sent")),
                     qPrintable(shown));
    }

    // A host that refuses the connection, or a certificate nobody vouches for: no answer at all,
    // said in words that name the server ({port}: the port refused).
    void transportFailures_data()
    {
        // The two flags separate the causes. The refused row trusts the test authority, so the
        // certificate cannot be the reason; the certificate row leaves the port alone, so the
        // server can be reached and it is the handshake that fails.
        QTest::addColumn<bool>("refusedPort");
        QTest::addColumn<bool>("trustCa");
        QTest::addColumn<QString>("said");
        QTest::newRow("connection refused") << true << true
                                            << "The tax authority's online service cannot be reached: the server 127.0.0.1 "
                                               "refused the connection on port {port}.";
        QTest::newRow("untrusted certificate") << false << false
                                               << "The tax authority's online service cannot be reached: no secure "
                                                  "connection could be made with the server 127.0.0.1: its certificate is not "
                                                  "trusted, or it does not speak HTTPS.";
    }
    void transportFailures()
    {
        QFETCH(bool, refusedPort);
        QFETCH(bool, trustCa);
        QFETCH(QString, said);
        // Set from the row in both cases, and before the communicator is made, so that the outcome
        // does not depend on which row ran before.
        TestServers::trustTestCa(trustCa);
        if (refusedPort) {
            // The port is known only at run time, so the row carries {port} and the expected
            // sentence is completed here. A port of 0 counts as a failed setup.
            const quint16 port = NavStandIn::useClosedPort();
            QVERIFY(port > 0);
            said.replace(QLatin1String("{port}"), QString::number(port));
        }
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::TokenExchangeResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QVERIFY(!communicator.tokenExchangeWithSettings(answer, errorAnswer));
        QCOMPARE(errorAnswer.result().errorCode().value(), QStringLiteral("NETWOR_OR_PROXY_ERROR"));
        const QString text = TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);
        // There was no HTTP exchange, so the text may not speak of an HTTP status. The next check
        // asks for more than the bare code and its colon.
        QVERIFY2(!text.contains(QLatin1String("HTTP Status")), qPrintable(text));
        QVERIFY(text.size() > QStringLiteral("NETWOR_OR_PROXY_ERROR: ").size());
        if (refusedPort)
            QCOMPARE(communicator.lastNetworkError(), int(QNetworkReply::ConnectionRefusedError));
        QCOMPARE(TB::NAVOnlineCommunicator::errorText(errorAnswer), said);
        QVERIFY(standIn.ledger().isEmpty());
    }

    // Whatever way an answer fails, a person reads what happened in words: a server on the way
    // that refuses with its HTTP status (its reason phrase and text go to the log only), a
    // service too slow (a silence is never claimed where bytes kept coming), an answer that
    // cannot be read (never the reader's own message), a server that cannot be reached.
    void transportSentences_data()
    {
        // Two limits are at work: transferTimeout for waiting without progress and deadline for
        // the request as a whole. Rows about slowness set one of them to 2000 ms and leave the
        // other at kWaitLimitMs, so it is clear which limit ended the call and which sentence must
        // follow.
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("transferTimeout");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("said");
        // Beginnings shared by the expected sentences. The rows with 403 and 404 say that the
        // service refused the request, those with 500 and 503 that it failed, so the choice of
        // words follows the class of the status.
        const QString refused = QStringLiteral("The tax authority's online service refused the request with HTTP status ");
        const QString unread = QStringLiteral("The answer of the tax authority's online service cannot be read: ");
        const QString slow = QStringLiteral("The tax authority's online service was too slow: ");
        const QString failed = QStringLiteral("The tax authority's online service failed with HTTP status ");
        QTest::newRow("500 in plain text") << fault(QStringLiteral("http500")) << kWaitLimitMs << kWaitLimitMs
                                           << "HTTP_STATUS_ERROR" << failed + QStringLiteral("500 (an error of the server).");
        // The long reason phrase must not show up in the sentence, which is compared in full, yet
        // it must be whole in the log. The last check of transportSentences() looks there for the
        // 3,000 characters.
        QTest::newRow("403 with 3,000 characters of reason phrase and text")
            << fault(QStringLiteral("http500"),
                     {{"status", 403}, {"reason", QString(3000, QLatin1Char('x'))}, {"body", QString(3000, QLatin1Char('y'))}})
            << kWaitLimitMs << kWaitLimitMs << "HTTP_STATUS_ERROR" << refused + QStringLiteral("403 (access denied).");
        QTest::newRow("404 web page") << fault(QStringLiteral("html"), {{"status", 404}}) << kWaitLimitMs << kWaitLimitMs
                                      << "HTTP_STATUS_ERROR"
                                      << refused + QStringLiteral("404 (there is no such service at this address: check the "
                                                                  "address in the settings).");
        QTest::newRow("503 web page") << fault(QStringLiteral("html"), {{"status", 503}}) << kWaitLimitMs << kWaitLimitMs
                                      << "HTTP_STATUS_ERROR"
                                      << failed + QStringLiteral("503 (the service is unavailable: try again later).");
        // The same kind of web page as in the two rows before, but with status 200. Without an
        // error status the body decides, so the failure is one of reading and not
        // HTTP_STATUS_ERROR.
        QTest::newRow("200 web page") << fault(QStringLiteral("html")) << kWaitLimitMs << kWaitLimitMs << "REPONSE_PARSE_ERROR"
                                      << unread + QStringLiteral("it is a web page, not an answer of the service.");
        QTest::newRow("200 without a body") << fault(QStringLiteral("empty")) << kWaitLimitMs << kWaitLimitMs
                                            << "REPONSE_PARSE_ERROR" << unread + QStringLiteral("it is empty.");
        QTest::newRow("200 garbage") << fault(QStringLiteral("garbage")) << kWaitLimitMs << kWaitLimitMs << "REPONSE_PARSE_ERROR"
                                     << unread + QStringLiteral("it is not an XML document that the program can read.");
        QTest::newRow("silence") << fault(QStringLiteral("stall"), {{"seconds", 60}}) << 2000 << kWaitLimitMs << "ANSWER_TIMEOUT"
                                 << slow + QStringLiteral("no answer arrived within 2 seconds after the request was sent.");
        // Bytes keep coming, but the head never ends: no answer, yet no silence either.
        QTest::newRow("the head a byte a second")
            << fault(QStringLiteral("drip"), {{"interval", 1}, {"head", true}}) << 2000 << kWaitLimitMs << "ANSWER_TIMEOUT"
            << slow + QStringLiteral("no answer arrived within 2 seconds after the request was sent.");
        // A byte every 0.2 seconds keeps the transfer alive, so waiting for a pause would not end
        // it. After about ten bytes the 2-second deadline does, and the sentence speaks of an
        // answer not complete instead of one missing.
        QTest::newRow("the body a byte at a time")
            << fault(QStringLiteral("drip"), {{"interval", 0.2}}) << kWaitLimitMs << 2000 << "ANSWER_TIMEOUT"
            << slow + QStringLiteral("its answer did not arrive in full within 2 seconds.");
        // Here 100 bytes arrive and then nothing for 60 seconds. The 2-second transfer time-out
        // ends the wait, and since part of the answer had come, the sentence says that it stopped.
        QTest::newRow("the answer stops") << fault(QStringLiteral("oversize"), {{"bytes", 100}, {"seconds", 60}}) << 2000
                                          << kWaitLimitMs << "ANSWER_TIMEOUT"
                                          << slow + QStringLiteral("its answer stopped, and nothing more of it arrived for 2 "
                                                                   "seconds.");
        QTest::newRow("closed unanswered") << fault(QStringLiteral("drop")) << kWaitLimitMs << kWaitLimitMs
                                           << "NETWOR_OR_PROXY_ERROR"
                                           << "The tax authority's online service cannot be reached: the server 127.0.0.1 "
                                              "closed the connection without an answer.";
    }
    // Makes one exchange under the row's fault and limits, compares the sentence in full, and then
    // opens the log to see that the technical detail was kept there.
    void transportSentences()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(int, transferTimeout);
        QFETCH(int, deadline);
        QFETCH(QString, errorCode);
        QFETCH(QString, said);
        QVERIFY(standIn.addFault(fault));
        // Both limits are written in each row, also when a row uses the default, so that a
        // 2-second limit of an earlier row does not carry over into this one.
        TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        configuration.transferTimeout = transferTimeout;
        configuration.requestDeadline = deadline;
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::TokenExchangeResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QVERIFY(!communicator.tokenExchangeWithSettings(answer, errorAnswer));
        QCOMPARE(errorAnswer.result().errorCode().value(), errorCode);
        QCOMPARE(TB::NAVOnlineCommunicator::errorText(errorAnswer), said);
        // The transport's and the reader's own words stay in the log.
        QFile log(communicator.httpLogFileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QByteArray logged = log.readAll();
        // The log gathers several requests, so it is cut to the last one. Without this the checks
        // below could be met by an entry of an earlier row.
        logged = logged.mid(logged.lastIndexOf("*** New Request"));
        QVERIFY(logged.contains("Status: ERROR = ") || logged.contains("Status: PARSE_ERROR = "));
        // Applies to the row that sets a reason phrase. It must be logged uncut, as the sentence
        // shown to a person leaves it out.
        if (fault.contains(QStringLiteral("reason")))
            QVERIFY(logged.contains("HTTP Description: " + QByteArray(3000, 'x')));
    }

    // The access (login, password hash, signature) never goes out in clear: an address that is
    // not HTTPS is refused, in the sentence of the settings' save, before anything is sent. The
    // listener would have received the request in clear and answered it.
    void plainAddressRefused_data()
    {
        QTest::addColumn<QString>("address"); // {port}: the listener's
        QTest::addColumn<QString>("given");   // how: "configured", "typed" (a window's), "url" (sendPost)
        QTest::newRow("http, configured") << "http://127.0.0.1:{port}/"
                                          << "configured";
        QTest::newRow("http, typed in a window") << "http://127.0.0.1:{port}"
                                                 << "typed";
        QTest::newRow("HTTP in capitals") << "HTTP://127.0.0.1:{port}/"
                                          << "configured";
        QTest::newRow("no scheme") << "127.0.0.1:{port}/"
                                   << "typed";
        // The scheme is right but the host is missing, so a check of the scheme alone would let
        // this address through.
        QTest::newRow("https without a host") << "https:///"
                                              << "configured";
        QTest::newRow("http URL posted") << "http://127.0.0.1:{port}/invoiceService/v3/tokenExchange"
                                         << "url";
    }
    // Brings the address in by the row's route, makes the calls that route allows, and collects
    // the code and sentence of each. The listener then proves that nothing was sent, and one loop
    // compares the collected results.
    void plainAddressRefused()
    {
        QFETCH(QString, address);
        QFETCH(QString, given);
        TestServers::RecordingListener listener;
        address.replace(QLatin1String("{port}"), QString::number(listener.port()));
        // A configured address goes into the shared configuration before the communicator is made,
        // a typed one is given to that single object after it. Both routes must meet the same
        // check.
        if (given == QLatin1String("configured")) {
            TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
            configuration.testRoot = address;
            TB::NAVOnlineCommunicator::setConfiguration(configuration);
        }
        // Filled in step: entry i of one list belongs to entry i of the other. The "url" row adds
        // one pair, the other rows three: token exchange, taxpayer query and invoice submission.
        QStringList said;
        QStringList codes;
        TB::NAVOnlineCommunicator communicator;
        if (given == QLatin1String("typed"))
            communicator.setEndpointRoot(address);
        // Takes the base type of the error answers, which is enough for the code and the sentence.
        // The submission reports in its own result type and is therefore added by hand below.
        const auto note = [&](const NAVCOMMON::BasicResponseType& errorAnswer) {
            codes << errorAnswer.result().errorCode().value();
            said << TB::NAVOnlineCommunicator::errorText(errorAnswer);
        };
        if (given == QLatin1String("url")) {
            QString answerXml;
            NAVAPI::GeneralErrorResponseType errorAnswer;
            // sendPost() is given a complete URL and bypasses the configured root, so the refusal
            // has to be made in the sending step as well and not just where addresses are put
            // together.
            QVERIFY(!communicator.sendPost(QUrl(address), QStringLiteral("<TokenExchangeRequest/>"), answerXml, errorAnswer));
            note(errorAnswer);
        } else {
            NAVAPI::TokenExchangeResponse token;
            NAVAPI::GeneralErrorResponseType exchangeError;
            QVERIFY(!communicator.tokenExchangeWithSettings(token, exchangeError));
            note(exchangeError);
            NAVAPI::QueryTaxpayerResponse taxpayer;
            NAVAPI::GeneralErrorResponseType taxpayerError;
            QVERIFY(!communicator.queryTaxpayer(taxpayer, taxpayerError, QStringLiteral("24681357-2-13")));
            note(taxpayerError);
            const TB::SubmissionResult submission = communicator.submitInvoice("<InvoiceData/>", QStringLiteral("CREATE"), false);
            // Nothing left: it may be sent again once the address is mended.
            QCOMPARE(submission.outcome, TB::SubmissionOutcome::Failed);
            codes << submission.errorCode;
            said << submission.message;
        }
        // Not even a connection may be opened. The count of connections is checked besides the
        // received bytes, because a client that connected and then thought better of it would
        // leave the bytes empty.
        QCOMPARE(listener.connections(), 0);
        QCOMPARE(listener.received(), QByteArray());
        QVERIFY(standIn.ledger().isEmpty());
        for (int i = 0; i < said.size(); ++i) {
            QCOMPARE(codes.at(i), QStringLiteral("SERVICE_ADDRESS_ERROR"));
            QCOMPARE(said.at(i),
                     QStringLiteral("The address of the tax authority's service must be an absolute HTTPS address! The "
                                    "address of the test service is set in Settings, tab \"NAV Online Invoice\", "
                                    "field \"Test endpoint\"."));
        }
    }

    // The network module itself posts to HTTPS addresses only, whoever asks it.
    void modulePostsNoPlainHttp()
    {
        TestServers::RecordingListener listener;
        QString error;
        // The client is made directly, without NAVOnlineCommunicator and its address check, so
        // this shows that the lower layer refuses by itself.
        const std::unique_ptr<TB::HttpClient> client = TB::newHttpClient(&error);
        QVERIFY2(client, qPrintable(error));
        TB::HttpPost request;
        request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/invoiceService/v3/tokenExchange").arg(listener.port()));
        request.body = "<TokenExchangeRequest/>";
        const TB::HttpAnswer answer = client->post(request);
        // The refusal comes back as an ordinary answer with a network error set. Zero bytes sent
        // and zero connections show that it was decided before any traffic.
        QCOMPARE(answer.networkError, TB::NetworkError::ProtocolUnknown);
        QCOMPARE(answer.bytesSent, 0);
        QCOMPARE(listener.connections(), 0);
        QCOMPARE(listener.received(), QByteArray());
    }

    // A wait the user stops ends at once, said as stopped; an object stopped sends nothing more.
    void stopEndsTheWait_data()
    {
        // The two rows differ in when stop() is called: during the wait, where the request has
        // already reached the service, or before the call, where nothing may go out.
        QTest::addColumn<bool>("whileWaiting");
        QTest::newRow("while the answer is awaited") << true;
        QTest::newRow("before the request") << false;
    }
    void stopEndsTheWait()
    {
        QFETCH(bool, whileWaiting);
        // Silence for longer than the waits: only the stop ends the request with its own code.
        QVERIFY(standIn.addFault(fault(QStringLiteral("stall"), {{"seconds", 2 * kWaitLimitMs / 1000}})));
        TB::NAVOnlineCommunicator communicator;
        // The exchange below blocks this method, so the stop has to come from a timer event. That
        // works because the waiting client lets this thread's events run. The timer is declared
        // after the communicator and so destroyed before it, which keeps the reference in its
        // handler valid.
        QTimer looking;
        if (whileWaiting) {
            // Stopped once the service has the request.
            looking.setInterval(50);
            // Every 50 ms it looks whether the ledger has an entry. The timer is stopped first, so
            // that communicator.stop() is called once and not again at later ticks.
            connect(&looking, &QTimer::timeout, this, [&] {
                if (!standIn.ledger().isEmpty()) {
                    looking.stop();
                    communicator.stop();
                }
            });
            looking.start();
        } else {
            communicator.stop();
        }
        NAVAPI::TokenExchangeResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QVERIFY(!communicator.tokenExchangeWithSettings(answer, errorAnswer));
        // Ends the polling also when the call returned before the handler saw a request, so that
        // no later tick stops an object that is no longer waiting.
        looking.stop();
        QCOMPARE(errorAnswer.result().errorCode().value(), QStringLiteral("REQUEST_STOPPED"));
        QCOMPARE(TB::NAVOnlineCommunicator::errorText(errorAnswer),
                 QStringLiteral("The request was stopped before the tax authority's online service answered."));
        // The ledger tells the rows apart: a request stopped while waiting was received once,
        // while an object stopped beforehand sends nothing although the error code is the same.
        QCOMPARE(standIn.ledger().size(), whileWaiting ? 1 : 0);
        QVERIFY(!communicator.answerArrived());
    }

    // The user block takes an eight-digit taxpayer id; anything else is refused before sending,
    // as the company's fault, also when a partner's valid tax number is asked about.
    void companyTaxNumber_data()
    {
        // Accepted are eight digits alone or the full number that starts with them. Seven digits
        // or a country prefix are refused, not repaired: "HU12345678" is not cut to its digits.
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<bool>("sent");
        QTest::newRow("full tax number") << kCompanyTaxNumber << true;
        QTest::newRow("taxpayer id alone") << "12345678" << true;
        QTest::newRow("seven digits") << "1234567-2-41" << false;
        QTest::newRow("with country prefix") << "HU12345678" << false;
        QTest::newRow("empty") << "" << false;
    }
    void companyTaxNumber()
    {
        QFETCH(QString, taxNumber);
        QFETCH(bool, sent);
        // The number is taken from the global settings, so it is set before the communicator is
        // made.
        TB::settings.taxNumber = taxNumber;
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::TokenExchangeResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QCOMPARE(communicator.tokenExchangeWithSettings(answer, errorAnswer), sent);
        NAVAPI::QueryTaxpayerResponse taxpayer;
        NAVAPI::GeneralErrorResponseType taxpayerError;
        QCOMPARE(communicator.queryTaxpayer(taxpayer, taxpayerError, QStringLiteral("24681357-2-13")), sent);
        // The two calls are the token exchange and the taxpayer query, so an accepted number
        // leaves two entries and a refused one leaves none.
        QCOMPARE(standIn.ledger().size(), sent ? 2 : 0);
        if (sent)
            return;
        // Both calls must blame the company's number and quote it, as in "1234567-2-41" between
        // quotation marks. The partner's number in the query is well formed, so
        // TAXNUMBER_PARSE_ERROR here would point at the wrong number.
        for (const NAVAPI::GeneralErrorResponseType& error : {errorAnswer, taxpayerError}) {
            QCOMPARE(error.result().errorCode().value(), QStringLiteral("COMPANY_TAXNUMBER_ERROR"));
            QVERIFY(error.result().message().value().contains(QStringLiteral("\"%1\"").arg(taxNumber)));
        }
    }

    // An empty sentTaxpayerId means that nothing may be sent. Of a well-formed number just the
    // first eight digits go out: 24681357-2-13 is asked about as 24681357. The malformed rows show
    // that the format is taken strictly, with hyphens, a two-digit county and no trimming of
    // blanks.
    void queryTaxpayer_data()
    {
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("sentTaxpayerId");
        QTest::newRow("found") << "24681357-2-13" << QString() << "24681357";
        QTest::newRow("not found") << "11112222-2-41"
                                   << "INVALID_TAXNUMBER"
                                   << "11112222";
        QTest::newRow("seven digits") << "2468135-2-13"
                                      << "TAXNUMBER_PARSE_ERROR" << QString();
        QTest::newRow("no hyphens") << "24681357213"
                                    << "TAXNUMBER_PARSE_ERROR" << QString();
        QTest::newRow("leading blank") << " 24681357-2-13"
                                       << "TAXNUMBER_PARSE_ERROR" << QString();
        QTest::newRow("one-digit county") << "24681357-2-1"
                                          << "TAXNUMBER_PARSE_ERROR" << QString();
    }
    // Separates three outcomes: found, asked but unknown, and refused before sending. The unknown
    // number also makes the call return false, although the service was asked and its ledger has
    // an entry.
    void queryTaxpayer()
    {
        QFETCH(QString, taxNumber);
        QFETCH(QString, errorCode);
        QFETCH(QString, sentTaxpayerId);
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::QueryTaxpayerResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QCOMPARE(communicator.queryTaxpayer(answer, errorAnswer, taxNumber), errorCode.isEmpty());
        const QList<QJsonObject> ledger = standIn.ledger();
        QCOMPARE(ledger.size(), sentTaxpayerId.isEmpty() ? 0 : 1);
        if (!sentTaxpayerId.isEmpty())
            QCOMPARE(field(ledger.first(), "taxNumber"), sentTaxpayerId);
        if (errorCode.isEmpty()) {
            QVERIFY(answer.taxpayerValidity().boolValue());
            QCOMPARE(answer.taxpayerData().taxNumberDetail().taxpayerId().value(), sentTaxpayerId);
            QVERIFY(answer.taxpayerData().taxpayerName().value().startsWith(QStringLiteral("Kovács")));
            return;
        }
        QCOMPARE(errorAnswer.result().errorCode().value(), errorCode);
        const QString message = errorAnswer.result().message().value();
        // A format error repeats the input exactly, including a leading blank. The message for an
        // unknown number ends with the full number as it was given, not with the eight digits
        // sent, and has to stay on one line.
        if (errorCode == QLatin1String("TAXNUMBER_PARSE_ERROR")) {
            QCOMPARE(message, QStringLiteral("Invalid taxnumber: ") + taxNumber);
        } else {
            QVERIFY2(message.startsWith(QLatin1String("This Hungarian tax-number does not exist:")), qPrintable(message));
            QVERIFY(message.endsWith(taxNumber + QLatin1Char('!')));
            QVERIFY(!message.contains(QLatin1Char('\n')));
        }
    }

    // The status query asks without the original request, the invoice query outbound only; both
    // send their texts cut to the schema's lengths.
    void statusAndInvoiceQueries()
    {
        // The inputs are longer than the limits on purpose: 40 characters must arrive as 30, and
        // the invoice number, ten characters filled up with nines to 60, as 50. An input of
        // exactly the limit would not show a cut.
        const QString transactionId = QStringLiteral("T").repeated(40);
        const QString invoiceNumber = QStringLiteral("SZLA/2024/").leftJustified(60, QLatin1Char('9'));
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::QueryTransactionStatusResponse status;
        NAVAPI::GeneralErrorResponseType statusError;
        QVERIFY2(communicator.queryTransactionStatus(status, statusError, transactionId),
                 qPrintable(TB::NAVOnlineCommunicator::resultErrorText(statusError)));
        NAVAPI::QueryInvoiceDataResponseType data;
        NAVAPI::GeneralErrorResponseType dataError;
        QVERIFY2(communicator.queryInvoiceData(data, dataError, invoiceNumber),
                 qPrintable(TB::NAVOnlineCommunicator::resultErrorText(dataError)));
        // The entries stand in the order of the calls: index 0 is the status query, index 1 the
        // invoice query.
        const QList<QJsonObject> ledger = standIn.ledger();
        QCOMPARE(ledger.size(), 2);
        QCOMPARE(field(ledger.at(0), "transactionId"), transactionId.left(30));
        QCOMPARE(field(ledger.at(0), "returnOriginalRequest"), QStringLiteral("false"));
        QCOMPARE(field(ledger.at(1), "invoiceNumber"), invoiceNumber.left(50));
        QCOMPARE(field(ledger.at(1), "invoiceDirection"), QStringLiteral("OUTBOUND"));
        QVERIFY(!ledger.at(1).value(QStringLiteral("batchIndex")).toBool());
        QVERIFY(!ledger.at(1).value(QStringLiteral("supplierTaxNumber")).toBool());
        // Two requests of one communicator must carry different ids, so the id has to be made anew
        // for each request.
        QVERIFY(field(ledger.at(0), "requestId") != field(ledger.at(1), "requestId"));
    }

    // An error answer of about 30 MB with 150,000 validation messages and no code or message of its
    // own: the client builds the first ones of them and counts the others, within tens of MB,
    // and the user reads how many there are and the first ones.
    void hugeErrorAnswer_data()
    {
        // The same error body arrives once with an error status and once with 200, so the client
        // has to recognise the error by the content and not by the status.
        QTest::addColumn<int>("status");
        QTest::newRow("HTTP 400, as the service sends it") << 400;
        QTest::newRow("HTTP 200") << 200;
    }
    void hugeErrorAnswer()
    {
        QFETCH(int, status);
        constexpr int kMessages = 150000;
        QVERIFY(standIn.addFault(fault(QStringLiteral("generalError"), {{"operation", "queryTransactionStatus"},
                                                                        {"status", status},
                                                                        {"errorCode", ""},
                                                                        {"message", ""},
                                                                        {"validationMessages", kMessages}})));
        // Logged whole, as every answer is.
        TB::settings.setLoggingAllowed(true);
        // Taken before the communicator and the answer objects exist, so that what the call needs
        // counts as growth. The value is the baseline subtracted from the peak below.
        const qint64 residentKb = PeakMemory::reset();
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::QueryTransactionStatusResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QVERIFY(!communicator.queryTransactionStatus(answer, errorAnswer, QStringLiteral("TX1")));
        const qint64 grownKb = PeakMemory::peakKb() - residentKb;

        // value(0) gives an empty object when the ledger is empty, which turns into 0 bytes and a
        // clear failure instead of a crash. The check makes sure that the answer was really large:
        // 29,000,000 bytes for 150,000 messages is about 193 bytes each.
        const qint64 answerBytes = standIn.ledger().value(0).value(QStringLiteral("answerBytes")).toInteger();
        QVERIFY2(answerBytes > 29000000, qPrintable(QString::number(answerBytes)));
        // What the reader built: the first messages; the others were counted.
        QCOMPARE(errorAnswer.technicalValidationMessages().size(), XML::answerLists().keep);
        // The counts in the text are grouped as the default locale does it, so the expected ones
        // are formatted the same way. Three messages are shown, hence 150,000 - 3 = 149,997 are
        // reported as not shown; this number is independent of how many the reader keeps.
        const QLocale locale;
        const QString text = TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);
        QVERIFY2(text.startsWith(QStringLiteral("%1 validation messages, %2 of them not shown: ERROR: line 1: the element is not "
                                                "expected here; ERROR: line 2: ")
                                     .arg(locale.toString(kMessages), locale.toString(kMessages - 3))),
                 qPrintable(text));
        // A baseline of 0 means that there is no figure to compare with, so the bound of 100 MB is
        // skipped while the checks of content still count.
        if (residentKb > 0)
            QVERIFY2(grownKb < 100 * 1024, qPrintable(QStringLiteral("%1 MB").arg(grownKb / 1024)));
    }

    // A valid answer followed by a long comment, or with a long text or many elements in an
    // element of no schema: the comment is passed over unread and the answer read; a text as long
    // as the reader takes is read, a longer one and more elements than it takes are refused with a
    // sentence before they are parsed; each within tens of MB above the answer's own bytes (the
    // longest text: its bytes, and the parser's and the DOM's copy at two bytes a character).
    void paddedAnswer_data()
    {
        QTest::addColumn<int>("comment");
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("elements");
        QTest::addColumn<QString>("refusal"); // empty: read
        QTest::addColumn<int>("boundMb");     // what the call may add to the peak, the answer's bytes included
        // Freshly constructed limits, so the rows and the expected refusals follow the defaults of
        // the reader: when a default changes, the sizes and sentences here change with it.
        const XML::ReaderLimits limits;
        const QString tooLong = QStringLiteral("A text is longer than %1 characters.").arg(limits.maxTextCharacters);
        const QString tooMany =
            QStringLiteral("The document holds more than %1 elements, attributes and CDATA sections.").arg(limits.maxNodes);
        QTest::newRow("30 MB comment after the answer") << 30000000 << 0 << 0 << QString() << 100;
        // The boundary itself must still be read. The bound allows 8 bytes for each character: a
        // limit of 10 MiB characters would give 80 MB.
        QTest::newRow("text as long as the reader takes")
            << 0 << int(limits.maxTextCharacters) << 0 << QString() << int(limits.maxTextCharacters * 8 / (1024 * 1024));
        QTest::newRow("30 MiB text") << 0 << 30 * 1024 * 1024 << 0 << tooLong << 100;
        // Empty elements hold no text, so the limit on nodes has to catch them. A tree of a
        // million nodes would cost far more memory than the few bytes of each element, hence the
        // tighter bound of 64 MB.
        QTest::newRow("a million empty elements") << 0 << 0 << 1000000 << tooMany << 64;
    }
    // Sends one taxpayer query whose good answer was padded by the row, checks that it was read or
    // refused as expected, and measures the memory the call added.
    void paddedAnswer()
    {
        QFETCH(int, comment);
        QFETCH(int, text);
        QFETCH(int, elements);
        QFETCH(QString, refusal);
        QFETCH(int, boundMb);
        QVERIFY(standIn.addFault(
            fault(QStringLiteral("padded"),
                  {{"operation", "queryTaxpayer"}, {"comment", comment}, {"text", text}, {"elements", elements}})));
        TB::settings.setLoggingAllowed(true);
        const qint64 residentKb = PeakMemory::reset();
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::QueryTaxpayerResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        const bool answered = communicator.queryTaxpayer(answer, errorAnswer, QStringLiteral("24681357-2-13"));
        const qint64 grownKb = PeakMemory::peakKb() - residentKb;

        const qint64 answerBytes = standIn.ledger().value(0).value(QStringLiteral("answerBytes")).toInteger();
        // Shows that the padding was really sent. An element counts at least 6 bytes, so the row
        // with a million of them needs more than 6,000,000; the 64-bit factor keeps the sum from
        // overflowing.
        QVERIFY2(answerBytes > qMax(comment, text) + 6 * qint64(elements), qPrintable(QString::number(answerBytes)));
        QCOMPARE(answered, refusal.isEmpty());
        if (answered) {
            QVERIFY(answer.taxpayerValidity().boolValue());
            QVERIFY(answer.taxpayerData().taxpayerName().value().startsWith(QStringLiteral("Kovács")));
        } else {
            QCOMPARE(errorAnswer.result().errorCode().value(), QStringLiteral("REPONSE_PARSE_ERROR"));
            const QString said = TB::NAVOnlineCommunicator::errorText(errorAnswer);
            QCOMPARE(said, QStringLiteral("The answer of the tax authority's online service cannot be read: it is not an XML "
                                          "document that the program can read."));
            // Where it was refused, and why, in the log.
            QFile log(communicator.httpLogFileName());
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QString logged = QString::fromUtf8(log.readAll());
            // Line and column depend on where the reader gave up, so they are matched as numbers.
            // The refusal is escaped, because its full stops would otherwise match any character,
            // and the line break after it shows that the reason ends the line.
            QVERIFY2(
                logged.contains(QRegularExpression(QStringLiteral("Status: PARSE_ERROR = XML error at line \\d+, column \\d+: ") +
                                                   QRegularExpression::escape(refusal) + QLatin1Char('\n'))),
                qPrintable(said));
        }
        if (residentKb > 0)
            QVERIFY2(grownKb < boundMb * 1024, qPrintable(QStringLiteral("%1 MB").arg(grownKb / 1024)));
    }

    // An answer larger than the reader takes is refused while it comes in: by its declared length
    // at once, otherwise as soon as more has arrived. The stand-in never ends these bodies, so a
    // client that read them whole would end with its deadline instead.
    void oversizedAnswer_data()
    {
        QTest::addColumn<int>("bytes");       // sent at once, then silence
        QTest::addColumn<qint64>("declared"); // Content-Length; 0: none
        // Just 1024 bytes arrive, far below the limit, so the refusal can come only from the
        // declared length of 41,943,040 bytes.
        QTest::newRow("40 MB declared") << 1024 << qint64(40) * 1024 * 1024;
        // Without a declared length the client has to count: 524,288 bytes are sent against a
        // limit of 262,144, so the limit is passed before the silence begins.
        QTest::newRow("no length, more than the limit sent") << 512 * 1024 << qint64(0);
    }
    void oversizedAnswer()
    {
        QFETCH(int, bytes);
        QFETCH(qint64, declared);
        // The reader limits are global, and a failing QVERIFY or QCOMPARE leaves the method at
        // once. The guard puts them back on each way out, otherwise later tests would run with the
        // small limit.
        const XML::ReaderLimits before = XML::readerLimits();
        const auto restore = qScopeGuard([before] { XML::setReaderLimits(before); });
        XML::ReaderLimits limits = before;
        limits.maxCharacters = 256 * 1024;
        XML::setReaderLimits(limits);
        TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        // Shorter than the 40 seconds of silence after the bytes. A client that went on reading
        // would end here with a time-out code and fail the comparison with REPONSE_PARSE_ERROR.
        configuration.requestDeadline = 20000;
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
        QJsonObject oversize{{"operation", "queryTransactionStatus"}, {"bytes", bytes}, {"seconds", 40}};
        if (declared > 0)
            oversize.insert(QStringLiteral("declare"), declared);
        QVERIFY(standIn.addFault(fault(QStringLiteral("oversize"), oversize)));

        TB::NAVOnlineCommunicator communicator;
        NAVAPI::QueryTransactionStatusResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        QVERIFY(!communicator.queryTransactionStatus(answer, errorAnswer, QStringLiteral("TX1")));
        QCOMPARE(errorAnswer.result().errorCode().value(), QStringLiteral("REPONSE_PARSE_ERROR"));
        const QString text = TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);
        QVERIFY2(text.contains(QLatin1String("larger than 262144 bytes, so it was not read")), qPrintable(text));
    }

    // Neither the HTTP log nor the debug output holds a credential, a digest of one or a token.
    void logsHoldNoSecret()
    {
        // Qt takes a plain function pointer as message handler, so the lambda cannot capture and
        // writes to a static list. The list outlives the method and is emptied first for that
        // reason.
        static QStringList debugLines;
        debugLines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // From here to the reinstalling of the previous handler there is no QVERIFY: a failing one
        // would return and leave the handler in place for the tests that follow. The results are
        // kept in variables and checked afterwards.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { debugLines << text; });
        bool exchanged = false;
        bool queried = false;
        QString logFileName;
        {
            // The communicator lives in a block of its own, so that whatever it writes while being
            // destroyed is still caught by the handler.
            TB::NAVOnlineCommunicator communicator;
            logFileName = communicator.httpLogFileName();
            NAVAPI::TokenExchangeResponse answer;
            NAVAPI::GeneralErrorResponseType errorAnswer;
            exchanged = communicator.tokenExchangeWithSettings(answer, errorAnswer);
            // The result is not needed. The call is made so that decryption, which handles the key
            // and the plain token, runs while the debug output is recorded.
            communicator.decryptAES(answer.encodedExchangeToken().value(), field(account, "exchangeKey"));
            NAVAPI::QueryTaxpayerResponse taxpayer;
            NAVAPI::GeneralErrorResponseType taxpayerError;
            queried = communicator.queryTaxpayer(taxpayer, taxpayerError, QStringLiteral("24681357-2-13"));
        }
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(kQuietClientLog);
        QVERIFY(exchanged);
        QVERIFY(queried);

        // Collects what must not appear: the account's credentials and the password's hash, then
        // the values really sent and received, taken from the ledger, since signatures and tokens
        // are not known beforehand.
        QStringList secrets = {field(account, "password"), NAVCOMMON::sha512Hex(field(account, "password")),
                               field(account, "signingKey"), field(account, "exchangeKey")};
        for (const QJsonObject& entry : standIn.ledger()) {
            secrets << elementValues(field(entry, "request"), QStringLiteral("passwordHash"))
                    << elementValues(field(entry, "request"), QStringLiteral("requestSignature"))
                    << elementValues(field(entry, "answer"), QStringLiteral("encodedExchangeToken"));
            if (!field(entry, "token").isEmpty())
                secrets << field(entry, "token");
        }
        // Guards against a search that proves nothing. If elementValues() found no values in the
        // two requests, the four from the account and at most two tokens would make six, and the
        // loop below would pass without having looked for the rest.
        QVERIFY(secrets.size() >= 9);
        QFile log(logFileName);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logText = QString::fromUtf8(log.readAll());
        const QString debugText = debugLines.join(QLatin1Char('\n'));
        // The log must hold the successful status, the mask and ordinary text of the answer.
        // Without these checks an empty or missing log would pass as one without secrets.
        QVERIFY(logText.contains(QLatin1String("Status: OK")));
        QVERIFY(logText.contains(QLatin1String("********")));
        QVERIFY(logText.contains(QStringLiteral("KOVÁCS ÉS TÁRSA")));
        for (const QString& secret : secrets) {
            QVERIFY2(!logText.contains(secret), qPrintable(secret));
            QVERIFY2(!debugText.contains(secret), qPrintable(secret));
        }
        // The folder and the file are the user's alone.
        QCOMPARE(QFileInfo(QFileInfo(logFileName).path()).permissions() & 0x0077, QFileDevice::Permissions());
        // The mask 0x0077 covers Qt's read, write and execute flags for the group and for others;
        // the flags of owner and user lie above it. The result must be empty, so nobody else may
        // open the file.
        QCOMPARE(QFileInfo(logFileName).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // Makes a successful exchange with logging off and looks for the file that it would have
    // written. The request itself must not depend on the log.
    void noLogWhenLoggingIsOff()
    {
        TB::settings.setLoggingAllowed(false);
        // The clock is set to 3 February 2031, so the name of the day's file is known,
        // NAV_HTTP_20310203.log, and a file written by other tests under their own date cannot be
        // mistaken for it.
        TB::setSeam(&TB::Seams::clock, [] { return QDateTime(QDate(2031, 2, 3), QTime(10, 0)); });
        TB::NAVOnlineCommunicator communicator;
        NAVAPI::TokenExchangeResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        const bool ok = communicator.tokenExchangeWithSettings(answer, errorAnswer);
        // Switched on again before the first check, because a failing QVERIFY returns at once and
        // would leave logging off for the following tests.
        TB::settings.setLoggingAllowed(true);
        QVERIFY(ok);
        QVERIFY(communicator.httpLogFileName().endsWith(QLatin1String("/logs/NAV_HTTP_20310203.log")));
        QVERIFY(!QFileInfo::exists(communicator.httpLogFileName()));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the output of moc has to be included here,
// after the definition it refers to; without it the meta-object code would be missing at link
// time.
TB_REGISTER_TEST(NavClientTest)
#include "tst_NavClient.moc"
