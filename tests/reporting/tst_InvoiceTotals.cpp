#include "TestRegistry.h"
#include "XmlTestUtil.h"

#include "BuilderFixture.h"
#include "KM/DocumentPainter.h"
#include "PdfTools.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/printing/LayoutStyle.h"

#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

using TB::Document;

namespace {

struct LineSpec
{
    QString name;
    double price;
    double quantity;
    QString rate; // the name of a stored VAT rate
    QString unit = QStringLiteral("db");
};

struct InvoiceSpec
{
    int formatId = 1005;
    QString currency = QStringLiteral("HUF");
    double exchangeRate = 1.0;
    QList<LineSpec> lines;
    bool electronic = false;
    // Besides the amounts, what the invoice data (xmllint checks) and the PDF of the invoice and of
    // its storno show.
    QStringList reported;
    QStringList printed;
};

} // namespace

Q_DECLARE_METATYPE(InvoiceSpec)

namespace {

const QString forints = QStringLiteral("HUF");

// Half away from zero, in whole numbers.
qint64 divideRounded(qint64 value, qint64 by)
{
    return value < 0 ? -((-value * 2 + by) / (2 * by)) : (value * 2 + by) / (2 * by);
}

qint64 cents(double amount) { return std::llround(amount * 100.0); }

bool roundsToWholeForints(int formatId) { return formatId != 1105 && formatId != 1208; }
bool cashRounding(int formatId) { return formatId == 1006 || formatId == 1207; }
bool reverseCharge(int formatId) { return formatId >= 1201 && formatId <= 1208; }

// What the invoice must report and print, computed here from the lines: each line's net and VAT
// to the cent, summed per VAT rate as the tax authority is told it (one percentage, one case, or
// the reverse charge), in whole forints on a forint invoice of a rounding format; the totals the
// sums of the rates.
struct Expected
{
    struct Group
    {
        QString key;
        int lowestRateId = 0;
        double percentage = 0;
        qint64 net = 0;
        qint64 vat = 0;
        qint64 netHuf = 0;
        qint64 vatHuf = 0;
    };
    QList<Group> groups;
    qint64 net = 0;
    qint64 vat = 0;
    qint64 netHuf = 0;
    qint64 vatHuf = 0;
    qint64 payable = 0;

    Expected(const InvoiceSpec& spec, int sign)
    {
        const bool huf = spec.currency == forints;
        for (const LineSpec& line : spec.lines) {
            const std::shared_ptr<const TB::VatList> rates = TB::vatListSnapshot();
            const auto rate =
                std::find_if(rates->cbegin(), rates->cend(), [&line](const TB::Vat& vat) { return vat.getName() == line.rate; });
            const double percentage = rate->percentage();
            const QString key = reverseCharge(spec.formatId) ? QStringLiteral("reverse charge")
                                : percentage > 0             ? QString::number(percentage)
                                                             : line.rate;
            auto group = std::find_if(groups.begin(), groups.end(), [&key](const Group& g) { return g.key == key; });
            if (group == groups.end())
                group = groups.insert(groups.end(), Group{key, rate->getId(), percentage});
            group->lowestRateId = std::min(group->lowestRateId, rate->getId());
            const qint64 lineNet = sign * cents(line.price * line.quantity);
            group->net += lineNet;
            if (!reverseCharge(spec.formatId))
                group->vat += divideRounded(lineNet * qint64(std::llround(percentage * 100)), 10000);
        }
        std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.lowestRateId < b.lowestRateId; });
        for (Group& group : groups) {
            if (huf && roundsToWholeForints(spec.formatId)) {
                group.net = divideRounded(group.net, 100) * 100;
                group.vat = divideRounded(group.vat, 100) * 100;
            }
            group.netHuf = huf ? group.net : std::llround(spec.exchangeRate * group.net / 100.0) * 100;
            group.vatHuf = huf ? group.vat : std::llround(spec.exchangeRate * group.vat / 100.0) * 100;
            net += group.net;
            vat += group.vat;
            netHuf += group.netHuf;
            vatHuf += group.vatHuf;
        }
        payable = huf && cashRounding(spec.formatId) ? divideRounded(net + vat, 500) * 500 : net + vat;
    }
};

QString xmlAmount(qint64 amount) { return QString::number(amount / 100.0, 'f', 2); }

