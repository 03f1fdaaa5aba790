/*
 * Checks blocks of the paged invoice query by writing them as XML and reading them back. The
 * builder functions fill objects through their setters, and cases() pairs such a builder under a
 * name with a reader of the same class. Qt Test runs roundTrip_data() and reading_data() before
 * the test of the same name, and their rows supply a case name or a rule together with the
 * expected outcome. roundTrip() writes the object, inspects the parsed tree and then compares a
 * second writing with the first. reading() goes from hand-written XML to the values that the
 * getters return.
 */
#include "NavFixtures.h"
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "nav/api/InvoiceQueryResultType.h"
#include "nav/api/InvoiceQueryType.h"
#include "xml/DocumentReader.h"

#include <QDomDocument>
#include <QTest>
#include <QXmlStreamWriter>
#include <functional>
#include <type_traits>

using QueryTest::leaf;

// The blocks of the paged invoice query that no operation of the client sends or reads yet: the
// invoice query and its parameters, the invoice result, the digest list and the query results.
// The official schemas have no such types, so they are checked against their own rules.
namespace {

// Both overloads take a non-const reference, so the object to write must be a named one; a
// temporary does not bind. Having the pair lets reread() and caseOf() call blockXml() for a block
// class and for the digest list alike.
QString blockXml(XML::BaseXMLType& object) { return QueryTest::written(object); }

// The digest list writes itself into a writer that the caller supplies. The document start and end
// are therefore added here, which makes the text a complete document that rootOf() and reread()
// can parse.
QString blockXml(NAVAPI::InvoiceDigestListType& list)
{
    QString text;
    QXmlStreamWriter writer(&text);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    list.writeElement(writer);
    writer.writeEndDocument();
    return text;
}

// Reads the text into a fresh object of the class and writes it again; the parse failure's
// message instead when reading throws.
template <class T>
QString reread(const QString& xml)
{
    // Before reading, the fresh object holds its presets at most, so a value that a builder set
    // beyond them can reach the second text only through the XML.
    T fresh;
    const QString failure = NavFixtures::thrownMessage([&] {
        // With if constexpr the branch not taken is not instantiated, so a class needs just the
        // reading method that its own branch calls.
        if constexpr (std::is_base_of_v<XML::BaseXMLType, T>) {
            fresh.fromXml(xml);
        } else {
            // The parsed document is a temporary that lives to the end of this statement, so it
            // outlasts the reading of its element.
            fresh.fromDomElement(XML::parseDocument(xml).documentElement());
        }
    });
    // An empty message means that reading went through. Otherwise the message takes the place of
    // the XML, so the comparison in roundTrip() fails and prints the reason.
    return failure.isEmpty() ? blockXml(fresh) : failure;
}

QDomElement rootOf(const QString& xml)
{
    static QDomDocument document; // kept alive for the element handed out
    // Namespace processing is switched on because localName() and namespaceURI() give nothing
    // without it. The next call replaces the shared content, so a caller has to finish with one
    // tree before it asks for another.
    document.setContent(xml, true);
    return document.documentElement();
}

// Looks one level down and keeps repeats: a list of two digests gives invoiceDigest twice, so
// comparing the names also checks their number and order.
QStringList childNames(const QDomElement& parent)
{
    QStringList names;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.localName();
    return names;
}

// The first element of that local name, the element itself included, in document order.
QDomElement firstNamed(const QDomElement& element, const QString& localName)
{
    // An element is tested before its children, and one child's subtree is searched to its end
    // before the next child. In a query result with two digests, invoiceNumber therefore finds the
    // number of the first one, TB/2024/00001. A name that does not occur gives a null element.
    if (element.localName() == localName)
        return element;
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        const QDomElement found = firstNamed(e, localName);
        if (!found.isNull())
            return found;
    }
    return QDomElement();
}

// Local names of the elements written in the data namespace, in document order.
void collectData(const QDomElement& element, QStringList& names)
{
    for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        // The search goes down through elements of other namespaces too, since the invoice
        // reference can lie deep, as in queryResults, queryResult, invoiceResult,
        // invoiceReference. A parent is added before its children; the element passed in by the
        // first caller is not tested itself.
        if (e.namespaceURI() == XML::schemaUri(XML::Schema::Data))
            names << e.localName();
        collectData(e, names);
    }
}

