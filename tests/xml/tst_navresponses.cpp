/*
 * Checks how answers of the tax authority are turned from XML into NAVAPI objects and back. A
 * fixture name becomes text, the text goes through fromXml into an object chosen by root name or
 * fixed by the test, and the result is judged through its getters or through the XML that
 * written() makes of it. The tests go from whole files, to the envelope shared by the answers, to
 * what each operation adds, and end with texts that must be refused. Each test builds its own
 * objects, so none depends on another having run.
 */
#include "NavFixtures.h"
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/api/GeneralErrorResponseType.h"
#include "nav/api/TokenExchangeResponse.h"
#include "nav/api/TransactionResponseType.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {
using QueryTest::written;

using XmlTestUtil::kApi;
using XmlTestUtil::kCommon;

// Only fixtureIsValid checks that the text is not empty and names the path if it is. The other
// tests pass it straight to a parser, so look at fixtureIsValid first when many of them fail
// together.
QString fixture(const QString& fileName) { return XmlTestUtil::readText(NavFixtures::path(fileName)); }

// The caller gets the base type, which is enough for fromXml and written(). Tests that need the
// transaction id or the envelope cast the pointer down themselves.
std::unique_ptr<XML::BaseXMLType> makeAnswer(const QString& root)
{
    if (root == QLatin1String("TokenExchangeResponse"))
        return std::make_unique<NAVAPI::TokenExchangeResponse>();
    if (root == QLatin1String("ManageInvoiceResponse"))
        return std::make_unique<NAVAPI::ManageInvoiceResponse>();
    if (root == QLatin1String("ManageAnnulmentResponse"))
        return std::make_unique<NAVAPI::ManageAnnulmentResponse>();
    if (root == QLatin1String("GeneralErrorResponse"))
        return std::make_unique<NAVAPI::GeneralErrorResponseType>();
    // A root not listed above, such as a misspelt one in a new row, does not fail here. It gets
    // the envelope reader, which accepts other roots too, so a new operation needs its own branch
    // to be tested as its own class.
    return std::make_unique<NAVAPI::BasicOnlineInvoiceResponseType>();
}

// Fixing the time to UTC keeps the expected values independent of the time zone of the machine.
// The last argument counts milliseconds and is no decimal fraction: half a second is 500, not 5.
QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

