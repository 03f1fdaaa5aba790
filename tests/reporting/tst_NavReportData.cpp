/*
 * Qt Test runs each test slot here once per row of the _data slot named after it, and QFETCH finds
 * a column by the name and type it was added with. Expected hashes come from an official sample
 * and from the openssl program, so they are independent of the code they check. Status answers
 * begin as short strings that statusAnswer expands into XML; the tests parse this into a response
 * object, read a ProcessingState from it, then repeat the reading from the response's storable
 * text. The class has no fields, so rows share nothing.
 */
#include "TestRegistry.h"
#include "TestSupport.h"
#include "XmlTestUtil.h"

#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ProcessingState.h"
#include "TB/reporting/TechnicalAnnulment.h"

#include <QDomDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimeZone>
#include <QtTest>

namespace {

using XmlTestUtil::kApi;
// Namespace lookups compare the whole URI, so elements of the annulment document are found under
// this one and not under kApi.
const QString kAnnul = QStringLiteral("http://schemas.nav.gov.hu/OSA/3.0/annul");

// SHA3-512 of the bytes as the openssl command computes it, upper case; empty without openssl.
QString opensslSha3(const QByteArray& bytes)
{
    // An empty path means that openssl was not found; the caller turns the empty result into a
    // failure.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    QTemporaryFile file;
    // The order matters: the file has a name only once it is open, and the flush moves the
    // buffered bytes to disk, where the separate openssl process reads them. Without it openssl
    // could hash an empty or cut file.
    if (openssl.isEmpty() || !file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return QString();
    QProcess process;
    process.start(openssl, {QStringLiteral("dgst"), QStringLiteral("-sha3-512"), file.fileName()});
    // False covers both a program that never started and one that overran the limit, so the exit
    // code is looked at only after a finished run.
    if (!process.waitForFinished(kWaitLimitMs) || process.exitCode() != 0)
        return QString();
    // "SHA3-512(file)= hex"
    const QString output = QString::fromLatin1(process.readAllStandardOutput()).trimmed();
    // The last field after a space is the hex, even when the temporary path itself has spaces.
    // Upper case matches the form in which the hashes are compared, as QCOMPARE is case-sensitive.
    return output.section(QLatin1Char(' '), -1).toUpper();
}

// Gives the text of the first element with this name in the namespace. With no such element, at(0)
// is a null node and the result is empty, so a comparison with a non-empty value fails instead of
// crashing. The document has to be parsed with namespace processing on.
QString text(QDomDocument document, const QString& ns, const QString& name)
{
    return document.elementsByTagNameNS(ns, name).at(0).toElement().text();
}

// A status answer with one processing result per entry of results: "STATUS|technical|business",
// each message list "code:text" items joined by ",", a code or a text left empty when missing;
// "code/error code:text" adds the authority's error code. The results are indexed 1, 2, ... in
// this order; an entry beginning "index/batchIndex#" has that index and batchIndex instead.
QString statusAnswer(const QStringList& results)
{
    // Writes one element per message. ns is the prefix of the child elements only, with its colon,
    // and is empty for the default namespace. Texts go in unescaped, so an entry must not contain
    // raw markup characters.
    const auto messages = [](const QString& list, const QString& element, const QString& ns) {
        QString xml;
        // Skipping empty parts makes an empty list give no element at all; a plain split would
        // return one empty string and write an empty message.
        for (const QString& message : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString codes = message.section(QLatin1Char(':'), 0, 0);
            // "ERROR/SCHEMA_VIOLATION:Sémahiba" gives code ERROR, error code SCHEMA_VIOLATION and
            // text Sémahiba. Without a slash the error code is empty, and without a colon the text
            // is. A text may hold further colons, since its section runs to the end, but no comma.
            const QString code = codes.section(QLatin1Char('/'), 0, 0);
            const QString errorCode = codes.section(QLatin1Char('/'), 1);
            const QString detail = message.section(QLatin1Char(':'), 1);
            xml += QStringLiteral("<%1>").arg(element);
            // A missing part leaves its element out instead of writing it empty, which is how the
            // rows without a code or a text are made.
            if (!code.isEmpty())
                xml += QStringLiteral("<%1validationResultCode>%2</%1validationResultCode>").arg(ns, code);
            if (!errorCode.isEmpty())
                xml += QStringLiteral("<%1validationErrorCode>%2</%1validationErrorCode>").arg(ns, errorCode);
            if (!detail.isEmpty())
                xml += QStringLiteral("<%1message>%2</%1message>").arg(ns, detail);
            xml += QStringLiteral("</%1>").arg(element);
        }
        return xml;
    };
    QString xml = QStringLiteral("<QueryTransactionStatusResponse xmlns=\"http://schemas.nav.gov.hu/OSA/3.0/api\" "
                                 "xmlns:common=\"http://schemas.nav.gov.hu/NTCA/1.0/common\"><common:header/>"
                                 "<common:result><common:funcCode>OK</common:funcCode></common:result><software/>");
    // With no entries the whole processingResults element is absent, not just empty.
    if (!results.isEmpty()) {
        xml += QStringLiteral("<processingResults>");
        int index = 1;
        // Taken by copy because the index prefix is cut off below.
        for (QString result : results) {
            // The counter advances for every entry, including those whose own index replaces it: a
            // plain entry placed fourth gets 4 whatever the earlier ones state.
            QString position = QString::number(index++);
            QString batchIndex;
            // "1/2#ABORTED|..." gives index 1, batchIndex 2 and the rest "ABORTED|...";
            // "2#PROCESSING||" gives index 2 and no batchIndex element. The first # anywhere in
            // the entry counts as the mark, so a message text must not contain one.
            if (const qsizetype mark = result.indexOf(QLatin1Char('#')); mark >= 0) {
                position = result.left(mark).section(QLatin1Char('/'), 0, 0);
                batchIndex = result.left(mark).section(QLatin1Char('/'), 1);
                result = result.mid(mark + 1);
            }
            // value() returns an empty string past the end, so an entry with fewer than two bars
            // simply has no messages of the missing kind.
            const QStringList parts = result.split(QLatin1Char('|'));
            xml += QStringLiteral("<processingResult><index>%1</index>").arg(position);
            if (!batchIndex.isEmpty())
                xml += QStringLiteral("<batchIndex>%1</batchIndex>").arg(batchIndex);
            xml += QStringLiteral("<invoiceStatus>%1</invoiceStatus>").arg(parts.value(0));
            // The children of technical messages are in the common namespace and those of business
            // messages in the default one; swapping the prefixes would put the codes and texts
            // under other qualified names.
            xml += messages(parts.value(1), QStringLiteral("technicalValidationMessages"), QStringLiteral("common:"));
            xml += messages(parts.value(2), QStringLiteral("businessValidationMessages"), QString());
            xml += QStringLiteral("<compressedContentIndicator>false</compressedContentIndicator></processingResult>");
        }
        xml += QStringLiteral("<originalRequestVersion>3.0</originalRequestVersion></processingResults>");
    }
    return xml + QStringLiteral("</QueryTransactionStatusResponse>");
}

} // namespace

// What the reporting client makes and reads without the service: the electronic invoice hash, the
// technical annulment document and the reading of a status answer.
class NavReportDataTest : public QObject
{
    Q_OBJECT

private slots:
    // The hash is taken over the decoded invoice data: the official sample's three invoices give
    // its three hashes, and accented letters count as their UTF-8 bytes.
    void invoiceHash_data()
    {
        QTest::addColumn<QByteArray>("invoiceData");
        QTest::addColumn<QString>("hash");
        QDomDocument sample;
        // The true turns on namespace processing, which the elementsByTagNameNS calls below depend
        // on.
        QVERIFY(sample.setContent(XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("samples/api/manageInvoice.xml"))),
                                  true));
        const QDomNodeList data = sample.elementsByTagNameNS(kApi, QStringLiteral("invoiceData"));
        const QDomNodeList hashes = sample.elementsByTagNameNS(kApi, QStringLiteral("electronicInvoiceHash"));
        // Data and hashes are paired by position, so both counts are fixed first: a missing hash
        // would shift the later pairs.
        QCOMPARE(data.size(), 3);
        QCOMPARE(hashes.size(), 3);
        for (int i = 0; i < data.size(); ++i) {
            const QByteArray decoded = QByteArray::fromBase64(data.at(i).toElement().text().toLatin1());
            // Shows that the base64 really decoded to an XML document before its hash is trusted
            // as a row.
            QVERIFY(decoded.startsWith("<?xml"));
            QTest::addRow("official sample, invoice %d", i + 1) << decoded << hashes.at(i).toElement().text();
        }
        const QByteArray accented = QStringLiteral("<invoiceNumber>TŐZSDE-ŰRLAP/őű</invoiceNumber>").toUtf8();
        const QString expected = opensslSha3(accented);
        // 512 bits are 128 hex digits. The check also catches the empty string of a failed openssl
        // run, so a machine without it fails here and does not silently lose the row.
        QVERIFY2(expected.size() == 128, "openssl (scripts/install-deps.sh test) gave no SHA3-512");
        QTest::newRow("text with őű, checked with openssl") << accented << expected;
    }
    void invoiceHash()
    {
        QFETCH(QByteArray, invoiceData);
        QFETCH(QString, hash);
        QCOMPARE(TB::NAVOnlineCommunicator::electronicInvoiceHash(invoiceData), hash);
        // Hashing the base64 form has to give something else, which pins down that the input is
        // the decoded bytes.
        QVERIFY(TB::NAVOnlineCommunicator::electronicInvoiceHash(invoiceData.toBase64()) != hash);
    }

    // Each row pairs a moment with the exact text expected for it: UTC, a trailing Z and three
    // millisecond digits, so 10 ms is written as .010.
    void annulmentDocument_data()
    {
        QTest::addColumn<QString>("invoiceNumber");
        QTest::addColumn<QDateTime>("timestamp");
        QTest::addColumn<QString>("writtenTimestamp");
        QTest::newRow("plain number, UTC") << "SZLA/2024/00017" << QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9, 10), Qt::UTC)
                                           << "2024-05-06T07:08:09.010Z";
        // Made just after midnight two hours east of UTC: written as the previous day in UTC.
        QTest::newRow("accented number, local time")
            << "ŐSZ-ÁRVÍZTŰRŐ/2024/1" << QDateTime(QDate(2024, 3, 5), QTime(0, 30, 15, 250), QTimeZone(2 * 3600))
            << "2024-03-04T22:30:15.250Z";
    }
    void annulmentDocument()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, invoiceNumber);
        QFETCH(QDateTime, timestamp);
        QFETCH(QString, writtenTimestamp);
        const QByteArray bytes = TB::TechnicalAnnulment::document(invoiceNumber, timestamp);
        // Looks at the raw bytes before any parsing: the number has to stand there as UTF-8, since
        // a parser would also accept character references or another declared encoding.
        QVERIFY(bytes.contains(invoiceNumber.toUtf8()));
        const QString xml = QString::fromUtf8(bytes);
        const auto [valid, messages] = XmlTestUtil::validateWithXmllint(xml);
        // On failure the validator's messages and the document itself are printed together.
        QVERIFY2(valid, qPrintable(messages + xml));
        QDomDocument document;
        QVERIFY(document.setContent(xml, true));
        QCOMPARE(document.documentElement().namespaceURI(), kAnnul);
        QCOMPARE(document.documentElement().localName(), QStringLiteral("InvoiceAnnulment"));
        QCOMPARE(text(document, kAnnul, QStringLiteral("annulmentReference")), invoiceNumber);
        QCOMPARE(text(document, kAnnul, QStringLiteral("annulmentTimestamp")), writtenTimestamp);
        // The code and the reason are the same for both rows, as document() receives neither of
        // them from the caller.
        QCOMPARE(text(document, kAnnul, QStringLiteral("annulmentCode")), QStringLiteral("ERRATIC_DATA"));
        QCOMPARE(text(document, kAnnul, QStringLiteral("annulmentReason")), QStringLiteral("Invalid content"));
    }

    // Only the result of the invoice's index counts (1 unless the transaction was taken over from
    // a batch), and of it the first technical and the first business message, each with the
    // authority's error code beside its text. Any message of it may say that the number was
    // reported before. No result for the index says nothing of the invoice.
    void processingState_data()
    {
        QTest::addColumn<QStringList>("results"); // indexed 1, 2, ... in this order
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("numberTaken");
        // An unknown state has an empty message, unlike a known result without messages, whose
        // message is "-".
        QTest::newRow("no processing result") << QStringList() << 1 << false << QString() << QString() << false;
        QTest::newRow("no messages") << QStringList{"DONE||"} << 1 << true << "DONE"
                                     << "-" << false;
        // The second result's error must not leak into the first: index 1 gives PROCESSING and
        // "-".
        QTest::newRow("several results, the invoice's counts")
            << QStringList{"PROCESSING||", "ABORTED|ERROR:second|"} << 1 << true << "PROCESSING"
            << "-" << false;
        QTest::newRow("three technical messages, the first shown")
            << QStringList{"ABORTED|ERROR:first,WARN:second,ERROR:third|"} << 1 << true << "ABORTED"
            << "ERROR: first" << false;
        // The two kinds are joined by "; ", technical first; with one kind alone, as in the next
        // row, no separator appears.
        QTest::newRow("technical and business") << QStringList{"ABORTED|ERROR:Sémahiba|WARN:Adószám őű"} << 1 << true << "ABORTED"
                                                << "ERROR: Sémahiba; WARN: Adószám őű" << false;
        QTest::newRow("only business") << QStringList{"DONE||WARN:first,ERROR:second"} << 1 << true << "DONE"
                                       << "WARN: first" << false;
        QTest::newRow("technical code without text") << QStringList{"ABORTED|ERROR|"} << 1 << true << "ABORTED"
                                                     << "ERROR" << false;
        QTest::newRow("technical text without code") << QStringList{"ABORTED|:only text|"} << 1 << true << "ABORTED"
                                                     << "only text" << false;
        QTest::newRow("both without code") << QStringList{"DONE|:tech|:biz"} << 1 << true << "DONE"
                                           << "tech; : biz" << false;
        // The slash of the entry is only this test's notation; in the message the two codes are
        // separated by a space.
        QTest::newRow("codes beside the texts")
            << QStringList{"ABORTED|ERROR/SCHEMA_VIOLATION:Sémahiba|WARN/INCORRECT_COUNTY_CODE:Megyekód"} << 1 << true
            << "ABORTED"
            << "ERROR SCHEMA_VIOLATION: Sémahiba; WARN INCORRECT_COUNTY_CODE: Megyekód" << false;
        QTest::newRow("number reported before")
            << QStringList{"ABORTED||ERROR/INVOICE_NUMBER_NOT_UNIQUE:A számla sorszáma már szerepel"} << 1 << true << "ABORTED"
            << "ERROR INVOICE_NUMBER_NOT_UNIQUE: A számla sorszáma már szerepel" << true;
        // The shown message and the flag are read differently: the message stays with the first
        // business entry, while numberTaken is set by the second.
        QTest::newRow("number reported before, in a later message")
            << QStringList{"ABORTED||WARN/INCORRECT_COUNTY_CODE:Megyekód,ERROR/INVOICE_NUMBER_NOT_UNIQUE:Már szerepel"} << 1
            << true << "ABORTED"
            << "WARN INCORRECT_COUNTY_CODE: Megyekód" << true;
        // A batch taken over: another invoice's result is never the invoice's.
        QTest::newRow("batch, the invoice is the second")
            << QStringList{"ABORTED|ERROR/SCHEMA_VIOLATION:Sémahiba|", "DONE||"} << 2 << true << "DONE"
            << "-" << false;
        // The results get indexes 1 and 2, so asking for 3 finds nothing and must not fall back to
        // a neighbour.
        QTest::newRow("batch, no result for the invoice's index")
            << QStringList{"ABORTED|ERROR/SCHEMA_VIOLATION:Sémahiba|", "DONE||"} << 3 << false << QString() << QString() << false;
        // The duplicate number belongs to index 2, so the flag stays false for the invoice at
        // index 1.
        QTest::newRow("number reported before, in a later result")
            << QStringList{"DONE||", "ABORTED||ERROR/INVOICE_NUMBER_NOT_UNIQUE:Már szerepel"} << 1 << true << "DONE"
            << "-" << false;
    }

    void processingState()
    {
        QFETCH(QStringList, results);
        QFETCH(int, index);
        QFETCH(bool, known);
        QFETCH(QString, status);
        QFETCH(QString, message);
        NAVAPI::QueryTransactionStatusResponse answer;
        answer.fromXml(statusAnswer(results));
        // No batchIndex is passed, so these rows cover an invoice outside a batch of
        // modifications.
        const TB::ProcessingState state = TB::ProcessingState::fromAnswer(answer, index);
        QFETCH(bool, numberTaken);
        QCOMPARE(state.known, known);
        QCOMPARE(state.status, status);
        QCOMPARE(state.message, message);
        QCOMPARE(state.numberTaken, numberTaken);
        // Stored and read back, the answer says the same.
        QCOMPARE(TB::ProcessingState::fromStoredAnswer(TB::NAVOnlineCommunicator::storableText(answer), index).numberTaken,
                 numberTaken);
    }

    // A batch of modifications has several results at one index, told apart by their batchIndex:
    // the invoice's result is the one of its index and its batchIndex, never another
    // modification's of the same index; an invoice outside a batch takes no batch's result.
    void modificationBatch_data()
    {
        QTest::addColumn<QStringList>("results");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("batchIndex"); // 0: the invoice is no modification of a batch
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("status");
        // Three results share index 1 with batchIndex 1 to 3; the fourth has index 2 and no
        // batchIndex. Only the second is ABORTED, so a lookup by index alone would show up as a
        // wrong status.
        const QStringList batch{"1/1#DONE||", "1/2#ABORTED|ERROR/SCHEMA_VIOLATION:Sémahiba|", "1/3#DONE||", "2#PROCESSING||"};
        QTest::newRow("the first modification") << batch << 1 << 1 << true << "DONE";
        QTest::newRow("the second modification, rejected") << batch << 1 << 2 << true << "ABORTED";
        QTest::newRow("the third modification") << batch << 1 << 3 << true << "DONE";
        QTest::newRow("a batchIndex the answer lacks") << batch << 1 << 4 << false << QString();
        // Index 1 exists, but each of its results carries a batchIndex, so 0 matches none of them.
        QTest::newRow("outside the batch, at its index") << batch << 1 << 0 << false << QString();
        QTest::newRow("another index without batch") << batch << 2 << 0 << true << "PROCESSING";
        // The reverse case: the result at index 2 has no batchIndex, so asking for 1 finds
        // nothing.
        QTest::newRow("a batchIndex at an index without batch") << batch << 2 << 1 << false << QString();
    }
    void modificationBatch()
    {
        QFETCH(QStringList, results);
        QFETCH(int, index);
        QFETCH(int, batchIndex);
        QFETCH(bool, known);
        QFETCH(QString, status);
        NAVAPI::QueryTransactionStatusResponse answer;
        answer.fromXml(statusAnswer(results));
        const TB::ProcessingState state = TB::ProcessingState::fromAnswer(answer, index, batchIndex);
        QCOMPARE(state.known, known);
        QCOMPARE(state.status, status);
        // The same lookup is made from the stored text, so index and batchIndex both have to
        // survive storing.
        const TB::ProcessingState read =
            TB::ProcessingState::fromStoredAnswer(TB::NAVOnlineCommunicator::storableText(answer), index, batchIndex);
        QCOMPARE(read.known, known);
        QCOMPARE(read.status, status);
    }
};

// As the Q_OBJECT class is defined in a .cpp, its moc code is included below, after the full class
// definition.
TB_REGISTER_TEST(NavReportDataTest)
#include "tst_NavReportData.moc"
