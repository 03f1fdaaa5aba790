/*
 * Checks the taxpayer query answer in both directions. Fixture files and small answers built in
 * place are parsed by read(), flattened by values() into a map from name to text, and compared
 * entry by entry. Other tests assemble an answer through setters or change one that was read,
 * write it, have xmllint check the result against the schema, and count elements or read it back.
 * The names used in the test rows are the keys that values() fills, so the two must change
 * together.
 */
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "nav/api/QueryTaxpayerRequest.h"
#include "nav/api/QueryTaxpayerResponse.h"

#include <QTest>

using namespace QueryTest;

namespace {

// Turns an answer into flat text so that one row can check one value by its key. A leaf that is
// absent from the answer shows up as an empty text, while the presence of taxpayerData has an
// entry of its own. The unnamed namespace keeps this function apart from functions of the same
// name in other source files.
Values values(const NAVAPI::QueryTaxpayerResponse& response)
{
    const NAVAPI::TaxpayerDataType data = response.taxpayerData();
    const NAVAPI::TaxNumberDetail taxNumber = data.taxNumberDetail();
    // The tax number joins its three parts whether or not they are filled, so an id without VAT
    // and county code reads "44444444--".
    Values v = {
        {"infoDate", response.infoDate().value()},
        {"taxpayerValidity", response.taxpayerValidity().value()},
        {"taxpayerData", data.isSet() ? "set" : "unset"},
        {"taxpayerName", data.taxpayerName().value()},
        {"taxpayerShortName", data.taxpayerShortName().value()},
        {"taxNumber", QStringList({taxNumber.taxpayerId().value(), taxNumber.vatCode().value(), taxNumber.countyCode().value()})
                          .join(QLatin1Char('-'))},
        {"incorporation", data.incorporation().value()},
        {"vatGroupMembership", data.vatGroupMembership().value()},
    };
    const NAVAPI::TaxpayerAddressListType addresses = data.taxpayerAddressList();
    v["addresses"] = QString::number(addresses.size());
    // Address keys count from 0 in document order: the third item of the full fixture is found
    // under "address2/type" and "address2/line".
    for (qsizetype i = 0; i < addresses.size(); ++i) {
        const NAVAPI::TaxpayerAddressItemType& item = addresses.items().at(i);
        v[QStringLiteral("address%1/type").arg(i)] = item.taxpayerAddressType().value();
        v[QStringLiteral("address%1/line").arg(i)] = item.taxpayerAddress().toString();
    }
    return v;
}

NAVAPI::QueryTaxpayerResponse read(const QString& text) { return readAnswer<NAVAPI::QueryTaxpayerResponse>(text); }

// Wraps the content of taxpayerData in an answer that is just large enough to be read; it has no
// header or result, so it is not meant for the schema check. Both arguments go into one arg()
// call, which replaces them in a single pass, so a percent sign in the content is not taken for a
// placeholder.
QString answerWithData(const QString& dataContent)
{
    return QStringLiteral("<QueryTaxpayerResponse xmlns=\"%2\"><taxpayerValidity>true</taxpayerValidity>"
                          "<taxpayerData>%1</taxpayerData></QueryTaxpayerResponse>")
        .arg(dataContent, XML::schemaUri(XML::Schema::Api));
}

} // namespace

