/*
 * Checks the NAV invoice address and tax number types against real invoice XML from the samples
 * folder. One group of tests builds objects through their setters, writes them to XML, puts that
 * XML in place of the same element in a sample invoice and has xmllint judge the whole document.
 * The other group takes every matching element out of the samples, reads it into an object, writes
 * it back and compares the two. The Qt Test data functions supply the rows, so the strings in them
 * must match the names that the test functions compare against.
 */
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/data/AddressElements.h"
#include "nav/data/CustomerTaxNumberType.h"
#include "nav/data/TaxNumberElements.h"

#include <QDir>
#include <QTest>

namespace {
using QueryTest::leaf;
using QueryTest::written;

// Expects a bare file name, as dataSamples() returns it, because the folder is put in front here.
QString sampleText(const QString& name)
{
    return XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("samples/data/") + name));
}

QStringList dataSamples()
{
    // Sorting by name keeps the order of the generated test rows the same from run to run.
    return QDir(XmlTestUtil::navPath(QStringLiteral("samples/data")))
        .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
}

NAVBASE::DetailedAddressType detailedAddress()
{
    NAVBASE::DetailedAddressType a;
    a.setCountryCode(leaf<NAVCOMMON::CountryCodeType>(QStringLiteral("hu")));
    a.setPostalCode(leaf<NAVCOMMON::PostalCode>(QStringLiteral("6720")));
    a.setCity(leaf<NAVCOMMON::City>(QStringLiteral("Szeged")));
    a.setStreetName(leaf<NAVCOMMON::StreetName>(QStringLiteral("Kárász")));
    a.setPublicPlaceCategory(leaf<NAVCOMMON::PublicPlaceCategory>(QStringLiteral("utca")));
    a.setNumber(leaf<NAVCOMMON::Number>(QStringLiteral("5")));
    a.setFloor(leaf<NAVCOMMON::Floor>(QStringLiteral("2")));
    a.setDoor(leaf<NAVCOMMON::Door>(QStringLiteral("4")));
    return a;
}

// TaxNumber can be any type that has the three setters used below, which lets supplier, customer
// and group member numbers share this code.
template <class TaxNumber>
TaxNumber taxNumber(const QString& text)
{
    QStringList parts;
    TaxNumber number;
    // The parts are read only after a successful split: "12345678-2-41" gives taxpayer id
    // 12345678, VAT code 2 and county 41. Text that can't be split returns a number with nothing
    // set, and the caller gets no other sign of it.
    if (NAVBASE::TaxNumberType::setFromString(text, parts)) {
        number.setTaxpayerId(leaf<NAVBASE::TaxpayerId>(parts.at(0)));
        number.setVatCode(leaf<NAVCOMMON::VatCodeType>(parts.at(1)));
        number.setCountyCode(leaf<NAVCOMMON::CountyCodeType>(parts.at(2)));
    }
    return number;
}

} // namespace