// The insertion time is given in UTC and with milliseconds, so the expected text does not depend
// on the time zone of the machine.
NAVAPI::AuditDataType auditData()
{
    NAVAPI::AuditDataType audit;
    NAVAPI::InsDate inserted;
    inserted.setDateTime(QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12, 345), Qt::UTC));
    audit.setInsDate(inserted);
    audit.setInsCusUser(leaf<NAVCOMMON::InsCusUser>(QStringLiteral("techuser01")));
    audit.setSource(leaf<NAVAPI::SourceType>(NAVAPI::Source::Xml));
    audit.setTransactionId(leaf<NAVAPI::TransactionId>(QStringLiteral("2XJ8VQZ4L0E1K9CM")));
    return audit;
}

// Fills the four children that the rows expect below invoiceResult. The invoice data is handed
// over as finished text that nothing here decodes. The compression flag goes through a bool
// setter, and the "query result" row expects it to come out as the text "true".
NAVAPI::InvoiceResultType invoiceResult()
{
    NAVAPI::InvoiceResultType result;
    result.setInvoiceData(leaf<NAVAPI::InvoiceData>(QStringLiteral("PEludm9pY2VEYXRhLz4=")));
    result.setAuditData(auditData());
    NAVDATA::InvoiceReferenceType reference;
    reference.setOriginalInvoiceNumber(leaf<NAVDATA::OriginalInvoiceNumber>(QStringLiteral("TB/2024/00015")));
    reference.setModifyWithoutMaster(leaf<NAVDATA::ModifyWithoutMaster>(QStringLiteral("false")));
    NAVDATA::ModificationIndex index;
    index.setValue(1);
    reference.setModificationIndex(index);
    result.setInvoiceReference(reference);
    NAVAPI::CompressedContentIndicator compressed;
    compressed.setValue(true);
    result.setCompressedContentIndicator(compressed);
    return result;
}

// Numbers run from 1 and are padded to five digits, so digests(2) holds TB/2024/00001 and
// TB/2024/00002; a count of 0 leaves the list empty. The number's class belongs to NAVDATA, yet
// the digest rows expect no data-namespace element, so a digest has to write it in the api
// namespace.
NAVAPI::InvoiceDigestListType digests(int count)
{
    NAVAPI::InvoiceDigestListType list;
    for (int i = 1; i <= count; ++i) {
        NAVAPI::InvoiceDigestType digest;
        digest.setInvoiceNumber(leaf<NAVDATA::InvoiceNumber>(QStringLiteral("TB/2024/%1").arg(i, 5, 10, QLatin1Char('0'))));
        digest.setSupplierTaxNumber(leaf<NAVAPI::SupplierTaxNumber>(QStringLiteral("11111111")));
        list.append(digest);
    }
    return list;
}

// Without the invoice its result stays unset, which does not mean absent from the XML: the row for
// digests only still expects an invoiceResult element with the reference below it.
NAVAPI::InvoiceQueryResultType queryResult(bool withInvoice, int digestCount)
{
    NAVAPI::InvoiceQueryResultType result;
    if (withInvoice)
        result.setInvoiceResult(invoiceResult());
    result.setInvoiceDigestList(digests(digestCount));
    return result;
}

// The two pages come from the caller, and the query result below them is fixed at an invoice and
// two digests. Different numbers, such as 2 and 5, make a swap of the pages visible.
NAVAPI::InvoiceQueryResultListType queryResults(int current, int available)
{
    NAVAPI::InvoiceQueryResultListType results;
    NAVAPI::CurrentPage currentPage;
    currentPage.setValue(current);
    results.setCurrentPage(currentPage);
    NAVAPI::AvailablePage availablePage;
    availablePage.setValue(available);
    results.setAvailablePage(availablePage);
    results.setQueryResult(queryResult(true, 2));
    return results;
}