class TstTaxpayerQuery : public QObject
{
    Q_OBJECT

private slots:
    void answerValues_data()
    {
        addAnswerValueColumns();
        const QString full = QStringLiteral("queryTaxpayerResponse_full.xml");
        QTest::newRow("full: valid") << full << "taxpayerValidity"
                                     << "true";
        // The expected names have ordinary capitals and a short company form;
        // namesNormalised_data() shows the conversion from capitals.
        QTest::newRow("full: name normalised") << full << "taxpayerName" << QString::fromUtf8("Kovács és Társa Kft.");
        QTest::newRow("full: short name normalised") << full << "taxpayerShortName" << QString::fromUtf8("Kovács és Társa Kft.");
        QTest::newRow("full: tax number") << full << "taxNumber"
                                          << "22222222-2-41";
        QTest::newRow("full: incorporation") << full << "incorporation"
                                             << "ORGANIZATION";
        QTest::newRow("full: VAT group") << full << "vatGroupMembership"
                                         << "33333333";
        QTest::newRow("full: addresses") << full << "addresses"
                                         << "3";
        QTest::newRow("full: first kind") << full << "address0/type"
                                          << "SITE";
        QTest::newRow("full: first address") << full << "address0/line" << QString::fromUtf8("6720 Kárász utca 5 Szeged HU");
        QTest::newRow("full: headquarters second") << full << "address1/type"
                                                   << "HQ";
        // The order of toString() can be read from this row: postal code, street with number,
        // city, staircase, floor and door, country, and the region last.
        QTest::newRow("full: detailed address")
            << full << "address1/line"
            << QString::fromUtf8("1111 Kossuth lajos tér 12/A Budapest staircase 2 floor 3 door 14 HU PEST");
        QTest::newRow("full: branch") << full << "address2/type"
                                      << "BRANCH";
        // A lot number is placed after the city and before the country, introduced by the word
        // "lot".
        QTest::newRow("full: lot number") << full << "address2/line"
                                          << QString::fromUtf8("2030 Külterület hrsz Érd lot 0123/4 HU");
        const QString invalid = QStringLiteral("queryTaxpayerResponse_invalidTaxNumber.xml");
        QTest::newRow("not valid") << invalid << "taxpayerValidity"
                                   << "false";
        QTest::newRow("not valid: no data") << invalid << "taxpayerData"
                                            << "unset";
        QTest::newRow("not valid: no addresses") << invalid << "addresses"
                                                 << "0";
        const QString minimal = QStringLiteral("queryTaxpayerResponse_minimalData.xml");
        // XML Schema allows 1 as well as true for a boolean; value() has to return the one
        // spelling "true" for both.
        QTest::newRow("minimal: 1 is true") << minimal << "taxpayerValidity"
                                            << "true";
        QTest::newRow("minimal: info date") << minimal << "infoDate"
                                            << "2019-09-11T11:11:09.000Z";
        // The other fixture has a date and this one has none, so a missing date must read as empty
        // and not as some default.
        QTest::newRow("full: no info date") << full << "infoDate"
                                            << "";
        QTest::newRow("minimal: name") << minimal << "taxpayerName" << QString::fromUtf8("Nagy Péter Egyéni Vállalkozó");
        QTest::newRow("minimal: no short name") << minimal << "taxpayerShortName"
                                                << "";
        // Both hyphens remain because values() joins the empty parts too.
        QTest::newRow("minimal: taxpayer id only") << minimal << "taxNumber"
                                                   << "44444444--";
        QTest::newRow("minimal: no VAT group") << minimal << "vatGroupMembership"
                                               << "";
        QTest::newRow("minimal: no addresses") << minimal << "addresses"
                                               << "0";
    }
    // Passes the flattening function on, so that the key in each row is looked up in the map made
    // from that row's fixture.
    void answerValues() { compareAnswerValue(&values); }

