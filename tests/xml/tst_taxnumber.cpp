/*
 * Checks how a tax number is split, stored, written and read. Plain text goes through
 * setFromString() into three parts, single leaves show that their setters shorten long values, and
 * a supplier tax number assembled from leaves is written and compared with expected XML without
 * regard to prefixes. Two larger elements are then parsed from XML and queried through their
 * getters. Slots ending in _data supply the rows for the slot of the same name, and each test
 * builds its own objects.
 */
#include "QueryTestSupport.h"
#include "XmlTestMain.h"
#include "XmlTestUtil.h"
#include "nav/api/TaxNumberDetail.h"
#include "nav/base/TaxNumberType.h"
#include "nav/data/CustomerTaxNumberType.h"
#include "nav/data/TaxNumberElements.h"

#include <QTest>

namespace {
using QueryTest::written;

}

class TstTaxNumber : public QObject
{
    Q_OBJECT

private slots:
    void setFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::addColumn<QStringList>("parts");
        // Rows that must not match expect the same list that setFromString() is handed at the
        // start, so rejected text has to leave the caller's list unchanged.
        const QStringList untouched = {QStringLiteral("old")};
        QTest::newRow("tax number") << "12345678-1-42" << true << QStringList({"12345678", "1", "42"});
        QTest::newRow("VAT code 5") << "12345678-5-01" << true << QStringList({"12345678", "5", "01"});
        // With the row above and the next one this marks the edges of the middle digit: 5 is
        // accepted, 0 and 6 are not.
        QTest::newRow("VAT code 0") << "12345678-0-42" << false << untouched;
        QTest::newRow("VAT code 6") << "12345678-6-42" << false << untouched;
        QTest::newRow("no hyphens") << "12345678142" << false << untouched;
        QTest::newRow("seven digits") << "1234567-1-42" << false << untouched;
        QTest::newRow("two-digit VAT code") << "12345678-12-42" << false << untouched;
        QTest::newRow("leading blank") << " 12345678-1-42" << false << untouched;
        QTest::newRow("trailing blank") << "12345678-1-42 " << false << untouched;
        QTest::newRow("empty") << "" << false << untouched;
        // Unicode counts these as decimal digits, so a digit test that is not limited to ASCII
        // would let the row through.
        QTest::newRow("Arabic-Indic digits") << QString::fromUtf16(u"١٢٣٤٥٦٧٨-1-42") << false << untouched;
        // One final line feed is tolerated, unlike the final blank above, but it must not end up
        // in the last part, which stays "42".
        QTest::newRow("final line feed") << "12345678-1-42\n" << true << QStringList({"12345678", "1", "42"});
    }
    void setFromString()
    {
        QFETCH(QString, text);
        QFETCH(bool, matches);
        QFETCH(QStringList, parts);
        QStringList list = {QStringLiteral("old")};
        QCOMPARE(NAVBASE::TaxNumberType::setFromString(text, list), matches);
        QCOMPARE(list, parts);
    }

    void partsAreCut()
    {
        NAVBASE::TaxpayerId id;
        // Nine digits go in and the first eight are kept. The setter cuts silently, so a caller
        // gets no sign that the value was too long.
        id.setValue(QStringLiteral("123456789"));
        QCOMPARE(id.value(), QStringLiteral("12345678"));
        NAVCOMMON::VatCodeType vat;
        vat.setValue(QStringLiteral("27"));
        QCOMPARE(vat.value(), QStringLiteral("2"));
    }

    void writtenParts_data()
    {
        QTest::addColumn<QString>("taxpayerId");
        QTest::addColumn<QString>("vatCode");
        QTest::addColumn<QString>("countyCode");
        QTest::addColumn<QString>("expected");
        // The wrapper belongs to the data schema (%1) and its children to the base schema (%2),
        // which is why two prefixes are bound.
        const QString open = QStringLiteral("<d:supplierTaxNumber xmlns:d=\"%1\" xmlns:b=\"%2\">")
                                 .arg(XML::schemaUri(XML::Schema::Data), XML::schemaUri(XML::Schema::Base));
        const QString close = QStringLiteral("</d:supplierTaxNumber>");
        QTest::newRow("all parts") << "12345678"
                                   << "2"
                                   << "41"
                                   << open +
                                          "<b:taxpayerId>12345678</b:taxpayerId><b:vatCode>2</b:vatCode>"
                                          "<b:countyCode>41</b:countyCode>" +
                                          close;
        QTest::newRow("taxpayer id only") << "12345678"
                                          << ""
                                          << "" << open + "<b:taxpayerId>12345678</b:taxpayerId>" + close;
        // Empty VAT and county codes vanish from the output, but an empty taxpayer id is still
        // written as an empty element.
        QTest::newRow("nothing: the required id stays") << ""
                                                        << ""
                                                        << "" << open + "<b:taxpayerId/>" + close;
    }
    void writtenParts()
    {
        QFETCH(QString, taxpayerId);
        QFETCH(QString, vatCode);
        QFETCH(QString, countyCode);
        QFETCH(QString, expected);
        NAVDATA::SupplierTaxNumber number;
        // Parts made in the common namespace (a value class's copy) are written in base all the same.
        NAVBASE::TaxpayerId id;
        id.setSchema(XML::Schema::Common);
        id.setValue(taxpayerId);
        number.setTaxpayerId(id);
        NAVCOMMON::VatCodeType vat;
        // The shorter rows pass an empty text here, and the expected XML treats such a leaf as
        // absent.
        vat.setValue(vatCode);
        number.setVatCode(vat);
        NAVCOMMON::CountyCodeType county;
        county.setValue(countyCode);
        number.setCountyCode(county);
        QString diff;
        QVERIFY2(XmlTestUtil::equalNamespaceAware(written(number), expected, &diff), qPrintable(diff));
    }

    void readsAnyElementClass()
    {
        NAVAPI::TaxNumberDetail detail;
        // The prefixes differ from those in writtenParts_data(), so the reader has to go by
        // namespace and local name.
        detail.fromXml(QStringLiteral("<ns2:taxNumberDetail xmlns:ns2=\"%1\" xmlns:ns3=\"%2\"><ns3:taxpayerId>11111111"
                                      "</ns3:taxpayerId><ns3:vatCode>2</ns3:vatCode><ns3:countyCode>41</ns3:countyCode>"
                                      "</ns2:taxNumberDetail>")
                           .arg(XML::schemaUri(XML::Schema::Api), XML::schemaUri(XML::Schema::Base)));
        QCOMPARE(detail.taxpayerId().value(), QStringLiteral("11111111"));
        QCOMPARE(detail.countyCode().value(), QStringLiteral("41"));
        QCOMPARE(detail.namespaceUri(), XML::schemaUri(XML::Schema::Api));

        NAVDATA::CustomerTaxNumberType customer;
        // The id occurs at two depths with different values, so a nested id that overwrote the
        // outer one would show.
        customer.fromXml(QStringLiteral("<customerTaxNumber xmlns=\"%1\" xmlns:b=\"%2\"><b:taxpayerId>22222222</b:taxpayerId>"
                                        "<groupMemberTaxNumber><b:taxpayerId>33333333</b:taxpayerId></groupMemberTaxNumber>"
                                        "</customerTaxNumber>")
                             .arg(XML::schemaUri(XML::Schema::Data), XML::schemaUri(XML::Schema::Base)));
        QCOMPARE(customer.taxpayerId().value(), QStringLiteral("22222222"));
        QCOMPARE(customer.groupMemberTaxNumber().taxpayerId().value(), QStringLiteral("33333333"));
        QVERIFY(customer.isSet());
        // An extension of a base-schema type declared in data is a data element, copies too.
        QCOMPARE(customer.namespaceUri(), XML::schemaUri(XML::Schema::Data));
        // The copy is made after the source was switched to base, so a copy that just took over
        // the source's schema would fail the next check.
        customer.setSchema(XML::Schema::Base);
        QCOMPARE(NAVDATA::CustomerTaxNumberType(customer).namespaceUri(), XML::schemaUri(XML::Schema::Data));
    }
};

// The class is declared in a source file, so its moc output has to be included below it; without
// that the code behind Q_OBJECT is not linked.
TB_XML_TEST(TstTaxNumber)
#include "tst_taxnumber.moc"
