#include "TB/foundation/Money.h"

#include <charconv>
#include <cmath>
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
    const double factor = std::pow(10.0, qMax(decimals, 0));
    const double scaled = value * factor;
    // From 1e15 on a double holds no decimals that 15 digits could show.
    const double normalised = std::fabs(scaled) < 1e15 ? toSignificantDigits(scaled) : scaled;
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

qint64 toCents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    return std::llround(round2(amount) * 100.0);
}

} // namespace TB
