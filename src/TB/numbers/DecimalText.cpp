#include "TB/numbers/DecimalText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace TB {

namespace {
// Powers of ten up to 1e22 are exact doubles.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int exactPowers = int(std::size(powersOfTen));

// The shortest form lies within a few units of the 16th digit of the double: a scaled value
// further than that from a half rounds as the double does.
bool farFromHalf(double magnitude)
{
    return magnitude < 1e13 && std::fabs(magnitude - std::floor(magnitude) - 0.5) > magnitude * 1e-14;
}

// On the stack: a list writes its figures by the hundred thousand.
using Digits = QVarLengthArray<char, 40>;

// The shortest round-trip digits of a finite magnitude (d1.d2d3...e<exp>: the decimal a person
// would write) and the power of ten of the first of them.
int shortestDigits(double magnitude, Digits& digits)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific);
    const char* e = std::find(static_cast<const char*>(buffer), static_cast<const char*>(result.ptr), 'e');
    for (const char* p = buffer; p < e; ++p) {
        if (*p != '.')
            digits.append(*p);
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), result.ptr, exponent);
    return exponent;
}

// The finite value rounded to decimals places, halves away from zero on its shortest form, as
// whole digits (the magnitude is digits / 10^decimals), without leading zeros: "0" for nothing.
void roundedDigits(double value, int decimals, Digits& digits)
{
    if (decimals < exactPowers) {
        const double magnitude = std::fabs(value) * powersOfTen[decimals];
        if (farFromHalf(magnitude)) {
            char text[24];
            const auto printed = std::to_chars(text, text + sizeof text, static_cast<std::uint64_t>(std::floor(magnitude + 0.5)));
            digits.append(text, printed.ptr - text);
            return;
        }
    }
    Digits shortest;
    const int exponent = shortestDigits(std::fabs(value), shortest);
    // The shortest digits scaled by 10^decimals: the first `whole` of them are the integer part,
    // the next one decides the rounding.
    const qsizetype whole = qsizetype(exponent) + 1 + decimals;
    if (whole >= shortest.size()) {
        digits.append(shortest.constData(), shortest.size());
        while (digits.size() < whole)
            digits.append('0');
    } else if (whole >= 0) {
        digits.append(shortest.constData(), whole);
        if (shortest.at(whole) >= '5') {
            qsizetype i = digits.size() - 1;
            while (i >= 0 && digits[i] == '9') {
                digits[i] = '0';
                --i;
            }
            if (i < 0)
                digits.insert(digits.cbegin(), '1');
            else
                digits[i] = char(digits[i] + 1);
        }
    }
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    digits.remove(0, first);
    if (digits.isEmpty())
        digits.append('0');
}
} // namespace

QString decimalText(double value, int least, int most, NumberStyle style)
{
    if (!std::isfinite(value))
        return QString();
    most = qMax(most, 0);
    least = qBound(0, least, most);
    Digits digits;
    roundedDigits(value, most, digits);
    const bool zero = digits.size() == 1 && digits.at(0) == '0';
    // At least one digit before the decimals.
    if (digits.size() <= most)
        digits.insert(digits.cbegin(), most + 1 - digits.size(), '0');
    // The decimals beyond the least that the rounded value does not carry.
    int decimals = most;
    qsizetype count = digits.size();
    while (decimals > least && digits.at(count - 1) == '0') {
        --decimals;
        --count;
    }

    QVarLengthArray<char16_t, 48> text;
    if (value < 0 && !zero)
        text.append(u'-');
    const qsizetype whole = count - decimals;
    for (qsizetype i = 0; i < whole; ++i) {
        // A no-break space, so that a figure is never broken over two lines.
        if (style == NumberStyle::Shown && i > 0 && (whole - i) % 3 == 0)
            text.append(u'\u00a0');
        text.append(char16_t(digits.at(i)));
    }
    if (decimals > 0) {
        text.append(style == NumberStyle::File ? u'.' : u',');
        for (qsizetype i = whole; i < count; ++i)
            text.append(char16_t(digits.at(i)));
    }
    return QString(reinterpret_cast<const QChar*>(text.constData()), text.size());
}

QString shortestText(double value, NumberStyle style)
{
    const int decimals = shortestDecimals(value);
    return decimalText(value, decimals, decimals, style);
}

ShortestDecimal shortestDecimal(double value)
{
    ShortestDecimal shortest;
    if (!std::isfinite(value))
        return shortest;
    Digits digits;
    const int exponent = shortestDigits(std::fabs(value), digits);
    for (char digit : digits)
        shortest.digits = shortest.digits * 10 + quint64(digit - '0');
    shortest.exponent = exponent + 1 - int(digits.size());
    shortest.negative = value < 0;
    return shortest;
}

int shortestDecimals(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return 0;
    return qMax(0, -shortestDecimal(value).exponent);
}

bool roundedAsDouble(double value, int decimals, double& rounded)
{
    if (decimals < 0 || decimals >= exactPowers || !std::isfinite(value))
        return false;
    const double factor = powersOfTen[decimals];
    const double magnitude = std::fabs(value) * factor;
    if (!farFromHalf(magnitude))
        return false;
    const double whole = std::floor(magnitude + 0.5) / factor;
    rounded = whole == 0.0 ? 0.0 : std::copysign(whole, value);
    return true;
}

} // namespace TB
