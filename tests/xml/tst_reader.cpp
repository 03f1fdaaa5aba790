/*
 * Holds the reader to its limits: what it refuses, with which message and place, what it passes
 * over and what it reads whole. Documents are put together from fixtures and short texts, and
 * reach the reader as text, as bytes or through a device. failureOf() turns a thrown parse error
 * into a Failure, so a test can compare message, line and column, and an empty message stands for
 * a document that was read. The limits set through XML::setReaderLimits() outlast a reading, so
 * cleanup() puts the defaults back. A refusal is also logged as critical, which ignoreMessage()
 * has to announce beforehand.
 */
#include "NavFixtures.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/api/QueryInvoiceDataResponseType.h"
#include "nav/api/QueryTransactionStatusResponse.h"
#include "xml/DocumentReader.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QXmlParseException>
#include <QXmlStreamReader>
#include <memory>

// Answers come from the network: whatever arrives, reading ends quickly with a sentence saying
// what is wrong, and nothing of another namespace is ever taken for the authority's.
namespace {

using XmlTestUtil::kApi;
using XmlTestUtil::kCommon;

// Wraps the text as the content of common:result in a QueryTransactionStatusResponse. What comes
// back has no XML declaration, which is why a document type or a declaration can be put in front
// of it.
QString answer(const QString& resultContent) { return NavFixtures::resultAnswer(resultContent); }

// Levels of elements below common:result.
QString nested(int levels) { return QStringLiteral("<a>").repeated(levels) + QStringLiteral("</a>").repeated(levels); }

// Peak resident memory of the process so far, in kB (Linux).
qint64 peakMemoryKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    // Where the file cannot be opened, both readings are -1 and their difference is 0.
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // From "VmHWM:   20480 kB" mid(6) leaves the part after the colon, trimmed() takes off the
        // outer blanks, and the first piece before a blank is 20480.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// What a reading ended with. The defaults stand for no error; an error without a place must also
// leave line at 0 or below, which hostileDocuments() checks.
struct Failure
{
    QString message;
    int line = -1;
    int column = -1;
};

// Runs the reading and catches the parse error it may throw; exceptions of other types pass
// through to the caller.
template <class F>
Failure failureOf(F&& read)
{
    Failure failure;
    try {
        read();
    } catch (QXmlParseException* e) {
        // Thrown as a pointer, so the catcher owns it; the unique_ptr frees it after its fields
        // are copied out.
        std::unique_ptr<QXmlParseException> owned(e);
        failure.message = owned->message();
        failure.line = owned->lineNumber();
        failure.column = owned->columnNumber();
    }
    return failure;
}

// Reads an answer as the client reads it; the message of its refusal, empty when it was read.
template <class Answer>
QString readAsTheClient(const QByteArray& bytes, Answer& answer, qint64& omitted)
{
    // Lists are cut as answerLists() says, and the rest is counted in omitted. The temporary
    // document lives until the whole expression ends, so the element handed to fromDomElement()
    // stays usable.
    return failureOf(
               [&] { answer.fromDomElement(XML::parseDocumentBytes(bytes, XML::answerLists(), omitted).documentElement()); })
        .message;
}

} // namespace

class TstReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, also after a failed one, so a lowered limit cannot
    // reach the next row.
    void cleanup() { XML::setReaderLimits(XML::ReaderLimits()); }

    // Each hostile or broken body, through the operation's reader and through the envelope reader
    // that reads any answer, from a text and from a device.
    void hostileDocuments_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("typedMessage");    // the operation's reader
        QTest::addColumn<QString>("envelopeMessage"); // the envelope reader; empty: same as typed
        QTest::addColumn<bool>("located");            // the message names line and column
        const QString dtd = QStringLiteral("Document type declarations are not accepted.");
        QTest::newRow("document type declaration")
            << "<!DOCTYPE r [<!ENTITY a \"x\">]>" + answer("<common:funcCode>&a;</common:funcCode>") << dtd << "" << true;
        QTest::newRow("entity amplification, 600 KB") << NavFixtures::entityAmplification(600 * 1024) << dtd << "" << true;
        QTest::newRow("external entity") << "<!DOCTYPE r SYSTEM \"file:///etc/passwd\">" + answer(QString()) << dtd << "" << true;
        QTest::newRow("undeclared entity") << answer("<common:funcCode>&x;</common:funcCode>") << "Entity 'x' not declared."
                                           << "" << true;
        QTest::newRow("nested 100000 deep") << NavFixtures::deepNesting(100000) << "Elements are nested deeper than 64 levels."
                                            << "" << true;
        QTest::newRow("truncated") << answer("<common:funcCode>OK</common:funcCode>").left(90) << "Premature end of document."
                                   << "" << true;
        // There is no place to name in an empty document, so located is false and the line of the
        // failure must not be above 0.
        QTest::newRow("empty") << ""
                               << "XML error: the document is empty."
                               << "" << false;
        QTest::newRow("blanks only") << " \r\n\t "
                                     << "XML error: the document is empty."
                                     << "" << false;
        // Well-formed XML, so it is the root element that gets it refused, and the readers word
        // that differently: the operation's names the one element it wants, the envelope's only
        // the namespaces.
        QTest::newRow("HTML error page")
            << "<html><head><title>502 Bad Gateway</title></head><body><h1>502</h1></body></html>"
            << "Expected 'QueryTransactionStatusResponse', got 'html' without a namespace."
            << "Expected an element of the tax authority's namespaces, got 'html' without a namespace." << true;
        // The open br makes the body's end tag a mismatch. The parser stops there, before the
        // root's name matters, so both readers say the same.
        QTest::newRow("HTML that is no XML") << "<html><body>Service down<br></body></html>"
                                             << "Opening and ending tag mismatch."
                                             << "" << true;
        QTest::newRow("answer of another namespace")
            << "<QueryTransactionStatusResponse xmlns=\"urn:evil\"/>"
            << "Expected 'QueryTransactionStatusResponse', got 'QueryTransactionStatusResponse' of the namespace 'urn:evil'."
            << "Expected an element of the tax authority's namespaces, got 'QueryTransactionStatusResponse' of the "
               "namespace 'urn:evil'."
            << true;
        // At 200 KB this row falls under the check for large documents below: the error has to be
        // placed within the first tenth, near where the comment opens, and not at the end of the
        // text.
        QTest::newRow("comment without its end")
            << answer("<common:funcCode>OK</common:funcCode><!-- " + QString(200 * 1024, QLatin1Char('c')))
            << "Premature end of document: '-->' is missing."
            << "" << true;
        QTest::newRow("CDATA section without its end")
            << answer("<common:message><![CDATA[" + QString(200 * 1024, QLatin1Char('c')))
            << "Premature end of document: ']]>' is missing."
            << "" << true;
        // Neither the first nor the last code may win: with ERROR and OK in one result the answer
        // is refused.
        QTest::newRow("second function code")
            << answer("<common:funcCode>ERROR</common:funcCode><common:funcCode>OK</common:funcCode>")
            << "The element 'funcCode' occurs more than once in 'result'."
            << "" << true;
    }
    void hostileDocuments()
    {
        QFETCH(QString, document);
        QFETCH(QString, typedMessage);
        QFETCH(QString, envelopeMessage);
        QFETCH(bool, located);
        if (envelopeMessage.isEmpty())
            envelopeMessage = typedMessage;
        // The peak does not fall again, so the later difference shows only growth beyond this
        // mark. The document is already in memory here; its UTF-8 copy and the readings are what
        // can raise the peak from now on.
        const qint64 memoryBefore = peakMemoryKb();
        const QByteArray bytes = document.toUtf8();
        // Through the operation's reader and the envelope's, each from the text and from a device.
        for (int i = 0; i < 4; ++i) {
            std::unique_ptr<XML::BaseXMLType> reader;
            if (i % 2 == 0)
                reader = std::make_unique<NAVAPI::QueryTransactionStatusResponse>();
            else
                reader = std::make_unique<NAVAPI::BasicOnlineInvoiceResponseType>();
            // A new buffer for each pass starts at position 0; setData() has to come before
            // open(), since it does nothing on an open buffer.
            QBuffer buffer;
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(".")));
            const Failure failure = failureOf([&] {
                if (i < 2)
                    reader->fromXml(document);
                else
                    reader->fromXml(&buffer);
            });
            const QString expected = i % 2 == 0 ? typedMessage : envelopeMessage;
            QVERIFY2(failure.message.contains(expected), qPrintable(failure.message));
            QCOMPARE(failure.line > 0, located);
            if (located && failure.message.startsWith(QLatin1String("XML error")))
                QVERIFY2(failure.message.contains(QStringLiteral("line %1, column ").arg(failure.line)),
                         qPrintable(failure.message));
            // Stopped where the document goes wrong, not after working through what it asks for: the
            // place named lies within the first tenth of a large document.
            static const QRegularExpression column(QStringLiteral("column (\\d+)"));
            const QRegularExpressionMatch place = column.match(failure.message);
            // For the 600 KB entity document the column must be below about 61,000; documents of
            // up to 100 KB are not held to this.
            if (bytes.size() > 100 * 1024 && place.hasMatch())
                QVERIFY2(failure.line == 1 && place.captured(1).toLongLong() < bytes.size() / 10, qPrintable(failure.message));
        }
        const qint64 memoryAfter = peakMemoryKb();
        QVERIFY2(memoryAfter - memoryBefore < 20 * 1024, qPrintable(QString::number(memoryAfter - memoryBefore)));
    }

    // The markup check counts start tags only where markup starts: '<' inside comments, CDATA and
    // processing instructions and '>' inside attribute values do not fool it.
    void markupCheck_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("accepted");
        // A hundred start tags without end tags: counted as elements, they would pass the 64
        // levels and leave the document unbalanced.
        const QString many = QStringLiteral("<a>").repeated(100);
        QTest::newRow("tags in a comment") << "<!--" + many + "-->" << true;
        QTest::newRow("tags in CDATA") << "<common:message><![CDATA[" + many + "]]></common:message>" << true;
        QTest::newRow("tags in a processing instruction") << "<?note " + many + "?>" << true;
        // Taking the first '>' or '/>' for the tag's end would leave part of the attributes behind
        // as text and lose count of the open elements.
        QTest::newRow("'>' and '/>' in attribute values") << "<x a=\"1>2\" b='/>'><y c=\"/>\"/></x>" << true;
        // The root and common:result are levels 1 and 2, so 62 more reach 64, the last depth
        // accepted, and the 63 of the next row reach 65.
        QTest::newRow("62 levels below the root's two") << nested(62) << true;
        QTest::newRow("63 levels below them") << nested(63) << false;
        // Each element closes before the next opens, so the depth stays at 3; the limit is on open
        // elements, not on their number.
        QTest::newRow("100 empty elements side by side") << QStringLiteral("<e/>").repeated(100) << true;
    }
    void markupCheck()
    {
        QFETCH(QString, content);
        QFETCH(bool, accepted);
        if (!accepted)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("nested deeper than 64 levels")));
        NAVAPI::BasicOnlineInvoiceResponseType envelope;
        QCOMPARE(failureOf([&] { envelope.fromXml(answer(content)); }).message.isEmpty(), accepted);
    }

    // A document larger than the limit is refused before it is parsed.
    void sizeLimit()
    {
        // The first member is the document's size in characters. The 2000 letters of the message
        // alone are twice that.
        XML::setReaderLimits({1000, 64});
        const QString document =
            answer(QStringLiteral("<common:message>%1</common:message>").arg(QString(2000, QLatin1Char('m'))));
        QTest::ignoreMessage(QtCriticalMsg, "XML error: the document is larger than 1000 characters.");
        NAVAPI::QueryTransactionStatusResponse response;
        QCOMPARE(failureOf([&] { response.fromXml(document); }).message,
                 QStringLiteral("XML error: the document is larger than 1000 characters."));
        QBuffer buffer;
        buffer.setData(document.toUtf8());
        buffer.open(QIODevice::ReadOnly);
        QTest::ignoreMessage(QtCriticalMsg, "XML error: the document is larger than 1000 characters.");
        QCOMPARE(failureOf([&] { response.fromXml(&buffer); }).message,
                 QStringLiteral("XML error: the document is larger than 1000 characters."));
        // The same object and the same text, now within the limit: the two refusals above leave
        // the object able to read, and a new limit holds from the next reading.
        XML::setReaderLimits({100000, 64});
        QCOMPARE(failureOf([&] { response.fromXml(document); }).message, QString());
    }

    // One text or start tag longer than the limit, an element with more attributes than the
    // limit and more nodes than the limit are refused before a DOM is built, wherever they stand;
    // comments and processing instructions of any length are passed over unread, and the texts
    // around them read as one.
    void longMarkup_data()
    {
        QTest::addColumn<QString>("result");  // the content of common:result
        QTest::addColumn<QString>("refusal"); // empty: read
        QTest::addColumn<QString>("message"); // the message read
        const QString limit = QStringLiteral("1000");
        const auto text = [](int length) { return QString(length, QLatin1Char('t')); };
        const auto message = [](const QString& content) {
            return "<common:funcCode>ERROR</common:funcCode><common:message>" + content + "</common:message>";
        };
        const QString tooLong = QStringLiteral("A text is longer than 1000 characters.");
        QTest::newRow("text at the limit") << message(text(1000)) << QString() << text(1000);
        QTest::newRow("text one longer") << message(text(1001)) << tooLong << QString();
        // White space between elements is text to the reader too and counts against the limit.
        QTest::newRow("blanks between elements")
            << "<common:funcCode>OK</common:funcCode>" + QString(1001, QLatin1Char(' ')) << tooLong << QString();
        // 500 and 501 characters, each within the limit, make one text of 1001, since the comment
        // between them does not divide it.
        QTest::newRow("text around a comment") << message(text(500) + "<!-- c -->" + text(501)) << tooLong << QString();
        QTest::newRow("text and CDATA") << message(text(500) + "<![CDATA[" + text(501) + "]]>") << tooLong << QString();
        // The value is 1000 characters long, as much as a text may be; the tag's name and quotes
        // bring the start tag above the limit.
        QTest::newRow("attribute value") << "<common:funcCode a=\"" + text(1000) + "\">ERROR</common:funcCode>"
                                         << "A start tag is longer than " + limit + " characters." << QString();
        const auto attributes = [](int count) {
            QString list;
            for (int i = 1; i <= count; ++i)
                list += QStringLiteral(" a%1=\"\"").arg(i);
            return "<common:funcCode" + list + ">ERROR</common:funcCode>";
        };
        // With the five other nodes these are 69, and the next row has 70. Both are below the
        // hundred, so only the attributes' own limit is at work.
        QTest::newRow("64 attributes") << attributes(64) << QString() << QString();
        QTest::newRow("65 attributes") << attributes(65) << "An element has more than 64 attributes." << QString();
        // The root with its two namespace declarations, the result and its function code are five
        // of the hundred nodes, and so is a message.
        const QString tooManyNodes = QStringLiteral("The document holds more than 100 elements, attributes and CDATA sections.");
        const QString code = QStringLiteral("<common:funcCode>OK</common:funcCode>");
        QTest::newRow("100 nodes") << code + QStringLiteral("<e/>").repeated(95) << QString() << QString();
        QTest::newRow("101 nodes") << code + QStringLiteral("<e/>").repeated(96) << tooManyNodes << QString();
        // Attributes count like elements: 48 times an element and its attribute are 96, and with
        // the five before them 101.
        QTest::newRow("101 nodes with attributes")
            << code + QStringLiteral("<e a=\"1\"/>").repeated(48) << tooManyNodes << QString();
        // The message element is the sixth node, and 95 CDATA sections bring the count to 101;
        // their 95 characters are far below the text limit.
        QTest::newRow("101 nodes with CDATA sections")
            << message(QStringLiteral("<![CDATA[c]]>").repeated(95)) << tooManyNodes << QString();
        // Each of the three long pieces is a hundred times the text limit. What stands around
        // them, ab, cd and ef, has to arrive as one text.
        QTest::newRow("long comments and processing instructions")
            << "<!--" + text(100000) + "-->" + message("ab<!--" + text(100000) + "-->cd<?note " + text(100000) + "?>ef") + "<?n?>"
            << QString() << "abcdef";
    }
    void longMarkup()
    {
        QFETCH(QString, result);
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        XML::ReaderLimits limits;
        limits.maxTextCharacters = 1000;
        limits.maxNodes = 100;
        XML::setReaderLimits(limits);
        const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + answer(result);
        // Once from the text and once from bytes. The list named for the bytes does not occur in
        // these documents, so nothing is left out.
        for (bool bytes : {false, true}) {
            if (!refusal.isEmpty())
                QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(refusal)));
            NAVAPI::BasicOnlineInvoiceResponseType envelope;
            qint64 omitted = 0;
            const Failure failure = failureOf([&] {
                if (bytes)
                    envelope.fromDomElement(
                        XML::parseDocumentBytes(document.toUtf8(), {{QStringLiteral("notification")}, 5}, omitted)
                            .documentElement());
                else
                    envelope.fromXml(document);
            });
            QVERIFY2(refusal.isEmpty() ? failure.message.isEmpty() : failure.message.endsWith(refusal),
                     qPrintable(failure.message));
            if (refusal.isEmpty())
                QCOMPARE(envelope.result().message().value(), message);
            else
                QCOMPARE(failure.line, 2);
        }
    }

    // An element of another namespace is passed over, never read as ours: an ERROR stays an
    // ERROR, whatever a second "funcCode" of another namespace says.
    void otherNamespacesSkipped_data()
    {
        QTest::addColumn<QString>("result");
        QTest::newRow("prefixed") << "<common:funcCode>ERROR</common:funcCode>"
                                     "<e:funcCode xmlns:e=\"urn:evil\">OK</e:funcCode>";
        QTest::newRow("default namespace") << "<e:funcCode xmlns:e=\"urn:evil\">OK</e:funcCode>"
                                              "<common:funcCode>ERROR</common:funcCode>";
        QTest::newRow("no namespace") << "<common:funcCode>ERROR</common:funcCode><funcCode xmlns=\"\">OK</funcCode>";
    }
    void otherNamespacesSkipped()
    {
        QFETCH(QString, result);
        NAVAPI::BasicOnlineInvoiceResponseType envelope;
        // No refusal is expected either: unlike a second function code in the common namespace,
        // one of another namespace is no duplicate.
        QCOMPARE(failureOf([&] { envelope.fromXml(answer(result)); }).message, QString());
        QCOMPARE(envelope.result().funcCode().value(), QStringLiteral("ERROR"));
        NAVAPI::QueryTransactionStatusResponse typed;
        QCOMPARE(failureOf([&] { typed.fromXml(answer(result)); }).message, QString());
        QCOMPARE(typed.result().funcCode().value(), QStringLiteral("ERROR"));
    }

    // The long lists of an answer are read up to their first items, each parent's apart; the
    // others are counted. What follows a list, and a document without long lists, is read whole.
    void longLists_data()
    {
        QTest::addColumn<QList<int>>("lists"); // messages under each parent
        QTest::addColumn<QList<int>>("read");  // messages read under each parent
        QTest::addColumn<qint64>("omitted");
        QTest::newRow("none") << QList<int>{} << QList<int>{} << qint64(0);
        QTest::newRow("as many as are read") << QList<int>{5} << QList<int>{5} << qint64(0);
        QTest::newRow("more than are read") << QList<int>{12} << QList<int>{5} << qint64(7);
        // The five are counted anew for each parent: of 7 items 5 are read and 2 left out, the
        // other 3 are read whole, which makes 8 read in all.
        QTest::newRow("two parents") << QList<int>{7, 3} << QList<int>{5, 3} << qint64(2);
    }
    void longLists()
    {
        QFETCH(QList<int>, lists);
        QFETCH(QList<int>, read);
        QFETCH(qint64, omitted);
        QString results;
        for (int parent = 0; parent < lists.size(); ++parent) {
            results += QStringLiteral("<processingResult>");
            // Messages are numbered from 1, so the check below can tell that the first ones were
            // kept, and in their order.
            for (int i = 1; i <= lists.at(parent); ++i)
                results += QStringLiteral("<technicalValidationMessages><common:validationResultCode>ERROR"
                                          "</common:validationResultCode><common:message>%1</common:message>"
                                          "</technicalValidationMessages>")
                               .arg(i);
            // Stands after the list, so finding it shows that the reader goes on properly past the
            // items it left out.
            results += QStringLiteral("<invoiceStatus>ABORTED</invoiceStatus></processingResult>");
        }
        const QString document = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QueryTransactionStatusResponse "
                                                "xmlns=\"%1\" xmlns:common=\"%2\"><common:result><common:funcCode>OK"
                                                "</common:funcCode></common:result><processingResults>%3</processingResults>"
                                                "</QueryTransactionStatusResponse>")
                                     .arg(kApi, kCommon, results);
        XML::LongLists long5{{QStringLiteral("technicalValidationMessages")}, 5};
        // Only what is read counts against the nodes' limit: 23 nodes are read of the 44 of "more
        // than are read", 34 of the 40 of "two parents".
        XML::ReaderLimits limits;
        // With one list of 12, the root with its two declarations, common:result, its code,
        // processingResults and processingResult are 7 nodes; 5 messages of 3 elements and the
        // status bring them to 7 + 15 + 1 = 23. Counting the other 7 messages, 21 elements, would
        // give 44 and a refusal.
        limits.maxNodes = 40;
        XML::setReaderLimits(limits);
        qint64 left = -1;
        const QDomDocument dom = XML::parseDocumentBytes(document.toUtf8(), long5, left);
        QCOMPARE(left, omitted);
        NAVAPI::QueryTransactionStatusResponse typed;
        QCOMPARE(failureOf([&] { typed.fromDomElement(dom.documentElement()); }).message, QString());
        const auto parents = typed.processingResults().processingResult().items();
        QCOMPARE(parents.size(), read.size());
        for (int parent = 0; parent < read.size(); ++parent) {
            const auto messages = parents.at(parent).technicalValidationMessages().items();
            QCOMPARE(messages.size(), read.at(parent));
            for (int i = 0; i < messages.size(); ++i)
                QCOMPARE(messages.at(i).message().value(), QString::number(i + 1));
            QCOMPARE(parents.at(parent).invoiceStatus().value(), QStringLiteral("ABORTED"));
        }
    }

    // A text that is malformed where the long list is only counted is refused all the same.
    void longListsMalformedBeyondTheRead()
    {
        const QString item = QStringLiteral("<technicalValidationMessages><common:message>x</common:message>"
                                            "</technicalValidationMessages>");
        // Four items go in before the root's end tag, three well-formed and one malformed. With a
        // limit of 2, the malformed one lies in the part that is counted and not read.
        const QString document =
            answer(QStringLiteral("<common:funcCode>ERROR</common:funcCode>"))
                .replace(QStringLiteral("</QueryTransactionStatusResponse>"),
                         item.repeated(3) + QStringLiteral("<technicalValidationMessages><a></b></technicalValidationMessages>") +
                             QStringLiteral("</QueryTransactionStatusResponse>"));
        qint64 left = 0;
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral(".")));
        const Failure failure = failureOf([&] {
            XML::parseDocumentBytes(document.toUtf8(), {{QStringLiteral("technicalValidationMessages")}, 2}, left);
        });
        QVERIFY2(failure.message.contains(QLatin1String("mismatch")), qPrintable(failure.message));
        QVERIFY(failure.line > 0);
    }

    // The status answer of the service's largest batch, 100 invoices, is read with the messages
    // of every invoice up to the 200 of each kind read; more are counted, never refused. So is
    // the answer as it is stored and read back.
    void statusOfTheLargestBatch_data()
    {
        QTest::addColumn<int>("technical"); // messages of each invoice
        QTest::addColumn<int>("business");
        QTest::addColumn<int>("read"); // of each kind and invoice
        QTest::newRow("130 messages each (3.5 MB, 52,000 nodes)") << 130 << 0 << 130;
        QTest::newRow("250 of each kind each") << 250 << 250 << 200;
    }
    void statusOfTheLargestBatch()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(int, technical);
        QFETCH(int, business);
        QFETCH(int, read);
        const QByteArray bytes = NavFixtures::batchStatusAnswer(100, technical, business);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(QString::fromUtf8(bytes));
        QVERIFY2(valid, qPrintable(errors.left(2000)));

        qint64 omitted = -1;
        NAVAPI::QueryTransactionStatusResponse answer;
        QCOMPARE(readAsTheClient(bytes, answer, omitted), QString());
        // With 250 of each kind and 200 read, 100 * (50 + 50) = 10,000 messages are left out; with
        // 130 and none, qMin() takes away all there are and the sum is 0.
        QCOMPARE(omitted, qint64(100) * (technical - qMin(technical, read) + business - qMin(business, read)));
        QString stored;
        answer.saveToString(&stored, false);
        NAVAPI::QueryTransactionStatusResponse storedAnswer;
        // Read without a cut of the lists, so the stored text, which holds what the first reading
        // kept, has to fit the default limits by itself.
        QCOMPARE(failureOf([&] { storedAnswer.fromXml(stored); }).message, QString());
        for (const NAVAPI::QueryTransactionStatusResponse* reading : {&answer, &storedAnswer}) {
            const auto results = reading->processingResults().processingResult().items();
            QCOMPARE(results.size(), 100);
            for (int r = 0; r < results.size(); ++r) {
                const auto& result = results.at(r);
                QCOMPARE(result.index().value(), QString::number(r + 1));
                QCOMPARE(result.invoiceStatus().value(), QStringLiteral("ABORTED"));
                const auto technicalRead = result.technicalValidationMessages().items();
                const auto businessRead = result.businessValidationMessages().items();
                QCOMPARE(technicalRead.size(), qMin(technical, read));
                QCOMPARE(businessRead.size(), qMin(business, read));
                // The fixture starts its messages with invoice and message number, so in the row
                // with 250 the last one read for the first invoice begins "1.200 ". The blank
                // closes the number: without it 1.20 would also match 1.200. Rows need at least
                // one technical message for last().
                const QString last = QStringLiteral("%1.%2 ").arg(r + 1).arg(technicalRead.size());
                QVERIFY2(technicalRead.last().message().value().startsWith(last), qPrintable(last));
            }
        }
    }

    // The look-up of an invoice as large as the service takes is read whole: its invoice data
    // are the invoice's bytes.
    void lookUpOfALargeInvoice_data()
    {
        QTest::addColumn<int>("invoiceBytes");
        QTest::newRow("7 MB") << 7 * 1000 * 1000;
        QTest::newRow("the most the service takes") << int(XML::Authority::kInvoiceDataBytes);
    }
    void lookUpOfALargeInvoice()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(int, invoiceBytes);
        QByteArray invoice = NavFixtures::largeInvoiceData(invoiceBytes);
        QVERIFY(invoice.size() >= invoiceBytes - 4096);
        // Cuts the fixture down to the size asked for. The invoice need not stay well-formed,
        // since it travels as Base64 inside the answer.
        invoice.truncate(invoiceBytes);
        const QByteArray bytes = NavFixtures::lookUpAnswer(invoice, "4ZJDQ8FW3NKPB1TA");
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(QString::fromUtf8(bytes));
        QVERIFY2(valid, qPrintable(errors.left(2000)));

        qint64 omitted = -1;
        NAVAPI::QueryInvoiceDataResponseType answer;
        // 7 MB of invoice are about 9.3 million Base64 characters in one text, and the default
        // limits have to let them through.
        QCOMPARE(readAsTheClient(bytes, answer, omitted), QString());
        QCOMPARE(omitted, qint64(0));
        const NAVAPI::InvoiceDataResultType result = answer.invoiceDataResult();
        QCOMPARE(result.auditData().transactionId().value(), QStringLiteral("4ZJDQ8FW3NKPB1TA"));
        QVERIFY(QByteArray::fromBase64(result.invoiceData().value().toLatin1()) == invoice);
    }

    // An error is placed in the text as it came, comments and processing instructions included,
    // line and column as the parser counts them on it, whichever way the text is read.
    void errorPlacedInTheOriginal_data()
    {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        const QByteArray start = "<QueryTransactionStatusResponse xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\">\n";
        QTest::newRow("on line 9 after a 6-line comment")
            << declaration + start + "<!-- 1\n2\n3\n4\n5\n6 -->\n  <index>1</indx>\n"
            << 9 << 17;
        QTest::newRow("after comments on its own line")
            << declaration + start + "<a><!-- x --><b>t<!--\n-->u</b><!-- y --></c>" << 4 << 22;
        QTest::newRow("after processing instructions") << declaration + start + "<?p one\ntwo?>\n<a>&x;</a>" << 5 << 6;
        QTest::newRow("CR LF and lone CR line ends") << declaration + start + "<!-- a\r\nb\rc -->\r\n\t<a></b>" << 6 << 8;
        // Columns count characters, not bytes: 10 for the comment, 9 for the word, a blank and 7
        // for the tags make 27, where the bytes would be 32.
        QTest::newRow("characters of several bytes")
            << declaration + start + "<!-- \xc3\xa9 -->\xc3\xa1rv\xc3\xadzt\xc5\xb1r\xc5\x91 <a></b>" << 3 << 27;
        QTest::newRow("ending inside a comment's element") << declaration + start + "<a>\n<!-- long\n\n-->\n<b>" << 7 << 3;
    }
    void errorPlacedInTheOriginal()
    {
        QFETCH(QByteArray, document);
        QFETCH(int, line);
        QFETCH(int, column);
        // What the parser says on the original itself.
        QXmlStreamReader plain(document);
        // After an error atEnd() is true, so the loop ends at the place of the first error.
        while (!plain.atEnd())
            plain.readNext();
        QVERIFY(plain.hasError());
        QCOMPARE(plain.lineNumber(), qint64(line));
        QCOMPARE(plain.columnNumber(), qint64(column));
        const QString place = QStringLiteral("line %1, column %2: ").arg(line).arg(column);
        // 0 reads the text, 1 the bytes, 2 the bytes with the long lists cut; all three must name
        // the same place.
        for (int way = 0; way < 3; ++way) {
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QRegularExpression::escape(place)));
            qint64 omitted = 0;
            const Failure failure = failureOf([&] {
                if (way == 0)
                    XML::parseDocument(QString::fromUtf8(document));
                else if (way == 1)
                    XML::parseDocumentBytes(document);
                else
                    XML::parseDocumentBytes(document, XML::answerLists(), omitted);
            });
            QVERIFY2(failure.message.contains(place), qPrintable(failure.message));
            QCOMPARE(failure.line, line);
            QCOMPARE(failure.column, column);
        }
    }
};

TB_XML_TEST(TstReader)
#include "tst_reader.moc"
