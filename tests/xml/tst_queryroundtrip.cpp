/*
 * Checks how the query requests and answers turn from XML into objects and back. Requests come
 * from official samples or are put together through setters; answers come from fixture files and
 * are read, written, reread and written again. These written texts go through xmllint and are then
 * compared as XML, with the namespaces taken into account. Data rows name a root element, and
 * create() turns that name into an object of its type. A refusal of a wrong root is expected both
 * as the text that readFailure() returns and as a logged critical message.
 */
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "nav/api/QueryInvoiceDataRequestType.h"
#include "nav/api/QueryInvoiceDataResponseType.h"
#include "nav/api/QueryTaxpayerRequest.h"
#include "nav/api/QueryTaxpayerResponse.h"
#include "nav/api/QueryTransactionStatusRequestType.h"
#include "nav/api/QueryTransactionStatusResponse.h"

#include <QTest>
#include <functional>
#include <memory>

using namespace QueryTest;

namespace {

// The query roots by element name.
std::unique_ptr<XML::BaseXMLType> create(const QString& root)
{
    // Built once, on the first call. Each lambda makes a pointer to its own type, which
    // std::function converts to the base pointer, so the tests can handle the six roots alike.
    static const QMap<QString, std::function<std::unique_ptr<XML::BaseXMLType>()>> factories = {
        {"QueryTransactionStatusRequest", [] { return std::make_unique<NAVAPI::QueryTransactionStatusRequestType>(); }},
        {"QueryTransactionStatusResponse", [] { return std::make_unique<NAVAPI::QueryTransactionStatusResponse>(); }},
        {"QueryInvoiceDataRequest", [] { return std::make_unique<NAVAPI::QueryInvoiceDataRequestType>(); }},
        {"QueryInvoiceDataResponse", [] { return std::make_unique<NAVAPI::QueryInvoiceDataResponseType>(); }},
        {"QueryTaxpayerRequest", [] { return std::make_unique<NAVAPI::QueryTaxpayerRequest>(); }},
        {"QueryTaxpayerResponse", [] { return std::make_unique<NAVAPI::QueryTaxpayerResponse>(); }},
    };
    // The name has to be one of the keys, spelled alike: for another, value() gives an empty
    // function, and calling that throws std::bad_function_call.
    return factories.value(root)();
}

QString transactionStatusRequest()
{
    auto request = filledRequest<NAVAPI::QueryTransactionStatusRequestType>();
    request.setTransactionId(leaf<NAVAPI::TransactionId>(QStringLiteral("2XJ8VQZ4L0E1K9CM")));
    NAVAPI::ReturnOriginalRequest returnOriginal;
    // A set false still has to be written: the row expects the element with "false" in it, so a
    // value that is false must not be treated as an absent one.
    returnOriginal.setValue(false);
    request.setReturnOriginalRequest(returnOriginal);
    return written(request, true);
}

QString invoiceDataRequest()
{
    auto request = filledRequest<NAVAPI::QueryInvoiceDataRequestType>();
    // The getter's result is copied into a local object, so the changes below reach the request
    // only through setInvoiceNumberQuery().
    NAVAPI::InvoiceNumberQueryType query = request.invoiceNumberQuery();
    query.setInvoiceNumber(leaf<NAVDATA::InvoiceNumber>(QStringLiteral("TB/2024/00017")));
    query.setInvoiceDirection(leaf<NAVAPI::InvoiceDirectionType>(NAVAPI::InvoiceDirection::Outbound));
    NAVDATA::BatchIndex batch;
    batch.setValue(3);
    query.setBatchIndex(batch);
    query.setSupplierTaxNumber(leaf<NAVAPI::SupplierTaxNumber>(QStringLiteral("22222222")));
    request.setInvoiceNumberQuery(query);
    return written(request, true);
}

QString invoiceDataRequestByNumberOnly()
{
    auto request = filledRequest<NAVAPI::QueryInvoiceDataRequestType>();
    // Starts from an empty query and leaves batch index and supplier tax number unset; the row
    // expects no element for them, not even an empty one.
    NAVAPI::InvoiceNumberQueryType query;
    query.setInvoiceNumber(leaf<NAVDATA::InvoiceNumber>(QStringLiteral("TB/2024/00017")));
    query.setInvoiceDirection(leaf<NAVAPI::InvoiceDirectionType>(NAVAPI::InvoiceDirection::Outbound));
    request.setInvoiceNumberQuery(query);
    return written(request, true);
}

QString taxpayerRequest()
{
    auto request = filledRequest<NAVAPI::QueryTaxpayerRequest>();
    QStringList parts;
    // Splits the full number into its parts; the first, 22222222, is what the request carries.
    // Because it is taken with value(0), an empty list would give an empty string and no access
    // out of range.
    NAVBASE::TaxNumberType::setFromString(QStringLiteral("22222222-2-41"), parts);
    request.setTaxNumber(leaf<NAVAPI::ShortTaxNumberType>(parts.value(0)));
    return written(request, true);
}

// The children that come first in each request, in this order. Rows append the operation's own
// elements, and whole lists are compared, so a missing, extra or misplaced child fails.
const QStringList envelope = {"header", "user", "software"};

} // namespace

