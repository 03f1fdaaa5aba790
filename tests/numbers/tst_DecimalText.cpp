/*
 * Tests how numbers are written as text and how products and quotients are rounded. Texts,
 * quotients and kept decimals are compared with fixed expectations, while products are compared
 * with DecimalReference, which multiplies and rounds decimal strings and so brings in no binary
 * error. Both sides start from the shortest decimal form of a double, the number a user would have
 * typed.
 */
#include "TestRegistry.h"

#include "DecimalReference.h"
#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"
#include "TB/numbers/TypedNumber.h"

#include <QRandomGenerator>
#include <QtTest>
#include <cmath>

using TB::NumberStyle;

// Lets a test data column carry the style inside a QVariant. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(TB::NumberStyle)

namespace {
// The exact product of the shortest forms, rounded, as the nearest double.
double exactProduct(double a, double b, int decimals, int scale)
{
    // Takes 1.15 as the text 1.15 and not as its binary value slightly below, so 1.15 x 3 is
    // exactly 3.45.
    QString product = DecimalReference::product(DecimalReference::shortest(a), DecimalReference::shortest(b));
    // Divides by 10^scale through a multiplication that stays exact in decimals: scale 2 gives the
    // factor 0.01, as a percentage needs.
    if (scale > 0)
        product =
            DecimalReference::product(product, QStringLiteral("0.") + QString(scale - 1, QLatin1Char('0')) + QLatin1Char('1'));
    return DecimalReference::rounded(product, decimals).toDouble();
}
} // namespace

