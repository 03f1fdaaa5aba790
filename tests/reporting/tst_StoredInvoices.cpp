/*
 * Stores invoices in a test database, loads them back, builds the XML that reports them and
 * compares it with expected figures; invoices that cannot be reported must be refused without
 * output. A data row carries a function rather than a finished document, so its work happens when
 * the test runs, after the set-up has opened the database. The rows share the global settings and
 * the main database. StoredInvoicesTest sets both up again for each row, because its rows store
 * invoices and change settings, while RefusalsTest stores one invoice and changes only copies
 * loaded from it.
 */
#include "TestRegistry.h"
#include "XmlTestUtil.h"

#include "BuilderFixture.h"
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <thread>

using TB::Document;

// Makes and stores the invoices of one case; the id of the invoice to report.
using Invoices = std::function<int()>;
// QTest::addColumn and QFETCH pass values through the Qt meta-type system, so the function type
// has to be declared to it. The rows wrap their lambdas in Invoices(...) for the same reason: a
// bare lambda has a type of its own, which would not match the column.
Q_DECLARE_METATYPE(Invoices)

namespace {

// Stores an invoice with a single line and returns its id. It serves the rows where only the
// format matters. The price 1001.40 at 27 % shows the difference: format 1006 gives 1001 + 270 =
// 1271, while format 1105 gives 1001.40 + 270.38 = 1271.78.
int oneLine(int formatId, double price, double quantity = 1, const QString& rate = QStringLiteral("27%"))
{
    // An argument of 0 starts with no lines, so the line appended below is the whole invoice and
    // its amounts are also the totals.
    Document document = Builder::invoice(0);
    document.setFormatId(formatId);
    document.items().append(Builder::line(QStringLiteral("Gyertya"), price, quantity, rate));
    return Builder::store(document);
}

// A three-line invoice, cancelled after the prefix setting changed; cancelledToo picks the
// cancelled invoice instead of its storno.
int cancelled(bool stornoItself)
{
    // The three lines matter to the storno row, whose line references go on counting after them,
    // from 4 to 6.
    Document invoice = Builder::invoice(3);
    // Storing also gives the document object its id: cancel() below receives this object, and
    // getId() at the end has to name the stored invoice. A failure returns -1, which the id check
    // in storedInvoices() turns into a failed row.
    if (Builder::store(invoice) < 0)
        return -1;
    // The setting must change between storing and cancelling. The invoice already has its SZ
    // number by then, so the storno number shows which prefix is used: the expected SZ 2024/00002
    // follows the cancelled invoice and not the new setting.
    TB::settings.setDocumentInvoicePrefix(QStringLiteral("NEW"));
    QString number;
    int stornoId = 0;
    QString error;
    // Cancelling issues a second invoice, whose id arrives in stornoId. The number is not used
    // here, since the row reads it from the XML. The reason for a failure goes to the log because
    // the caller only gets -1.
    if (!TB::Issuer::cancel(invoice, TB::mainDatabase(), number, stornoId, error)) {
        qWarning() << "cancel:" << error;
        return -1;
    }
    return stornoItself ? stornoId : invoice.getId();
}

} // namespace