// Each case writes an object built through its setters and reads the text back into a fresh one.
struct Case
{
    // Builds a new object on each call, so rows share no built object.
    std::function<QString()> write;
    std::function<QString(const QString&)> reread;
};

template <class T>
Case caseOf(std::function<T()> build)
{
    // The builder is captured by copy because the stored function outlives this parameter. Its
    // result gets a name inside because blockXml() cannot bind to a temporary.
    return {[build] {
                T object = build();
                return blockXml(object);
            },
            &reread<T>};
}

const QMap<QString, Case>& cases()
{
    using namespace NAVAPI;
    // Filled once, on the first call. The keys are the names that the rows of roundTrip_data()
    // give, so a new row there needs an entry here.
    static const QMap<QString, Case> all = {
        {"query by number", caseOf<InvoiceQueryType>([] {
             InvoiceQueryType query;
             query.setInvoiceNumber(leaf<NAVDATA::InvoiceNumber>(QStringLiteral("TB/2024/00017")));
             return query;
         })},
        {"query with modifications", caseOf<InvoiceQueryType>([] {
             InvoiceQueryType query;
             query.setInvoiceNumber(leaf<NAVDATA::InvoiceNumber>(QStringLiteral("TB/2024/00017")));
             query.setRequestAllModification(leaf<RequestAllModification>(QStringLiteral("true")));
             return query;
         })},
        {"query by a long number", caseOf<InvoiceQueryType>([] {
             InvoiceQueryType query;
             // The number has 60 characters: 50 times A, which are kept, and 10 times B, which are
             // cut off. As the two parts differ, the row also shows which end is cut.
             query.setInvoiceNumber(leaf<NAVDATA::InvoiceNumber>(QString(50, QLatin1Char('A')) + QString(10, QLatin1Char('B'))));
             return query;
         })},
        {"query parameters", caseOf<InvoiceQueryParamsType>([] { return InvoiceQueryParamsType(); })},
        {"invoice result", caseOf<InvoiceResultType>(invoiceResult)},
        {"empty invoice result", caseOf<InvoiceResultType>([] { return InvoiceResultType(); })},
        {"digest list", caseOf<InvoiceDigestListType>([] { return digests(2); })},
        {"empty digest list", caseOf<InvoiceDigestListType>([] { return digests(0); })},
        {"query result", caseOf<InvoiceQueryResultType>([] { return queryResult(true, 2); })},
        {"query result of digests", caseOf<InvoiceQueryResultType>([] { return queryResult(false, 2); })},
        {"query results", caseOf<InvoiceQueryResultListType>([] { return queryResults(2, 5); })},
        {"empty query results", caseOf<InvoiceQueryResultListType>([] { return InvoiceQueryResultListType(); })},
    };
    return all;
}

} // namespace

