/*
 * Runs TB::roundTo over a table of values and compares each result with the decimal expected, then
 * checks NaN and infinity apart. Qt Test pairs roundTo_data with roundTo by name and calls the
 * test once for each row.
 */
#include "TestRegistry.h"

#include "TB/foundation/Money.h"

#include <QtTest>
#include <cmath>
#include <limits>

// The one decimal rounding of amounts that prices go through.
class RoundingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTo_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        // The nearest double to 1.005 lies slightly below it, so scaling by 100 and rounding would
        // give 1.00; the row demands 1.01.
        QTest::newRow("half below in binary") << 2 << 1.005 << 1.01;
        QTest::newRow("negative half") << 2 << -1.005 << -1.01;
        QTest::newRow("2.675") << 2 << 2.675 << 2.68;
        QTest::newRow("below half") << 2 << 1.00499 << 1.0;
        QTest::newRow("carry through nines") << 2 << 9.995 << 10.0;
        QTest::newRow("whole half") << 0 << 0.5 << 1.0;
        QTest::newRow("negative whole half") << 0 << -2.5 << -3.0;
        QTest::newRow("already short") << 2 << 1234567.89 << 1234567.89;
        QTest::newRow("largest price") << 2 << 999999999.99 << 999999999.99;
        QTest::newRow("three decimals") << 2 << 123456.785 << 123456.79;
        QTest::newRow("tenth") << 2 << 0.1 << 0.1;
        QTest::newRow("negative to zero") << 2 << -0.001 << 0.0;
        QTest::newRow("big") << 2 << 1e20 << 1e20;
        QTest::newRow("negative decimals count as none") << -1 << 12.5 << 13.0;
    }
    void roundTo()
    {
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(double, rounded);
        const double result = TB::roundTo(decimals, value);
        QCOMPARE(result, rounded);
        // QCOMPARE takes -0.0 and 0.0 as equal, so the sign bit is tested apart: -0.001 at two
        // decimals must come back as plain zero.
        QVERIFY(!std::signbit(result) || rounded < 0);
    }

    void notANumber()
    {
        QVERIFY(std::isnan(TB::roundTo(2, std::numeric_limits<double>::quiet_NaN())));
        QCOMPARE(TB::roundTo(2, std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
    }
};
TB_REGISTER_TEST(RoundingTest)

#include "tst_Rounding.moc"
