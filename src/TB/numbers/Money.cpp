/*
 * Rounds amounts, products and quotients on the decimals that doubles stand for. Products and
 * quotients are first worked out in doubles, and that result is kept when roundedAsDouble finds it
 * clearly away from a half. Otherwise the operands are taken apart into digits and exponents,
 * combined as 128-bit integers in roundedRatio and turned back into a double by scaledDown. Where
 * the integers do not fit, roundTo rounds the approximate result instead.
 */
#include "TB/numbers/Money.h"

#include "TB/numbers/DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace TB {

namespace {
using Wide = unsigned __int128;
// 10^38 is the largest power of ten below 2^128.
constexpr int wideDigits = 38;

// Exact for powers up to wideDigits; a larger one would wrap around, so callers check the power
// first.
Wide wideTen(int power)
{
    Wide ten = 1;
    while (power-- > 0)
        ten *= 10;
    return ten;
}

// numerator / denominator × 10^shift rounded, halves up; false when a step would not fit. The
// numerator is below 10^36 (at most two shortest forms multiplied), so a denominator that does
// not fit makes a quotient below a hundredth.
bool roundedRatio(Wide numerator, Wide denominator, int shift, Wide& quotient)
{
    if (shift > 0) {
        // Dividing the largest value by the factor tests for overflow without causing it.
        if (shift > wideDigits || numerator > ~Wide(0) / wideTen(shift))
            return false;
        numerator *= wideTen(shift);
    } else if (shift < 0) {
        if (-shift > wideDigits || denominator > ~Wide(0) / wideTen(-shift)) {
            quotient = 0;
            return true;
        }
        denominator *= wideTen(-shift);
    }
    quotient = numerator / denominator;
    const Wide rest = numerator % denominator;
    // Means 2 × rest >= denominator, written so that nothing overflows: 7 / 2 leaves 1, and 1 >= 2
    // - 1 lifts 3 to 4.
    if (rest >= denominator - rest)
        ++quotient;
    return true;
}

// The double nearest to ±whole / 10^decimals.
double scaledDown(Wide whole, int decimals, bool negative)
{
    // The digits are written backwards from position 40, enough for the 39 digits of a 128-bit
    // number, and the exponent follows them: 345 with 2 decimals becomes "345e-2". Parsing that
    // rounds once, to the nearest double.
    char text[64];
    char* end = text + 40;
    char* first = end;
    do {
        *--first = char('0' + int(whole % 10));
        whole /= 10;
    } while (whole != 0);
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, -decimals).ptr;
    double magnitude = 0;
    std::from_chars(first, end, magnitude);
    return magnitude == 0.0 ? 0.0 : negative ? -magnitude : magnitude;
}

double tenTo(int power) { return power == 0 ? 1.0 : std::pow(10.0, power); }
} // namespace

double roundTo(int decimals, double value)
{
    if (!std::isfinite(value))
        return value;
    const int places = qMax(decimals, 0);
    double rounded = 0;
    if (roundedAsDouble(value, places, rounded))
        return rounded;
    // The default File style writes a decimal point and no grouping, which from_chars needs.
    const QByteArray text = decimalText(value, places).toLatin1();
    std::from_chars(text.constData(), text.constData() + text.size(), rounded);
    return rounded;
}

qint64 roundToMultiple(int step, double value)
{
    if (std::isnan(value))
        return 0;
    const qint64 unit = step > 0 ? step : 1;
    // Half a step is a double: the magnitude lies on the same side of it as its shortest form.
    const double magnitude = std::fabs(value);
    // One multiple is held back so that limit * unit, and the step added when rounding up, stay
    // within 64 bits.
    const qint64 limit = std::numeric_limits<qint64>::max() / unit - 1;
    const double quotient = std::trunc(magnitude / double(unit));
    // Infinities end here too, before the cast to an integer.
    if (!(quotient < double(limit) / 2)) {
        const qint64 clamped = limit * unit;
        return value < 0 ? -clamped : clamped;
    }
    qint64 multiple = qint64(quotient) * unit;
    // With step 5, 12.5 gives the multiple 10 and a remainder of 2.5, so the result is 15; 12.4
    // stays at 10.
    if (magnitude - double(multiple) >= double(unit) * 0.5)
        multiple += unit;
    return value < 0 ? -multiple : multiple;
}

double roundedProduct(double a, double b, int decimals, int scale)
{
    decimals = qMax(decimals, 0);
    const double approximate = a * b / tenTo(scale);
    double rounded = 0;
    if (!std::isfinite(approximate) || roundedAsDouble(approximate, decimals, rounded))
        return std::isfinite(approximate) ? rounded : approximate;
    const ShortestDecimal x = shortestDecimal(a);
    const ShortestDecimal y = shortestDecimal(b);
    Wide whole = 0;
    // 1.005 × 1 to 2 decimals: 1005 and 1 with exponents -3 and 0 give the shift -1, 1005 / 10
    // rounds up to 101, and the result is 1.01.
    if (!roundedRatio(Wide(x.digits) * y.digits, 1, x.exponent + y.exponent - scale + decimals, whole))
        return roundTo(decimals, approximate);
    return scaledDown(whole, decimals, x.negative != y.negative);
}

double roundedQuotient(double a, double b, double c, int decimals, int scale)
{
    decimals = qMax(decimals, 0);
    const double approximate = a * tenTo(scale) / (b * c);
    double rounded = 0;
    // A zero divisor makes the approximation infinite or NaN and returns here, so roundedRatio
    // never divides by zero.
    if (!std::isfinite(approximate) || roundedAsDouble(approximate, decimals, rounded))
        return std::isfinite(approximate) ? rounded : approximate;
    const ShortestDecimal x = shortestDecimal(a);
    const ShortestDecimal y = shortestDecimal(b);
    const ShortestDecimal z = shortestDecimal(c);
    Wide whole = 0;
    // 1 over 8 × 1 to 2 decimals: the shift 2 gives 100 / 8 = 12, rest 4, which rounds up to 13,
    // so 0.13.
    if (!roundedRatio(x.digits, Wide(y.digits) * z.digits, x.exponent + scale - y.exponent - z.exponent + decimals, whole))
        return roundTo(decimals, approximate);
    return scaledDown(whole, decimals, x.negative != (y.negative != z.negative));
}

qint64 toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    // Multiplying by 100 can land just beside the whole number (1.15 gives 114.99999999999999), so
    // llround is needed where a cast would lose a cent.
    return std::llround(round2(amount) * 100.0);
}

} // namespace TB