// Used by both fixtureIsValid and writtenBack, so a file added here is checked as input and as a
// round trip. The root column is the expected element name in the first and the key for makeAnswer
// in the second.
void addFixtureRows()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("root");
    QTest::newRow("token exchange") << "TokenExchangeResponse.xml"
                                    << "TokenExchangeResponse";
    QTest::newRow("manage invoice") << "ManageInvoiceResponse.xml"
                                    << "ManageInvoiceResponse";
    QTest::newRow("manage invoice, notifications") << "ManageInvoiceResponse_notifications.xml"
                                                   << "ManageInvoiceResponse";
    QTest::newRow("manage annulment") << "ManageAnnulmentResponse.xml"
                                      << "ManageAnnulmentResponse";
    QTest::newRow("general error") << "GeneralErrorResponse.xml"
                                   << "GeneralErrorResponse";
    QTest::newRow("general error, no messages") << "GeneralErrorResponse_noMessages.xml"
                                                << "GeneralErrorResponse";
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data is no
// test: it fills the table for the slot of the same name without the ending, which then runs once
// per row and takes its values with QFETCH by column name and type.
class TstNavResponses : public QObject
{
    Q_OBJECT

private slots:
    void fixtureIsValid_data() { addFixtureRows(); }
    // Validates the input on its own, so that a failure in writtenBack can be put down to reading
    // or writing and not to a bad file.
    void fixtureIsValid()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, file);
        QFETCH(QString, root);
        const QString text = fixture(file);
        QVERIFY2(!text.isEmpty(), qPrintable(NavFixtures::path(file)));
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(text);
        QVERIFY2(valid, qPrintable(file + QLatin1Char('\n') + errors));
        QDomDocument document;
        // The second argument turns on namespace processing. Without it localName() is empty and
        // the comparison of the root below would fail for each file.
        QVERIFY(document.setContent(text, true));
        QCOMPARE(document.documentElement().localName(), root);
    }

    // Read into the operation's class and written back for storage, an answer keeps every value
    // and still validates.
    void writtenBack_data() { addFixtureRows(); }
    // The checks build on each other: reading must not throw, the output must fit the schema, its
    // content must equal the input, and its root tag must have the exact expected form.
    void writtenBack()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, file);
        QFETCH(QString, root);
        const QString original = fixture(file);
        std::unique_ptr<XML::BaseXMLType> answer = makeAnswer(root);
        // The exception's text is compared with an empty string, so an unexpected refusal appears
        // in the test log with its reason.
        QCOMPARE(NavFixtures::thrownMessage([&] { answer->fromXml(original); }), QString());
        const QString xml = written(*answer);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(xml);
        QVERIFY2(valid, qPrintable(errors + xml));
        QString diff;
        // Validation alone is not enough: a lost optional element can leave a document that still
        // fits the schema. This comparison with the input finds it.
        QVERIFY2(XmlTestUtil::equalNamespaceAware(original, xml, &diff), qPrintable(diff + QLatin1Char('\n') + xml));
        // Pins the literal spelling of the root tag: api is the default namespace and the common
        // one has the prefix "common". Since the bracket must follow directly, a further attribute
        // or another order of the two declarations fails here.
        QVERIFY2(xml.contains(QStringLiteral("<%1 xmlns=\"%2\" xmlns:common=\"%3\">").arg(root, kApi, kCommon)), qPrintable(xml));
    }

    // The envelope reader takes any answer, whatever its root, to decide success first.
    void envelope_data()
    {
        // The rows list what the envelope alone gives. An empty errorCode stands for a code that
        // is not set, and notificationCodes are in document order.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("funcCode");
        QTest::addColumn<QString>("errorCode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("requestId");
        QTest::addColumn<QDateTime>("timestamp");
        QTest::addColumn<QString>("softwareId");
        QTest::addColumn<QStringList>("notificationCodes");
        QTest::newRow("token exchange") << "TokenExchangeResponse.xml"
                                        << "OK"
                                        << ""
                                        << ""
                                        << "RID896801578348" << utc(2021, 5, 20, 8, 15, 30, 120) << "RIDTESTSOFTWARE001"
                                        << QStringList();
        QTest::newRow("manage invoice") << "ManageInvoiceResponse.xml"
                                        << "OK"
                                        << ""
                                        << ""
                                        << "RID181837288942" << utc(2021, 5, 20, 8, 15, 31, 500) << "HU00000000-TESTSW1"
                                        << QStringList();
        QTest::newRow("notifications") << "ManageInvoiceResponse_notifications.xml"
                                       << "OK"
                                       << ""
                                       << ""
                                       << "RID181837288943" << utc(2021, 5, 20, 8, 16, 2, 250) << "HU00000000-TESTSW1"
                                       << QStringList({"MAINTENANCE_SCHEDULED", "TOKEN_REUSE", "INFO"});
        // The milliseconds are left out here, so utc() takes 0 and the expected time is
        // 13:37:09.000.
        QTest::newRow("manage annulment") << "ManageAnnulmentResponse.xml"
                                          << "OK"
                                          << ""
                                          << ""
                                          << "RID338592103413" << utc(2021, 5, 21, 13, 37, 9) << "HU00000000-TESTSW1"
                                          << QStringList();
        QTest::newRow("general error") << "GeneralErrorResponse.xml"
                                       << "ERROR"
                                       << "SCHEMA_VIOLATION"
                                       << "Request schema violation"
                                       << "RID554433221100" << utc(2021, 5, 21, 14, 0, 0) << "HU00000000-TESTSW1"
                                       << QStringList({"CHECK_REQUEST"});
        // The accented message also shows that text outside ASCII comes through loading and
        // parsing unchanged.
        QTest::newRow("general error, no messages")
            << "GeneralErrorResponse_noMessages.xml"
            << "ERROR"
            << "INVALID_SECURITY_USER"
            << "Helytelen authentikációs adatok!"
            << "RID554433221101" << utc(2021, 5, 21, 14, 0, 1, 700) << "HU00000000-TESTSW1" << QStringList();
    }
    // The same class reads all six files directly, without makeAnswer, so what an operation adds
    // to the envelope must not disturb the reading of the common part.
    void envelope()
    {
        QFETCH(QString, file);
        QFETCH(QString, funcCode);
        QFETCH(QString, errorCode);
        QFETCH(QString, message);
        QFETCH(QString, requestId);
        QFETCH(QDateTime, timestamp);
        QFETCH(QString, softwareId);
        QFETCH(QStringList, notificationCodes);
        NAVAPI::BasicOnlineInvoiceResponseType answer;
        answer.fromXml(fixture(file));
        const NAVCOMMON::BasicResultType result = answer.result();
        QCOMPARE(result.funcCode().value(), funcCode);
        QCOMPARE(result.errorCode().value(), errorCode);
        // value() is empty for a code that is not set, so the comparison above cannot tell whether
        // one is wrongly marked as present. This line can: for the "OK" rows isSet() must be
        // false.
        QCOMPARE(result.errorCode().isSet(), !errorCode.isEmpty());
        QCOMPARE(result.message().value(), message);
        QCOMPARE(answer.header().requestId().value(), requestId);
        QCOMPARE(answer.header().timestamp().dateTime(), timestamp);
        QCOMPARE(answer.software().softwareId().value(), softwareId);
        QStringList codes;
        const QList<NAVCOMMON::NotificationType> items = result.notifications().items();
        for (const NAVCOMMON::NotificationType& n : items)
            codes << n.notificationCode().value();
        // Comparing whole lists checks number and order as well as the codes. A row without
        // notifications expects an empty list.
        QCOMPARE(codes, notificationCodes);
    }

    // The first half reads a file with three notifications and writes it back. The second half
    // changes the result through its setters, which covers cases the file does not have.
    void notifications()
    {
        NAVAPI::ManageInvoiceResponse answer;
        answer.fromXml(fixture(QStringLiteral("ManageInvoiceResponse_notifications.xml")));
        const QList<NAVCOMMON::NotificationType> items = answer.result().notifications().items();
        // A failed QCOMPARE leaves the test, so this also guards the at(1) and at(2) below against
        // an index out of range.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(1).notificationText().value(),
                 QStringLiteral("Egy tokent csak egyszer lehet felhasználni (árvíztűrő tükörfúrógép)."));
        // A bare ampersand is not allowed in XML text, so finding a plain one here shows that the
        // escaped form was resolved on reading.
        QCOMPARE(items.at(2).notificationText().value(), QStringLiteral("Third notice & last."));
        const QString xml = written(answer);
        // The wrapper must appear once around all entries, not once for each of the three.
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("notifications")), 1);
        QCOMPARE(XmlTestUtil::countElements(xml, QStringLiteral("notification")), 3);

        // Without notifications there is no wrapper; a notification without text keeps the
        // required element, empty.
        NAVCOMMON::BasicResultType result = answer.result();
        result.setNotifications(NAVCOMMON::NotificationsType());
        answer.setResult(result);
        QCOMPARE(XmlTestUtil::countElements(written(answer), QStringLiteral("notifications")), 0);
        NAVCOMMON::NotificationsType one;
        NAVCOMMON::NotificationType bare;
        NAVCOMMON::NotificationCode code;
        // Longer than allowed on purpose. No XML is involved up to the check of the value, so the
        // cut from 150 to 100 characters happens on the way through the setters and not only in
        // fromXml.
        code.setValue(QString(150, QLatin1Char('C')));
        bare.setNotificationCode(code);
        one.append(bare);
        result.setNotifications(one);
        QCOMPARE(result.notifications().items().at(0).notificationCode().value(), QString(100, QLatin1Char('C')));
        const QString resultXml = written(result);
        QCOMPARE(XmlTestUtil::countElements(resultXml, QStringLiteral("notificationText")), 1);
    }

    // The rows carry whole XML texts, not file names, so that small variants can stand beside the
    // fixture.
    void tokenExchange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("refusal"); // part of the reader's message; empty: read
        const QString fixtureText = fixture(QStringLiteral("TokenExchangeResponse.xml"));
        QDomDocument document;
        document.setContent(fixtureText, true);
        // The expected token is taken from the fixture with Qt's own DOM, independent of the class
        // under test. The lookup goes by namespace and local name, which is why the document was
        // parsed with namespaces on.
        const QString fixtureToken =
            document.elementsByTagNameNS(kApi, QStringLiteral("encodedExchangeToken")).at(0).toElement().text();
        // The validity starts at 30.123 seconds while the timestamp in the same file's header is
        // 30.120, so taking one for the other would show.
        QTest::newRow("fixture") << fixtureText << fixtureToken << utc(2021, 5, 20, 8, 15, 30, 123) << utc(2021, 5, 20, 8, 20, 30)
                                 << QString();
        // Blanks and line breaks around the token are dropped, but the one inside stays: the text
        // gives "QUJD\nREVG". Short fractions are read as decimals, so .1 is 100 ms and .12 is 120
        // ms.
        QTest::newRow("token in blanks and line breaks")
            << "<TokenExchangeResponse xmlns=\"" + kApi +
                   "\"><encodedExchangeToken>\n   QUJD\nREVG  \n</encodedExchangeToken>"
                   "<tokenValidityFrom>2021-01-01T00:00:00.1Z</tokenValidityFrom>"
                   "<tokenValidityTo>2021-01-01T00:05:00.12Z</tokenValidityTo></TokenExchangeResponse>"
            << "QUJD\nREVG" << utc(2021, 1, 1, 0, 0, 0, 100) << utc(2021, 1, 1, 0, 5, 0, 120) << QString();
        // Empty elements count as not set and are no reason to refuse the answer. The start of
        // validity is left out altogether and must give the same result as an empty one.
        QTest::newRow("empty validity, no token") << "<api:TokenExchangeResponse xmlns:api=\"" + kApi +
                                                         "\"><api:encodedExchangeToken/>"
                                                         "<api:tokenValidityTo/></api:TokenExchangeResponse>"
                                                  << "" << QDateTime() << QDateTime() << QString();
        // A validity that is no timestamp makes the answer one that does not fit.
        QTest::newRow("validity that is no timestamp")
            << "<api:TokenExchangeResponse xmlns:api=\"" + kApi +
                   "\"><api:encodedExchangeToken/>"
                   "<api:tokenValidityTo>2021-01-01 00:05:00</api:tokenValidityTo></api:TokenExchangeResponse>"
            << "" << QDateTime() << QDateTime() << "'2021-01-01 00:05:00' is no timestamp";
    }
    void tokenExchange()
    {
        QFETCH(QString, text);
        QFETCH(QString, token);
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, refusal);
        NAVAPI::TokenExchangeResponse answer;
        QVERIFY(!answer.isSet());
        if (!refusal.isEmpty()) {
            // The reader logs the reason as well as throwing it. The expectation must be
            // registered before the call, and the test fails if the message never comes. A pattern
            // is used because the row holds only part of the sentence; escaping makes it match
            // literally.
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(refusal)));
            QVERIFY(NavFixtures::thrownMessage([&] { answer.fromXml(text); }).contains(refusal));
            // A refused answer is not looked into further, so the token and time columns of such a
            // row have no effect.
            return;
        }
        QCOMPARE(NavFixtures::thrownMessage([&] { answer.fromXml(text); }), QString());
        QCOMPARE(answer.encodedExchangeToken().value(), token);
        QCOMPARE(answer.encodedExchangeToken().isSet(), !token.isEmpty());
        QCOMPARE(answer.tokenValidityFrom().dateTime(), from);
        QCOMPARE(answer.tokenValidityTo().dateTime(), to);
        QCOMPARE(answer.tokenValidityTo().isSet(), to.isValid());
        // Being set depends on values, not on elements being present. The fixture row has a token
        // and gives true; the row "empty validity, no token" has elements but neither a token nor
        // a start, and gives false.
        QCOMPARE(answer.isSet(), !token.isEmpty() || from.isValid());

        // A copy holds the same envelope and token.
        NAVAPI::TokenExchangeResponse copy(answer);
        // Comparing the written forms covers all that is written at once, without a getter call
        // for each member.
        QCOMPARE(written(copy), written(answer));
    }

    void transactionId_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("transactionId");
        QTest::newRow("manage invoice") << "ManageInvoiceResponse.xml"
                                        << "ManageInvoiceResponse"
                                        << "3H5LU6Y2CB8NF1SE";
        // This id differs from the one above only in its last letter, F instead of E, so a mix-up
        // of the two files is noticed.
        QTest::newRow("notifications") << "ManageInvoiceResponse_notifications.xml"
                                       << "ManageInvoiceResponse"
                                       << "3H5LU6Y2CB8NF1SF";
        QTest::newRow("manage annulment") << "ManageAnnulmentResponse.xml"
                                          << "ManageAnnulmentResponse"
                                          << "3HCNXVJ8RR4P5X7B";
    }
    void transactionId()
    {
        QFETCH(QString, file);
        QFETCH(QString, root);
        QFETCH(QString, transactionId);
        std::unique_ptr<XML::BaseXMLType> answer = makeAnswer(root);
        answer->fromXml(fixture(file));
        // The cast goes through the base shared by both operations. It gives null if a class does
        // not derive from it, and the check below then ends the test before the pointer is used.
        auto* transaction = dynamic_cast<NAVAPI::TransactionResponseType*>(answer.get());
        QVERIFY(transaction);
        QCOMPARE(transaction->transactionId().value(), transactionId);
        QVERIFY(transaction->isSet());
        QCOMPARE(transaction->result().funcCode().value(), NAVCOMMON::FunctionCode::Ok);
    }

    void transactionIdLimits()
    {
        NAVAPI::ManageInvoiceResponse answer;
        QVERIFY(!answer.isSet());
        // The text has no header, result or software, and reading does not insist on them. The id
        // of 40 characters is cut to 30. The same object is read into again below, on purpose.
        answer.fromXml(
            QStringLiteral("<ManageInvoiceResponse xmlns=\"%1\"><transactionId>%2</transactionId></ManageInvoiceResponse>")
                .arg(kApi, QString(40, QLatin1Char('X'))));
        QCOMPARE(answer.transactionId().value(), QString(30, QLatin1Char('X')));
        // A later answer without one leaves none: nothing of an earlier answer survives.
        answer.fromXml(QStringLiteral("<ManageInvoiceResponse xmlns=\"%1\"/>").arg(kApi));
        QVERIFY(!answer.transactionId().isSet());
    }

    void generalError_data()
    {
        // The three lists run in parallel: index 1 is CRITICAL, INVALID_REQUEST_SIGNATURE and the
        // Hungarian text of one message. A value that is not in the file is an empty string, so
        // that the positions stay aligned.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("resultCodes");
        QTest::addColumn<QStringList>("errorCodes");
        QTest::addColumn<QStringList>("messages");
        // The first message is written as two literals without a comma between them. They join
        // into one string, so each list has three entries.
        QTest::newRow("three messages")
            << "GeneralErrorResponse.xml" << QStringList({"ERROR", "CRITICAL", "ERROR"})
            << QStringList({"SCHEMA_VIOLATION", "INVALID_REQUEST_SIGNATURE", ""})
            << QStringList({"cvc-pattern-valid: Value '1234567' is not facet-valid with respect to pattern '[0-9]{8}' "
                            "for type 'TaxpayerIdType'.",
                            "A kérés aláírása érvénytelen.", ""});
        QTest::newRow("no messages") << "GeneralErrorResponse_noMessages.xml" << QStringList() << QStringList() << QStringList();
    }
    void generalError()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, resultCodes);
        QFETCH(QStringList, errorCodes);
        QFETCH(QStringList, messages);
        NAVAPI::GeneralErrorResponseType answer;
        answer.fromXml(fixture(file));
        // This holds for the file without messages too: the values of the envelope are enough for
        // the answer to count as set.
        QVERIFY(answer.isSet());
        QStringList results, errors, texts;
        const QList<NAVAPI::TechnicalValidationMessages> items = answer.technicalValidationMessages().items();
        for (const NAVAPI::TechnicalValidationMessages& m : items) {
            results << m.validationResultCode().value();
            errors << m.validationErrorCode().value();
            texts << m.message().value();
        }
        QCOMPARE(results, resultCodes);
        QCOMPARE(errors, errorCodes);
        QCOMPARE(texts, messages);
        // Written back: the envelope, then the messages, each in api with common members.
        const QString xml = written(answer);
        QDomDocument document;
        document.setContent(xml, true);
        QStringList order;
        // Walks only the direct children of the root, so the order of the top level is recorded
        // without names from inside the header or the result.
        for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
            order << e.localName();
            if (e.localName() == QLatin1String("technicalValidationMessages")) {
                QCOMPARE(e.namespaceURI(), kApi);
                QCOMPARE(e.firstChildElement().namespaceURI(), kCommon);
            }
        }
        // The expected list grows with the row: three messages give six names, no messages give
        // just the three of the envelope. A schema sequence fixes the order, so the right elements
        // in another order would not do.
        QCOMPARE(order, QStringList({"header", "result", "software"}) +
                            QStringList(QList<QString>(resultCodes.size(), QStringLiteral("technicalValidationMessages"))));
        // A message with only its result code is written with only that.
        if (resultCodes.size() == 3) {
            // The index counts from 0, so 2 is the third message. Counting inside this piece is
            // necessary because the other two messages and the result have such elements of their
            // own.
            const QString last = XmlTestUtil::extractElement(xml, QStringLiteral("technicalValidationMessages"), 2);
            QCOMPARE(XmlTestUtil::countElements(last, QStringLiteral("validationErrorCode")), 0);
            QCOMPARE(XmlTestUtil::countElements(last, QStringLiteral("message")), 0);
        }
    }

    // Texts are cut to the schema's lengths on reading; line breaks become blanks.
    void resultLimits()
    {
        // Each value breaks one rule: 2000, 60 and 120 characters are to become 1024, 50 and 100,
        // CRITICALLY loses its last two letters, and WARN has blanks around it that must go. All
        // five arguments go into one arg() call, so inserted text is not searched for placeholders
        // again.
        const QString text =
            QStringLiteral("<GeneralErrorResponse xmlns=\"%4\" xmlns:c=\"%5\"><c:result><c:message>%1</c:message>"
                           "<c:errorCode>%2</c:errorCode><c:funcCode> WARN </c:funcCode></c:result>"
                           "<technicalValidationMessages><c:message>line\nbreak</c:message>"
                           "<c:validationResultCode>CRITICALLY</c:validationResultCode>"
                           "<c:validationErrorCode>%3</c:validationErrorCode></technicalValidationMessages>"
                           "</GeneralErrorResponse>")
                .arg(QString(2000, QLatin1Char('m')), QString(60, QLatin1Char('e')), QString(120, QLatin1Char('v')), kApi,
                     kCommon);
        NAVAPI::GeneralErrorResponseType answer;
        answer.fromXml(text);
        const NAVCOMMON::BasicResultType result = answer.result();
        QCOMPARE(result.message().value(), QString(1024, QLatin1Char('m')));
        QCOMPARE(result.errorCode().value(), QString(50, QLatin1Char('e')));
        QCOMPARE(result.funcCode().value(), QStringLiteral("WARN"));
        const NAVAPI::TechnicalValidationMessages message = answer.technicalValidationMessages().at(0);
        QCOMPARE(message.message().value(), QStringLiteral("line break"));
        QCOMPARE(message.validationResultCode().value(), QStringLiteral("CRITICAL"));
        QCOMPARE(message.validationErrorCode().value(), QString(100, QLatin1Char('v')));
    }

    // The file column holds either a fixture name or the XML itself. The message is the complete
    // sentence, compared exactly.
    void rootNameChecked_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("message");
        QTest::newRow("invoice answer as annulment") << "ManageInvoiceResponse.xml"
                                                     << "ManageAnnulmentResponse"
                                                     << "Expected 'ManageAnnulmentResponse', got 'ManageInvoiceResponse'.";
        QTest::newRow("annulment answer as invoice") << "ManageAnnulmentResponse.xml"
                                                     << "ManageInvoiceResponse"
                                                     << "Expected 'ManageInvoiceResponse', got 'ManageAnnulmentResponse'.";
        QTest::newRow("error as invoice") << "GeneralErrorResponse.xml"
                                          << "ManageInvoiceResponse"
                                          << "Expected 'ManageInvoiceResponse', got 'GeneralErrorResponse'.";
        QTest::newRow("token answer as error") << "TokenExchangeResponse.xml"
                                               << "GeneralErrorResponse"
                                               << "Expected 'GeneralErrorResponse', got 'TokenExchangeResponse'.";
        // The expected name is given plain, the found one as it stands in the text. The namespace
        // is right here, so the message does not mention it.
        QTest::newRow("prefix kept in message") << "<a:ManageInvoiceResponse xmlns:a=\"" + kApi + "\"/>"
                                                << "TokenExchangeResponse"
                                                << "Expected 'TokenExchangeResponse', got 'a:ManageInvoiceResponse'.";
        // The local name is the right one, so only the namespace can cause the refusal, and the
        // message then names it.
        QTest::newRow("other namespace")
            << "<a:TokenExchangeResponse xmlns:a=\"urn:x\"/>"
            << "TokenExchangeResponse"
            << "Expected 'TokenExchangeResponse', got 'a:TokenExchangeResponse' of the namespace 'urn:x'.";
        QTest::newRow("empty text") << ""
                                    << "TokenExchangeResponse"
                                    << "XML error: the document is empty.";
        // The name has 21 characters and the two brackets make 23, so the column in the message is
        // the end of the text, where the closing tag is still awaited.
        QTest::newRow("not XML") << "<TokenExchangeResponse>"
                                 << "TokenExchangeResponse"
                                 << "XML error at line 1, column 23: Premature end of document.";
    }
    void rootNameChecked()
    {
        QFETCH(QString, file);
        QFETCH(QString, root);
        QFETCH(QString, message);
        // The ending decides: "GeneralErrorResponse.xml" is loaded, while the inline texts and the
        // empty one do not end in .xml and are parsed as they are.
        const QString text = file.endsWith(QLatin1String(".xml")) ? fixture(file) : file;
        // With a plain string the whole logged line has to match, so this checks that the log and
        // the exception carry the same sentence.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        std::unique_ptr<XML::BaseXMLType> answer = makeAnswer(root);
        QCOMPARE(NavFixtures::thrownMessage([&] { answer->fromXml(text); }), message);
        // Nothing was read: the header keeps the values of a new one.
        auto* envelope = dynamic_cast<NAVAPI::BasicOnlineInvoiceResponseType*>(answer.get());
        QVERIFY(envelope);
        QVERIFY(!envelope->header().requestId().isSet());
        QVERIFY(!envelope->result().funcCode().isSet());

        // The envelope reader takes any root of the authority's namespaces, and nothing else: a
        // text that is no XML or of another namespace fails there too, with the same sentence.
        NAVAPI::BasicOnlineInvoiceResponseType any;
        // Derived from the message, so the table needs no further column. It is true for the last
        // three rows: other namespace, empty text and not XML. The first five are proper answers
        // of the wrong kind, which the envelope reader must accept.
        const bool notAnAnswer = message.startsWith(QLatin1String("XML error")) || message.contains(QLatin1String("urn:x"));
        // Empty means that no exception is expected. XML errors read the same for both readers,
        // but for a foreign namespace the envelope reader has no single root name to ask for and
        // words its refusal differently.
        const QString envelopeMessage = !notAnAnswer ? QString()
                                        : message.startsWith(QLatin1String("XML error"))
                                            ? message
                                            : QStringLiteral("Expected an element of the tax authority's namespaces, got "
                                                             "'a:TokenExchangeResponse' of the namespace 'urn:x'.");
        // Registered only when a refusal is due, because an expected message that does not arrive
        // would fail the accepted rows.
        if (notAnAnswer)
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(envelopeMessage));
        QCOMPARE(NavFixtures::thrownMessage([&] { any.fromXml(text); }), envelopeMessage);
        // Covers three outcomes in one line: the fixtures contain the element and must set the
        // code, the accepted but empty a:ManageInvoiceResponse leaves it unset, and so do the
        // refused texts.
        QCOMPARE(any.result().funcCode().isSet(), text.contains(QLatin1String("funcCode")));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the output of moc
// has to be included below, after the class definition.
TB_XML_TEST(TstNavResponses)
#include "tst_navresponses.moc"
