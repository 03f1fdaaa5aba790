/*
 * Checks how an invoice data answer is read and how the matching query is written. On the reading
 * side, an answer is parsed into a response object, flattened by values() into text under string
 * keys, and compared one key per data row, so a row needs only a file, a key and the expected
 * text. The length checks take the same path with XML built in the test instead of a file. On the
 * writing side, a prefilled request gets a new invoice number query, is written out and validated
 * with xmllint, and then its query element is compared with expected XML.
 */
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "nav/api/QueryInvoiceDataRequestType.h"
#include "nav/api/QueryInvoiceDataResponseType.h"

#include <QTest>

using namespace QueryTest;

namespace {

// Flattens the nested response into text so that one comparison can serve different fields. The
// keys are a contract with the data rows: a key renamed here must be renamed there too. The
// "result" entry is the only one that tells an unset block from a set one, because a missing leaf
// shows up as empty text.
Values values(const NAVAPI::QueryInvoiceDataResponseType& response)
{
    const NAVAPI::InvoiceDataResultType result = response.invoiceDataResult();
    // Taken even when the result is unset; the "no result" rows then expect empty text from the
    // leaves below it.
    const NAVAPI::AuditDataType audit = result.auditData();
    return {
        {"result", result.isSet() ? "set" : "unset"},
        {"invoiceData", result.invoiceData().value()},
        {"insdate", audit.insDate().value()},
        {"insCusUser", audit.insCusUser().value()},
        {"source", audit.source().value()},
        {"transactionId", audit.transactionId().value()},
        {"index", audit.index().value()},
        {"batchIndex", audit.batchIndex().value()},
        {"originalRequestVersion", audit.originalRequestVersion().value()},
        {"compressedContentIndicator", result.compressedContentIndicator().value()},
        {"electronicInvoiceHash", result.electronicInvoiceHash().value()},
        {"cryptoType", result.electronicInvoiceHash().cryptoType()},
    };
}

NAVAPI::QueryInvoiceDataResponseType read(const QString& text) { return readAnswer<NAVAPI::QueryInvoiceDataResponseType>(text); }

} // namespace

// Qt Test pairs each slot with the one of the same name plus _data, and runs it once per row added
// there, so the two names must change together.
class TstInvoiceDataQuery : public QObject
{
    Q_OBJECT

private slots:
    void answerValues_data()
    {
        // The columns must exist before the first newRow, and each row must stream its values in
        // column order with matching types.
        addAnswerValueColumns();
        const QString full = QStringLiteral("queryInvoiceDataResponse_full.xml");
        QTest::newRow("full: result") << full << "result"
                                      << "set";
        QTest::newRow("full: transaction id") << full << "transactionId"
                                              << "2XJ8VQZ4L0E1K9CM";
        // The expected text is the encoded form itself, so a reader that decoded the content would
        // fail this row.
        QTest::newRow("full: invoice data kept encoded")
            << full << "invoiceData"
            << "PD94bWwgdmVyc2lvbj0iMS4wIiBlbmNvZGluZz0iVVRGLTgiPz4KPEludm9pY2VEYXRhLz4K";
        // The expected time carries three fraction digits, as .250 here; the minimal answer's time
        // without a fraction is expected with .000.
        QTest::newRow("full: two fraction digits") << full << "insdate"
                                                   << "2019-09-10T14:02:11.250Z";
        QTest::newRow("full: user") << full << "insCusUser"
                                    << "lwilsmn0uqdxe6u";
        QTest::newRow("full: source") << full << "source"
                                      << "MGM";
        QTest::newRow("full: index") << full << "index"
                                     << "1";
        QTest::newRow("full: version") << full << "originalRequestVersion"
                                       << "3.0";
        // Expects the word "false" rather than empty text, which keeps a flag that was read as
        // false apart from one that is absent.
        QTest::newRow("full: not compressed") << full << "compressedContentIndicator"
                                              << "false";
        QTest::newRow("full: hash algorithm") << full << "cryptoType"
                                              << "SHA3-512";
        // The two adjacent literals join into one string with nothing between them.
        QTest::newRow("full: hash") << full << "electronicInvoiceHash"
                                    << "3461426EDF923610281B5B24562F2EBA44A3118FEB7CCDD299B7ACAA6E7A5EA889B1965F1E3372F7F34064AC1"
                                       "6C867958704089C9354F150248754D45C9A36F5";
        const QString none = QStringLiteral("queryInvoiceDataResponse_noResult.xml");
        QTest::newRow("no result") << none << "result"
                                   << "unset";
        QTest::newRow("no result: no transaction id") << none << "transactionId"
                                                      << "";
        // Reading invents nothing: the preset version of a new block is not in the answer.
        QTest::newRow("no result: no version invented") << none << "originalRequestVersion"
                                                        << "";
        const QString minimal = QStringLiteral("queryInvoiceDataResponse_minimalResult.xml");
        QTest::newRow("minimal: no fraction") << minimal << "insdate"
                                              << "2021-01-04T07:30:00.000Z";
        // An XML Schema boolean may be written as 1 or true; the value is expected in the word
        // form, whichever was sent.
        QTest::newRow("minimal: 1 is true") << minimal << "compressedContentIndicator"
                                            << "true";
        QTest::newRow("minimal: no transaction id") << minimal << "transactionId"
                                                    << "";
        QTest::newRow("minimal: no index") << minimal << "index"
                                           << "";
        QTest::newRow("minimal: batch index") << minimal << "batchIndex"
                                              << "2";
        QTest::newRow("minimal: version read") << minimal << "originalRequestVersion"
                                               << "2.0";
        QTest::newRow("minimal: no hash") << minimal << "electronicInvoiceHash"
                                          << "";
    }
    void answerValues() { compareAnswerValue(&values); }