// As the layouts print amounts: Hungarian digit groups, the no-break spaces made plain.
QString printed(qint64 amount, int decimals)
{
    return KM::DocumentPainter::moneyLocale()
        .toString(amount / 100.0, 'f', decimals)
        .replace(QChar(0x00A0), QLatin1Char(' '))
        .replace(QChar(0x202F), QLatin1Char(' '));
}

QStringList reportedChecks(const Expected& expected)
{
    QStringList checks{QStringLiteral("#summaryByVatRate=%1").arg(expected.groups.size()),
                       QStringLiteral("completenessIndicator=false"),
                       QStringLiteral("invoiceNetAmount=") + xmlAmount(expected.net),
                       QStringLiteral("invoiceVatAmount=") + xmlAmount(expected.vat),
                       QStringLiteral("invoiceGrossAmount=") + xmlAmount(expected.net + expected.vat),
                       QStringLiteral("invoiceNetAmountHUF=") + xmlAmount(expected.netHuf),
                       QStringLiteral("invoiceVatAmountHUF=") + xmlAmount(expected.vatHuf),
                       QStringLiteral("invoiceGrossAmountHUF=") + xmlAmount(expected.netHuf + expected.vatHuf)};
    for (int i = 0; i < expected.groups.size(); ++i) {
        const Expected::Group& group = expected.groups.at(i);
        const QString at = QStringLiteral("summaryByVatRate[%1]/").arg(i + 1);
        checks << at + QStringLiteral("vatRateNetAmount=") + xmlAmount(group.net)
               << at + QStringLiteral("vatRateVatAmount=") + xmlAmount(group.vat)
               << at + QStringLiteral("vatRateGrossAmount=") + xmlAmount(group.net + group.vat)
               << at + QStringLiteral("vatRateNetAmountHUF=") + xmlAmount(group.netHuf)
               << at + QStringLiteral("vatRateVatAmountHUF=") + xmlAmount(group.vatHuf)
               << at + QStringLiteral("vatRateGrossAmountHUF=") + xmlAmount(group.netHuf + group.vatHuf);
    }
    return checks;
}

// The invoice data's own story, whatever the inputs: its totals the sums of its VAT-rate groups,
// its gross net + VAT, in the invoice's currency and in forints.
void verifyConsistent(const QString& xml)
{
    using Builder::toXPath;
    const auto differenceInCents = [](const QString& total, const QString& groupAmount) {
        return QStringLiteral("round(100 * (number(%1) - sum(%2)))")
            .arg(toXPath(total), toXPath(QStringLiteral("summaryByVatRate/") + groupAmount));
    };
    const auto grossGap = [](const QString& gross, const QString& net, const QString& vat) {
        return QStringLiteral("round(100 * (number(%1) - number(%2) - number(%3)))")
            .arg(toXPath(gross), toXPath(net), toXPath(vat));
    };
    const QStringList values = Builder::evaluate(
        xml,
        {differenceInCents(QStringLiteral("invoiceNetAmount"), QStringLiteral("vatRateNetAmount")),
         differenceInCents(QStringLiteral("invoiceVatAmount"), QStringLiteral("vatRateVatAmount")),
         differenceInCents(QStringLiteral("invoiceNetAmountHUF"), QStringLiteral("vatRateNetAmountHUF")),
         differenceInCents(QStringLiteral("invoiceVatAmountHUF"), QStringLiteral("vatRateVatAmountHUF")),
         grossGap(QStringLiteral("invoiceGrossAmount"), QStringLiteral("invoiceNetAmount"), QStringLiteral("invoiceVatAmount")),
         grossGap(QStringLiteral("invoiceGrossAmountHUF"), QStringLiteral("invoiceNetAmountHUF"),
                  QStringLiteral("invoiceVatAmountHUF"))});
    QCOMPARE(values, QStringList(6, QStringLiteral("0")));
}