    void namesNormalised_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // Two rules meet here: the long company form is shortened to "Bt.", and the words get a
        // capital first letter except the conjunction, which becomes "és".
        QTest::newRow("limited partnership")
            << "taxpayerName" << QString::fromUtf8("KOVÁCS ÉS TÁRSA BETÉTI TÁRSASÁG") << QString::fromUtf8("Kovács és Társa Bt.");
        QTest::newRow("short name") << "taxpayerShortName" << QString::fromUtf8("PÉLDA NYILVÁNOSAN MŰKÖDŐ RÉSZVÉNYTÁRSASÁG")
                                    << QString::fromUtf8("Példa Nyrt.");
        // The limit applies to the stored name: of 600 letters 512 remain, one capital and 511
        // small ones. The short name below works the same way with 200, one capital and 199 small
        // ones.
        QTest::newRow("name cut at 512") << "taxpayerName" << QString(600, QLatin1Char('X'))
                                         << "X" + QString(511, QLatin1Char('x'));
        QTest::newRow("short name cut at 200")
            << "taxpayerShortName" << QString(300, QLatin1Char('Y')) << "Y" + QString(199, QLatin1Char('y'));
    }
    void namesNormalised()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        // %1 stands in the start tag and in the end tag, so the element name of the row fills
        // both.
        const Values v = values(read(answerWithData(QStringLiteral("<%1>%2</%1>").arg(element, text))));
        QCOMPARE(v.value(element), stored);
        // Only the element read is filled.
        const QString other =
            element == QLatin1String("taxpayerName") ? QStringLiteral("taxpayerShortName") : QStringLiteral("taxpayerName");
        // A null QString equals an empty one in this comparison, so the check holds for either.
        QCOMPARE(v.value(other), QString());
    }

    // The schema wants at least one item inside the wrapper: no items, no wrapper.
    void emptyAddressList()
    {
        // The checks below depend on the external xmllint program, so the requirement comes before
        // any other step.
        TB_REQUIRE_XMLLINT();
        NAVAPI::QueryTaxpayerResponse response = read(fixture(QStringLiteral("queryTaxpayerResponse_full.xml")));
        // The list is emptied on a local object, and setTaxpayerData() then hands the changed data
        // back to the answer.
        NAVAPI::TaxpayerDataType data = response.taxpayerData();
        data.setTaxpayerAddressList(NAVAPI::TaxpayerAddressListType());
        response.setTaxpayerData(data);
        const QString text = written(response);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(text);
        QVERIFY2(valid, qPrintable(errors + text));
        // Only the address wrapper may disappear. The surrounding element still has a name and a
        // tax number and must be written once.
        QCOMPARE(XmlTestUtil::countElements(text, QStringLiteral("taxpayerAddressList")), 0);
        QCOMPARE(XmlTestUtil::countElements(text, QStringLiteral("taxpayerData")), 1);

        // The same rule when reading: an empty wrapper gives no items and does not make the
        // surrounding taxpayerData count as set.
        const auto empty = read(answerWithData(QStringLiteral("<taxpayerAddressList/>")));
        QCOMPARE(empty.taxpayerData().taxpayerAddressList().size(), 0);
        QVERIFY(!empty.taxpayerData().isSet());
    }

    void addressItemsThroughSetters()
    {
        TB_REQUIRE_XMLLINT();
        // No house number is set, so the line expected at the end runs straight from "utca" to the
        // city.
        NAVAPI::TaxpayerAddressType address;
        address.setCountryCode(leaf<NAVCOMMON::CountryCodeType>(QStringLiteral("HU")));
        address.setPostalCode(leaf<NAVCOMMON::PostalCode>(QStringLiteral("6720")));
        address.setCity(leaf<NAVCOMMON::City>(QStringLiteral("Szeged")));
        address.setStreetName(leaf<NAVCOMMON::StreetName>(QStringLiteral("Kárász")));
        address.setPublicPlaceCategory(leaf<NAVCOMMON::PublicPlaceCategory>(QStringLiteral("utca")));
        NAVAPI::TaxpayerAddressListType list;
        // One item is made for each kind, all with the same address. Their order is that of the
        // kind list, and the comparison after reading back relies on it.
        for (const QString& kind : NAVAPI::TaxpayerAddressKind::all) {
            NAVAPI::TaxpayerAddressItemType item;
            item.setTaxpayerAddressType(leaf<NAVAPI::TaxpayerAddressTypeType>(kind));
            item.setTaxpayerAddress(address);
            list.append(item);
        }
        NAVAPI::TaxNumberDetail taxNumber;
        taxNumber.setTaxpayerId(leaf<NAVBASE::TaxpayerId>(QStringLiteral("22222222")));
        NAVAPI::TaxpayerDataType data;
        data.setTaxpayerName(leaf<NAVAPI::TaxpayerName>(QStringLiteral("Minta Kft.")));
        data.setTaxNumberDetail(taxNumber);
        data.setIncorporation(leaf<NAVAPI::Incorporation>(NAVAPI::IncorporationKind::Organization));
        data.setTaxpayerAddressList(list);
        NAVAPI::QueryTaxpayerResponse response;
        // Header and result are filled only because the whole answer is validated below; the
        // header is taken from a request so that it need not be built by hand.
        response.setHeader(filledRequest<NAVAPI::QueryTaxpayerRequest>().header());
        NAVCOMMON::BasicResultType result;
        result.setFuncCode(leaf<NAVCOMMON::FunctionCodeType>(QStringLiteral("OK")));
        response.setResult(result);
        NAVAPI::TaxpayerValidity validity;
        validity.setValue(true);
        response.setTaxpayerValidity(validity);
        response.setTaxpayerData(data);
        const QString text = written(response);
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(text);
        QVERIFY2(valid, qPrintable(errors + text));
        // Validation covers the form of the output; reading it back shows that the values survived
        // as well.
        const Values v = values(read(text));
        // Three entries are compared with the complete list of kinds, so adding a kind makes this
        // check fail until a further address is included.
        QCOMPARE(QStringList({v["address0/type"], v["address1/type"], v["address2/type"]}), NAVAPI::TaxpayerAddressKind::all);
        QCOMPARE(v["address2/line"], QString::fromUtf8("6720 Kárász utca Szeged HU"));
    }

    void taxNumberCut()
    {
        auto request = filledRequest<NAVAPI::QueryTaxpayerRequest>();
        // A full tax number is cut to its first eight characters and not rejected: "12345678-1-42"
        // becomes "12345678".
        request.setTaxNumber(leaf<NAVAPI::ShortTaxNumberType>(QStringLiteral("12345678-1-42")));
        QCOMPARE(request.taxNumber().value(), QStringLiteral("12345678"));
    }
};

TB_XML_TEST(TstTaxpayerQuery)
#include "tst_taxpayerquery.moc"