// The one text of every figure and the rounding of every amount, on the decimals the doubles
// stand for.
class DecimalTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decimalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("least");
        QTest::addColumn<int>("most");
        QTest::addColumn<NumberStyle>("style");
        QTest::addColumn<QString>("written");
        const NumberStyle file = NumberStyle::File;
        const NumberStyle shown = NumberStyle::Shown;
        // The least count pads with zeros and the most count rounds: with 2 and 10, 385.5 becomes
        // 385.50 and 0.333 stays as it is.
        QTest::newRow("1.005 lies below the half in binary") << 1.005 << 2 << 2 << file << "1.01";
        QTest::newRow("2.675") << 2.675 << 2 << 2 << file << "2.68";
        QTest::newRow("negative half") << -2.675 << 2 << 2 << file << "-2.68";
        // Here the shortest form itself lies below 1.005, so it must go down; a tolerance that
        // lifts near halves would wrongly give 1.01.
        QTest::newRow("the shortest form decides") << 1.0049999999999997 << 2 << 2 << file << "1.00";
        QTest::newRow("carry into a new digit") << 999.995 << 2 << 2 << file << "1000.00";
        QTest::newRow("padded") << 385.5 << 2 << 10 << file << "385.50";
        QTest::newRow("carried") << 0.333 << 2 << 10 << file << "0.333";
        QTest::newRow("no least") << 5.0 << 0 << 10 << file << "5";
        QTest::newRow("ten decimals beyond 1e13 scaled") << 4545.454545454545 << 2 << 10 << file << "4545.4545454545";
        QTest::newRow("the smallest quantity") << 1e-10 << 2 << 10 << file << "0.0000000001";
        // 4e-11 is less than half of the tenth decimal, so it rounds to zero and is then padded to
        // two decimals.
        QTest::newRow("below it") << 4e-11 << 2 << 10 << file << "0.00";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("negative to nothing") << -0.004 << 2 << 2 << file << "0.00";
        QTest::newRow("negative zero") << -0.0 << 2 << 2 << file << "0.00";
        // Halves go away from zero, on the negative side too.
        QTest::newRow("whole units") << -0.5 << 0 << 0 << file << "-1";
        QTest::newRow("large") << 1e20 << 2 << 2 << file << "100000000000000000000.00";
        QTest::newRow("not a number") << qQNaN() << 2 << 2 << file << "";
        QTest::newRow("infinity") << qInf() << 2 << 2 << file << "";
        // Shown groups digits with no-break spaces and uses a decimal comma; Typed keeps the comma
        // without grouping, and File uses a point.
        QTest::newRow("shown") << 1234567.5 << 2 << 2 << shown << "1\u00a0234\u00a0567,50";
        QTest::newRow("shown, four digits") << -4545.4545454545 << 2 << 10 << shown << "-4\u00a0545,4545454545";
        QTest::newRow("shown, three digits") << 999.0 << 2 << 2 << shown << "999,00";
        QTest::newRow("opened for typing") << 1234567.5 << 2 << 2 << NumberStyle::Typed << "1234567,50";
    }
    void decimalText()
    {
        QFETCH(double, value);
        QFETCH(int, least);
        QFETCH(int, most);
        QFETCH(NumberStyle, style);
        QFETCH(QString, written);
        QCOMPARE(TB::decimalText(value, least, most, style), written);
    }

    // Products of two numbers at every magnitude from 1e-10 to 1e12, decided on their decimals:
    // a decimal half the doubles miss, one just below a half that they take for one, the doubles
    // next to the first factor, and random prices and quantities.
    void productsAtEveryMagnitude_data()
    {
        QTest::addColumn<int>("magnitude");
        for (int magnitude = -10; magnitude <= 12; ++magnitude)
            QTest::addRow("1e%d", magnitude) << magnitude;
    }
    void productsAtEveryMagnitude()
    {
        QFETCH(int, magnitude);
        const double power = std::pow(10.0, magnitude);
        int mismatches = 0;
        // Counts and logs mismatches instead of stopping, so one run lists every failing pair. The
        // plain == is deliberate: QCOMPARE on doubles would accept a small relative difference.
        const auto check = [&mismatches](double a, double b, int decimals, int scale) {
            const double exact = exactProduct(a, b, decimals, scale);
            const double rounded = TB::roundedProduct(a, b, decimals, scale);
            if (rounded == exact)
                return;
            qWarning("%.17g x %.17g / 10^%d to %d decimals: %.17g, exactly %.17g", a, b, scale, decimals, rounded, exact);
            ++mismatches;
        };
        for (double a : {1.15, 1.0050000201}) {
            // Multiplying by the power can add binary noise; passing through 11 digits, as many as
            // 1.0050000201 has, gives the double nearest to the intended decimal.
            const double factor = QString::number(a * power, 'g', 11).toDouble();
            const double other = a == 1.15 ? 3.0 : 0.99999998;
            // 3.45 x 10^magnitude is a half at 1 - magnitude decimals; 1.004999999999999598 x
            // 10^magnitude just below one at 2 - magnitude.
            const int decimals = (a == 1.15 ? 1 : 2) - magnitude;
            // The wanted place moves left as the magnitude grows: 1.15 needs 1 decimal at 10^0, 0
            // at 10^1 and -1 at 10^2, where it is skipped.
            if (decimals < 0 || decimals > 20)
                continue;
            check(factor, other, decimals, 0);
            check(other, factor, decimals, 0);
            // One double lower, the product falls below the half: 1.15 x 3 rounds to 3.5, but its
            // lower neighbour must give 3.4.
            check(std::nextafter(factor, 0.0), other, decimals, 0);
            check(std::nextafter(factor, 1e300), other, decimals, 0);
            check(-factor, other, decimals, 0);
        }
        // A fixed seed for each magnitude makes a failing pair come back on the next run.
        QRandomGenerator random(quint32(20240305 + magnitude));
        for (int i = 0; i < 2000; ++i) {
            // A quantity of up to ten decimals and a price of up to four at the row's magnitude.
            const double quantity = double(random.bounded(1, 100000000)) / 1e4;
            // The random integer has at most six digits, so six significant digits restore the
            // exact decimal price after the scaling.
            const double price = QString::number(double(random.bounded(1, 1000000)) * power / 1e4, 'g', 6).toDouble();
            check(quantity, price, 2, 0);
            check(price, quantity, 10, 0);
            // A VAT percentage of an amount of cents.
            check(double(random.bounded(0, 10000)) / 100.0, std::round(price * quantity * 100.0) / 100.0, 2, 2);
        }
        QCOMPARE(mismatches, 0);
    }

    void quotients_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<double>("c");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<int>("scale");
        QTest::addColumn<double>("quotient");
        QTest::newRow("forints over a euro rate") << 400130.10 << 385.50 << 1.0 << 10 << 0 << 1037.9509727626;
        QTest::newRow("a total over a quantity") << 50000.0 << 11.0 << 1.0 << 10 << 0 << 4545.4545454545;
        // The result is a / (b x c) x 10^scale: 100 / (3 x 90) x 100 = 37.037037037.
        QTest::newRow("over a quantity and what a discount leaves") << 100.0 << 3.0 << 90.0 << 10 << 2 << 37.037037037;
        QTest::newRow("a half") << 1.0 << 8.0 << 1.0 << 2 << 0 << 0.13;
        QTest::newRow("a negative half") << -1.0 << 8.0 << 1.0 << 2 << 0 << -0.13;
        QTest::newRow("whole") << 2.0 << 3.0 << 1.0 << 0 << 0 << 1.0;
        QTest::newRow("nothing left") << 0.0 << 3.0 << 1.0 << 10 << 0 << 0.0;
        QTest::newRow("a price of 14 decimals kept to ten") << 999999999999.99 << 999999999999.0 << 1.0 << 10 << 0 << 1.0;
    }
    void quotients()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(double, c);
        QFETCH(int, decimals);
        QFETCH(int, scale);
        QFETCH(double, quotient);
        const double result = TB::roundedQuotient(a, b, c, decimals, scale);
        QCOMPARE(result, quotient);
        // Negative zero compares equal to zero, so the sign bit needs a check of its own.
        QVERIFY(!std::signbit(result) || quotient < 0);
        // A zero divisor must give a result that is not finite; rows with a = 0 are exempt from
        // this.
        QVERIFY(!std::isfinite(TB::roundedQuotient(a, 0.0, c, decimals, scale)) || a == 0);
    }

    // What a field of ten decimals keeps of a number: no more than the fifteen digits a double
    // holds exactly.
    void keptDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("kept");
        QTest::newRow("below one") << 0.123 << 10;
        QTest::newRow("five digits") << 12345.6 << 10;
        QTest::newRow("six digits") << 123456.7 << 9;
        // A third of 1e9 has nine digits before the point, which leaves 15 - 9 = 6 decimals.
        QTest::newRow("nine digits") << 1e9 / 3 << 6;
        QTest::newRow("twelve digits") << -999999999999.99 << 3;
        // The whole part uses up all the digits, so the count stops at 0 and does not go negative.
        QTest::newRow("fifteen digits") << 1e15 << 0;
    }
    void keptDecimals()
    {
        QFETCH(double, value);
        QTEST(TB::keptDecimals(value, 10), "kept");
        // A narrower field only lowers the cap: 12345.6 keeps 2 of 2 decimals, while 1e15 still
        // keeps none.
        QCOMPARE(TB::keptDecimals(value, 2), qMin(2, TB::keptDecimals(value, 10)));
    }
};
TB_REGISTER_TEST(DecimalTextTest)

#include "tst_DecimalText.moc"