// The amounts the PDF shows: every rate's subtotal (not under the reverse charge) and the totals,
// with cash rounding the payable amount beside the gross.
QStringList printedTexts(const InvoiceSpec& spec, const Expected& expected)
{
    const bool bilingual = spec.formatId == 1105;
    const TB::LayoutTexts t = bilingual ? TB::LayoutTexts::bilingual() : TB::LayoutTexts::hungarian();
    const QString currency = QLatin1Char(' ') + (spec.currency == forints ? QStringLiteral("Ft") : spec.currency);
    const int decimals = spec.currency == forints && roundsToWholeForints(spec.formatId) ? 0 : 2;
    const auto total = [&](qint64 amount) { return printed(amount, decimals) + currency; };
    const bool homeAmounts = bilingual && spec.currency != forints;
    const auto home = [&](qint64 forintAmount) {
        return homeAmounts ? QStringLiteral("(") + printed(forintAmount, 0) + QStringLiteral(" HUF) ") : QString();
    };
    QStringList texts;
    if (reverseCharge(spec.formatId)) {
        texts << t.totalNet + QLatin1Char(' ') + total(expected.net);
    } else {
        for (const Expected::Group& group : expected.groups)
            texts << t.subtotalNet + QLatin1Char(' ') + printed(group.net, 2) + currency << printed(group.vat, 2) + currency
                  << t.subtotalGross + QLatin1Char(' ') + printed(group.net + group.vat, 2) + currency;
        texts << t.totalNet + QLatin1Char(' ') + home(expected.netHuf) + total(expected.net)
              << t.totalVat + QLatin1Char(' ') + home(expected.vatHuf) + total(expected.vat);
        if (!cashRounding(spec.formatId))
            texts << t.totalGross + QLatin1Char(' ') + home(expected.netHuf + expected.vatHuf) +
                         total(expected.net + expected.vat);
    }
    if (cashRounding(spec.formatId))
        texts << QStringLiteral("Bruttó (") + total(expected.net + expected.vat) + QStringLiteral(") kerekítve 5-re: ") +
                     total(expected.payable);
    return texts;
}

Document invoiceOf(const InvoiceSpec& spec)
{
    Document document = Builder::invoice(0);
    document.setFormatId(spec.formatId);
    document.setCurrency(spec.currency == forints ? QStringLiteral("Ft") : spec.currency);
    document.setCurrencyCode(spec.currency);
    document.setExchangeRate(spec.exchangeRate);
    document.setElectronicInvoice(spec.electronic);
    for (const LineSpec& line : spec.lines) {
        TB::DocumentItem item = Builder::line(line.name, line.price, line.quantity, line.rate);
        item.setUnit(line.unit);
        document.items().append(item);
    }
    return document;
}

} // namespace

