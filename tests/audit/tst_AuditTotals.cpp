#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "TB/audit/TaxOfficeExport.h"
#include "TB/foundation/Money.h"

#include <QtTest>
#include <cmath>

using namespace TB::AuditExport2013;
using TB::TaxOfficeExport;

namespace {

struct LineSpec
{
    double price;
    double quantity;
    double vatPercent;
};

} // namespace

Q_DECLARE_METATYPE(QList<LineSpec>)

namespace {

TB::Document documentWith(const QList<LineSpec>& lines)
{
    TB::Document document;
    for (int i = 0; i < lines.size(); ++i)
        document.items().append(
            Docs::line(QStringLiteral("Tétel %1").arg(i + 1), lines[i].price, lines[i].quantity, lines[i].vatPercent));
    document.calculateTotals();
    return document;
}

QString text(double value) { return TB::roundedDecimalText(value, 2); }

// "27.00: 300.00 + 81.00 = 381.00" per row: rate, net, VAT and gross.
QStringList rowTexts(const QList<Afarovat>& rows)
{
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
        QTest::addColumn<int>("rounding");
        QTest::addColumn<bool>("reverseCharge");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("totals");

        // Net 100.40 and VAT 27.108, rounded to 27.11 on the line.
        const QList<LineSpec> small{{100.40, 1, 27}};
        const QStringList smallRow{"27.00: 100.40 + 27.11 = 127.51"};
        QTest::newRow("whole units") << small << 1 << false << smallRow << QStringList{"100.00", "27.00", "127.00"};
        QTest::newRow("cash rounding, down") << small << 5 << false << smallRow << QStringList{"100.00", "27.00", "125.00"};
        QTest::newRow("not rounded") << small << 0 << false << smallRow << QStringList{"100.40", "27.11", "127.51"};
        QTest::newRow("another step is no rounding")
            << small << 2 << false << smallRow << QStringList{"100.40", "27.11", "127.51"};
        // Net 100.60 and VAT 27.03: 101 + 27 = 128, which cash rounding takes to 130.
        QTest::newRow("cash rounding, up") << QList<LineSpec>{{100, 1, 27}, {0.60, 1, 5}} << 5 << false
                                           << QStringList{"27.00: 100.00 + 27.00 = 127.00", "5.00: 0.60 + 0.03 = 0.63"}
                                           << QStringList{"101.00", "27.00", "130.00"};
        // Net -100.50 and VAT -27.135, -27.14 on the line: halves go away from zero, the sign stays.
        QTest::newRow("storno, whole units")
            << QList<LineSpec>{{100.50, -1, 27}} << 1 << false << QStringList{"27.00: -100.50 + -27.14 = -127.64"}
            << QStringList{"-101.00", "-27.00", "-128.00"};
        QTest::newRow("storno, cash rounding")
            << QList<LineSpec>{{100.50, -1, 27}} << 5 << false << QStringList{"27.00: -100.50 + -27.14 = -127.64"}
            << QStringList{"-101.00", "-27.00", "-130.00"};
        QTest::newRow("storno, not rounded")
            << QList<LineSpec>{{100.50, -1, 27}} << 0 << false << QStringList{"27.00: -100.50 + -27.14 = -127.64"}
            << QStringList{"-100.50", "-27.14", "-127.64"};
        // The buyer accounts for the VAT: the rows keep the lines' VAT, the totals show none.
        QTest::newRow("reverse charge, whole units") << small << 1 << true << smallRow << QStringList{"100.00", "0.00", "0.00"};
        QTest::newRow("reverse charge, cash rounding") << small << 5 << true << smallRow << QStringList{"100.00", "0.00", "0.00"};
        QTest::newRow("reverse charge, not rounded") << small << 0 << true << smallRow << QStringList{"100.40", "0.00", "0.00"};
        QTest::newRow("rates 27, 5, 27: one row per rate, in order of first use")
            << QList<LineSpec>{{100, 1, 27}, {200, 1, 5}, {200, 1, 27}} << 0 << false
            << QStringList{"27.00: 300.00 + 81.00 = 381.00", "5.00: 200.00 + 10.00 = 210.00"}
            << QStringList{"500.00", "91.00", "591.00"};
        // Many cents add up exactly: 1000 lines of 0.10.
        QTest::newRow("many small lines") << QList<LineSpec>(1000, LineSpec{0.10, 1, 0}) << 0 << false
                                          << QStringList{"0.00: 100.00 + 0.00 = 100.00"}
                                          << QStringList{"100.00", "0.00", "100.00"};
        QTest::newRow("no lines") << QList<LineSpec>{} << 1 << false << QStringList{} << QStringList{"0.00", "0.00", "0.00"};
    }
    // The rows per VAT rate and the grand totals of the summary, by the format's rounding.
    void totals()
    {
        QFETCH(QList<LineSpec>, lines);
        QFETCH(int, rounding);
        QFETCH(bool, reverseCharge);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, totals);

        Osszesites summary;
        QList<TermekSzolgaltatasTetelek> items;
        TaxOfficeExport::fillItemsAndSummary(documentWith(lines), rounding, reverseCharge, summary, items);
        QCOMPARE(items.size(), lines.size());
        QCOMPARE(rowTexts(summary.afarovat()), rows);
        const Vegosszeg grand = summary.vegosszeg();
        QCOMPARE((QStringList{text(grand.nettoarossz().value()), text(grand.afaertekossz().value()),
                              text(grand.bruttoarossz().value())}),
                 totals);
        QVERIFY(grand.nettoarossz().isSet() && grand.afaertekossz().isSet() && grand.bruttoarossz().isSet());
        QVERIFY(!grand.afaTartalom().isSet());
        // Whole units are whole numbers, not amounts that merely print as such.
        if (rounding == 1 || rounding == 5)
            QCOMPARE(grand.nettoarossz().value(), std::round(grand.nettoarossz().value()));
    }

    void lineRecord_data()
    {
        QTest::addColumn<QStringList>("remarks");
        QTest::addColumn<QString>("name");
        QTest::newRow("no remark lines") << QStringList{} << "Gyertya";
        QTest::newRow("one remark line") << QStringList{"piros"} << "Gyertya (piros)";
        QTest::newRow("two remark lines") << QStringList{"piros", "illatos"} << "Gyertya (piros || illatos)";
    }
    // What a line record holds, and what it leaves out.
    void lineRecord()
    {
        QFETCH(QStringList, remarks);
        QFETCH(QString, name);
        TB::DocumentItem line = Docs::line(QStringLiteral("Gyertya"), 33.335, 3, 27);
        line.setDiscountPercent(10);
        line.setStatisticalCode(QStringLiteral("3406"));
        line.setIntermediatedService(true);
        line.setRemarkLines(remarks);
        TB::Document document;
        document.items().append(line);
        document.calculateTotals();

        Osszesites summary;
        QList<TermekSzolgaltatasTetelek> items;
        TaxOfficeExport::fillItemsAndSummary(document, 1, false, summary, items);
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
        QVERIFY(record.vkistag().isSet());
        QCOMPARE(record.vkistag().value(), 0.0);
        for (bool set : {record.vellenertek().isSet(), record.vkozteher().isSet(), record.vktg().isSet(),
                         record.dohanyAr().isSet(), record.eloleg().isSet(), record.szazalekertek().isSet()})
            QVERIFY(!set);
        QVERIFY(record.kozlEszkInf().isOptional() && record.asvanyolaj().isOptional());
    }
};

TB_REGISTER_TEST(AuditTotalsTest)
#include "tst_AuditTotals.moc"