class TstSchema : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the other tests and runs none of them if it fails, so a wrong
    // folder shows up once, with its path, and not as many unrelated failures.
    void initTestCase() { QVERIFY2(QDir(XmlTestUtil::navDir()).exists(), qPrintable(XmlTestUtil::navDir())); }

    // Objects written through the member tables, put in place of the same elements of an
    // official invoice, leave the invoice valid.
    void writtenElementsValidate_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("element");
        // Kept apart from the element name because one element can be filled in several ways: two
        // rows replace supplierTaxNumber, one with a full number and one with the taxpayer id
        // alone.
        QTest::addColumn<QString>("kind");
        QTest::newRow("supplier tax number") << "Belfoldi_termekertekesites.xml"
                                             << "supplierTaxNumber"
                                             << "supplierTaxNumber";
        QTest::newRow("supplier detailed address") << "Belfoldi_termekertekesites.xml"
                                                   << "supplierAddress"
                                                   << "supplierAddress";
        QTest::newRow("customer simple address") << "Belfoldi_termekertekesites.xml"
                                                 << "customerAddress"
                                                 << "customerSimpleAddress";
        QTest::newRow("customer tax number with group member") << "Belfoldi_termekertekesites.xml"
                                                               << "customerTaxNumber"
                                                               << "customerTaxNumber";
        QTest::newRow("tax number without county") << "Belfoldi_termekertekesites.xml"
                                                   << "supplierTaxNumber"
                                                   << "taxpayerIdOnly";
    }
    void writtenElementsValidate()
    {
        TB_REQUIRE_XMLLINT();
        QFETCH(QString, sample);
        QFETCH(QString, element);
        QFETCH(QString, kind);
        QString fragment;
        if (kind == QLatin1String("supplierTaxNumber")) {
            auto number = taxNumber<NAVDATA::SupplierTaxNumber>(QStringLiteral("12345678-2-41"));
            fragment = written(number);
        } else if (kind == QLatin1String("taxpayerIdOnly")) {
            // VAT code and county are left unset, so this row shows that the schema accepts a
            // taxpayer id alone.
            NAVDATA::SupplierTaxNumber number;
            number.setTaxpayerId(leaf<NAVBASE::TaxpayerId>(QStringLiteral("12345678")));
            fragment = written(number);
        } else if (kind == QLatin1String("supplierAddress")) {
            NAVDATA::SupplierAddress address;
            address.setDetailedAddress(detailedAddress());
            fragment = written(address);
        } else if (kind == QLatin1String("customerSimpleAddress")) {
            NAVBASE::SimpleAddressType simple;
            simple.setCountryCode(leaf<NAVCOMMON::CountryCodeType>(QStringLiteral("AT")));
            simple.setPostalCode(leaf<NAVCOMMON::PostalCode>(QStringLiteral("A-1010")));
            simple.setCity(leaf<NAVCOMMON::City>(QStringLiteral("Wien")));
            // The line break inside the value must survive writing without making the element
            // invalid.
            simple.setAdditionalAddressDetail(leaf<NAVCOMMON::AdditionalAddressDetail>(QStringLiteral("Ring 1\nTop 3")));
            NAVDATA::CustomerAddress address;
            address.setSimpleAddress(simple);
            fragment = written(address);
        } else {
            // Any kind not matched above ends up here, so a new row needs its own branch. The
            // group member number is nested inside the customer number before the whole is written
            // once.
            auto number = taxNumber<NAVDATA::CustomerTaxNumberType>(QStringLiteral("12345678-4-41"));
            number.setGroupMemberTaxNumber(taxNumber<NAVDATA::GroupMemberTaxNumber>(QStringLiteral("87654321-5-02")));
            fragment = written(number);
        }
        // Index 0 replaces the first occurrence in the sample.
        const QString document = XmlTestUtil::replaceElement(sampleText(sample), element, 0, fragment);
        QVERIFY2(!document.isEmpty(), "the sample has the element");
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(document);
        // The fragment follows the xmllint errors in the message, so a failure shows the XML that
        // caused it.
        QVERIFY2(valid, qPrintable(errors + QLatin1Char('\n') + fragment));
    }

    // The check above can fail: a tax number with a VAT code the schema rejects.
    void invalidElementIsReported()
    {
        TB_REQUIRE_XMLLINT();
        NAVDATA::SupplierTaxNumber number;
        number.setTaxpayerId(leaf<NAVBASE::TaxpayerId>(QStringLiteral("12345678")));
        // The taxpayer id alone passes in the rows above, which leaves this code as the one cause
        // of rejection.
        number.setVatCode(leaf<NAVCOMMON::VatCodeType>(QStringLiteral("9")));
        const QString document = XmlTestUtil::replaceElement(sampleText(QStringLiteral("Belfoldi_termekertekesites.xml")),
                                                             QStringLiteral("supplierTaxNumber"), 0, written(number));
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(document);
        QVERIFY(!valid);
        // Being invalid is not enough: the errors must name vatCode, or a document broken in some
        // other way would pass this test.
        QVERIFY2(errors.contains(QLatin1String("vatCode")), qPrintable(errors));
    }

    // Every address and tax number of the official invoices, read and written again.
    void sampleRoundTrip_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("occurrence");
        // Each name needs a branch in sampleRoundTrip(). The last one,
        // fiscalRepresentativeAddress, is handled by the final else, where a name added only here
        // would also land and be read as the wrong type.
        const QStringList elements = {
            "supplierTaxNumber", "groupMemberTaxNumber", "customerTaxNumber",          "fiscalRepresentativeTaxNumber",
            "supplierAddress",   "customerAddress",      "fiscalRepresentativeAddress"};
        int rows = 0;
        for (const QString& sample : dataSamples()) {
            const QString text = sampleText(sample);
            for (const QString& element : elements) {
                const int count = XmlTestUtil::countElements(text, element);
                for (int i = 0; i < count; ++i) {
                    // Occurrences count from 0 within one file, so an invoice with two
                    // supplierAddress elements gives rows ending in 0 and 1.
                    QTest::addRow("%s %s %d", qPrintable(sample), qPrintable(element), i) << sample << element << i;
                    ++rows;
                }
            }
        }
        // An empty samples folder or a count that finds nothing would otherwise leave the round
        // trip with little or nothing to check.
        QVERIFY(rows >= 40);
    }
    void sampleRoundTrip()
    {
        QFETCH(QString, sample);
        QFETCH(QString, element);
        QFETCH(int, occurrence);
        const QString original = XmlTestUtil::extractElement(sampleText(sample), element, occurrence);
        QVERIFY(!original.isEmpty());
        // Held by the base type so that the reading, writing and comparing below are written once
        // for all the element types.
        std::unique_ptr<XML::BaseXMLType> object;
        if (element == QLatin1String("supplierTaxNumber"))
            object.reset(new NAVDATA::SupplierTaxNumber);
        else if (element == QLatin1String("groupMemberTaxNumber"))
            object.reset(new NAVDATA::GroupMemberTaxNumber);
        else if (element == QLatin1String("customerTaxNumber"))
            object.reset(new NAVDATA::CustomerTaxNumberType);
        else if (element == QLatin1String("fiscalRepresentativeTaxNumber"))
            object.reset(new NAVDATA::FiscalRepresentativeTaxNumber);
        else if (element == QLatin1String("supplierAddress"))
            object.reset(new NAVDATA::SupplierAddress);
        else if (element == QLatin1String("customerAddress"))
            object.reset(new NAVDATA::CustomerAddress);
        else
            object.reset(new NAVDATA::FiscalRepresentativeAddress);
        object->fromXml(original);
        // Invoice data is read as it stands ("Avenue" stays "Avenue").
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(written(*object), original, &diff), qPrintable(diff));
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file,
// and its name must follow the name of that file.
TB_XML_TEST(TstSchema)
#include "tst_schema.moc"