// Every kind of invoice the program issues, stored through the document model on SQLite, loaded
// back as the sender loads it and built: valid by the official schemas, with the figures the
// tax authority is told.
class StoredInvoicesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TB_REQUIRE_XMLLINT(); }
    // QtTest calls this before each data row, not just once per test function. The rows depend on
    // it: nearly all store an invoice of their own, and those that check the number expect the
    // first of the year, 00001, which needs a database without earlier invoices. It also comes
    // before the row's function, so settings changed there are not overwritten by the company
    // set-up.
    void init()
    {
        Docs::setUpCompany();
        QVERIFY(Builder::useDatabase());
    }
    // Runs after each row, also after one that failed, so a failure does not leave its database to
    // the next row.
    void cleanup() { Builder::tearDown(); }

    // A row pairs a function that stores the invoice with checks on the XML. A check "path=value"
    // compares the text of an element, and one starting with # compares how many such elements
    // there are, so "#line=2" asks for two lines and a count of 0 for absence. Indexes in brackets
    // start at 1. A path may leave out levels: "line[2]/lineNumberReference" skips the
    // lineModificationReference that the check above it spells out.
    void storedInvoices_data()
    {
        QTest::addColumn<Invoices>("invoices");
        QTest::addColumn<QStringList>("checks");

        // Lines keep two decimals while the totals are in whole forints. The second line is 125.5
        // × 2 = 251.00 with 67.77 VAT. Together with 3000.00 and 810.00 that makes 3251.00 net and
        // 877.77 VAT, reported as 878.00. The gross total 4129.00 is 3251 + 878, so the three
        // totals add up after rounding. The checks with a count of 0 matter as much as the
        // figures: optional elements have to be left out, not sent empty.
        QTest::newRow("forint, two lines at 27 %, whole forints")
            << Invoices([] {
                   Document document = Builder::invoice(2);
                   return Builder::store(document);
               })
            << QStringList{"invoiceNumber=SZ 2024/00001",
                           "invoiceIssueDate=2024-03-05",
                           "completenessIndicator=false",
                           "supplierTaxNumber/taxpayerId=12345678",
                           "supplierTaxNumber/vatCode=2",
                           "#supplierTaxNumber/countyCode=0",
                           "supplierName=Faggyú Kft.",
                           "supplierAddress/detailedAddress/countryCode=HU",
                           "supplierAddress/detailedAddress/postalCode=1111",
                           "supplierAddress/detailedAddress/city=Budapest",
                           "supplierAddress/detailedAddress/streetName=Fő",
                           "supplierAddress/detailedAddress/publicPlaceCategory=utca",
                           "supplierAddress/detailedAddress/number=1",
                           "supplierBankAccountNumber=11111111-22222222-33333333",
                           "#individualExemption=0",
                           "customerVatStatus=DOMESTIC",
                           "customerTaxNumber/taxpayerId=87654321",
                           "customerTaxNumber/vatCode=1",
                           "customerName=Alfa Kft.",
                           "customerAddress/detailedAddress/number=12/B",
                           "#fiscalRepresentativeInfo=0",
                           "invoiceCategory=NORMAL",
                           "invoiceDeliveryDate=2024-03-05",
                           "#periodicalSettlement=0",
                           "#smallBusinessIndicator=0",
                           "currencyCode=HUF",
                           "exchangeRate=1.000000",
                           "selfBillingIndicator=false",
                           "paymentMethod=CASH",
                           "paymentDate=2024-03-13",
                           "cashAccountingIndicator=false",
                           "invoiceAppearance=PAPER",
                           "#additionalInvoiceData=0",
                           "#invoiceReference=0",
                           "mergedItemIndicator=false",
                           "#line=2",
                           "line[1]/lineNumber=1",
                           "line[1]/lineExpressionIndicator=true",
                           "line[1]/lineDescription=Gyertya",
                           "line[1]/quantity=3",
                           "line[1]/unitOfMeasure=PIECE",
                           "line[1]/unitPrice=1000",
                           "line[1]/lineNetAmount=3000.00",
                           "line[1]/lineNetAmountHUF=3000.00",
                           "line[1]/lineVatRate/vatPercentage=0.2700",
                           "line[1]/lineVatAmount=810.00",
                           "line[1]/netaDeclaration=false",
                           "#lineDiscountData=0",
                           "#intermediatedService=0",
                           "line[2]/lineNumber=2",
                           "line[2]/unitPrice=125.5",
                           "line[2]/lineVatAmount=67.77",
                           "line[2]/lineGrossAmountNormal=318.77",
                           "#summaryByVatRate=1",
                           "summaryByVatRate/vatRate/vatPercentage=0.2700",
                           "vatRateNetAmount=3251.00",
                           "vatRateVatAmount=878.00",
                           "vatRateGrossAmount=4129.00",
                           "invoiceNetAmount=3251.00",
                           "invoiceNetAmountHUF=3251.00",
                           "invoiceVatAmount=878.00",
                           "invoiceVatAmountHUF=878.00",
                           "invoiceGrossAmount=4129.00",
                           "invoiceGrossAmountHUF=4129.00",
                           "#noVatCharge=0"};

        // The amounts in euro keep their cents, and the forint amounts are rounded only in the
        // summary. The VAT is 2.70 × 390.5 = 1054.35 on the line but 1054.00 in the rate group and
        // the total. The gross of 4959.00 is then 3905 + 1054.
        QTest::newRow("euro at 390.5") << Invoices([] {
            Document document = Builder::invoice(0);
            document.setFormatId(1105);
            document.setCurrency(QStringLiteral("EUR"));
            document.setCurrencyCode(QStringLiteral("EUR"));
            document.setExchangeRate(390.5);
            document.items().append(Builder::line(QStringLiteral("Gyertya"), 10, 1));
            return Builder::store(document);
        })
                                       << QStringList{"currencyCode=EUR",
                                                      "exchangeRate=390.500000",
                                                      "lineNetAmount=10.00",
                                                      "lineNetAmountHUF=3905.00",
                                                      "lineVatAmount=2.70",
                                                      "lineVatAmountHUF=1054.35",
                                                      "lineGrossAmountNormal=12.70",
                                                      "lineGrossAmountNormalHUF=4959.35",
                                                      "vatRateNetAmountHUF=3905.00",
                                                      "vatRateVatAmountHUF=1054.00",
                                                      "vatRateGrossAmountHUF=4959.00",
                                                      "invoiceNetAmount=10.00",
                                                      "invoiceVatAmount=2.70",
                                                      "invoiceGrossAmount=12.70",
                                                      "invoiceNetAmountHUF=3905.00",
                                                      "invoiceVatAmountHUF=1054.00",
                                                      "invoiceGrossAmountHUF=4959.00"};

        QTest::newRow("storno of three lines, prefix setting changed since")
            << Invoices([] { return cancelled(true); })
            << QStringList{"invoiceNumber=SZ 2024/00002",
                           "invoiceReference/originalInvoiceNumber=SZ 2024/00001",
                           "modifyWithoutMaster=false",
                           "modificationIndex=1",
                           "#line=3",
                           "line[1]/lineModificationReference/lineNumberReference=4",
                           "line[1]/lineOperation=CREATE",
                           "line[2]/lineNumberReference=5",
                           "line[3]/lineNumberReference=6",
                           "line[3]/lineNumber=3",
                           "line[1]/quantity=-3",
                           "line[1]/lineNetAmount=-3000.00",
                           "line[1]/lineVatAmount=-810.00",
                           "summaryByVatRate/vatRate/vatPercentage=0.2700",
                           "#noVatCharge=0",
                           "vatRateNetAmount=-3287.00",
                           "vatRateVatAmount=-887.00",
                           "invoiceNetAmount=-3287.00",
                           "invoiceVatAmount=-887.00",
                           "invoiceGrossAmount=-4174.00"};

        // Being cancelled must not change how the first invoice is reported: it keeps its number
        // and positive amounts and has no reference to the storno. That way a late or repeated
        // report of it still tells what was issued.
        QTest::newRow("the invoice a storno cancelled")
            << Invoices([] { return cancelled(false); })
            << QStringList{"invoiceNumber=SZ 2024/00001", "#invoiceReference=0", "#lineModificationReference=0",
                           "line[1]/quantity=3", "invoiceNetAmount=3287.00"};

        // The line is stored with the 27 % rate, yet format 1206 takes precedence over it. The
        // reverse charge mark replaces the percentage, the VAT is 0.00 and the gross equals the
        // net of 1000.00, where the rate alone would have made it 1270.00.
        QTest::newRow("reverse charge layout") << Invoices([] { return oneLine(1206, 1000); })
                                               << QStringList{"line/lineVatRate/vatDomesticReverseCharge=true",
                                                              "#vatPercentage=0",
                                                              "lineVatAmount=0.00",
                                                              "lineVatAmountHUF=0.00",
                                                              "lineGrossAmountNormal=1000.00",
                                                              "summaryByVatRate/vatRate/vatDomesticReverseCharge=true",
                                                              "vatRateVatAmount=0.00",
                                                              "vatRateGrossAmount=1000.00",
                                                              "invoiceVatAmount=0.00",
                                                              "invoiceVatAmountHUF=0.00",
                                                              "invoiceGrossAmount=1000.00",
                                                              "#noVatCharge=0"};

        // The price is chosen so that the way of rounding shows. Net 1001.40 becomes 1001 and VAT
        // 270.378 becomes 270, which add up to 1271. Rounding the exact gross of 1271.778 by
        // itself would give 1272, a total that does not match its parts.
        QTest::newRow("cash-rounding format: whole forints per rate, gross is net + VAT")
            << Invoices([] { return oneLine(1006, 1001.40); })
            << QStringList{"vatRateNetAmount=1001.00",    "vatRateVatAmount=270.00",    "vatRateGrossAmount=1271.00",
                           "invoiceNetAmount=1001.00",    "invoiceVatAmount=270.00",    "invoiceGrossAmount=1271.00",
                           "invoiceNetAmountHUF=1001.00", "invoiceVatAmountHUF=270.00", "invoiceGrossAmountHUF=1271.00"};

        // The same price as in the row above, in a format that keeps the decimals: VAT 270.378
        // becomes 270.38 and the gross is 1001.40 + 270.38 = 1271.78. The forint gross keeps its
        // decimals here too, unlike in the euro row with the same format.
        QTest::newRow("two decimals") << Invoices([] { return oneLine(1105, 1001.40); })
                                      << QStringList{"invoiceNetAmount=1001.40", "invoiceVatAmount=270.38",
                                                     "invoiceGrossAmount=1271.78", "invoiceGrossAmountHUF=1271.78"};

        QTest::newRow("subject-exempt line beside a 27 % line")
            << Invoices([] {
                   Document document = Builder::invoice(0);
                   document.items().append(Builder::line(QStringLiteral("Tanfolyam"), 5000, 1, QStringLiteral("AAM")));
                   document.items().append(Builder::line(QStringLiteral("Gyertya"), 1000, 1));
                   return Builder::store(document);
               })
            << QStringList{"line[1]/lineDescription=Gyertya",
                           "line[2]/lineVatRate/vatExemption/case=AAM",
                           "line[2]/vatExemption/reason=AAM - Alanyi adómentes",
                           "line[2]/lineVatAmount=0.00",
                           "#summaryByVatRate=2",
                           "summaryByVatRate[1]/vatRate/vatPercentage=0.2700",
                           "summaryByVatRate[2]/vatRate/vatExemption/case=AAM",
                           "summaryByVatRate[2]/vatRateNetAmount=5000.00",
                           "#noVatCharge=0",
                           "invoiceNetAmount=6000.00",
                           "invoiceVatAmount=270.00"};

        // The customer tax number is stored in small letters and reported in capitals, as a
        // community VAT number instead of a domestic one, and the customer status changes to
        // OTHER. Both lines have no VAT but go into different elements: KBAET is an exemption,
        // EUFADE is out of scope. The net total takes in both, 2 × 1000 + 300 = 2300.
        QTest::newRow("community customer: exempt supply and out of scope")
            << Invoices([] {
                   Document document = Builder::invoice(0);
                   TB::DocumentParty& customer = document.customer();
                   customer.countryCode = QStringLiteral("DE");
                   customer.postalCode = QStringLiteral("10115");
                   customer.town = QStringLiteral("Berlin");
                   customer.taxNumber = QStringLiteral("de123456789");
                   document.items().append(Builder::line(QStringLiteral("Gyertya"), 1000, 2, QStringLiteral("KBAET")));
                   document.items().append(Builder::line(QStringLiteral("Szerelés"), 300, 1, QStringLiteral("EUFADE")));
                   return Builder::store(document);
               })
            << QStringList{"customerVatStatus=OTHER",
                           "customerVatData/communityVatNumber=DE123456789",
                           "#customerTaxNumber=0",
                           "customerAddress/detailedAddress/countryCode=DE",
                           "line[1]/vatExemption/case=KBAET",
                           "line[2]/vatOutOfScope/case=EUFADE",
                           "line[2]/vatOutOfScope/reason=EUFADE - Másik tagállamban teljesített, nem az Áfa tv. 37. §-a "
                           "alá tartozó, fordítottan adózó ügylet",
                           "summaryByVatRate[1]/vatRate/vatExemption/case=KBAET",
                           "summaryByVatRate[2]/vatRate/vatOutOfScope/case=EUFADE",
                           "#noVatCharge=0",
                           "invoiceNetAmount=2300.00",
                           "invoiceVatAmount=0.00"};

        // Two lines share the 27 % rate and must fall into one group: 2000 + 100 = 2100 net and
        // 567 VAT. With 100 VAT on the 5 % line the total is 667. The groups do not follow the
        // order of the lines: AAM is the second group though its line is the last, and 5 % is the
        // third group though its line comes before.
        QTest::newRow("three rates: one group each, in the order of their ids")
            << Invoices([] {
                   Document document = Builder::invoice(0);
                   document.items().append(Builder::line(QStringLiteral("Könyv"), 2000, 1, QStringLiteral("5%")));
                   document.items().append(Builder::line(QStringLiteral("Tanfolyam"), 5000, 1, QStringLiteral("AAM")));
                   document.items().append(Builder::line(QStringLiteral("Gyertya"), 1000, 2));
                   document.items().append(Builder::line(QStringLiteral("Kanóc"), 100, 1));
                   return Builder::store(document);
               })
            << QStringList{"line[1]/lineDescription=Gyertya",
                           "line[2]/lineDescription=Kanóc",
                           "line[3]/lineDescription=Könyv",
                           "line[4]/lineDescription=Tanfolyam",
                           "#summaryByVatRate=3",
                           "summaryByVatRate[1]/vatPercentage=0.2700",
                           "summaryByVatRate[1]/vatRateNetAmount=2100.00",
                           "summaryByVatRate[1]/vatRateVatAmount=567.00",
                           "summaryByVatRate[2]/vatExemption/case=AAM",
                           "summaryByVatRate[3]/vatPercentage=0.0500",
                           "summaryByVatRate[3]/vatRateVatAmount=100.00",
                           "invoiceNetAmount=9100.00",
                           "invoiceVatAmount=667.00"};

        // An unknown format id is not refused but handled with defaults. The figures equal those
        // of format 1006 for the same price, 1001 + 270 = 1271.
        QTest::newRow("a format the program does not know: whole forints, no reverse charge")
            << Invoices([] { return oneLine(4711, 1001.40); })
            << QStringList{"lineVatRate/vatPercentage=0.2700", "#vatDomesticReverseCharge=0", "invoiceNetAmount=1001.00",
                           "invoiceVatAmount=270.00", "invoiceGrossAmount=1271.00"};

        // The settings are changed inside the function and before the document is made. In the
        // body of storedInvoices_data() they would be set once, ahead of the init() of the first
        // row, and would not belong to this row alone.
        QTest::newRow("small business (KATA) on cash accounting") << Invoices([] {
            TB::settings.setTaxPolicy(QStringLiteral("KATA"));
            TB::settings.setCashAccounting(true);
            Document document = Builder::invoice(1);
            return Builder::store(document);
        }) << QStringList{"smallBusinessIndicator=true", "cashAccountingIndicator=true"};

        // KIVA sets the same indicator as KATA. Cash accounting is left alone here, which shows
        // that the indicator for it comes from its own setting and not from the tax policy.
        QTest::newRow("small business (KIVA)") << Invoices([] {
            TB::settings.setTaxPolicy(QStringLiteral("KIVA"));
            Document document = Builder::invoice(1);
            return Builder::store(document);
        }) << QStringList{"smallBusinessIndicator=true", "cashAccountingIndicator=false"};

        // The policy is compared with regard to case: "kata" does not count as KATA, and the
        // indicator is left out instead of being reported as false.
        QTest::newRow("tax policy in small letters") << Invoices([] {
            TB::settings.setTaxPolicy(QStringLiteral("kata"));
            Document document = Builder::invoice(1);
            return Builder::store(document);
        }) << QStringList{"#smallBusinessIndicator=0"};

        // All three dates are needed for a periodic settlement: the start and end of the period
        // and the accounting delivery date. The next row leaves out the last one.
        QTest::newRow("periodic settlement")
            << Invoices([] {
                   Document document = Builder::invoice(1);
                   document.setPeriodStart(QDate(2024, 2, 1));
                   document.setPeriodEnd(QDate(2024, 2, 29));
                   document.setAccountingFulfilmentDate(QDate(2024, 3, 4));
                   return Builder::store(document);
               })
            << QStringList{"periodicalSettlement=true", "invoiceDeliveryPeriodStart=2024-02-01",
                           "invoiceDeliveryPeriodEnd=2024-02-29", "invoiceAccountingDeliveryDate=2024-03-04"};

        // With the accounting delivery date missing, the whole period is left out of the XML, not
        // just the missing date. The invoice is still reported and valid, so an incomplete period
        // is no reason for a refusal.
        QTest::newRow("period without accounting delivery date")
            << Invoices([] {
                   Document document = Builder::invoice(1);
                   document.setPeriodStart(QDate(2024, 2, 1));
                   document.setPeriodEnd(QDate(2024, 2, 29));
                   return Builder::store(document);
               })
            << QStringList{"#periodicalSettlement=0", "#invoiceDeliveryPeriodStart=0", "#invoiceDeliveryPeriodEnd=0",
                           "#invoiceAccountingDeliveryDate=0"};

        QTest::newRow("electronic, intermediated, discounted, with remarks")
            << Invoices([] {
                   TB::settings.setIndividualVatExemption(true);
                   Document document = Builder::invoice(0);
                   document.setElectronicInvoice(true);
                   document.setPaymentMethod(QString::fromUtf8("Bankkártya"));
                   document.setRemark(QString::fromUtf8("Köszönjük\r\na vásárlást!\t "));
                   TB::DocumentItem service = Builder::line(QStringLiteral("Közvetítés"), 100, 3);
                   service.setUnit(QString::fromUtf8("ÓRA"));
                   service.setDiscountPercent(10);
                   service.setIntermediatedService(true);
                   service.setRemarkLines({QString::fromUtf8("első"), QStringLiteral("  "), QStringLiteral("harmadik\tsor")});
                   TB::DocumentItem box = Builder::line(QStringLiteral("Doboz"), 50, 2);
                   box.setUnit(QStringLiteral(" karton."));
                   box.setRemarkLines({QStringLiteral("egy")});
                   document.items() << service << box;
                   return Builder::store(document);
               })
            << QStringList{"completenessIndicator=false",
                           "invoiceAppearance=ELECTRONIC",
                           "paymentMethod=CARD",
                           "individualExemption=true",
                           "#additionalInvoiceData=1",
                           "additionalInvoiceData/dataName=I00001_NOTICE",
                           "additionalInvoiceData/dataDescription=Invoice notice at the end of the document",
                           "additionalInvoiceData/dataValue=Köszönjük a vásárlást!",
                           "line[1]/lineExpressionIndicator=true",
                           "line[1]/unitOfMeasure=HOUR",
                           "line[1]/lineDiscountData/discountRate=0.1000",
                           "line[1]/lineDiscountData/discountValue=30.00",
                           "line[1]/lineNetAmount=270.00",
                           "line[1]/intermediatedService=true",
                           "#line[1]/additionalLineData=2",
                           "line[1]/additionalLineData[1]/dataName=X00001_REMARK",
                           "line[1]/additionalLineData[1]/dataDescription=description",
                           "line[1]/additionalLineData[1]/dataValue=első",
                           "line[1]/additionalLineData[2]/dataName=X00002_REMARK",
                           "line[1]/additionalLineData[2]/dataValue=harmadik sor",
                           "line[2]/lineExpressionIndicator=true",
                           "line[2]/unitOfMeasure=OWN",
                           "line[2]/unitOfMeasureOwn=karton.",
                           "line[2]/additionalLineData/dataName=X00001_REMARK",
                           "#line[2]/intermediatedService=0"};
    }
    // Runs the row's function, then builds from a fresh load, so a value lost or changed by
    // storing shows up in the XML. The order of the checks helps in finding a fault: first the
    // error text of the build, then the schemas, and the single figures last.
    void storedInvoices()
    {
        QFETCH(Invoices, invoices);
        QFETCH(QStringList, checks);
        const int id = invoices();
        QVERIFY(id > 0);
        const Builder::Result built = Builder::build(Builder::load(id));
        QVERIFY2(built.code == 0, qPrintable(built.error));
        QVERIFY(built.error.isEmpty());
        BUILDER_VERIFY_VALID(built.xml);
        BUILDER_VERIFY_CHECKS(built.xml, checks);
    }

    // The same stored invoice gives the same bytes however often and on whichever thread it is
    // built, and the file holds exactly the reported bytes.
    void retryGivesSameBytes()
    {
        // The remark and the remark lines are there so that the numbered additional data is part
        // of the comparison too.
        Document invoice = Builder::invoice(3);
        invoice.setRemark(QStringLiteral("Megjegyzés"));
        invoice.items()[0].setRemarkLines({QStringLiteral("a"), QStringLiteral("b")});
        const int id = Builder::store(invoice);
        QVERIFY(id > 0);
        const Builder::Result first = Builder::build(Builder::load(id));
        QCOMPARE(first.code, 0);

        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("invoice.xml"));
        // This build loads the invoice again and also writes a file, so equal text shows that
        // neither the second load nor the file name affects the result.
        const Builder::Result again = Builder::build(Builder::load(id), fileName);
        QCOMPARE(again.code, 0);
        QCOMPARE(again.xml, first.xml);
        // Opened without text mode, so line ends are not translated and the comparison is byte for
        // byte with the UTF-8 form of the text.
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), first.xml.toUtf8());

        // The reporting thread builds while others do: the shared tables are only read.
        const Document stored = Builder::load(id);
        // One slot per thread, created before the threads start. A thread writes only to its own
        // slot, so no lock is needed, and the vector must not change size while they run.
        std::vector<QString> results(4);
        std::vector<std::thread> threads;
        // The number t is captured by value, as the loop changes it while earlier threads already
        // run. All four threads build from the same constant document, 20 times each, so 80 builds
        // overlap. A difference is only noted down here, because a QVERIFY inside the lambda would
        // leave the lambda and not the test.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < 20; ++i) {
                    const Builder::Result built = Builder::build(stored);
                    if (built.xml != first.xml)
                        results[t] = built.error.isEmpty() ? built.xml : built.error;
                }
            });
        // Joining must come before the results are read, and before a failed check returns from
        // the test: destroying a std::thread that is still joinable ends the program.
        for (std::thread& thread : threads)
            thread.join();
        for (const QString& result : results)
            QVERIFY2(result.isEmpty(), qPrintable(result));
    }
};

