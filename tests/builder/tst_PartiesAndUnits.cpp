/*
 * Checks how the parties, addresses, currencies, units and payment methods of an invoice are
 * turned into the XML of the invoice data. Most tests take a one-line invoice, change the fields
 * of a data row, build the XML, validate it against the schemas and then check single elements by
 * path. Unit names and payment methods are also tested directly on the functions that map them.
 * The unit map is global and one test empties it, so it is filled again before every row.
 */
#include "TestRegistry.h"
#include "XmlTestUtil.h"
#include "nav/data/DataSimpleTypes.h"

#include "BuilderFixture.h"
#include "TB/document/Document.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/UnitOfMeasure.h"

#include <QtTest>

using TB::Document;
using TB::DocumentParty;

namespace {

// An issued invoice as loaded, with the customer block, the customer's address or the first
// line's unit given by the test.
Document issued()
{
    // With a single line on the invoice, a path such as lineNetAmount or unitOfMeasure can mean
    // only that line. The number is set here because the document is not stored, and the tests
    // change the rest afterwards.
    Document document = Builder::invoice(1);
    document.setSerialNumber(1);
    return document;
}

// Builds the XML and only warns when the builder refuses. The text then stays empty, as it
// started, so the validation in the caller fails and the warning in the log gives the reason.
QString built(const Document& document)
{
    const Builder::Result result = Builder::build(document);
    if (result.code != 0)
        qWarning() << result.error;
    return result.xml;
}

} // namespace

