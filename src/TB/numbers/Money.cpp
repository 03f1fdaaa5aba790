#include "TB/numbers/Money.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace TB {

namespace {
// The value cut to 15 significant digits, the precision a double holds for every decimal:
// what is left below that is binary noise (100.49999999999999 for 1.005 * 100).
double toSignificantDigits(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    char text[32];
    const auto printed = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 15);
    double cut = value;
    std::from_chars(text, printed.ptr, cut);
    return cut;
}
}

double roundTo(int decimals, double value)
{
    if (!std::isfinite(value))
        return value;
    // Powers of ten up to 1e22 are exact doubles, the same that pow gives.
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const int places = qMax(decimals, 0);
    const double factor = places < int(std::size(powersOfTen)) ? powersOfTen[places] : std::pow(10.0, places);
    const double scaled = value * factor;
    const double magnitude = std::fabs(scaled);
    // The cut to 15 digits moves a value below 1e13 by less than magnitude * 1e-14 (under 0.1),
    // so it can only change the rounding of a value that close to a half: every other value
    // (nearly all amounts) skips the text round trip.
    const bool farFromHalf = magnitude < 1e13 && std::fabs(magnitude - std::floor(magnitude) - 0.5) > magnitude * 1e-14;
    // From 1e15 on a double holds no decimals that 15 digits could show.
    const double normalised = farFromHalf || magnitude >= 1e15 ? scaled : toSignificantDigits(scaled);
    const double rounded = std::round(normalised) / factor;
    return rounded == 0.0 ? 0.0 : rounded;
}

qint64 roundToMultiple(int step, double value)
{
    if (std::isnan(value))
        return 0;
    const qint64 unit = step > 0 ? step : 1;
    const double magnitude = toSignificantDigits(std::fabs(value));
    const qint64 limit = std::numeric_limits<qint64>::max() / unit - 1;
    const double quotient = std::trunc(magnitude / double(unit));
    if (!(quotient < double(limit) / 2)) {
        const qint64 clamped = limit * unit;
        return value < 0 ? -clamped : clamped;
    }
    qint64 multiple = qint64(quotient) * unit;
    if (magnitude - double(multiple) >= double(unit) * 0.5)
        multiple += unit;
    return value < 0 ? -multiple : multiple;
}

QString roundedDecimalText(double value, int decimals)
{
    decimals = qMax(decimals, 0);
    const double rounded = std::isfinite(value) ? roundTo(decimals, value) : 0.0;
    // roundTo gives a plain 0 for a negative amount that rounds to nothing.
    return QString::number(rounded, 'f', decimals);
}

CarriedDecimals carriedDecimals(double value, int least, int most)
{
    const auto decimalsOf = [](double number) {
        const QString shortest = QString::number(number, 'f', QLocale::FloatingPointShortest);
        const qsizetype point = shortest.indexOf(QLatin1Char('.'));
        return point < 0 ? 0 : int(shortest.size() - point - 1);
    };
    const int carried = decimalsOf(value);
    // Not rounded when it fits: roundTo's cut to 15 digits would change a number of 16 or 17.
    if (carried <= most)
        return {value == 0.0 ? 0.0 : value, qMax(least, carried)};
    const double rounded = roundTo(most, value);
    return {rounded, qBound(least, decimalsOf(rounded), most)};
}

QString carriedDecimalText(double value, int least, int most)
{
    const CarriedDecimals carried = carriedDecimals(value, least, most);
    return QString::number(carried.value, 'f', carried.decimals);
}

qint64 toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    return std::llround(round2(amount) * 100.0);
}

} // namespace TB
