/*
 * Checks the address types for their display line, the letter case kept or changed on reading, the
 * choice between the simple and the detailed form, and the namespace each element is written in.
 * Most detailed addresses come from one helper that turns a map of element names into leaves.
 * Tests with a _data twin run once per row, with the row's columns fetched by name. Written XML is
 * compared as a tree or read back into a fresh object, so the tests do not depend on the prefixes
 * the writer picks.
 */
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/api/TaxpayerAddressType.h"
#include "nav/base/AddressType.h"
#include "nav/data/AddressElements.h"

#include <QTest>
#include <QXmlParseException>
#include <memory>

namespace {
using QueryTest::leaf;
using QueryTest::written;

// Parts by element name, as the tables give them.
NAVBASE::DetailedAddressType detailed(const QMap<QString, QString>& parts)
{
    // All twelve setters run whatever the map holds: value() gives an empty string for a missing
    // key. A misspelt key is therefore not reported; its part just stays empty.
    NAVBASE::DetailedAddressType a;
    a.setCountryCode(leaf<NAVCOMMON::CountryCodeType>(parts.value(QStringLiteral("countryCode"))));
    a.setRegion(leaf<NAVCOMMON::Region>(parts.value(QStringLiteral("region"))));
    a.setPostalCode(leaf<NAVCOMMON::PostalCode>(parts.value(QStringLiteral("postalCode"))));
    a.setCity(leaf<NAVCOMMON::City>(parts.value(QStringLiteral("city"))));
    a.setStreetName(leaf<NAVCOMMON::StreetName>(parts.value(QStringLiteral("streetName"))));
    a.setPublicPlaceCategory(leaf<NAVCOMMON::PublicPlaceCategory>(parts.value(QStringLiteral("publicPlaceCategory"))));
    a.setNumber(leaf<NAVCOMMON::Number>(parts.value(QStringLiteral("number"))));
    a.setBuilding(leaf<NAVCOMMON::Building>(parts.value(QStringLiteral("building"))));
    a.setStaircase(leaf<NAVCOMMON::Staircase>(parts.value(QStringLiteral("staircase"))));
    a.setFloor(leaf<NAVCOMMON::Floor>(parts.value(QStringLiteral("floor"))));
    a.setDoor(leaf<NAVCOMMON::Door>(parts.value(QStringLiteral("door"))));
    a.setLotNumber(leaf<NAVCOMMON::LotNumber>(parts.value(QStringLiteral("lotNumber"))));
    return a;
}

using Parts = QMap<QString, QString>;

} // namespace

class TstAddress : public QObject
{
    Q_OBJECT

private slots:
    void detailedDisplayLine_data()
    {
        QTest::addColumn<Parts>("parts");
        QTest::addColumn<QString>("line");
        // The map sorts its keys, so the order of the parts here has no bearing on the expected
        // line. Floor and door get a label in front, the country comes last, and building B is
        // given but does not appear.
        QTest::newRow("full") << Parts{{"postalCode", "1234"}, {"streetName", "Kert"}, {"publicPlaceCategory", "utca"},
                                       {"number", "5"},        {"city", "Szeged"},     {"floor", "2"},
                                       {"door", "4"},          {"countryCode", "HU"},  {"building", "B"}}
                              << "1234 Kert utca 5 Szeged floor 2 door 4 HU";
        QTest::newRow("nothing") << Parts{} << "";
        // Pairs with the full row: a building does not show even when it is the only part.
        QTest::newRow("building only") << Parts{{"building", "C"}} << "";
        QTest::newRow("staircase") << Parts{{"staircase", "A"}} << "staircase A";
        QTest::newRow("lot number") << Parts{{"lotNumber", "1234/5"}} << "lot 1234/5";
        // The two blanks inside the street name must survive, so the line cannot be built by
        // collapsing whitespace over the whole result.
        QTest::newRow("blanks inside kept") << Parts{{"streetName", "Kossuth  Lajos"}, {"region", "Pest"}}
                                            << "Kossuth  Lajos Pest";
    }
    void detailedDisplayLine()
    {
        // The alias is needed because QFETCH is a macro: the comma in the map type would split its
        // argument.
        QFETCH(Parts, parts);
        QFETCH(QString, line);
        QCOMPARE(detailed(parts).toString(), line);
    }

    // In the simple form the city follows the postal code directly, while in the detailed form it
    // comes after street and number.
    void simpleDisplayLine()
    {
        NAVBASE::SimpleAddressType a;
        a.setPostalCode(leaf<NAVCOMMON::PostalCode>(QStringLiteral("1234")));
        a.setCity(leaf<NAVCOMMON::City>(QStringLiteral("Szeged")));
        a.setAdditionalAddressDetail(leaf<NAVCOMMON::AdditionalAddressDetail>(QStringLiteral("Kert utca 5")));
        a.setCountryCode(leaf<NAVCOMMON::CountryCodeType>(QStringLiteral("HU")));
        QCOMPARE(a.toString(), QStringLiteral("1234 Szeged Kert utca 5 HU"));
    }