    void auditDataLimits_data()
    {
        // The element column serves twice: as the tag name put into the XML and as the key looked
        // up in values(). A new row therefore needs a name that is valid for both.
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("kept");
        // The input must be longer than the kept length, or the row would pass without any cut.
        // Here 20 letters go in and the first 15 are expected back.
        QTest::newRow("user") << "insCusUser" << 20 << 15;
        QTest::newRow("transaction id") << "transactionId" << 40 << 30;
        QTest::newRow("source") << "source" << 9 << 8;
    }
    void auditDataLimits()
    {
        QFETCH(QString, element);
        QFETCH(int, length);
        QFETCH(int, kept);
        // The multi-argument arg() fills the markers by number, not by position: %3 comes first in
        // the text but takes the namespace, the third argument. Overlong text is expected to be
        // shortened on reading, not rejected.
        const auto response = read(QStringLiteral("<QueryInvoiceDataResponse xmlns=\"%3\"><invoiceDataResult><auditData>"
                                                  "<%1>%2</%1></auditData></invoiceDataResult></QueryInvoiceDataResponse>")
                                       .arg(element, QString(length, QLatin1Char('A')), XML::schemaUri(XML::Schema::Api)));
        QCOMPARE(values(response).value(element), QString(kept, QLatin1Char('A')));
    }

    // The query is written in the api namespace, the data schema's invoice number included.
    void queryMembers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("direction");
        QTest::addColumn<int>("batch"); // 0: not set
        QTest::addColumn<QString>("query");
        // 60 letters are set and 50 are expected in the written element, so the cut must happen
        // before the schema check sees the request.
        QTest::newRow("number cut to 50") << QString(60, QLatin1Char('N')) << "OUTBOUND" << 0
                                          << QStringLiteral(
                                                 "<invoiceNumber>%1</invoiceNumber><invoiceDirection>OUTBOUND</invoiceDirection>")
                                                 .arg(QString(50, QLatin1Char('N')));
        // The surrounding blanks must be gone from the written value: "  INBOUND " becomes
        // INBOUND.
        QTest::newRow("direction trimmed") << "A-1"
                                           << "  INBOUND " << 0
                                           << "<invoiceNumber>A-1</invoiceNumber><invoiceDirection>INBOUND</invoiceDirection>";
        QTest::newRow("batch index") << "A-1"
                                     << "OUTBOUND" << 3
                                     << "<invoiceNumber>A-1</invoiceNumber><invoiceDirection>OUTBOUND</invoiceDirection>"
                                        "<batchIndex>3</batchIndex>";
    }
    void queryMembers()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, number);
        QFETCH(QString, direction);
        QFETCH(int, batch);
        QFETCH(QString, query);
        // Starts from a prefilled request because the whole message is validated below, not just
        // the query under test.
        auto request = filledRequest<NAVAPI::QueryInvoiceDataRequestType>();
        NAVAPI::InvoiceNumberQueryType numberQuery = request.invoiceNumberQuery();
        // The nested blocks are edited in local variables and handed back from the inside out:
        // number into query, then query into request.
        NAVDATA::InvoiceNumber invoiceNumber = numberQuery.invoiceNumber();
        invoiceNumber.setValue(number);
        numberQuery.setInvoiceNumber(invoiceNumber);
        numberQuery.setInvoiceDirection(leaf<NAVAPI::InvoiceDirectionType>(direction));
        // A batch of 0 leaves the setter uncalled, and the expected XML for those rows has no
        // batchIndex element. A batch of 3 adds it after the direction.
        if (batch > 0) {
            NAVDATA::BatchIndex index;
            index.setValue(batch);
            numberQuery.setBatchIndex(index);
        }
        request.setInvoiceNumberQuery(numberQuery);
        const QString text = written(request, true);
        // The full text is validated first, and a failure prints the xmllint errors together with
        // the message that caused them.
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(text);
        QVERIFY2(valid, qPrintable(errors + text));
        // The default namespace on the outer element also covers its unprefixed children. As the
        // comparison respects namespaces, an invoiceNumber written in the data namespace would not
        // match.
        const QString expected = QStringLiteral("<invoiceNumberQuery xmlns=\"%1\">%2</invoiceNumberQuery>")
                                     .arg(XML::schemaUri(XML::Schema::Api), query);
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(XmlTestUtil::extractElement(text, QStringLiteral("invoiceNumberQuery")),
                                                  expected, &diff),
                 qPrintable(diff));
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included here, after the class.
TB_XML_TEST(TstInvoiceDataQuery)
#include "tst_invoicedataquery.moc"