// Every kind of invoice the program issues, through the real save, the invoice-data builder and
// the layouts, and the storno of each: the invoice data valid, its VAT-rate groups and totals as
// computed here from the lines, its totals the sums of its own groups with gross = net + VAT, and
// the PDF showing the reported amounts.
class InvoiceTotalsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TB_REQUIRE_XMLLINT(); }
    void init()
    {
        Docs::setUpCompany();
        QVERIFY(Builder::useDatabase());
        QVERIFY(Docs::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, ?)"),
                           {QStringLiteral("ÁFA 27"), 27.0, 0}));
        QString error;
        QVERIFY2(TB::reloadVatList(Docs::db(), error), qPrintable(error));
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
    }
    void cleanup()
    {
        TB::DocumentFormats::clear();
        Builder::tearDown();
    }

    void issued_data()
    {
        QTest::addColumn<InvoiceSpec>("spec");
        QTest::addColumn<QStringList>("checks");
        const auto lines = [](std::initializer_list<LineSpec> specs) { return QList<LineSpec>(specs); };
        // Each rate's fillér round on their own: 100.40 + 100.40 + 100.40 is 300 in whole forints
        // per rate, 301 rounded as a whole.
        InvoiceSpec oneRate;
        oneRate.lines = lines({{"Gyertya", 1000, 3, "27%"}, {"Kanóc", 125.5, 2, "27%"}, {"Doboz", 10.41, 3, "27%"}});
        QTest::newRow("whole forints, one rate") << oneRate << QStringList{"summaryByVatRate/vatRate/vatPercentage=0.2700"};
        InvoiceSpec severalRates;
        severalRates.lines = lines({{"Gyertya", 100.4, 1, "27%"}, {"Könyv", 100.4, 1, "5%"}, {"Tanfolyam", 100.4, 1, "AAM"}});
        QTest::newRow("whole forints, several rates")
            << severalRates
            << QStringList{"summaryByVatRate[1]/vatPercentage=0.2700", "summaryByVatRate[2]/vatExemption/case=AAM",
                           "summaryByVatRate[3]/vatPercentage=0.0500", "invoiceNetAmount=300.00"};
        InvoiceSpec cash;
        cash.formatId = 1006;
        cash.lines = lines({{"Gyertya", 369, 1, "27%"}});
        QTest::newRow("cash rounding") << cash << QStringList{"invoiceGrossAmount=469.00"};
        InvoiceSpec reverseCash;
        reverseCash.formatId = 1207;
        reverseCash.lines = lines({{"Acél", 1000, 1, "27%"}, {"Vas", 3.4, 1, "5%"}});
        QTest::newRow("reverse charge, cash rounding")
            << reverseCash
            << QStringList{"summaryByVatRate/vatRate/vatDomesticReverseCharge=true", "#vatPercentage=0",
                           "invoiceNetAmount=1003.00", "invoiceGrossAmount=1003.00"};
        // Converted per rate: 3905 + 2245 forints of net and 1054 + 113 of VAT; converted as a
        // whole the VAT would be 1168.
        InvoiceSpec euro;
        euro.formatId = 1105;
        euro.currency = QStringLiteral("EUR");
        euro.exchangeRate = 390.5;
        euro.lines = lines({{"Gyertya", 10, 1, "27%"}, {"Könyv", 5.75, 1, "5%"}});
        QTest::newRow("euro, two decimals") << euro
                                            << QStringList{"currencyCode=EUR", "exchangeRate=390.500000",
                                                           "invoiceVatAmountHUF=1167.00"};
        InvoiceSpec samePercentage;
        samePercentage.lines = lines({{"Gyertya", 100.4, 1, "27%"}, {"Kanóc", 100.4, 1, "ÁFA 27"}});
        QTest::newRow("two records of 27 %") << samePercentage << QStringList{"#line=2", "invoiceNetAmount=201.00"};
        InvoiceSpec ownUnit;
        ownUnit.lines = lines({{"Bérlet", 15000, 1, "27%", QString::fromUtf8("hó")}});
        QTest::newRow("an own unit") << ownUnit
                                     << QStringList{"lineExpressionIndicator=true", "unitOfMeasure=OWN",
                                                    QString::fromUtf8("unitOfMeasureOwn=hó")};
        InvoiceSpec electronic = oneRate;
        electronic.electronic = true;
        QTest::newRow("electronic") << electronic << QStringList{"invoiceAppearance=ELECTRONIC"};
        // Quantities and unit prices print with the decimals they carry, so that a printed line
        // multiplies out: 0.333 x 1999.9999 is 666.00, 1.999 x 0.0049 is 0.01.
        InvoiceSpec decimals;
        decimals.lines =
            lines({{"Gyertya", 1999.9999, 0.333, "27%"}, {"Kanóc", 0.0049, 1.999, "27%"}, {"Doboz", 10, 7.125, "27%"}});
        decimals.printed = QStringList{"0,333 db 1 999,9999 0,00", "666,00 27,00", "1,999 db 0,0049 0,00", "7,125 db 10,00"};
        QTest::newRow("decimals of quantities and prices")
            << decimals << QStringList{"line[1]/quantity=0.333", "line[1]/unitPrice=1999.9999", "line[1]/lineNetAmount=666.00",
                                       "line[2]/quantity=1.999", "line[2]/unitPrice=0.0049",    "line[2]/lineNetAmount=0.01",
                                       "line[3]/quantity=7.125"};
        // A large unit price prints the decimals it carries, not the noise of its binary form.
        InvoiceSpec largePrice;
        largePrice.lines = lines({{"Erőmű", 99999999999.99, 1, "27%"}});
        largePrice.printed = QStringList{"1,00 db 99 999 999 999,99 0,00"};
        QTest::newRow("unit price of 100 billion")
            << largePrice << QStringList{"line[1]/unitPrice=99999999999.99", "invoiceNetAmount=100000000000.00"};
        // The rate applied, with its decimals; at 99,999,999.99 EUR a rate cut to 389.46 would be
        // 330,000 Ft off.
        InvoiceSpec euroRate = euro;
        euroRate.exchangeRate = 389.4567;
        euroRate.lines = lines({{"Gép", 99999999.99, 1, "27%"}});
        euroRate.reported = QStringList{"exchangeRate=389.456700"};
        euroRate.printed = QStringList{"Árfolyam/Ex.rate = 389,4567 (EUR/HUF)"};
        QTest::newRow("euro, a rate of 4 decimals") << euroRate << QStringList{"invoiceNetAmountHUF=38945669996.00"};
        // A price converted at that rate carries ten decimals, and a large quantity makes each of
        // them count: 100,000 x 0.012346 would be 1,234.60, not the 1,234.57 reported.
        InvoiceSpec convertedPrice = euroRate;
        convertedPrice.lines = lines({{"Csavar", 0.0123456789, 100000, "27%"}});
        convertedPrice.reported = QStringList{"line[1]/unitPrice=0.0123456789"};
        convertedPrice.printed = QStringList{"100 000,00 db 0,0123456789 0,00"};
        QTest::newRow("euro, a unit price of ten decimals")
            << convertedPrice << QStringList{"line[1]/quantity=100000", "line[1]/lineNetAmount=1234.57"};
        // Two exemption cases whose lines alternate print group by group; the print and the invoice
        // data number the lines 1..n in that one order.
        InvoiceSpec twoExempt;
        twoExempt.lines = lines({{"Első", 10, 1, "AAM"},
                                 {"Második", 20, 1, "KBAET"},
                                 {"Harmadik", 30, 1, "AAM"},
                                 {"Negyedik", 40, 1, "KBAET"},
                                 {"Ötödik", 50, 1, "27%"}});
        const QStringList order{"Ötödik", "Első", "Harmadik", "Második", "Negyedik"};
        for (int i = 0; i < order.size(); ++i) {
            twoExempt.reported << QStringLiteral("line[%1]/lineNumber=%1").arg(i + 1)
                               << QStringLiteral("line[%1]/lineDescription=%2").arg(i + 1).arg(order.at(i));
            twoExempt.printed << QStringLiteral("%1. %2").arg(i + 1).arg(order.at(i));
        }
        QTest::newRow("two exemption cases alternating") << twoExempt << QStringList{};
    }
    void issued()
    {
        QFETCH(InvoiceSpec, spec);
        QFETCH(QStringList, checks);
        Document invoice = invoiceOf(spec);
        QVERIFY(Docs::save(invoice));
        verifyIssued(invoice.getId(), spec, 1, checks);
        if (QTest::currentTestFailed())
            return;

        QString stornoNumber;
        int stornoId = 0;
        QString error;
        QVERIFY2(TB::Issuer::cancel(invoice, Docs::db(), stornoNumber, stornoId, error), qPrintable(error));
        verifyIssued(stornoId, spec, -1, {QStringLiteral("invoiceReference/originalInvoiceNumber=") + invoice.numberText()});
    }

    // Nothing the tax authority would refuse, and nothing a line or the database cannot hold, gets
    // a number: the save is refused with a sentence naming the line or field, writes nothing, and
    // the next invoice takes the number the refused one would have had. Production mode, so that
    // a saved invoice would be queued too.
    void refused_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("reason");
        QTest::newRow("quantity not a number") << Change([](Document& d) { d.items()[0].setQuantity(qQNaN()); })
                                               << "Line 1 (Gyertya): the quantity must be a number";
        QTest::newRow("infinite unit price") << Change([](Document& d) { d.items()[1].setPrice(qInf()); })
                                             << QString::fromUtf8("Line 2 (Kanóc): the unit price must be a number");
        QTest::newRow("quantity 1e300") << Change([](Document& d) { d.items()[1].setQuantity(1e300); })
                                        << QString::fromUtf8("Line 2 (Kanóc): the quantity must be a number");
        QTest::newRow("issued tomorrow") << Change([](Document& d) { d.setIssueDate(QDate(2024, 3, 6)); })
                                         << "The issue date 2024.03.06 is later than today (2024.03.05).";
        QTest::newRow("0 % without a case")
            << Change([](Document& d) {
                   d.items()[1] = Builder::line(QStringLiteral("Kanóc"), 10, 1, QString::fromUtf8("0% kód nélkül"));
               })
            << QString::fromUtf8("This invoice cannot be reported to the tax authority: in line 2, the 0 % VAT rate "
                                 "\"0% kód nélkül\" has the exemption code 0");
        QTest::newRow("euro on a rounding format")
            << Change([](Document& d) {
                   d.setCurrency(QStringLiteral("EUR"));
                   d.setCurrencyCode(QStringLiteral("EUR"));
                   d.setExchangeRate(390.5);
               })
            << "A document in EUR cannot use the format \"Default - rounded (1 Ft) - 2019 - HUN\", which rounds to whole "
               "forints: choose a format with 2 decimals, such as \"Invoice - not rounded (2 digits) - 2019 - HUN-ENG\".";
        QTest::newRow("comment longer than its column")
            << Change([](Document& d) { d.setRemark(QString(1001, QLatin1Char('m'))); })
            << "Comment can be at most 1000 characters long!";
        QTest::newRow("line name longer than its column")
            << Change([](Document& d) { d.items()[0].setName(QString(501, QLatin1Char('n'))); })
            << "is too long: at most 500 characters can be stored.";
        QTest::newRow("euro on the reverse-charge cash format") << Change([](Document& d) {
            d.setFormatId(1207);
            d.setCurrency(QStringLiteral("EUR"));
            d.setCurrencyCode(QStringLiteral("EUR"));
            d.setExchangeRate(390.5);
        }) << "such as \"Invers TAX cash - Not rounded - 2019 - HUN\".";

        // A line that would not add up, or a rate the invoice data would state as another one.
        QTest::newRow("negative discount") << Change([](Document& d) { d.items()[0].setDiscountPercent(-20); })
                                           << "Line 1 (Gyertya): the discount must be a percentage from 0 to 100.";
        QTest::newRow("discount of 150 %") << Change([](Document& d) { d.items()[0].setDiscountPercent(150); })
                                           << "Line 1 (Gyertya): the discount must be a percentage from 0 to 100.";
        QTest::newRow("rate of 27.004 % stored earlier") << Change([](Document& d) {
            d.items()[1] = Builder::line(QStringLiteral("Kanóc"), 1000000, 1, QStringLiteral("ÁFA 27,004"));
        }) << QString::fromUtf8("Line 2 (Kanóc): the VAT rate \"ÁFA 27,004\" of 27.004 % cannot be reported as it is");
    }
    void refused()
    {
        QFETCH(Change, change);
        QFETCH(QString, reason);
        setReportingLive(true);
        Docs::enterCredentials();
        Document invoice = Builder::invoice(2);
        change(invoice);
        QString error;
        QVERIFY(!TB::Issuer::save(invoice, {false, false, false}, Docs::db(), error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QCOMPARE(invoice.getId(), 0);
        QCOMPARE(invoice.serialNumber(), 0);
        for (const char* table : {"TBIZONYLATFEJ", "TBIZONYLATTETEL", "TNAVONLINESZAMLA"})
            QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt(), 0);

        Document next = Builder::invoice(2);
        QVERIFY(Docs::save(next));
        QCOMPARE(next.serialNumber(), 1);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA")).toInt(), 1);
    }

private:
    // The stored invoice (sign 1) or its storno (sign -1) built and printed.
    void verifyIssued(int id, const InvoiceSpec& spec, int sign, const QStringList& checks)
    {
        QVERIFY(id > 0);
        const Document stored = Builder::load(id);
        const Builder::Result built = Builder::build(stored);
        QVERIFY2(built.code == 0, qPrintable(built.error));
        BUILDER_VERIFY_VALID(built.xml);
        const Expected expected(spec, sign);
        BUILDER_VERIFY_CHECKS(built.xml, reportedChecks(expected) + spec.reported + checks);
        verifyConsistent(built.xml);
        QCOMPARE(stored.netTotal(), expected.net / 100.0);
        QCOMPARE(stored.vatTotal(), expected.vat / 100.0);
        QCOMPARE(stored.grossTotal(), (expected.net + expected.vat) / 100.0);

        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("invoice.pdf"));
        QString error;
        QVERIFY2(TB::OutputFiles::exportPdf(stored, path, 1, error), qPrintable(error));
        const QString text = PdfTools::text(path).simplified();
        for (const QString& shown : printedTexts(spec, expected) + spec.printed)
            QVERIFY2(text.contains(shown), qPrintable(shown + QStringLiteral("\n") + text));
        // Cash rounding is the payable amount only: the print shows no other rounding note.
        QCOMPARE(text.contains(QStringLiteral("kerekítve")), spec.currency == forints && cashRounding(spec.formatId));
    }
};

TB_REGISTER_TEST(InvoiceTotalsTest)
#include "tst_InvoiceTotals.moc"