// Qt Test runs a slot once for each row of the slot that has the same name and the ending _data;
// the names and types of the columns there must match the QFETCH lines here.
class TstQueryRoundTrip : public QObject
{
    Q_OBJECT

private slots:
    void officialSamples_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("root");
        QTest::newRow("transaction status") << "queryTransactionStatus.xml"
                                            << "QueryTransactionStatusRequest";
        QTest::newRow("invoice data") << "queryInvoiceData.xml"
                                      << "QueryInvoiceDataRequest";
        QTest::newRow("taxpayer") << "queryTaxpayer.xml"
                                  << "QueryTaxpayerRequest";
    }
    void officialSamples()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, sample);
        QFETCH(QString, root);
        const QString original = XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("samples/api/") + sample));
        // Stops at an empty text, so that it is not reported as a reading error below.
        QVERIFY(!original.isEmpty());
        std::unique_ptr<XML::BaseXMLType> request = create(root);
        QCOMPARE(readFailure(*request, original), QString());
        const QString text = written(*request, true);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(text);
        QVERIFY2(valid, qPrintable(errors + text));
        QString diff;
        // Compared as XML and not character by character, since the writer has its own prefixes
        // and layout.
        QVERIFY2(XmlTestUtil::equalNamespaceAware(original, text, &diff), qPrintable(diff));
    }

    void requestsThroughSetters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("lastChild"); // the last child element as written
        QTest::newRow("transaction status") << transactionStatusRequest()
                                            << envelope + QStringList{"transactionId", "returnOriginalRequest"}
                                            << "<returnOriginalRequest>false</returnOriginalRequest>";
        QTest::newRow("invoice data") << invoiceDataRequest() << envelope + QStringList{"invoiceNumberQuery"}
                                      << "<invoiceNumberQuery><invoiceNumber>TB/2024/00017</invoiceNumber>"
                                         "<invoiceDirection>OUTBOUND</invoiceDirection><batchIndex>3</batchIndex>"
                                         "<supplierTaxNumber>22222222</supplierTaxNumber></invoiceNumberQuery>";
        QTest::newRow("invoice data by number only")
            << invoiceDataRequestByNumberOnly() << envelope + QStringList{"invoiceNumberQuery"}
            << "<invoiceNumberQuery><invoiceNumber>TB/2024/00017</invoiceNumber>"
               "<invoiceDirection>OUTBOUND</invoiceDirection></invoiceNumberQuery>";
        QTest::newRow("taxpayer") << taxpayerRequest() << envelope + QStringList{"taxNumber"}
                                  << "<taxNumber>22222222</taxNumber>";
    }
    void requestsThroughSetters()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, text);
        QFETCH(QStringList, children);
        QFETCH(QString, lastChild);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(text);
        QVERIFY2(valid, qPrintable(errors + text));
        QCOMPARE(rootChildren(text), children);
        // Every operation member is in the api namespace, declared as the default on the root.
        const QString api = XML::schemaUri(XML::Schema::Api);
        // The wrapper element puts the unprefixed expected elements into the api namespace.
        // Without it they would belong to no namespace and could not equal the written ones.
        const QString expected = QStringLiteral("<r xmlns=\"%1\">%2</r>").arg(api, lastChild);
        // The last of its name: the user block has a taxNumber of its own.
        const QString actual =
            XmlTestUtil::extractElement(text, children.last(), XmlTestUtil::countElements(text, children.last()) - 1);
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(XmlTestUtil::extractElement(expected, children.last()), actual, &diff),
                 qPrintable(diff + actual));
        // The root declares api as the default namespace, then common.
        QVERIFY(
            text.contains(QStringLiteral(" xmlns=\"%1\" xmlns:common=\"%2\">").arg(api, XML::schemaUri(XML::Schema::Common))));
    }

    void fixturesAreValid_data()
    {
        QTest::addColumn<QString>("file");
        // The name x only serves to find the directory: absolutePath() works on the path and does
        // not need the file to exist.
        const QDir dir(QFileInfo(fixturePath(QStringLiteral("x"))).absolutePath());
        const QStringList files = dir.entryList({QStringLiteral("query*.xml")}, QDir::Files, QDir::Name);
        // Nine is the number of answer fixtures listed in answersWrittenBack_data(). A wrong
        // directory or a lost file fails here; further files that match the pattern are checked
        // without a change to this test.
        QVERIFY(files.size() >= 9);
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << file;
    }
    void fixturesAreValid()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, file);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(fixture(file));
        QVERIFY2(valid, qPrintable(errors));
    }

    // Read, store as the reporting does (standalone false), read the stored text again.
    void answersWrittenBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("root");
        // Whether the stored text equals the answer: not where reading drops elements the program
        // does not keep or normalises names.
        QTest::addColumn<bool>("equalsAnswer");
        // Whether reading the stored text gives it again: not where names are normalised, since
        // the normalisation capitalises a joining word that is already in lower case.
        QTest::addColumn<bool>("stable");
        QTest::newRow("status full") << "queryTransactionStatusResponse_full.xml"
                                     << "QueryTransactionStatusResponse" << true << true;
        QTest::newRow("status without results") << "queryTransactionStatusResponse_noResults.xml"
                                                << "QueryTransactionStatusResponse" << true << true;
        QTest::newRow("status with every element") << "queryTransactionStatusResponse_unbound.xml"
                                                   << "QueryTransactionStatusResponse" << true << true;
        QTest::newRow("invoice data full") << "queryInvoiceDataResponse_full.xml"
                                           << "QueryInvoiceDataResponse" << true << true;
        QTest::newRow("invoice data without result") << "queryInvoiceDataResponse_noResult.xml"
                                                     << "QueryInvoiceDataResponse" << true << true;
        QTest::newRow("invoice data minimal result") << "queryInvoiceDataResponse_minimalResult.xml"
                                                     << "QueryInvoiceDataResponse" << true << true;
        // Reading changes this answer and rereading changes it once more, yet both stored texts
        // must be valid.
        QTest::newRow("taxpayer full") << "queryTaxpayerResponse_full.xml"
                                       << "QueryTaxpayerResponse" << false << false;
        QTest::newRow("taxpayer not valid") << "queryTaxpayerResponse_invalidTaxNumber.xml"
                                            << "QueryTaxpayerResponse" << true << true;
        // Differs from the answer after the first writing, but from then on stays as it is.
        QTest::newRow("taxpayer minimal data") << "queryTaxpayerResponse_minimalData.xml"
                                               << "QueryTaxpayerResponse" << false << true;
    }
    void answersWrittenBack()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, file);
        QFETCH(QString, root);
        QFETCH(bool, equalsAnswer);
        QFETCH(bool, stable);
        const QString answer = fixture(file);
        std::unique_ptr<XML::BaseXMLType> response = create(root);
        QCOMPARE(readFailure(*response, answer), QString());
        const QString stored = written(*response);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(stored);
        QVERIFY2(valid, qPrintable(errors + stored));
        QString diff;
        // Fails in both directions: also when a row expects a difference and there is none, so a
        // reader that begins to keep more calls for a change of the row's flag. Equal texts leave
        // no diff to show, hence the sentence used in its place.
        if (XmlTestUtil::equalNamespaceAware(answer, stored, &diff) != equalsAnswer)
            QFAIL(qPrintable(diff.isEmpty() ? QStringLiteral("stored text equals the answer") : diff));
        // A new object, so that nothing left from the first reading can stand in for something
        // missing in the stored text.
        std::unique_ptr<XML::BaseXMLType> reread = create(root);
        QCOMPARE(readFailure(*reread, stored), QString());
        const QString storedAgain = written(*reread);
        const auto [validAgain, errorsAgain] = XmlTestUtil::validateWithXmllint(storedAgain);
        QVERIFY2(validAgain, qPrintable(errorsAgain + storedAgain));
        // Stored text against stored text, so what the first reading dropped no longer counts
        // here; only a change made by the second reading does.
        QCOMPARE(XmlTestUtil::equalNamespaceAware(stored, storedAgain), stable);
    }

    void wrongRootThrows_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("document");
        QTest::newRow("status answer") << "QueryTransactionStatusResponse"
                                       << "GeneralErrorResponse";
        QTest::newRow("status request") << "QueryTransactionStatusRequest"
                                        << "QueryTransactionStatusResponse";
        QTest::newRow("invoice data answer") << "QueryInvoiceDataResponse"
                                             << "GeneralErrorResponse";
        QTest::newRow("invoice data request") << "QueryInvoiceDataRequest"
                                              << "QueryInvoiceDataResponse";
        QTest::newRow("taxpayer answer") << "QueryTaxpayerResponse"
                                         << "QueryTaxpayerRequest";
        QTest::newRow("taxpayer request") << "QueryTaxpayerRequest"
                                          << "api:QueryTaxpayerResponse";
        // The names differ in their first letter alone; the comparison is case-sensitive.
        QTest::newRow("case differs") << "QueryTaxpayerResponse"
                                      << "queryTaxpayerResponse";
    }
    void wrongRootThrows()
    {
        QFETCH(QString, root);
        QFETCH(QString, document);
        const QString message = QStringLiteral("Expected '%1', got '%2'.").arg(root, document);
        // Has to be registered before the reading; the test then fails if this exact text is not
        // logged as critical.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        std::unique_ptr<XML::BaseXMLType> object = create(root);
        // Declares the api namespace twice, as the default and under the prefix api, so that plain
        // and prefixed names alike are in the right namespace and only the name itself is wrong.
        const QString text =
            QStringLiteral("<%1 xmlns=\"%2\" xmlns:api=\"%2\"><header/></%1>").arg(document, XML::schemaUri(XML::Schema::Api));
        QCOMPARE(readFailure(*object, text), message);
    }

    void prefixedRootIsRead_data()
    {
        QTest::addColumn<QString>("root");
        QTest::newRow("status answer") << "QueryTransactionStatusResponse";
        QTest::newRow("invoice data answer") << "QueryInvoiceDataResponse";
        QTest::newRow("taxpayer answer") << "QueryTaxpayerResponse";
    }
    void prefixedRootIsRead()
    {
        QFETCH(QString, root);
        // Prefixes are the document's own choice: ns2 stands for api and ns3 for common here, and
        // the reader has to go by the namespaces they are bound to.
        const QString text = QStringLiteral("<ns2:%1 xmlns:ns2=\"%2\" xmlns:ns3=\"%3\"><ns3:result><ns3:funcCode>OK"
                                            "</ns3:funcCode></ns3:result></ns2:%1>")
                                 .arg(root, XML::schemaUri(XML::Schema::Api), XML::schemaUri(XML::Schema::Common));
        std::unique_ptr<XML::BaseXMLType> object = create(root);
        QCOMPARE(readFailure(*object, text), QString());
        // Written under the writer's own prefix, which shows that the ns3 element was recognised
        // as the function code and not copied through.
        QVERIFY(written(*object).contains(QLatin1String("<common:funcCode>OK</common:funcCode>")));
    }
};

// A class with Q_OBJECT in a source file needs its moc output included as below, or its
// meta-object code is not linked.
TB_XML_TEST(TstQueryRoundTrip)
#include "tst_queryroundtrip.moc"