class TstInvoiceQueryBlocks : public QObject
{
    Q_OBJECT

private slots:
    // Written through the setters, each block holds its members in order (required ones also
    // when unset), in the api namespace except the invoice reference's data-schema elements; read
    // back into a fresh object it is written again the same.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QString>("element"); // one element's text as written
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("dataElements");
        // The reference element counts as a data-namespace element along with its three children.
        // Rows that contain an invoice result expect these four names whether or not the result
        // was filled.
        const QStringList reference{"invoiceReference", "originalInvoiceNumber", "modifyWithoutMaster", "modificationIndex"};
        const QStringList result{"invoiceData", "auditData", "invoiceReference", "compressedContentIndicator"};
        QTest::newRow("query by number") << "query by number"
                                         << "invoiceQuery" << QStringList{"invoiceNumber"} << "invoiceNumber"
                                         << "TB/2024/00017" << QStringList();
        QTest::newRow("query with modifications")
            << "query with modifications"
            << "invoiceQuery" << QStringList{"invoiceNumber", "requestAllModification"} << "requestAllModification"
            << "true" << QStringList();
        QTest::newRow("query by a long number: cut to 50") << "query by a long number"
                                                           << "invoiceQuery" << QStringList{"invoiceNumber"} << "invoiceNumber"
                                                           << QString(50, QLatin1Char('A')) << QStringList();
        QTest::newRow("query parameters: an empty element")
            << "query parameters"
            << "queryParams" << QStringList() << "queryParams" << QString() << QStringList();
        QTest::newRow("invoice result") << "invoice result"
                                        << "invoiceResult" << result << "transactionId"
                                        << "2XJ8VQZ4L0E1K9CM" << reference;
        // No setter runs in this case, so the version "3.0" has to come from a preset of the
        // block.
        QTest::newRow("invoice result never filled") << "empty invoice result"
                                                     << "invoiceResult" << result << "originalRequestVersion"
                                                     << "3.0" << reference;
        QTest::newRow("digest list") << "digest list"
                                     << "invoiceDigestList" << QStringList{"invoiceDigest", "invoiceDigest"} << "invoiceNumber"
                                     << "TB/2024/00001" << QStringList();
        QTest::newRow("digest list without digests")
            << "empty digest list"
            << "invoiceDigestList" << QStringList() << "invoiceDigestList" << QString() << QStringList();
        QTest::newRow("query result") << "query result"
                                      << "queryResult" << QStringList{"invoiceResult", "invoiceDigestList"}
                                      << "compressedContentIndicator"
                                      << "true" << reference;
        QTest::newRow("query result of digests only")
            << "query result of digests"
            << "queryResult" << QStringList{"invoiceResult", "invoiceDigestList"} << "invoiceNumber"
            << "TB/2024/00001" << reference;
        QTest::newRow("query results") << "query results"
                                       << "queryResults" << QStringList{"currentPage", "availablePage", "queryResult"}
                                       << "availablePage"
                                       << "5" << reference;
        // The unset current page is still written, as an empty element and not as 0.
        QTest::newRow("query results never filled")
            << "empty query results"
            << "queryResults" << QStringList{"currentPage", "availablePage", "queryResult"} << "currentPage" << QString()
            << reference;
    }
    void roundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, root);
        QFETCH(QStringList, children);
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QStringList, dataElements);
        // On a const map, operator[] gives a default Case for an unknown name, and calling its
        // empty function throws std::bad_function_call. The name in the row must therefore match a
        // key exactly.
        const Case& testCase = cases()[name];
        const QString xml = testCase.write();
        const QDomElement top = rootOf(xml);
        QCOMPARE(top.localName(), root);
        QCOMPARE(top.namespaceURI(), XML::schemaUri(XML::Schema::Api));
        QCOMPARE(childNames(top), children);
        const QDomElement found = firstNamed(top, element);
        QVERIFY2(!found.isNull(), qPrintable(xml));
        QCOMPARE(found.text().trimmed(), text);
        QStringList data;
        collectData(top, data);
        QCOMPARE(data, dataElements);
        // The texts are compared as plain strings, so order, namespace declarations and layout
        // have to match as well as the values.
        QCOMPARE(testCase.reread(xml), xml);
    }

    // What reading takes over: members found by name in any order, pages as integers, the digests
    // of the list, nothing of the parameters; an element of another name is refused untouched.
    void reading_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("xml"); // the root's content, in the api namespace
        QTest::addColumn<QString>("expected");
        // The pages stand in the reverse of the written order, so "3/7" comes out only when
        // members are found by name.
        QTest::newRow("page number")
            << "pages"
            << "<queryResults><availablePage>7</availablePage><currentPage>3</currentPage></queryResults>"
            << "3/7";
        // A digest list alone is enough for the query result to count as set. The unknown element
        // between the two digests is skipped without ending the list.
        QTest::newRow("digests only: set, no invoice")
            << "digests"
            << "<queryResult><invoiceDigestList><invoiceDigest><invoiceNumber>A1</invoiceNumber></invoiceDigest>"
               "<other/><invoiceDigest><invoiceNumber>A2</invoiceNumber></invoiceDigest></invoiceDigestList></queryResult>"
            << "set, invoice unset, A1 A2";
        // With no digests the joined numbers are empty, so the expected text ends with the blank
        // after the last comma.
        QTest::newRow("neither child: not set") << "digests"
                                                << "<queryResult/>"
                                                << "not set, invoice unset, ";
        QTest::newRow("invoice result in another order")
            << "result"
            << "<queryResult><invoiceResult><compressedContentIndicator>false</compressedContentIndicator>"
               "<auditData><transactionId>T1</transactionId><source>XML</source></auditData>"
               "<invoiceData>QUJD</invoiceData></invoiceResult></queryResult>"
            << "QUJD T1 false";
        QTest::newRow("parameters with children") << "parameters"
                                                  << "<queryParams><mandatoryQueryParams/>text</queryParams>"
                                                  << "not set";
        QTest::newRow("query with its flag first") << "query"
                                                   << "<invoiceQuery><requestAllModification> true </requestAllModification>"
                                                      "<invoiceNumber>TB/2024/00017</invoiceNumber></invoiceQuery>"
                                                   << "TB/2024/00017 true";
        QTest::newRow("another root") << "pages"
                                      << "<queryResult/>"
                                      << "Expected 'queryResults', got 'queryResult'.";
    }
    void reading()
    {
        QFETCH(QString, rule);
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        const QString api = XML::schemaUri(XML::Schema::Api);
        // Puts the api namespace on the root so that the rows can stay short: "<queryResult/>"
        // becomes a queryResult element with an xmlns attribute. The pattern is anchored at the
        // start and so changes the first tag alone; the children inherit the default namespace.
        const QString document =
            QString(xml).replace(QRegularExpression(QStringLiteral("^<(\\w+)")), QStringLiteral("<\\1 xmlns=\"%1\"").arg(api));
        using namespace NAVAPI;
        const QMap<QString, std::function<QString()>> read = {
            {"pages",
             [&] {
                 InvoiceQueryResultListType results;
                 results.fromXml(document);
                 return QStringLiteral("%1/%2").arg(results.currentPage().intValue()).arg(results.availablePage().intValue());
             }},
            {"digests",
             [&] {
                 InvoiceQueryResultType result;
                 result.fromXml(document);
                 QStringList numbers;
                 // The list gets a name first because a range-based for keeps alive the result of
                 // items() but not a temporary list that it was called on.
                 const InvoiceDigestListType digests = result.invoiceDigestList();
                 for (const InvoiceDigestType& digest : digests.items())
                     numbers << digest.invoiceNumber().value();
                 return QStringLiteral("%1, invoice %2, %3")
                     .arg(result.isSet() ? QStringLiteral("set") : QStringLiteral("not set"),
                          result.invoiceResult().isSet() ? QStringLiteral("set") : QStringLiteral("unset"),
                          numbers.join(QLatin1Char(' ')));
             }},
            {"result",
             [&] {
                 InvoiceQueryResultType result;
                 result.fromXml(document);
                 const InvoiceResultType invoice = result.invoiceResult();
                 return QStringList{invoice.invoiceData().value(), invoice.auditData().transactionId().value(),
                                    invoice.compressedContentIndicator().value()}
                     .join(QLatin1Char(' '));
             }},
            {"parameters",
             [&] {
                 InvoiceQueryParamsType parameters;
                 parameters.fromXml(document);
                 const QString again = blockXml(parameters);
                 const QDomElement top = rootOf(again);
                 // If the parameters write any child node, the whole XML becomes the outcome, so
                 // the failing comparison shows what was kept. Otherwise the outcome tells whether
                 // reading made the object count as set.
                 return top.hasChildNodes() ? again : parameters.isSet() ? QStringLiteral("set") : QStringLiteral("not set");
             }},
            {"query",
             [&] {
                 InvoiceQueryType query;
                 query.fromXml(document);
                 return query.invoiceNumber().value() + QLatin1Char(' ') + query.requestAllModification().value();
             }},
        };
        QString outcome;
        const QString failure = NavFixtures::thrownMessage([&] { outcome = read.value(rule)(); });
        // A thrown message is cut after its first full stop, so a row states the first sentence
        // and nothing that may follow it. An outcome without a failure is compared whole.
        QCOMPARE(failure.isEmpty() ? outcome : failure.section(QLatin1Char('.'), 0, 0) + QLatin1Char('.'), expected);
    }
};

TB_XML_TEST(TstInvoiceQueryBlocks)
#include "tst_invoicequeryblocks.moc"