    void readNormalisesCase_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        // An accented capital has to be lowered and kept as a first letter too, so plain ASCII
        // case mapping would fail this row.
        QTest::newRow("city") << "city" << QString::fromUtf8("ÉRD") << QString::fromUtf8("Érd");
        // Only the first letter of the whole text stays a capital; later words are lowered
        // completely, so XI becomes xi.
        QTest::newRow("city of two words") << "city"
                                           << "BUDAPEST XI"
                                           << "Budapest xi";
        QTest::newRow("street") << "streetName"
                                << "KOSSUTH LAJOS"
                                << "Kossuth lajos";
        // The first character is a digit and has no case, and the first letter after it is not
        // raised in its place.
        QTest::newRow("street with digit") << "streetName"
                                           << "1. UTCA"
                                           << "1. utca";
        // Lowered throughout, first letter included, unlike city and street.
        QTest::newRow("public place") << "publicPlaceCategory"
                                      << "UTCA"
                                      << "utca";
        // From here on the rows guard against recasing too much: postal code, number and door must
        // come back exactly as sent.
        QTest::newRow("postal code kept") << "postalCode"
                                          << "AB12"
                                          << "AB12";
        QTest::newRow("number kept") << "number"
                                     << "12/A"
                                     << "12/A";
        QTest::newRow("door kept") << "door"
                                   << "IV"
                                   << "IV";
    }
    void readNormalisesCase()
    {
        QFETCH(QString, element);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        NAVAPI::TaxpayerAddressType address;
        // The root stands in the Api namespace and its parts in Base, as the placeholders %3 and
        // %4 show. The unknown element comes first on purpose: reading has to pass over it and
        // still take the part that follows.
        address.fromXml(QStringLiteral("<ns2:taxpayerAddress xmlns:ns2=\"%3\" xmlns:ns3=\"%4\"><ns3:unknown>u</ns3:unknown>"
                                       "<ns3:%1>%2</ns3:%1></ns2:taxpayerAddress>")
                            .arg(element, text, XML::schemaUri(XML::Schema::Api), XML::schemaUri(XML::Schema::Base)));
        // Lets a row pick its getter by element name. A row for another element needs an entry
        // here, or it compares against an empty string.
        const QMap<QString, QString> values = {{"city", address.city().value()},
                                               {"streetName", address.streetName().value()},
                                               {"publicPlaceCategory", address.publicPlaceCategory().value()},
                                               {"postalCode", address.postalCode().value()},
                                               {"number", address.number().value()},
                                               {"door", address.door().value()}};
        QCOMPARE(values.value(element), stored);
    }

    void setPartsStayAsGiven()
    {
        const NAVBASE::DetailedAddressType a = detailed({{"city", "BUDAPEST"}});
        QCOMPARE(a.city().value(), QStringLiteral("BUDAPEST")); // only reading normalises
    }

    // Only the taxpayer answer is recased: an invoice's address is data and reads as it stands.
    void invoiceAddressReadAsItStands()
    {
        // The root uses the default namespace and the parts a prefix, the reverse of relying on
        // one fixed prefix. BUDAPEST must stay in capitals here, where the taxpayer address would
        // turn it into Budapest.
        NAVDATA::CustomerAddress address;
        address.fromXml(QStringLiteral("<customerAddress xmlns=\"%1\" xmlns:b=\"%2\"><b:detailedAddress>"
                                       "<b:countryCode>HU</b:countryCode><b:postalCode>1051</b:postalCode>"
                                       "<b:city>BUDAPEST</b:city><b:streetName>Kossuth Lajos</b:streetName>"
                                       "<b:publicPlaceCategory>Tér</b:publicPlaceCategory></b:detailedAddress>"
                                       "</customerAddress>")
                            .arg(XML::schemaUri(XML::Schema::Data), XML::schemaUri(XML::Schema::Base)));
        const NAVBASE::DetailedAddressType read = address.detailedAddress();
        QCOMPARE(read.city().value(), QStringLiteral("BUDAPEST"));
        QCOMPARE(read.streetName().value(), QStringLiteral("Kossuth Lajos"));
        QCOMPARE(read.publicPlaceCategory().value(), QString::fromUtf8("Tér"));
    }

    void wrongFormThrows()
    {
        NAVAPI::TaxpayerAddressType address;
        const QString message = QStringLiteral("Expected 'taxpayerAddress', got 'simpleAddress'.");
        // Has to come before the call that logs the message. It also makes the test fail when the
        // message is never logged, so both the log line and the exception text are checked.
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
        QString caught;
        try {
            address.fromXml(QStringLiteral("<simpleAddress xmlns=\"%1\"><city>X</city></simpleAddress>")
                                .arg(XML::schemaUri(XML::Schema::Base)));
        } catch (QXmlParseException* e) {
            // The exception is thrown as a pointer, so the catcher owns it and has to delete it.
            std::unique_ptr<QXmlParseException> owned(e);
            caught = owned->message();
        }
        // Without an exception the caught text is still empty, and the comparison fails.
        QCOMPARE(caught, message);
    }

    void childrenWrittenInBase()
    {
        NAVDATA::SupplierAddress address;
        // The country code is given in small letters and expected as HU. The parts missing from
        // the map must leave no empty elements behind, since the expected document has none.
        NAVBASE::DetailedAddressType form = detailed({{"countryCode", "hu"},
                                                      {"postalCode", "1234"},
                                                      {"city", "Szeged"},
                                                      {"streetName", "Kert"},
                                                      {"publicPlaceCategory", "utca"},
                                                      {"number", "5"}});
        NAVCOMMON::City city = form.city();
        // Gives the city a schema that is wrong for this place. The expected b:city shows that the
        // parent's member decides the namespace, not what the leaf brought along.
        city.setSchema(XML::Schema::Data); // handed over from elsewhere
        form.setCity(city);
        address.setDetailedAddress(form);
        const QString expected =
            QStringLiteral("<d:supplierAddress xmlns:d=\"%1\" xmlns:b=\"%2\"><b:detailedAddress><b:countryCode>HU</b:countryCode>"
                           "<b:postalCode>1234</b:postalCode><b:city>Szeged</b:city><b:streetName>Kert</b:streetName>"
                           "<b:publicPlaceCategory>utca</b:publicPlaceCategory><b:number>5</b:number></b:detailedAddress>"
                           "</d:supplierAddress>")
                .arg(XML::schemaUri(XML::Schema::Data), XML::schemaUri(XML::Schema::Base));
        QString diff;
        // The comparison goes by namespace URI, so the prefixes d and b need not be the ones the
        // writer uses, but a city in the Data namespace would be a difference.
        QVERIFY2(XmlTestUtil::equalNamespaceAware(written(address), expected, &diff), qPrintable(diff));
    }

    void addressChoice_data()
    {
        QTest::addColumn<bool>("simpleSet");
        QTest::addColumn<bool>("detailedSet");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("detailed") << false << true << QStringList{"detailedAddress"};
        QTest::newRow("simple") << true << false << QStringList{"simpleAddress"};
        // Both forms may be set at once; neither setter clears the other, and both are written.
        QTest::newRow("both, simple first") << true << true << QStringList{"simpleAddress", "detailedAddress"};
        QTest::newRow("neither") << false << false << QStringList{};
    }
    void addressChoice()
    {
        QFETCH(bool, simpleSet);
        QFETCH(bool, detailedSet);
        QFETCH(QStringList, children);
        NAVDATA::CustomerAddress address;
        if (simpleSet) {
            NAVBASE::SimpleAddressType simple;
            simple.setCity(leaf<NAVCOMMON::City>(QStringLiteral("Pécs")));
            address.setSimpleAddress(simple);
        }
        if (detailedSet)
            address.setDetailedAddress(detailed({{"city", "Pécs"}}));
        QCOMPARE(address.isSet(), simpleSet || detailedSet);
        const QString xml = written(address);
        QStringList found;
        // The names are visited in a fixed order, so the list tells which forms are present but
        // not how they are ordered in the document.
        for (const QString& name : {QStringLiteral("simpleAddress"), QStringLiteral("detailedAddress")}) {
            if (XmlTestUtil::countElements(xml, name) > 0)
                found << name;
        }
        QCOMPARE(found, children);
        // Checks the order the loop above cannot see, by the first place each name occurs in the
        // text.
        if (children.size() == 2)
            QVERIFY(xml.indexOf(QLatin1String("simpleAddress")) < xml.indexOf(QLatin1String("detailedAddress")));

        // Reads into a fresh object, so nothing set above can hide a part lost in writing or
        // reading. A form that was not written must give an empty city.
        NAVDATA::CustomerAddress read;
        read.fromXml(xml);
        QCOMPARE(read.simpleAddress().city().value(), simpleSet ? QStringLiteral("Pécs") : QString());
        QCOMPARE(read.detailedAddress().city().value(), detailedSet ? QStringLiteral("Pécs") : QString());
    }

    // A schema set on an object belongs to that object alone: the original is switched to Api, yet
    // its copy reports Data, the namespace the type starts with.
    void copiesTakeTheirOwnSchema()
    {
        NAVDATA::SupplierAddress address;
        QCOMPARE(address.namespaceUri(), XML::schemaUri(XML::Schema::Data));
        address.setSchema(XML::Schema::Api);
        QCOMPARE(NAVDATA::SupplierAddress(address).namespaceUri(), XML::schemaUri(XML::Schema::Data));
        QCOMPARE(NAVBASE::DetailedAddressType().namespaceUri(), XML::schemaUri(XML::Schema::Base));
    }
};

TB_XML_TEST(TstAddress)
#include "tst_address.moc"