// How the buyer is told apart, how an address is written, and how units and payment methods
// are named.
class PartiesAndUnitsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The documents here are built in memory; the database only holds the VAT rates.
    void initTestCase()
    {
        TB_REQUIRE_XMLLINT();
        Docs::setUpCompany();
        // The rates must be stored before the first document is made, since the fixture's line is
        // set at one of them.
        QVERIFY(Builder::useDatabase());
    }
    void cleanupTestCase() { Builder::tearDown(); }
    // Runs before every data row and so repairs the map after the row of unitsOnTheLine() that
    // clears it.
    void init() { TB::initUnitOfMeasureMap(); }

    void customers_data()
    {
        // In checks, "path=value" compares the text of the first match, and "#path=count" counts
        // the matches, so a count of 0 says that the element must be missing.
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<QString>("euTaxNumber");
        QTest::addColumn<QStringList>("checks");
        // A tax number of blanks counts as none, which makes the buyer a private person. Name,
        // address and bank account must then stay out of the XML although the document has them.
        QTest::newRow("private person") << "  "
                                        << ""
                                        << QStringList{"customerVatStatus=PRIVATE_PERSON", "#customerVatData=0",
                                                       "#customerName=0", "#customerAddress=0", "#customerBankAccountNumber=0"};
        // The blanks around the number are dropped and the dashes split it: 87654321 becomes the
        // taxpayer id and 1 the VAT code. The last part, 09, is not sent as a county code.
        QTest::newRow("Hungarian tax number") << " 87654321-1-09 "
                                              << ""
                                              << QStringList{"customerVatStatus=DOMESTIC",
                                                             "customerTaxNumber/taxpayerId=87654321",
                                                             "customerTaxNumber/vatCode=1",
                                                             "#customerTaxNumber/countyCode=0",
                                                             "#communityVatNumber=0",
                                                             "customerName=Alfa Kft.",
                                                             "customerBankAccountNumber=12345678-12345678"};
        // After the HU prefix the eight digits are taken as a domestic taxpayer id. There is no
        // VAT code to send, and the number must not appear as a community number too.
        QTest::newRow("HU community number") << "HU87654321"
                                             << ""
                                             << QStringList{"customerVatStatus=DOMESTIC", "customerTaxNumber/taxpayerId=87654321",
                                                            "#customerTaxNumber/vatCode=0", "#communityVatNumber=0"};
        QTest::newRow("hu community number")
            << "hu87654321"
            << "" << QStringList{"customerVatStatus=DOMESTIC", "customerTaxNumber/taxpayerId=87654321", "#communityVatNumber=0"};
        // The country prefix typed in small letters is sent in capitals, and the buyer is OTHER
        // and not DOMESTIC.
        QTest::newRow("German community number")
            << "de123456789"
            << ""
            << QStringList{"customerVatStatus=OTHER", "customerVatData/communityVatNumber=DE123456789", "#customerTaxNumber=0",
                           "customerName=Alfa Kft."};
        // The blank and the dash inside the number are kept: it is sent as typed, since it has
        // neither the Hungarian form nor that of a community number.
        QTest::newRow("third-country id") << "US 12-3456789"
                                          << ""
                                          << QStringList{"customerVatStatus=OTHER", "thirdStateTaxId=US 12-3456789",
                                                         "#communityVatNumber=0", "#customerTaxNumber=0"};
        // The same eleven digits with dashes would be domestic. Without them the number is not
        // split and goes out whole as a third-country id.
        QTest::newRow("Hungarian number without dashes")
            << "87654321109"
            << "" << QStringList{"customerVatStatus=OTHER", "thirdStateTaxId=87654321109"};
        // The separate community number keeps the buyer from being a private person, so the name
        // is sent, but the number itself is not put into the XML.
        QTest::newRow("only a community number beside")
            << ""
            << "DE123456789" << QStringList{"customerVatStatus=OTHER", "#customerVatData=0", "customerName=Alfa Kft."};
    }
    void customers()
    {
        QFETCH(QString, taxNumber);
        QFETCH(QString, euTaxNumber);
        QFETCH(QStringList, checks);
        Document document = issued();
        document.customer().taxNumber = taxNumber;
        document.customer().euTaxNumber = euTaxNumber;
        // Set for every row, so that the rows where the account is missing from the XML show that
        // it was left out on purpose.
        document.customer().bankAccount = QStringLiteral("12345678-12345678");
        const QString xml = built(document);
        BUILDER_VERIFY_VALID(xml);
        BUILDER_VERIFY_CHECKS(xml, checks);
    }

    // The particulars that do not depend on what was stored: currency codes as typed, blank
    // remarks, the seller's address as one line.
    void particulars_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("checks");
        // Makes a change that sets the currency and the rate together. The code is captured as a
        // pointer, which is fine for string literals because they last for the whole run.
        const auto currency = [](const char* code, double rate) {
            return Change([code, rate](Document& d) {
                d.setCurrencyCode(QString::fromLatin1(code));
                d.setExchangeRate(rate);
            });
        };
        // The rate of 7 must be ignored for forints: the net amount stays 3000.00 and does not
        // become 21000.00. The blanks around the code are dropped.
        QTest::newRow("forint with blanks") << currency(" HUF ", 7)
                                            << QStringList{"currencyCode=HUF", "exchangeRate=1.000000",
                                                           "lineNetAmountHUF=3000.00"};
        QTest::newRow("forint in small letters")
            << currency("huf", 7) << QStringList{"currencyCode=HUF", "exchangeRate=1.000000"};
        // Here the rate counts: 3000 times 390.5 gives 1171500.00 in forints.
        QTest::newRow("euro in small letters")
            << currency(" eur", 390.5)
            << QStringList{"currencyCode=EUR", "exchangeRate=390.500000", "lineNetAmountHUF=1171500.00"};
        // The seventh decimal is rounded and not cut off: 355.1234567 becomes 355.123457.
        QTest::newRow("exchange rate with 6 decimals") << currency("USD", 355.1234567) << QStringList{"exchangeRate=355.123457"};
        // A remark of blanks and line breaks only counts as empty, so no element is written for
        // it.
        QTest::newRow("blank remark") << Change([](Document& d) { d.setRemark(QStringLiteral(" \n\t\r ")); })
                                      << QStringList{"#additionalInvoiceData=0"};
        // A null date leaves out the payment date alone; the payment method is still sent.
        QTest::newRow("no payment date") << Change([](Document& d) { d.setPaymentDueDate(QDate()); })
                                         << QStringList{"#paymentDate=0", "paymentMethod=CASH"};
        // Without the kind of public place the street cannot be given in parts, so its name and
        // house number are joined to "Fő 1" in the simple form.
        QTest::newRow("seller street as one line")
            << Change([](Document& d) { d.seller().publicPlaceType.clear(); })
            << QStringList{"supplierAddress/simpleAddress/additionalAddressDetail=Fő 1", "#supplierAddress/detailedAddress=0"};
        // The place type "hrsz" marks a lot: the name goes out as the lot number, the street name
        // becomes a dash, and the house number is left out.
        QTest::newRow("seller on a lot") << Change([](Document& d) {
            d.seller().publicPlaceType = QStringLiteral("hrsz");
            d.seller().publicPlaceName = QStringLiteral("1234/5");
        }) << QStringList{"supplierAddress/lotNumber=1234/5", "supplierAddress/streetName=-", "#supplierAddress/number=0"};
        // An account of two groups of four digits is left out and the invoice is still built. The
        // account in customers(), with groups of eight, is sent.
        QTest::newRow("seller bank account not sent when malformed")
            << Change([](Document& d) { d.seller().bankAccount = QStringLiteral("1111-2222"); })
            << QStringList{"#supplierBankAccountNumber=0"};
    }
    void particulars()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, checks);
        Document document = issued();
        // The change comes last, so it overrides whatever the fixture and issued() have set.
        change(document);
        const QString xml = built(document);
        BUILDER_VERIFY_VALID(xml);
        BUILDER_VERIFY_CHECKS(xml, checks);
    }

    // The buyer's address: in parts, as one line when the street cannot be given in parts, or
    // left out when neither form can be complete.
    void addresses_data()
    {
        QTest::addColumn<QString>("postalCode");
        QTest::addColumn<QString>("placeName");
        QTest::addColumn<QString>("placeType");
        QTest::addColumn<QString>("houseNumber");
        QTest::addColumn<QStringList>("checks");
        const QString detailed = QStringLiteral("customerAddress/detailedAddress/");
        // The place type is trimmed and put in small letters, " Utca " to "utca", and the country
        // code "hu" set in addresses() becomes HU.
        QTest::newRow("street") << "4025"
                                << "Piac"
                                << " Utca "
                                << "12/B" << QStringList{detailed + "streetName=Piac", detailed + "publicPlaceCategory=utca",
                                                         detailed + "number=12/B",     "#customerAddress/lotNumber=0",
                                                         detailed + "countryCode=HU",  detailed + "postalCode=4025",
                                                         detailed + "city=Debrecen",   detailed + "floor=2",
                                                         detailed + "door=4"};
        // A blank house number counts as missing. The address stays in its detailed form, only
        // without that element.
        QTest::newRow("no house number") << "4025"
                                         << "Piac"
                                         << "utca"
                                         << " " << QStringList{detailed + "streetName=Piac", "#customerAddress/number=0"};
        // The lot is recognised in several spellings, with or without the dot, in either letter
        // case and inside a longer text. The house number 7 is given on purpose, to show that it
        // is dropped.
        for (const char* lot : {"Helyrajzi szám", "hrsz.", "HRSZ", "külterület helyrajzi"})
            QTest::newRow(qPrintable(QStringLiteral("lot number: %1").arg(QString::fromUtf8(lot))))
                << "4025"
                << "0123/4" << QString::fromUtf8(lot) << "7"
                << QStringList{detailed + "lotNumber=0123/4", detailed + "streetName=-", "#customerAddress/number=0"};
        // The two adjacent literals are one string, "Piac 12 2 floor 4 door": street, house
        // number, floor and door joined by blanks.
        QTest::newRow("no place type: one line")
            << "4025"
            << "Piac"
            << ""
            << "12"
            << QStringList{"#customerAddress/detailedAddress=0", "customerAddress/simpleAddress/postalCode=4025",
                           "customerAddress/simpleAddress/city=Debrecen",
                           "customerAddress/simpleAddress/additionalAddressDetail=Piac 12 "
                           "2 floor 4 door"};
        // The postal code is needed in both forms of the address, so the whole address is left
        // out. The buyer's name is still sent.
        QTest::newRow("no postal code") << ""
                                        << "Piac"
                                        << "utca"
                                        << "12" << QStringList{"#customerAddress=0", "customerName=Alfa Kft."};
        // Unlike the place type and the tax number, the postal code is not trimmed: one leading
        // blank is enough to lose the address.
        QTest::newRow("postal code with a leading blank") << " 4025"
                                                          << "Piac"
                                                          << "utca"
                                                          << "12" << QStringList{"#customerAddress=0"};
        QTest::newRow("postal code too short") << "40"
                                               << "Piac"
                                               << "utca"
                                               << "12" << QStringList{"#customerAddress=0"};
        // The code is not put in capitals either; in small letters it counts as unusable.
        QTest::newRow("postal code in small letters") << "sw1a 1aa"
                                                      << "Piac"
                                                      << "utca"
                                                      << "12" << QStringList{"#customerAddress=0"};
        // The floor and the door are still set in this row, but they do not make an address
        // without a street.
        QTest::newRow("nothing of the street") << "4025"
                                               << ""
                                               << ""
                                               << "" << QStringList{"#customerAddress=0"};
    }
    void addresses()
    {
        QFETCH(QString, postalCode);
        QFETCH(QString, placeName);
        QFETCH(QString, placeType);
        QFETCH(QString, houseNumber);
        QFETCH(QStringList, checks);
        Document document = issued();
        DocumentParty& customer = document.customer();
        // Country, floor and door are the same in all rows, so the rows differ only in the four
        // columns.
        customer.countryCode = QStringLiteral("hu");
        customer.postalCode = postalCode;
        customer.publicPlaceName = placeName;
        customer.publicPlaceType = placeType;
        customer.houseNumber = houseNumber;
        customer.floor = QStringLiteral("2");
        customer.door = QStringLiteral("4");
        const QString xml = built(document);
        BUILDER_VERIFY_VALID(xml);
        BUILDER_VERIFY_CHECKS(xml, checks);
    }

    // The typed unit names of the unit table and what is not in it.
    void units_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("code");
        // Spellings that have a code, with some repeated in other letter cases, accented capitals
        // included. Apart from the letter case a name has to match exactly.
        const char* const known[][2] = {
            {"db", "PIECE"},
            {"DB", "PIECE"},
            {"Db", "PIECE"},
            {"darab", "PIECE"},
            {"pc", "PIECE"},
            {"piece", "PIECE"},
            {"pieces", "PIECE"},
            {"kg", "KILOGRAM"},
            {"t", "TON"},
            {"ton", "TON"},
            {"kWh", "KWH"},
            {"nap", "DAY"},
            {"day", "DAY"},
            {"óra", "HOUR"},
            {"ÓRA", "HOUR"},
            {"h", "HOUR"},
            {"hour", "HOUR"},
            {"perc", "MINUTE"},
            {"min", "MINUTE"},
            {"min.", "MINUTE"},
            {"liter", "LITER"},
            {"l", "LITER"},
            {"km", "KILOMETER"},
            {"kilometer", "KILOMETER"},
            {"kilom", "KILOMETER"},
            {"kilom.", "KILOMETER"},
            {"m3", "CUBIC_METER"},
            {"köbméter", "CUBIC_METER"},
            {"KÖBMÉTER", "CUBIC_METER"},
            {"köb-méter", "CUBIC_METER"},
            {"köb-meter", "CUBIC_METER"},
            {"köbm.", "CUBIC_METER"},
            {"köbm", "CUBIC_METER"},
            {"cubicm", "CUBIC_METER"},
            {"cubic-m", "CUBIC_METER"},
            {"cubicm.", "CUBIC_METER"},
            {"m", "METER"},
            {"fm", "LINEAR_METER"},
            {"lm", "LINEAR_METER"},
            {"karton", "CARTON"},
            {"carton", "CARTON"},
            {"csomag", "PACK"},
            {"pack", "PACK"},
        };
        // The names hold accented letters and are read as UTF-8; the codes are plain ASCII, for
        // which Latin-1 is enough.
        for (const auto& row : known)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromLatin1(row[1]);
        // Near misses that must give no code: "min." is known but "perc." is not, and a blank
        // before or after "db" already prevents the match. The lookup itself does not trim.
        for (const char* own : {"perc.", "db.", " db", "db ", "hónap", "month", "m2", "óra.", "liter.", "ml", ""})
            QTest::newRow(qPrintable(QStringLiteral("own: '%1'").arg(QString::fromUtf8(own))))
                << QString::fromUtf8(own) << QString();
    }
    void units()
    {
        QFETCH(QString, unit);
        QFETCH(QString, code);
        QCOMPARE(TB::unitOfMeasureCode(unit), code);
    }

    // On the line: the value with the indicator, or OWN with the own unit trimmed, as the
    // official samples pair them (every unit is an own one before the map is filled); no unit
    // without the indicator.
    void unitsOnTheLine_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<bool>("mapFilled");
        QTest::addColumn<QStringList>("checks");
        QTest::newRow("known") << "Db" << true
                               << QStringList{"lineExpressionIndicator=true", "unitOfMeasure=PIECE", "#unitOfMeasureOwn=0"};
        // The blanks around the name are dropped only when it is written as an own unit.
        QTest::newRow("own, blanks around") << " Doboz " << true
                                            << QStringList{"lineExpressionIndicator=true", "unitOfMeasure=OWN",
                                                           "unitOfMeasureOwn=Doboz"};
        // After trimming nothing is left, so this is the same case as an empty unit: the indicator
        // is false and neither element is written.
        QTest::newRow("own of blanks") << "  " << true
                                       << QStringList{"lineExpressionIndicator=false", "#unitOfMeasure=0", "#unitOfMeasureOwn=0"};
        QTest::newRow("empty") << "" << true
                               << QStringList{"lineExpressionIndicator=false", "#unitOfMeasure=0", "#unitOfMeasureOwn=0"};
        QTest::newRow("map not filled") << "db" << false
                                        << QStringList{"lineExpressionIndicator=true", "unitOfMeasure=OWN",
                                                       "unitOfMeasureOwn=db"};
    }
    void unitsOnTheLine()
    {
        QFETCH(QString, unit);
        QFETCH(bool, mapFilled);
        QFETCH(QStringList, checks);
        // Cleared before the document is built, because the unit is looked up during the build.
        // The change is global and lasts until init() fills the map for the next row.
        if (!mapFilled)
            TB::unitOfMeasureMap.clear();
        Document document = issued();
        document.items()[0].setUnit(unit);
        const QString xml = built(document);
        BUILDER_VERIFY_VALID(xml);
        BUILDER_VERIFY_CHECKS(xml, checks);
    }

    // Filling the map a second time must change nothing, as init() does so before every row.
    void unitMapTwice()
    {
        // A copy by value: Qt shares the data only until one side changes, so filling the global
        // map again cannot alter this one.
        const QMap<QString, QString> once = TB::unitOfMeasureMap;
        // The table in units_data() has 43 spellings. Four of them, DB, Db, ÓRA and KÖBMÉTER,
        // differ from another only in letter case, which leaves 39 entries. A unit added to the
        // map changes this number.
        QCOMPARE(once.size(), 39);
        TB::initUnitOfMeasureMap();
        QCOMPARE(TB::unitOfMeasureMap, once);
        // A loop over a QMap goes through its values, here the codes, so each must be one that the
        // schema's list knows.
        for (const QString& code : once)
            QVERIFY2(NAVDATA::UnitOfMeasureCode::all.contains(code), qPrintable(code));
    }

    void paymentMethods_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        // Letter case and outer blanks do not matter, as "BANKKÁRTYA" and " KP " show, and
        // "Kartya" is found without its accent. Cheques count as transfers. An unknown or empty
        // name becomes OTHER and is not an error.
        const char* const rows[][2] = {
            {"Átutalás", "TRANSFER"},
            {"Banki átutalás", "TRANSFER"},
            {"Bankkártya", "CARD"},
            {"BANKKÁRTYA", "CARD"},
            {"Hitelkártya", "CARD"},
            {"Kartya", "CARD"},
            {"Credit card", "CARD"},
            {"Készpénz", "CASH"},
            {" KP ", "CASH"},
            {"Cash", "CASH"},
            {"Csekk", "TRANSFER"},
            {"Cheque", "TRANSFER"},
            {"Utalvány", "VOUCHER"},
            {"Voucher", "VOUCHER"},
            {"Bank transfer", "TRANSFER"},
            {"Barter", "OTHER"},
            {"", "OTHER"},
        };
        for (const auto& row : rows)
            QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromLatin1(row[1]);
    }
    void paymentMethods()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        // Calls the mapping directly, without a document, so a failing row points at the name and
        // not at the building of the XML.
        QCOMPARE(TB::mapPaymentMethod(name), code);
    }
};

TB_REGISTER_TEST(PartiesAndUnitsTest)
#include "tst_PartiesAndUnits.moc"