TB_REGISTER_TEST(StoredInvoicesTest)

// What cannot be reported as it stands is refused with the document and the field named, and
// nothing is written. One stored invoice serves every case: each changes a fresh load of it.
class RefusalsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Docs::setUpCompany();
        QVERIFY(Builder::useDatabase());
        Document invoice = Builder::invoice(2);
        invoiceId = Builder::store(invoice);
        QVERIFY(invoiceId > 0);
    }
    void cleanupTestCase() { Builder::tearDown(); }

    // The XML text keeps what it held, no file appears.
    void refusals_data()
    {
        // A row names a change to the loaded invoice, the text the error must begin with and a
        // text it must contain. Plain string literals can go into the QString columns because
        // QtTest converts them.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("reason");
        const QString first = QStringLiteral("Invoice SZ 2024/00001");

        QTest::newRow("delivery note") << Change([](Document& d) { d.setType(Document::BusinessDocument); }) << QString()
                                       << "This is not an invoice!";
        QTest::newRow("pattern") << Change([](Document& d) { d.setType(Document::Pattern); }) << QString()
                                 << "This is not an invoice!";
        // A negative serial number marks an invoice without a final number. The error cannot name
        // it by number then and begins with "The unnumbered invoice #" instead.
        QTest::newRow("saved to continue") << Change([](Document& d) { d.setSerialNumber(-5); }) << "The unnumbered invoice #"
                                           << "the invoice has no final number";
        QTest::newRow("no issue date") << Change([](Document& d) { d.setIssueDate(QDate()); }) << first
                                       << "the issue date is missing or invalid";
        // The last day that is refused, one day before the limit. Only the date changes and not
        // the year of the document, so the error still names the invoice as SZ 2024/00001.
        QTest::newRow("issue date before 2010")
            << Change([](Document& d) { d.setIssueDate(QDate(2009, 12, 31)); }) << first
            << "the issue date 2009.12.31 is earlier than 2010.01.01, the first date the tax authority takes";
        // Numbered in the year of its date, as the editor saves it: the date is the reason.
        QTest::newRow("issue date in 1900") << Change([](Document& d) {
            d.setIssueDate(QDate(1900, 1, 1));
            d.setYear(1900);
        }) << "The unnumbered invoice #"
                                            << "the issue date 1900.01.01 is earlier than 2010.01.01, the first date the tax "
                                               "authority takes";
        QTest::newRow("no delivery date") << Change([](Document& d) { d.setFulfilmentDate(QDate()); }) << first
                                          << "the delivery date is missing or invalid";
        QTest::newRow("no lines") << Change([](Document& d) { d.items().clear(); }) << first << "the invoice has no lines";
        // The digits alone are not enough, the parts of the number must be separated. The error
        // quotes the value as it was entered, so the user can find it.
        QTest::newRow("seller tax number without dashes")
            << Change([](Document& d) { d.seller().taxNumber = QStringLiteral("12345678241"); }) << first
            << "Seller tax number is invalid: \"12345678241\"";
        QTest::newRow("seller tax number with VAT code 0")
            << Change([](Document& d) { d.seller().taxNumber = QStringLiteral("12345678-0-41"); }) << first
            << "Seller tax number is invalid";
        // A name made of blanks counts as empty, so the test for emptiness must come after
        // trimming.
        QTest::newRow("seller without name")
            << Change([](Document& d) { d.seller().name = QStringLiteral("  "); }) << first << "Seller name is empty";
        QTest::newRow("seller without postal code")
            << Change([](Document& d) { d.seller().postalCode.clear(); }) << first << "Seller postal code is invalid";
        // Unlike a unit of measure, a postal code is not trimmed but refused, and the quotes in
        // the message make the leading blank visible.
        QTest::newRow("seller postal code with a blank")
            << Change([](Document& d) { d.seller().postalCode = QStringLiteral(" 1111"); }) << first
            << "Seller postal code is invalid: \" 1111\"";
        QTest::newRow("seller without country code")
            << Change([](Document& d) { d.seller().countryCode.clear(); }) << first << "Seller country code is invalid";
        QTest::newRow("seller without town")
            << Change([](Document& d) { d.seller().town.clear(); }) << first << "Seller town is empty";
        QTest::newRow("seller without street") << Change([](Document& d) {
            d.seller().publicPlaceName.clear();
            d.seller().publicPlaceType.clear();
            d.seller().houseNumber.clear();
        }) << first << "Seller street address is empty";
        // The prefix HU asks for a domestic number, and seven digits are one short of the eight in
        // a taxpayer id such as 87654321.
        QTest::newRow("customer HU number of 7 digits")
            << Change([](Document& d) { d.customer().taxNumber = QStringLiteral("HU1234567"); }) << first
            << "Customer tax number is invalid: \"HU1234567\"";
        QTest::newRow("currency of four letters") << Change([](Document& d) { d.setCurrencyCode(QStringLiteral("EURO")); })
                                                  << first << "the currency code \"EURO\" is not three letters";
        QTest::newRow("no currency") << Change([](Document& d) { d.setCurrencyCode(QString()); }) << first
                                     << "the currency code \"\" is not three letters";
        QTest::newRow("foreign currency at rate 0") << Change([](Document& d) {
            d.setCurrencyCode(QStringLiteral("EUR"));
            d.setExchangeRate(0);
        }) << first << "the exchange rate of EUR must be above 0";
        // The code is entered in small letters and quoted as USD, so it is turned into capitals
        // before the rate is checked. Small letters are therefore no reason for a refusal by
        // themselves.
        QTest::newRow("foreign currency at a negative rate") << Change([](Document& d) {
            d.setCurrencyCode(QStringLiteral("usd"));
            d.setExchangeRate(-350);
        }) << first << "the exchange rate of USD must be above 0";
        const auto rate = [](const char* name) {
            return Change(
                [name](Document& d) { d.items()[1] = Builder::line(QStringLiteral("Kanóc"), 10, 1, QString::fromUtf8(name)); });
        };
        QTest::newRow("0 % with an exemption code without case")
            << rate("Mentes 5") << first
            << "in line 2, the 0 % VAT rate \"Mentes 5\" has the exemption code 5, which names no exemption case";
        QTest::newRow("0 % within the act") << rate("0% kód nélkül") << first
                                            << "in line 2, the 0 % VAT rate \"0% kód nélkül\" has the exemption code 0";
        QTest::newRow("above 100 %") << rate("Túl magas") << first
                                     << "in line 2, the VAT rate \"Túl magas\" has the percentage 150, outside 0 to 100";
        QTest::newRow("below 0 %") << rate("Negatív") << first
                                   << "in line 2, the VAT rate \"Negatív\" has the percentage -5, outside 0 to 100";
        // The row below covers the other side of the range: 150 would make the net amount
        // negative, -20 would raise it above quantity × price.
        QTest::newRow("discount above 100 %") << Change([](Document& d) { d.items()[0].setDiscountPercent(150); }) << first
                                              << "in line 1, the discount 150 % is outside 0 to 100";
        // A stored line of an earlier save: no line that does not add up, no rate reported as another.
        QTest::newRow("negative discount") << Change([](Document& d) { d.items()[0].setDiscountPercent(-20); }) << first
                                           << "in line 1, the discount -20 % is outside 0 to 100";
        // A percentage is reported as a fraction with four decimals. 27.004 % would need 0.27004
        // and would shrink to 0.2700, the same as the ordinary 27 % rate, so it is refused instead
        // of rounded.
        QTest::newRow("rate of three decimals")
            << rate("ÁFA 27,004") << first
            << "in line 2, the VAT rate \"ÁFA 27,004\" has the percentage 27.004, which the invoice data cannot carry";
        // The reference must be cleared together with setting the subtype, because a storno has to
        // report the number of the invoice it cancels and an id of 0 leads to none.
        QTest::newRow("storno without the cancelled invoice") << Change([](Document& d) {
            d.setSubtype(Document::StornoInvoice);
            d.setStornoReference(0);
        }) << first << "the storno invoice does not name the invoice it cancels";
    }
    void refusals()
    {
        QFETCH(Change, change);
        QFETCH(QString, document);
        QFETCH(QString, reason);
        // A fresh load per row keeps the rows independent: the change is made in memory and not
        // stored, so the next row starts again from the valid invoice.
        Document stored = Builder::load(invoiceId);
        QCOMPARE(stored.getId(), invoiceId);
        change(stored);

        QTemporaryDir dir;
        const QString fileName = dir.filePath(QStringLiteral("invoice.xml"));
        // A marker handed in as the earlier content of the XML text. Finding it unchanged
        // afterwards shows that a refused build does not clear or partly fill the text of its
        // caller.
        const QString before = QStringLiteral("<kept/>");
        const Builder::Result built = Builder::build(stored, fileName, before);
        QCOMPARE(built.code, -1);
        // The beginning and the reason are checked separately, since the message may have more
        // words between or after them, such as the changing id of an unnumbered invoice.
        QVERIFY2(built.error.startsWith(document), qPrintable(built.error));
        QVERIFY2(built.error.contains(reason), qPrintable(built.error));
        QCOMPARE(built.xml, before);
        QVERIFY(!QFile::exists(fileName));
    }

    // A file that cannot be written is a failure the user sees, and the text is not handed on.
    void unwritableFile()
    {
        QTemporaryDir dir;
        // The folder does not exist, and opening a file for writing does not create folders, so
        // writing fails although the invoice itself is valid. This works on any platform and does
        // not depend on file permissions.
        const QString fileName = dir.filePath(QStringLiteral("no-such-folder/invoice.xml"));
        const Builder::Result built = Builder::build(Builder::load(invoiceId), fileName);
        QCOMPARE(built.code, -1);
        QVERIFY2(
            built.error.startsWith(QStringLiteral("The invoice data file ") + fileName + QStringLiteral(" cannot be written")),
            qPrintable(built.error));
        // The XML could be built here, so empty text shows that it is handed over only after the
        // file has been written. Otherwise a caller could report data of which no file was kept.
        QVERIFY(built.xml.isEmpty());
    }

private:
    // Set once in initTestCase() and only read after that. It lives in the test object because
    // QtTest calls the functions separately, and -1 stands for not stored.
    int invoiceId = -1;
};

TB_REGISTER_TEST(RefusalsTest)
#include "tst_StoredInvoices.moc"
