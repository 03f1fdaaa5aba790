/*
 * Holds the amounts, numbers and texts of documents to fixed expectations, from a single rounding
 * call up through line amounts to document totals, and then checks how the record types copy,
 * default and filter. A function ending in _data fills a table, and Qt Test runs the function of
 * the same name once per row, which reads the columns by name. For the rounding sweep the expected
 * value is worked out by a separate decimal implementation; the other tables carry literals worked
 * out by hand. The layers build on one another: a fault in roundTo can be expected to show again
 * in the line, price and total tests, so read the earliest failure first.
 */
#include "TestRegistry.h"

#include "DecimalReference.h"
#include "DocumentFixture.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentDetail.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/DocumentFormatTable.h"
#include "TB/numbers/Money.h"
#include "TB/shell/User.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <limits>

using TB::Document;
using TB::DocumentItem;

namespace {
// Rounding by exact decimal arithmetic on the shortest form, apart from the program's own code.
double roundedExactly(int decimals, double value)
{
    // An infinity or a NaN has no decimal digits to round, so it goes back unchanged before any
    // conversion to text.
    if (!std::isfinite(value))
        return value;
    // The shortest form is the decimal a person would have typed, so 1.005 is rounded as 1.005 and
    // gives 1.01, although its double lies slightly lower. A negative number of decimals is raised
    // to 0, which makes 12.5 with -2 decimals come out as 13.
    return DecimalReference::rounded(DecimalReference::shortest(value), qMax(decimals, 0)).toDouble();
}

// Both the same double, the sign of a zero included.
bool sameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)); }
}

