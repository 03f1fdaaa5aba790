/*
 * Checks the amounts that TaxOfficeExport::fillItemsAndSummary() derives from a document: one
 * record per line, one summary row per VAT rate and the grand totals. Each test builds a document,
 * lets calculateTotals() work out its amounts and only then fills the export records from it. The
 * results are compared as texts with two decimals, and the grand totals also with the document's
 * own totals and with the sums of the rows.
 */
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "TB/audit/TaxOfficeExport.h"
#include "TB/document/DocumentTotals.h"
#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"

#include <QtTest>

using namespace TB::AuditExport2013;
using TB::TaxOfficeExport;

namespace {

// One invoice line as test input: net unit price, quantity and VAT rate in percent. A negative
// quantity makes a storno line.
struct LineSpec
{
    double price;
    double quantity;
    double vatPercent;
};

} // namespace

// Must stand at global scope after LineSpec is complete, which is why the unnamed namespace is
// closed before it and opened again after it.
Q_DECLARE_METATYPE(QList<LineSpec>)

namespace {

// A forint invoice of the format with the lines, as the model computes it.
TB::Document documentWith(const QList<LineSpec>& lines, int format, const QString& currency = QStringLiteral("HUF"))
{
    // Format and currency decide how amounts are rounded, so both are set before calculateTotals()
    // runs, and it runs after the last line has been added.
    TB::Document document;
    document.setFormatId(format);
    document.setCurrencyCode(currency);
    for (int i = 0; i < lines.size(); ++i)
        document.items().append(
            Docs::line(QStringLiteral("Tétel %1").arg(i + 1), lines[i].price, lines[i].quantity, lines[i].vatPercent));
    document.calculateTotals();
    return document;
}

// Comparing texts of two decimals keeps binary noise in the doubles from failing a test, while a
// difference of one cent still shows.
QString text(double value) { return TB::decimalText(value, 2); }

// "27.00: 300.00 + 81.00 = 381.00" per row: rate, net, VAT and gross.
QStringList rowTexts(const QList<Afarovat>& rows)
{
    // The rows keep the order of the summary, so the comparison also checks which rate comes
    // first.
    QStringList texts;
    for (const Afarovat& row : rows)
        texts << QStringLiteral("%1: %2 + %3 = %4")
                     .arg(text(row.adokulcs().value()), text(row.nettoar().value()), text(row.adoertek().value()),
                          text(row.bruttoar().value()));
    return texts;
}

} // namespace

class AuditTotalsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void totals_data()
    {
        QTest::addColumn<QList<LineSpec>>("lines");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("totals");

        // Net 100.40 and VAT 27.108, rounded to 27.11 on the line.
        const QList<LineSpec> small{{100.40, 1, 27}};
        // Net and VAT are rounded first and the gross is their sum: 100.40 becomes 100, 27.11
        // becomes 27, and together they make 127. Rounding the gross of 127.51 directly would give
        // 128.
        const QStringList wholeRow{"27.00: 100.00 + 27.00 = 127.00"};
        const QStringList wholeTotals{"100.00", "27.00", "127.00"};
        const QString forints = QStringLiteral("HUF");
        QTest::newRow("whole units (1005)") << small << 1005 << forints << wholeRow << wholeTotals;
        // The gross as reported; rounding to 5 Ft only changes what is payable (125).
        QTest::newRow("cash rounding (1006)") << small << 1006 << forints << wholeRow << wholeTotals;
        QTest::newRow("not rounded (1105)") << small << 1105 << forints << QStringList{"27.00: 100.40 + 27.11 = 127.51"}
                                            << QStringList{"100.40", "27.11", "127.51"};
        // Whole units are forints: a euro invoice of a rounding format keeps its cents.
        QTest::newRow("euro, whole-unit format") << small << 1005 << "EUR" << QStringList{"27.00: 100.40 + 27.11 = 127.51"}
                                                 << QStringList{"100.40", "27.11", "127.51"};
        // Each rate's net and VAT are rounded, and the totals are their sums: 101 + 27 = 128,
        // not the 130 payable.
        QTest::newRow("cash rounding, two rates") << QList<LineSpec>{{100, 1, 27}, {0.60, 1, 5}} << 1006 << forints
                                                  << QStringList{"27.00: 100.00 + 27.00 = 127.00", "5.00: 1.00 + 0.00 = 1.00"}
                                                  << QStringList{"101.00", "27.00", "128.00"};
        // Net -100.50 and VAT -27.135, -27.14 on the line: halves go away from zero, the sign stays.
        const QList<LineSpec> storno{{100.50, -1, 27}};
        // -100.50 becomes -101 and -27.14 becomes -27, which add up to -128.
        QTest::newRow("storno, whole units") << storno << 1005 << forints << QStringList{"27.00: -101.00 + -27.00 = -128.00"}
                                             << QStringList{"-101.00", "-27.00", "-128.00"};
        QTest::newRow("storno, cash rounding") << storno << 1006 << forints << QStringList{"27.00: -101.00 + -27.00 = -128.00"}
                                               << QStringList{"-101.00", "-27.00", "-128.00"};
        QTest::newRow("storno, not rounded") << storno << 1105 << forints << QStringList{"27.00: -100.50 + -27.14 = -127.64"}
                                             << QStringList{"-100.50", "-27.14", "-127.64"};
        // The buyer accounts for the VAT: no VAT and the gross equal to the net, rows and totals.
        QTest::newRow("reverse charge, whole units (1203)")
            << small << 1203 << forints << QStringList{"0.00: 100.00 + 0.00 = 100.00"} << QStringList{"100.00", "0.00", "100.00"};
        // Both lines state 27% but end up in a single row with rate 0, as the format decides about
        // the VAT here. 3000 + 251 = 3251 stays as it is, although 3251 is no multiple of 5.
        QTest::newRow("reverse charge, cash rounding (1207)")
            << QList<LineSpec>{{3000, 1, 27}, {251, 1, 27}} << 1207 << forints << QStringList{"0.00: 3251.00 + 0.00 = 3251.00"}
            << QStringList{"3251.00", "0.00", "3251.00"};
        QTest::newRow("reverse charge, not rounded (10205)")
            << small << 10205 << forints << QStringList{"0.00: 100.40 + 0.00 = 100.40"}
            << QStringList{"100.40", "0.00", "100.40"};
        // The first and third line share a row: net 100 + 200 = 300 and VAT 27 + 54 = 81. The 5%
        // line gives 200 and 10, so the totals are 500, 91 and 591.
        QTest::newRow("rates 27, 5, 27: one row per rate, the highest first")
            << QList<LineSpec>{{100, 1, 27}, {200, 1, 5}, {200, 1, 27}} << 1105 << forints
            << QStringList{"27.00: 300.00 + 81.00 = 381.00", "5.00: 200.00 + 10.00 = 210.00"}
            << QStringList{"500.00", "91.00", "591.00"};
        // Many cents add up exactly: 1000 lines of 0.10.
        QTest::newRow("many small lines") << QList<LineSpec>(1000, LineSpec{0.10, 1, 0}) << 1105 << forints
                                          << QStringList{"0.00: 100.00 + 0.00 = 100.00"}
                                          << QStringList{"100.00", "0.00", "100.00"};
        // Without lines there are no rows, but the totals are still expected as set zeros and not
        // as missing values.
        QTest::newRow("no lines") << QList<LineSpec>{} << 1005 << forints << QStringList{} << QStringList{"0.00", "0.00", "0.00"};
    }
    // The rows per VAT rate and the grand totals of the summary: the invoice's own totals, and
    // the totals the sums of the rows.
    void totals()
    {
        QFETCH(QList<LineSpec>, lines);
        QFETCH(int, format);
        QFETCH(QString, currency);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, totals);

        const TB::Document document = documentWith(lines, format, currency);
        Osszesites summary;
        QList<TermekSzolgaltatasTetelek> items;
        TaxOfficeExport::fillItemsAndSummary(document, summary, items);
        // Lines are not merged in the records, even where several of them share one row of the
        // summary.
        QCOMPARE(items.size(), lines.size());
        QCOMPARE(rowTexts(summary.afarovat()), rows);
        const Vegosszeg grand = summary.vegosszeg();
        QCOMPARE((QStringList{text(grand.nettoarossz().value()), text(grand.afaertekossz().value()),
                              text(grand.bruttoarossz().value())}),
                 totals);
        // A text of "0.00" alone does not show that a total was stored. An optional member that
        // was never set is left out of the file, so isSet() is checked as well.
        QVERIFY(grand.nettoarossz().isSet() && grand.afaertekossz().isSet() && grand.bruttoarossz().isSet());
        QVERIFY(!grand.afaTartalom().isSet());
        // What the invoice stores and reports.
        const TB::DocumentTotals stated = document.totals();
        QCOMPARE(totals, (QStringList{text(stated.net()), text(stated.vat()), text(stated.gross())}));
        // The sums are kept in whole cents, because adding the doubles themselves could drift from
        // the exact total.
        qint64 rowNet = 0;
        qint64 rowVat = 0;
        qint64 rowGross = 0;
        for (const Afarovat& row : summary.afarovat()) {
            rowNet += TB::toCents(row.nettoar().value());
            rowVat += TB::toCents(row.adoertek().value());
            rowGross += TB::toCents(row.bruttoar().value());
        }
        QCOMPARE(rowNet, TB::toCents(grand.nettoarossz().value()));
        QCOMPARE(rowVat, TB::toCents(grand.afaertekossz().value()));
        QCOMPARE(rowGross, TB::toCents(grand.bruttoarossz().value()));
    }

    void lineRecord_data()
    {
        QTest::addColumn<QStringList>("remarks");
        QTest::addColumn<QString>("name");
        // Remarks follow the name in brackets, joined by " || ". Without remarks the brackets are
        // left out too.
        QTest::newRow("no remark lines") << QStringList{} << "Gyertya";
        QTest::newRow("one remark line") << QStringList{"piros"} << "Gyertya (piros)";
        QTest::newRow("two remark lines") << QStringList{"piros", "illatos"} << "Gyertya (piros || illatos)";
    }
    // What a line record holds, and what it leaves out.
    void lineRecord()
    {
        QFETCH(QStringList, remarks);
        QFETCH(QString, name);
        // The discount of 10% turns the unit price of 33.335 into 30.0015, and three pieces make
        // 90.0045. The line therefore holds 90.00 net, 24.30 VAT and 114.30 gross.
        TB::DocumentItem line = Docs::line(QStringLiteral("Gyertya"), 33.335, 3, 27);
        line.setDiscountPercent(10);
        line.setStatisticalCode(QStringLiteral("3406"));
        line.setIntermediatedService(true);
        line.setRemarkLines(remarks);
        TB::Document document;
        // This format rounds the summary to whole forints, but the line's own amounts keep their
        // two decimals, as the 24.30 and 114.30 below show.
        document.setFormatId(1005);
        document.setCurrencyCode(QStringLiteral("HUF"));
        document.items().append(line);
        document.calculateTotals();

        Osszesites summary;
        QList<TermekSzolgaltatasTetelek> items;
        TaxOfficeExport::fillItemsAndSummary(document, summary, items);
        QCOMPARE(items.size(), 1);
        const TermekSzolgaltatasTetelek& record = items.first();
        QCOMPARE(record.termeknev().value(), name);
        QCOMPARE(record.besorszam().value(), QStringLiteral("3406"));
        QCOMPARE(record.menny().value(), 3.0);
        QCOMPARE(record.mertekegys().value(), QStringLiteral("db"));
        QCOMPARE(record.kozvSzolgaltatas().value(), true);
        QCOMPARE(record.arengedm().value(), 10.0);
        // The unit price after the discount is not rounded; the amounts are the line's.
        QCOMPARE(record.nettoegysar().value(), line.unitPrice(false));
        QCOMPARE(text(record.nettoar().value()), QStringLiteral("90.00"));
        QCOMPARE(text(record.adoertek().value()), QStringLiteral("24.30"));
        QCOMPARE(text(record.bruttoar().value()), QStringLiteral("114.30"));
        QCOMPARE(record.adokulcs().value(), 27.0);
        // Zero is also what a default could look like, so the test first makes sure that the value
        // was stored on purpose.
        QVERIFY(record.vkistag().isSet());
        QCOMPARE(record.vkistag().value(), 0.0);
        for (bool set : {record.vellenertek().isSet(), record.vkozteher().isSet(), record.vktg().isSet(),
                         record.dohanyAr().isSet(), record.eloleg().isSet(), record.szazalekertek().isSet()})
            QVERIFY(!set);
        QVERIFY(record.kozlEszkInf().isOptional() && record.asvanyolaj().isOptional());
    }
};

// The moc output for this class is included below for the Q_OBJECT macro and needs the complete
// class above it.
TB_REGISTER_TEST(AuditTotalsTest)
#include "tst_AuditTotals.moc"