// Money arithmetic, lines, numbers and the record itself, without a database.
class DocumentRecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, and before each row of one that has a table.
    // newDocument expects the year 2024 and the user anna without setting either, and numberText
    // expects five digits in a serial number, so these tests lean on the state prepared before
    // them.
    void init() { Docs::setUpCompany(); }
    // Runs after a failed row too. A failing QCOMPARE or QVERIFY leaves the test function at once,
    // so anything that must be undone belongs here and not at the end of a test.
    void cleanup() { Docs::tearDown(); }

    // The rows fix the rule for halves: they go away from zero on both sides, and they are judged
    // on the decimal form of the value. So 2.5 gives 3, -2.5 gives -3, and -0.125 gives -0.13.
    void roundTo_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // The double nearest to 1.005 is about 1.00499999999999989, so rounding the binary value
        // would give 1.00. The expected 1.01 comes only from treating the value as the decimal
        // 1.005.
        QTest::newRow("1.005 lies below the half in binary") << 2 << 1.005 << 1.01;
        QTest::newRow("2.675") << 2 << 2.675 << 2.68;
        QTest::newRow("negative half") << 2 << -0.125 << -0.13;
        QTest::newRow("negative 1.005") << 2 << -1.005 << -1.01;
        QTest::newRow("below half") << 2 << 1.00499 << 1.0;
        QTest::newRow("carry through nines") << 2 << 9.995 << 10.0;
        QTest::newRow("sum of tenths") << 2 << 0.1 + 0.2 << 0.3;
        QTest::newRow("whole half") << 0 << 2.5 << 3.0;
        QTest::newRow("negative whole half") << 0 << -2.5 << -3.0;
        QTest::newRow("three decimals") << 3 << 1.0005 << 1.001;
        QTest::newRow("large amount") << 2 << 123456789.125 << 123456789.13;
        // Neighbouring doubles near 1e20 are 16384 apart, so there are no cents to round and the
        // value must come back unchanged. Scaled by 100 it would also be far outside a 64-bit
        // integer.
        QTest::newRow("beyond 15 digits") << 2 << 1e20 << 1e20;
        QTest::newRow("negative to zero") << 2 << -0.001 << 0.0;
        QTest::newRow("negative decimals count as none") << -1 << 12.5 << 13.0;
    }
    void roundTo()
    {
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(double, rounded);
        const double result = TB::roundTo(decimals, value);
        QCOMPARE(result, rounded);
        // QCOMPARE takes 0.0 and -0.0 as equal, so the sign is checked apart: a negative sign is
        // allowed only when the expected value is below zero. For -0.001 the result must therefore
        // be a plain 0.0, which cannot print as "-0".
        QVERIFY(!std::signbit(result) || rounded < 0);
        // round2 has to agree with roundTo at two decimals, so the two-decimal rows serve for
        // both.
        if (decimals == 2)
            QCOMPARE(TB::round2(value), rounded);
    }

    // Around each value (a few steps of the last binary digit either way) and across a sweep,
    // rounding gives what exact decimal arithmetic on the shortest form gives.
    void roundToEqualsExactDecimal_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("sweep"); // 0: none; n: n values of the sweep's kind after the value
        QTest::newRow("1.005") << 2 << 1.005 << 0;
        QTest::newRow("2.675") << 2 << 2.675 << 0;
        QTest::newRow("0.285") << 2 << 0.285 << 0;
        QTest::newRow("negative 1.005") << 2 << -1.005 << 0;
        QTest::newRow("1.0049999999999999") << 2 << 1.0049999999999999 << 0;
        QTest::newRow("exact half cent") << 2 << 0.125 << 0;
        QTest::newRow("whole half") << 0 << 2.5 << 0;
        QTest::newRow("product of a price") << 2 << 10.005 * 3 << 0;
        QTest::newRow("VAT of a net") << 2 << 0.27 * 3.33 << 0;
        QTest::newRow("large half cent") << 2 << 123456789.125 << 0;
        // This row and the next four sit at powers of ten of the scaled value, where fewer binary
        // digits are left for the fraction. 99999999999.995 times 100 is 9999999999999.5, just
        // under 1e13, and 100000000000.005 times 100 is 10000000000000.5, just over it.
        QTest::newRow("below 1e13 scaled") << 2 << 99999999999.995 << 0;
        QTest::newRow("1e13 scaled") << 2 << 100000000000.005 << 0;
        QTest::newRow("1e14 scaled half") << 0 << 100000000000000.5 << 0;
        QTest::newRow("below 1e15 scaled") << 0 << 999999999999999.5 << 0;
        QTest::newRow("1e15 scaled") << 0 << 1e15 + 0.5 << 0;
        QTest::newRow("beyond 15 digits") << 2 << 1e20 << 0;
        QTest::newRow("tiny") << 2 << 1e-300 << 0;
        // One step down from the smallest positive double is zero, and the next is negative, so
        // the walk around this value crosses zero and checks the sign of the result on both sides.
        QTest::newRow("smallest") << 2 << std::numeric_limits<double>::denorm_min() << 0;
        QTest::newRow("negative to zero") << 2 << -0.004999999999 << 0;
        QTest::newRow("negative zero") << 2 << -0.0 << 0;
        QTest::newRow("three decimals") << 3 << 1.0005 << 0;
        QTest::newRow("six decimals") << 6 << 0.0000125 << 0;
        QTest::newRow("negative decimals") << -2 << 12.5 << 0;
        // Powers of ten are exact in a double only up to 1e22, so scaling by 1e23 already brings
        // an error of its own. The half must still go up, from 1.5e-23 to 2e-23.
        QTest::newRow("23 decimals") << 23 << 1.5e-23 << 0;
        // The sweep runs from 0.001 to 1000.000 in thousandths, so one value in ten is a half
        // cent, such as 0.005 or 0.015.
        QTest::newRow("thousandths to 1000") << 2 << 0.0 << 1000000;
        QTest::newRow("thousandths of large amounts") << 2 << 987654321.0 << 200000;
        // The value 1.0 serves only the walk through neighbouring doubles; the random products do
        // not use it. The last column is the number of products drawn.
        QTest::newRow("random products of price and quantity") << 2 << 1.0 << 300000;
    }
    void roundToEqualsExactDecimal()
    {
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(int, sweep);
        // Tests x and -x together, so that rounding is held to be symmetric around zero. The
        // comparison is exact to the bit, unlike QCOMPARE, which would let a difference in the
        // last digits pass. The 17 digits in the warning are enough to identify the double that
        // failed.
        const auto check = [decimals](double x) {
            const double fast = TB::roundTo(decimals, x);
            const double reference = roundedExactly(decimals, x);
            if (sameDouble(fast, reference) && sameDouble(TB::roundTo(decimals, -x), roundedExactly(decimals, -x)))
                return true;
            qWarning("roundTo(%d, %.17g) is %.17g, exact decimal rounding gives %.17g", decimals, x, fast, reference);
            return false;
        };
        // Each failed check adds one, since the negated bool counts as 0 or 1. Collecting them
        // instead of stopping at the first lets the log show the pattern of the values that fail.
        int mismatches = 0;
        double below = value;
        double above = value;
        // Step 0 checks the value itself, through both variables, and the later steps reach 63
        // neighbouring doubles on either side. This catches a correction that is too generous and
        // pulls a neighbour of a half up to the half.
        for (int step = 0; step < 64; ++step) {
            mismatches += !check(below);
            mismatches += !check(above);
            below = std::nextafter(below, -std::numeric_limits<double>::infinity());
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
        }
        // The row's name chooses the kind of sweep. A random row renamed to start with another
        // word would run the thousandths instead, and would still pass without having tried any
        // product.
        if (QByteArray(QTest::currentDataTag()).startsWith("random")) {
            // The fixed seed draws the same products in each run, so a mismatch can be repeated.
            QRandomGenerator random(20240305);
            for (int i = 0; i < sweep; ++i) {
                // The upper bound of bounded() is exclusive: prices run from 0.001 to 9999.999,
                // quantities from -1000.00 to 999.99, and the discount in the product from 0 to 99
                // percent. The product is formed in doubles on purpose, as its small errors are
                // what the rounding has to cope with.
                const double price = double(random.bounded(1, 10000000)) / 1000.0;
                const double quantity = double(random.bounded(-100000, 100000)) / 100.0;
                mismatches += !check(price * quantity * (1.0 - double(random.bounded(0, 100)) / 100.0));
            }
        } else {
            // Ten mismatches are enough to fail the row, so the sweep stops there and does not
            // flood the log. The value is worked out anew from i, because adding 0.001 again and
            // again would pile up errors and drift off the half cents.
            for (int i = 1; i <= sweep && mismatches < 10; ++i)
                mismatches += !check(value + double(i) / 1000.0);
        }
        QCOMPARE(mismatches, 0);
    }

    // roundTo can pass a NaN or an infinity on, but roundToMultiple returns an integer, which can
    // hold neither. Converting such a double directly is undefined in C++, so the outcome is fixed
    // here: NaN gives 0, and an infinity gives a very large number of its own sign.
    void notFinite()
    {
        QVERIFY(std::isnan(TB::roundTo(2, std::numeric_limits<double>::quiet_NaN())));
        QCOMPARE(TB::roundTo(2, std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
        QCOMPARE(TB::roundToMultiple(5, std::numeric_limits<double>::quiet_NaN()), qint64(0));
        // Only a bound is asked for, 2 to the power of 60, and not an exact limit. The shift binds
        // tighter than the comparison, so no brackets are needed here.
        QVERIFY(TB::roundToMultiple(1, std::numeric_limits<double>::infinity()) > qint64(1) << 60);
        QVERIFY(TB::roundToMultiple(1, -std::numeric_limits<double>::infinity()) < -(qint64(1) << 60));
    }

    // The value is rounded to the nearest multiple, with halves away from zero: 12.5 is two and a
    // half steps of 5 and gives 15, 12.49 gives 10, and -12.5 gives -15.
    void roundToMultiple_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("5: 12.49") << 5 << 12.49 << qint64(10);
        QTest::newRow("5: 12.5") << 5 << 12.5 << qint64(15);
        QTest::newRow("5: 7.4") << 5 << 7.4 << qint64(5);
        QTest::newRow("5: 7.5") << 5 << 7.5 << qint64(10);
        QTest::newRow("5: -12.5") << 5 << -12.5 << qint64(-15);
        QTest::newRow("5: 0") << 5 << 0.0 << qint64(0);
        QTest::newRow("1: 0.49") << 1 << 0.49 << qint64(0);
        QTest::newRow("1: 0.5") << 1 << 0.5 << qint64(1);
        QTest::newRow("1: -0.5") << 1 << -0.5 << qint64(-1);
        QTest::newRow("1: 1234.5") << 1 << 1234.5 << qint64(1235);
        QTest::newRow("1: a half made of tenths") << 1 << 0.1 + 0.2 + 0.2 << qint64(1);
        QTest::newRow("forint total beyond 32 bits") << 1 << 3000000000.5 << qint64(3000000001);
        // The product is about 9887500146.335, and the nearest multiple of 5 is 9887500145. It
        // does not fit in 32 bits, so an int anywhere on the way would spoil it.
        QTest::newRow("euro total times the rate") << 5 << 25000000.37 * 395.5 << qint64(9887500145);
        QTest::newRow("step 0 counts as 1") << 0 << 2.5 << qint64(3);
        // The value tells the possible readings apart: a step of 1 turns 7.5 into 8, while a step
        // of 5 would give 10.
        QTest::newRow("negative step counts as 1") << -5 << 7.5 << qint64(8);
    }
    void roundToMultiple()
    {
        QFETCH(int, step);
        QFETCH(double, value);
        QFETCH(qint64, rounded);
        QCOMPARE(TB::roundToMultiple(step, value), rounded);
    }

    // The amounts follow one another: the discount lowers the unit price, quantity times that
    // price is rounded to the net, the VAT is rounded on its own, and the gross is their sum. In
    // the first row 100 less 10 percent is 90, three of them are 270, the VAT is 72.9 and the
    // gross 342.9.
    void lineAmounts_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("unitNet");
        QTest::addColumn<double>("unitGross");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("gross");
        QTest::newRow("discounted") << 100.0 << 10.0 << 3.0 << 27.0 << 90.0 << 114.3 << 270.0 << 72.9 << 342.9;
        QTest::newRow("storno line") << 100.0 << 0.0 << -3.0 << 27.0 << 100.0 << 127.0 << -300.0 << -81.0 << -381.0;
        QTest::newRow("half a cent up") << 0.125 << 0.0 << 1.0 << 0.0 << 0.125 << 0.125 << 0.13 << 0.0 << 0.13;
        QTest::newRow("half a cent down") << -0.125 << 0.0 << 1.0 << 0.0 << -0.125 << -0.125 << -0.13 << 0.0 << -0.13;
        QTest::newRow("VAT of the rounded net") << 0.333 << 0.0 << 10.0 << 27.0 << 0.333 << 0.42291 << 3.33 << 0.9 << 4.23;
        QTest::newRow("decimal half") << 1.005 << 0.0 << 1.0 << 0.0 << 1.005 << 1.005 << 1.01 << 0.0 << 1.01;
        QTest::newRow("full discount") << 999.0 << 100.0 << 5.0 << 27.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
        // Without a quantity the line amounts are zero, but the unit price still stands: 999 plus
        // 27 percent is 1268.73.
        QTest::newRow("no quantity") << 999.0 << 0.0 << 0.0 << 27.0 << 999.0 << 1268.73 << 0.0 << 0.0 << 0.0;
    }
    void lineAmounts()
    {
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(double, quantity);
        QFETCH(double, rate);
        DocumentItem item = Docs::line(QStringLiteral("x"), price, quantity, rate, 1);
        item.setDiscountPercent(discount);
        QFETCH(double, unitNet);
        QFETCH(double, unitGross);
        // The unit price is never rounded: compared to well below a cent.
        QVERIFY(std::fabs(item.unitPrice(false) - unitNet) < 1e-9);
        // With true the unit price includes VAT. A price of 0.333 at 27 percent is 0.42291, which
        // rounding to cents would turn into 0.42 and fail here.
        QVERIFY(std::fabs(item.unitPrice(true) - unitGross) < 1e-9);
        QTEST(item.netAmount(), "net");
        QTEST(item.vatAmount(), "vat");
        QTEST(item.grossAmount(), "gross");
    }

    // A line's amounts are worked out on the decimals its numbers stand for, not on their doubles.
    void lineAmountsOfDecimals_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("vat");
        // The doubles multiply to 3.4499999999999997 and 1.0049999999999997.
        QTest::newRow("a half the doubles miss") << 1.15 << 3.0 << 27.0 << 3.45 << 0.93;
        // The exact product is about 1.0049999999999996, truly below the half, so the net is 1.00.
        // It guards against the opposite mistake to the row above: a tolerance that lifts near
        // halves would give 1.01.
        QTest::newRow("just below a half") << 0.99999998 << 1.0050000201 << 0.0 << 1.0 << 0.0;
        // 27 percent of 0.50 is 0.135, a half cent that arises only in the VAT step, and it goes
        // up to 0.14.
        QTest::newRow("VAT of a half cent") << 0.5 << 1.0 << 27.0 << 0.5 << 0.14;
        QTest::newRow("storno of a half") << 1.15 << -3.0 << 27.0 << -3.45 << -0.93;
    }
    void lineAmountsOfDecimals()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, rate);
        const DocumentItem item = Docs::line(QStringLiteral("x"), price, quantity, rate, 1);
        QTEST(item.netAmount(), "net");
        QTEST(item.vatAmount(), "vat");
    }

    // A price the program works out is rounded once, when it is made, to the decimals a price
    // keeps: what is stored is what every output writes, and what the price's field takes.
    void computedPrices_data()
    {
        // The kind names the function under test and thereby what a and b mean: a total and a
        // quantity, a master price and an exchange rate, or a price alone with b unused.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("stored");
        // 50000 divided by 11 is 4545.454545..., kept to ten decimals. In the next row 100 is
        // divided by 3 and by 0.9, and the tenth decimal of the result is a zero, which the
        // shortest form leaves out.
        QTest::newRow("total over a quantity") << "total" << 50000.0 << 11.0 << 0.0 << "4545.4545454545";
        QTest::newRow("total over a quantity and a discount") << "total" << 100.0 << 3.0 << 10.0 << "37.037037037";
        // Ten decimals after nine whole digits would be more than a double can hold reliably, so
        // the price keeps 15 significant digits, here six decimals.
        QTest::newRow("beyond the digits a double holds") << "total" << 1e9 << 3.0 << 0.0 << "333333333.333333";
        QTest::newRow("forints over a euro rate") << "master" << 400130.10 << 385.50 << 0.0 << "1037.9509727626";
        QTest::newRow("a discount") << "discount" << 1234567.845 << 0.0 << 33.33 << "823086.3822615";
        QTest::newRow("a discount to a half") << "discount" << 0.00000000015 << 0.0 << 50.0 << "0.0000000001";
        // With a discount of 0 the price is not worked out but handed back, so its twelve decimals
        // stay and are not cut to ten.
        QTest::newRow("no discount leaves the price") << "discount" << 4545.454545454545 << 0.0 << 0.0 << "4545.454545454545";
    }
    void computedPrices()
    {
        QFETCH(QString, kind);
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, discount);
        QFETCH(QString, stored);
        double price = 0;
        if (kind == QLatin1String("total")) {
            price = DocumentItem::priceForTotal(a, b, discount);
        } else if (kind == QLatin1String("master")) {
            DocumentItem line;
            line.setExchangeRateDivisor(b);
            price = line.priceFromMaster(a);
        } else {
            price = DocumentItem::discountedPrice(a, discount);
        }
        // Compared as text, because QCOMPARE on doubles accepts a relative difference of about
        // 1e-12. It would take the unrounded 4545.454545454545 for 4545.4545454545.
        QCOMPARE(DecimalReference::shortest(price), stored);
        // A line that carries the discount itself must arrive at the same double as the static
        // function, or the same price would differ between the two ways of getting it.
        if (kind == QLatin1String("discount")) {
            DocumentItem line = Docs::line(QStringLiteral("x"), a, 1, 27, 1);
            line.setDiscountPercent(discount);
            QCOMPARE(line.unitPrice(false), price);
        }
    }

    // Totals add the rounded line amounts in cents: they never drift, and an invoice and its
    // storno add up to exactly nothing.
    void totals_data()
    {
        QTest::addColumn<QList<double>>("prices");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("vat");
        QTest::newRow("no lines") << QList<double>{} << 0 << 0.0 << 0.0;
        QTest::newRow("two lines") << QList<double>{100.0, 33.33} << 1 << 133.33 << 36.0;
        QTest::newRow("ten thousand tenths") << QList<double>{0.10} << 10000 << 1000.0 << 0.0;
        // Each line is rounded before it is added: 0.34 + 1.01 + 2.68 + 1234.57 is 1238.60, and
        // 250 times that is 309650. The VAT of the four lines is 0.09 + 0.27 + 0.72 + 333.33,
        // which is 334.41, and 250 times that is 83602.50.
        QTest::newRow("awkward prices") << QList<double>{0.335, 1.005, 2.675, 1234.565} << 250 << 309650.0 << 83602.5;
    }
    void totals()
    {
        QFETCH(QList<double>, prices);
        QFETCH(int, repeat);
        QFETCH(double, net);
        QFETCH(double, vat);
        const bool vatless = repeat == 10000;
        Document document;
        for (int r = 0; r < repeat; ++r)
            for (double price : prices)
                document.items().append(Docs::line(QStringLiteral("x"), price, 1, vatless ? 0 : 27, 1));
        document.calculateTotals();
        QCOMPARE(document.netTotal(), net);
        QCOMPARE(document.vatTotal(), vat);
        // The expected gross is added up in cents, so that it brings in no error from adding two
        // doubles.
        QCOMPARE(document.grossTotal(), TB::fromCents(TB::toCents(net) + TB::toCents(vat)));

        // The storno is a copy whose quantities are then negated. The sums below come to zero only
        // if the original's lines stay as they were, so this also checks that the two documents
        // share no lines.
        Document storno = document;
        for (DocumentItem& item : storno.items())
            item.setQuantity(-item.quantity());
        storno.calculateTotals();
        // Against 0.0 the tolerance of QCOMPARE shrinks to nothing, so these three sums have to be
        // exactly zero.
        QCOMPARE(document.netTotal() + storno.netTotal(), 0.0);
        QCOMPARE(document.vatTotal() + storno.vatTotal(), 0.0);
        QCOMPARE(document.grossTotal() + storno.grossTotal(), 0.0);
    }

    // The rate that stays is the VAT rate, id 12 at 27 percent. The exchange rate divisor is
    // reset, and to 1 rather than 0, because 1 leaves a price unchanged when it is divided.
    void clearKeepsIdTextAndRate()
    {
        DocumentItem item = Docs::line(QStringLiteral("Gyertya"), 10, 2, 27, 12);
        item.setId(44);
        item.setRemarkLines({QStringLiteral("a")});
        item.setDiscountPercent(5);
        item.setExchangeRateDivisor(400);
        item.clear();
        QCOMPARE(item.getId(), 44);
        QCOMPARE(item.getName(), QStringLiteral("Gyertya"));
        QCOMPARE(item.vat().getId(), 12);
        QCOMPARE(item.vat().percentage(), 27.0);
        QCOMPARE(item.price(), 0.0);
        QCOMPARE(item.quantity(), 0.0);
        QCOMPARE(item.discountPercent(), 0.0);
        QVERIFY(item.remarkLines().isEmpty());
        QVERIFY(item.itemCode().isEmpty());
        QCOMPARE(item.exchangeRateDivisor(), 1.0);
    }

    // A divisor that is zero, negative or not finite counts as 1, so a price is never divided by
    // it. NaN needs its own row, since it compares false with any number and slips through a plain
    // check for values of zero or less.
    void exchangeRateDivisor_data()
    {
        QTest::addColumn<double>("divisor");
        QTest::addColumn<double>("effective");
        QTest::newRow("rate") << 400.0 << 400.0;
        QTest::newRow("zero") << 0.0 << 1.0;
        QTest::newRow("negative") << -2.0 << 1.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 1.0;
    }
    void exchangeRateDivisor()
    {
        QFETCH(double, divisor);
        DocumentItem item;
        item.setExchangeRateDivisor(divisor);
        QTEST(item.effectiveExchangeRateDivisor(), "effective");
    }

    void serialNumberText_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("serial");
        QTest::addColumn<int>("zeros");
        QTest::addColumn<QString>("text");
        QTest::newRow("prefix") << "SZ" << 2024 << 15 << 5 << "SZ 2024/00015";
        QTest::newRow("no prefix") << "" << 2024 << 15 << 5 << "2024/00015";
        // The prefix is not trimmed, and the separating blank is added after it, which gives two
        // blanks before the year.
        QTest::newRow("prefix used unchanged") << " SZ " << 2024 << 7 << 3 << " SZ  2024/007";
        QTest::newRow("no filling") << "" << 2024 << 15 << 0 << "2024/15";
        QTest::newRow("negative width is no filling") << "" << 2024 << 15 << -4 << "2024/15";
        // The width is a minimum: a serial number with more digits is written in full and not cut.
        QTest::newRow("wider than the width") << "" << 2024 << 123456 << 3 << "2024/123456";
        // Question marks stand for a number that cannot be shown yet: a serial of 0, a negative
        // temporary one, or the year 2000 even with a valid serial.
        QTest::newRow("serial 0") << "SZ" << 2024 << 0 << 5 << "????";
        QTest::newRow("temporary number") << "SZ" << 2024 << -1709600000 << 5 << "????";
        QTest::newRow("year 2000") << "SZ" << 2000 << 15 << 5 << "????";
    }
    void serialNumberText()
    {
        QFETCH(QString, prefix);
        QFETCH(int, year);
        QFETCH(int, serial);
        QFETCH(int, zeros);
        // formatSerialNumber takes the width from the global settings and not as an argument, so
        // it has to be set before the call.
        TB::settings.setDocumentNumberLeadingZeros(zeros);
        QTEST(Document::formatSerialNumber(prefix, year, serial), "text");
    }

    // Without a positive serial number the text falls back to the year, the customer's name and
    // the issue date. There the prefix stands directly before the year, as in "SZ2024", while a
    // real number has a blank between them. The year is the document's own and not taken from the
    // issue date, so it appears even when there is no date.
    void numberText_data()
    {
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QDate>("issued");
        QTest::addColumn<QString>("text");
        QTest::newRow("numbered") << 15 << "SZ" << QDate(2024, 3, 5) << "SZ 2024/00015";
        QTest::newRow("new") << 0 << "" << QDate(2024, 3, 5) << "2024 - Alfa Kft. - 2024.03.05";
        QTest::newRow("new with prefix") << 0 << "SZ" << QDate(2024, 3, 5) << "SZ2024 - Alfa Kft. - 2024.03.05";
        QTest::newRow("temporary") << -1709600000 << "" << QDate(2024, 3, 5) << "2024 - Alfa Kft. - 2024.03.05";
        QTest::newRow("no issue date") << 0 << "" << QDate() << "2024 - Alfa Kft. - ";
    }
    void numberText()
    {
        QFETCH(int, serial);
        QFETCH(QString, prefix);
        QFETCH(QDate, issued);
        Document document;
        document.setYear(2024);
        document.setSerialNumber(serial);
        document.setNumberPrefix(prefix);
        document.setIssueDate(issued);
        document.customer().name = QStringLiteral("Alfa Kft.");
        QTEST(document.numberText(), "text");
    }

    void numberPrefixFor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("invoice") << 1 << 0 << "SZ";
        QTest::newRow("storno invoice") << 1 << 2 << "SZ";
        QTest::newRow("delivery note") << 2 << 21 << "SL";
        QTest::newRow("pro forma") << 2 << 22 << "DB";
        QTest::newRow("prepayment request") << 2 << 23 << "EB";
        QTest::newRow("business document without subtype") << 2 << 0 << "";
        QTest::newRow("pattern") << 99 << 0 << "MI";
        QTest::newRow("worksheet") << 3 << 0 << "";
    }
    void numberPrefixFor()
    {
        QFETCH(int, type);
        QFETCH(int, subtype);
        QTEST(Document::numberPrefixFor(type, subtype), "prefix");
    }

    // The first three parts are joined by blanks even when they are empty, which is why an address
    // without any parts is two blanks. The later parts appear only when filled, each followed by
    // its word, and the one for the staircase leaves a blank at the end.
    void streetAddress_data()
    {
        QTest::addColumn<QStringList>("parts"); // place name, type, number, building, staircase, floor, door
        QTest::addColumn<QString>("text");
        QTest::newRow("building and staircase")
            << QStringList{"Fő", "utca", "12", "A", "2", "", ""} << "Fő utca 12 A building 2 stair ";
        QTest::newRow("floor and door") << QStringList{"Petőfi", "tér", "3", "", "", "2", "5"} << "Petőfi tér 3 2 floor 5 door";
        QTest::newRow("empty parts keep their blanks") << QStringList{"", "", "", "", "", "", ""} << "  ";
    }
    void streetAddress()
    {
        QFETCH(QStringList, parts);
        TB::DocumentParty party;
        party.publicPlaceName = parts[0];
        party.publicPlaceType = parts[1];
        party.houseNumber = parts[2];
        party.building = parts[3];
        party.staircase = parts[4];
        party.floor = parts[5];
        party.door = parts[6];
        QTEST(party.streetAddress(), "text");
        QCOMPARE(party.addressText(), party.streetAddress());
    }

    // Every field has a value that means something before anyone sets it.
    void newDocument()
    {
        // The unset ids follow two conventions: the record's own id and serial number start at 0,
        // while references to a seller, a customer, a format or a VAT rate start at -1. Code that
        // asks whether something is chosen has to check for the right one.
        const Document document;
        QCOMPARE(document.getId(), 0);
        QCOMPARE(document.serialNumber(), 0);
        QCOMPARE(document.type(), 1);
        QCOMPARE(document.subtype(), 0);
        QCOMPARE(document.state(), 0);
        QCOMPARE(document.netTotal(), 0.0);
        QCOMPARE(document.vatTotal(), 0.0);
        QCOMPARE(document.grossTotal(), 0.0);
        QCOMPARE(document.exchangeRate(), 1.0);
        QCOMPARE(document.seller().id, -1);
        QCOMPARE(document.customer().id, -1);
        QCOMPARE(document.formatId(), -1);
        QCOMPARE(document.year(), 2024);
        QCOMPARE(document.cashAccounting(), false);
        QCOMPARE(document.electronicInvoice(), false);
        QVERIFY(!document.issueDate().isValid());
        QCOMPARE(document.spareTexts().size(), Document::spareTextCount);
        QCOMPARE(document.userId(), QStringLiteral("anna"));
        QCOMPARE(document.items().headerId(), -1);
        QVERIFY(document.items().isEmpty());
        const DocumentItem item;
        QCOMPARE(item.getId(), 0);
        QCOMPARE(item.headerId(), 0);
        QCOMPARE(item.vat().getId(), -1);
        QCOMPARE(item.exchangeRateDivisor(), 1.0);
    }

    // The fields get values that differ from those of a new document, because a field left at its
    // default would look copied even if the assignment forgot it. A field added to Document needs
    // a line here as well.
    void assignmentCopiesEveryField()
    {
        Document source = Docs::invoice(3);
        source.setId(31);
        source.setSerialNumber(8);
        source.setStornoReference(3);
        source.setState(1);
        source.setStornoDate(QDate(2024, 4, 1));
        source.setPeriodStart(QDate(2024, 1, 1));
        source.setPeriodEnd(QDate(2024, 1, 31));
        source.setAccountingFulfilmentDate(QDate(2024, 2, 2));
        source.setSpareText(9, QStringLiteral("tíz"));
        source.seller().organisationalUnit = QStringLiteral("not stored");
        source.customer().euTaxNumber = QStringLiteral("HU87654321");
        source.setCashAccounting(true);
        source.setUserId(QStringLiteral("bela"));
        source.calculateTotals();
        Document target;
        // The target exists before this line, so it is the assignment operator that runs. The copy
        // constructor gets its own check in the last line of the test.
        target = source;
        QCOMPARE(target.getId(), 31);
        QCOMPARE(target.serialNumber(), 8);
        QCOMPARE(target.stornoReference(), 3);
        QCOMPARE(target.stornoDate(), QDate(2024, 4, 1));
        QCOMPARE(target.periodStart(), QDate(2024, 1, 1));
        QCOMPARE(target.periodEnd(), QDate(2024, 1, 31));
        QCOMPARE(target.accountingFulfilmentDate(), QDate(2024, 2, 2));
        QCOMPARE(target.paymentDueDate(), source.paymentDueDate());
        QCOMPARE(target.spareTexts(), source.spareTexts());
        QVERIFY(target.seller() == source.seller());
        QVERIFY(target.customer() == source.customer());
        QCOMPARE(target.cashAccounting(), true);
        QCOMPARE(target.userId(), QStringLiteral("bela"));
        QCOMPARE(target.netTotal(), source.netTotal());
        QCOMPARE(target.items().size(), 3);
        QCOMPARE(target.items().at(2).getName(), source.items().at(2).getName());
        QCOMPARE(Document(source).items().at(1).price(), source.items().at(1).price());
    }

    // A printable row keeps its own copy of the line, so the later price of 99 does not reach it.
    // Its kind tells what it holds: 1 a line, 2 a remark, 3 a VAT subtotal. A remark row ignores
    // setName.
    void printableRows()
    {
        DocumentItem item = Docs::line(QStringLiteral("Gyertya"), 10, 2, 27, 4);
        const TB::DocumentDetail row(1, item);
        item.setPrice(99);
        QCOMPARE(row.kind, 1);
        QCOMPARE(row.item.price(), 10.0);

        TB::DocumentDetail named(2, QStringLiteral("remark"));
        named.setName(QStringLiteral("a name"));
        QVERIFY(named.getName().isEmpty());
        QCOMPARE(TB::DocumentDetail(3, QString()).kind, 2);

        TB::VatSubtotal subtotal(item.vat());
        subtotal.add(Docs::line(QStringLiteral("a"), 0.335, 1, 27, 4));
        subtotal.add(Docs::line(QStringLiteral("b"), 1.005, 1, 27, 4));
        TB::DocumentDetail itemRow(4, item);
        // Assigning over a row that held a line has to replace the kind and the id along with the
        // contents.
        itemRow = TB::DocumentDetail(5, subtotal, 3);
        QCOMPARE(itemRow.kind, 3);
        QCOMPARE(itemRow.getId(), 5);
        // The subtotal adds rounded line amounts, as the document's totals do: 0.34 + 1.01 is
        // 1.35, whereas rounding the plain sum of the prices would give 1.34. The VAT is 0.09 +
        // 0.27.
        QCOMPARE(itemRow.subtotal.netSum(), 1.35);
        QCOMPARE(itemRow.subtotal.vatSum(), 0.36);
        QCOMPARE(itemRow.subtotal.rate.getId(), 4);
        QCOMPARE(TB::DocumentDetail().subtotal.rate.getId(), -1);
    }

    // Without a filter any subtype is accepted. Each added filter allows one more subtype, so 21
    // and 23 together let the first and third documents through and hold back the second.
    void listFilter()
    {
        TB::DocumentList list;
        for (int subtype : {21, 22, 23}) {
            Document document;
            document.setType(2);
            document.setSubtype(subtype);
            list.append(document);
        }
        for (const Document& document : list)
            QVERIFY(list.acceptsItem(document));
        list.addFilter(21);
        list.addFilter(23);
        QVERIFY(list.acceptsItem(list.at(0)));
        QVERIFY(!list.acceptsItem(list.at(1)));
        QVERIFY(list.acceptsItem(list.at(2)));
        list.clearFilter();
        QVERIFY(list.acceptsItem(list.at(1)));
    }

    void queueRowDefaults()
    {
        // Puts the clock back to its default, so that the time a new row takes for validUntil can
        // be bracketed by two readings of the system clock.
        TB::resetSeam(&TB::Seams::clock);
        const QDateTime before = QDateTime::currentDateTime();
        const TB::NAVOnlineInvoice first;
        const TB::NAVOnlineInvoice second;
        const QDateTime after = QDateTime::currentDateTime();
        const QRegularExpression braced(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
        QCOMPARE(first.getId(), -1);
        QVERIFY(braced.match(first.transactionId()).hasMatch());
        QVERIFY(first.transactionId() != second.transactionId());
        QCOMPARE(first.status(), QStringLiteral("_CREATED"));
        QCOMPARE(first.message(), QStringLiteral("-"));
        QCOMPARE(first.programInstance(), QStringLiteral("-"));
        QVERIFY(first.validUntil() >= before && first.validUntil() <= after);
        QVERIFY(first.xmlInvoice().isEmpty() && first.invoiceHash().isEmpty() && first.xmlResponse().isEmpty());
        // The workstation's braced identity, then a part of this run.
        const QRegularExpression owner(
            QStringLiteral("^(\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\})/[0-9a-f]{8}$"));
        const QRegularExpressionMatch match = owner.match(TB::programInstanceId);
        QVERIFY2(match.hasMatch(), qPrintable(TB::programInstanceId));
        // The capture is the part before the slash, so the workstation's identity must come back
        // with its braces and without the part that belongs to this run.
        QCOMPARE(TB::workstationOf(TB::programInstanceId), match.captured(1));
    }

    // A reporting message is kept whole up to its column's 1000 characters; a longer one is cut
    // after a whole word and marked, and the error code that ends it stays at its end.
    void storableMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        const QString words = QStringLiteral("validation ").repeated(120); // 1320 characters
        const QString ellipsis(QChar(0x2026));
        QTest::newRow("fits") << QStringLiteral("Refused (INVALID_REQUEST)") << QStringLiteral("Refused (INVALID_REQUEST)");
        QTest::newRow("exactly the column's length") << QString(1000, QLatin1Char('a')) << QString(1000, QLatin1Char('a'));
        // Longer than the 255 characters the column once kept: whole.
        QTest::newRow("a sentence of 600 characters") << words.left(600) << words.left(600);
        // The code with its blank takes 18 characters and the ellipsis one, which leaves 981 for
        // the text. 89 words take 978 without the last blank, and a ninetieth would need 989.
        QTest::newRow("words with a code") << words + QStringLiteral("end (INVALID_REQUEST)")
                                           << QStringLiteral("validation ").repeated(89).trimmed() + ellipsis +
                                                  QStringLiteral(" (INVALID_REQUEST)");
        // Without a code 999 characters are left for the text. 83 words take 996, and the comma
        // and blank at the end are dropped, so that the ellipsis follows a letter.
        QTest::newRow("words, a comma before the cut")
            << QStringLiteral("validation, ").repeated(100) << QStringLiteral("validation, ").repeated(83).chopped(2) + ellipsis;
        // With no blank to cut at, the word itself is cut and the room is used up: 992 characters,
        // the ellipsis and the 7 of the code make exactly 1000.
        QTest::newRow("one long word") << QString(1300, QLatin1Char('x')) + QStringLiteral(" (WARN)")
                                       << QString(992, QLatin1Char('x')) + ellipsis + QStringLiteral(" (WARN)");
    }
    void storableMessage()
    {
        QFETCH(QString, message);
        QFETCH(QString, stored);
        const QString kept = TB::NAVOnlineInvoice::storableMessage(message);
        QCOMPARE(kept, stored);
        QVERIFY(kept.size() <= TB::NAVOnlineInvoice::messageLength);
    }

    // Every registered format agrees with the one reverse-charge test, and the built-in rounding
    // steps are what the registry holds.
    void reverseChargeAndRounding_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<bool>("reverseCharge");
        QTest::addColumn<int>("rounding");
        QTest::newRow("2019 default") << 1005 << false << 1;
        QTest::newRow("2019 bilingual") << 1105 << false << 0;
        QTest::newRow("first reverse") << 1201 << true << 1;
        QTest::newRow("2016 reverse, step 5") << 1205 << true << 5;
        QTest::newRow("last reverse") << 1208 << true << 0;
        QTest::newRow("delivery note") << 2001 << false << 0;
        QTest::newRow("partner system reverse") << 10201 << true << 1;
        QTest::newRow("partner system last reverse") << 10206 << true << 0;
        // A rounding of -1 in the table means that the registry does not know the format. 0 is a
        // registered value, so it cannot serve as the mark.
        QTest::newRow("unknown") << 999 << false << -1;
    }
    void reverseChargeAndRounding()
    {
        QFETCH(int, formatId);
        QFETCH(bool, reverseCharge);
        QFETCH(int, rounding);
        QCOMPARE(TB::DocumentFormatTable::isReverseCharge(formatId), reverseCharge);
        // Starts at a value that no known format in the table has, so a lookup that reports
        // success without writing the step fails the comparison below.
        int step = -1;
        QCOMPARE(TB::DocumentFormatTable::roundingOf(formatId, step), rounding >= 0);
        if (rounding >= 0)
            QCOMPARE(step, rounding);
    }
};
TB_REGISTER_TEST(DocumentRecordTest)

#include "tst_DocumentRecord.moc"
