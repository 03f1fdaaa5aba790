#include "nav/common/GenericDecimalType.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace NAVCOMMON {

namespace {

struct DecimalParts
{
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool allDigits(QStringView text) { return std::all_of(text.begin(), text.end(), isDigit); }

// Splits an xs:decimal text; false when it is none.
bool splitDecimal(QStringView text, DecimalParts* parts)
{
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        parts->negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    parts->whole = point < 0 ? text : text.left(point);
    parts->fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (parts->whole.isEmpty() && parts->fraction.isEmpty())
        return false;
    return allDigits(parts->whole) && allDigits(parts->fraction);
}

QStringView withoutLeadingZeros(QStringView digits)
{
    while (!digits.isEmpty() && digits.front() == u'0')
        digits = digits.mid(1);
    return digits;
}

// The double nearest to a text that splitDecimal accepted, read as the C locale reads it, and as
// fast: a check of an invoice's data reads back every rate it sets.
double nearestDouble(QStringView text)
{
    QVarLengthArray<char, 64> latin;
    for (QChar c : text)
        if (c != u'+')
            latin.append(char(c.unicode()));
    double number = 0;
    const auto [end, error] = std::from_chars(latin.cbegin(), latin.cend(), number);
    return error == std::errc() && end == latin.cend() ? number : text.toDouble();
}

QStringView withoutTrailingZeros(QStringView digits)
{
    while (!digits.isEmpty() && digits.back() == u'0')
        digits.chop(1);
    return digits;
}

// The digits of a scaled number in fixed notation: zeros in front up to one digit before the
// decimals, the point before the last of them.
QString fixedText(bool negative, const char* digits, qsizetype count, int decimals)
{
    const qsizetype padding = count < decimals + 1 ? decimals + 1 - count : 0;
    QVarLengthArray<char, 72> text;
    if (negative)
        text.append('-');
    for (qsizetype i = 0; i < padding; ++i)
        text.append('0');
    text.append(digits, count);
    if (decimals > 0)
        text.insert(text.cend() - decimals, '.');
    return QString::fromLatin1(text.constData(), text.size());
}

} // namespace

GenericDecimalType::GenericDecimalType(quint16 precision) : GenericDecimalType(Facets{precision}) {}

GenericDecimalType::GenericDecimalType(const Facets& facets) : m_facets(facets) { setOptional(true); }

GenericDecimalType::GenericDecimalType(const GenericDecimalType& other) : CommonBase(other), m_facets(other.m_facets)
{
    setOptional(true);
}

GenericDecimalType& GenericDecimalType::operator=(const GenericDecimalType& other)
{
    if (this != &other) {
        // The facets first: the text is then taken by the rules it was made under.
        m_facets = other.m_facets;
        CommonBase::operator=(other);
    }
    return *this;
}

bool GenericDecimalType::setDecimal(const double& value)
{
    QString text = format(value, m_facets.fractionDigits);
    if (text.isEmpty())
        return false;
    if (!m_facets.trailingZeros && text.contains(QLatin1Char('.'))) {
        qsizetype end = text.size();
        while (text.at(end - 1) == u'0')
            --end;
        if (text.at(end - 1) == u'.')
            --end;
        text.truncate(end);
    }
    if (!acceptsText(text))
        return false;
    storeOwnText(text);
    return true;
}

bool GenericDecimalType::setDecimalText(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (m_facets.percentText && trimmed.endsWith(u'%')) {
        const QStringView percent = trimmed.chopped(1).trimmed();
        return isDecimalText(percent) && setDecimal(percent.toDouble() / 100.0);
    }
    if (!isDecimalText(trimmed) || !acceptsText(trimmed))
        return false;
    CommonBase::setValue(trimmed.toString());
    return true;
}

double GenericDecimalType::decimal() const { return isSet() ? value().toDouble() : 0.0; }

void GenericDecimalType::setValue(const QString& text)
{
    if (!setDecimalText(text))
        clear();
}

bool GenericDecimalType::isDecimalText(QStringView text)
{
    DecimalParts parts;
    return splitDecimal(text, &parts);
}

bool GenericDecimalType::acceptsText(QStringView text) const
{
    DecimalParts parts;
    if (!splitDecimal(text, &parts))
        return false;
    // The facets speak of the value: trailing zeros of the fraction and leading zeros do not count.
    const QStringView fraction = withoutTrailingZeros(parts.fraction);
    if (fraction.size() > m_facets.fractionDigits)
        return false;
    const QStringView whole = withoutLeadingZeros(parts.whole);
    const qsizetype digits = whole.isEmpty() ? withoutLeadingZeros(fraction).size() : whole.size() + fraction.size();
    if (m_facets.totalDigits > 0 && digits > m_facets.totalDigits)
        return false;
    if (m_facets.hasMinimum || m_facets.hasMaximum) {
        const double number = nearestDouble(text);
        if (m_facets.hasMinimum && (number < m_facets.minimum || (m_facets.minimumExclusive && number <= m_facets.minimum)))
            return false;
        if (m_facets.hasMaximum && number > m_facets.maximum)
            return false;
    }
    return true;
}

QString GenericDecimalType::format(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    // The shortest form lies within a few units of the 16th digit of the double: a scaled value
    // further than that from a half rounds as the double does (nearly every amount), and its
    // digits are those of the rounded double.
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (decimals >= 0 && decimals < int(std::size(powersOfTen))) {
        const double magnitude = std::fabs(value) * powersOfTen[decimals];
        if (magnitude < 1e13 && std::fabs(magnitude - std::floor(magnitude) - 0.5) > magnitude * 1e-14) {
            const auto rounded = static_cast<std::uint64_t>(std::floor(magnitude + 0.5));
            char digits[24];
            const auto printed = std::to_chars(digits, digits + sizeof digits, rounded);
            return fixedText(value < 0 && rounded != 0, digits, printed.ptr - digits, decimals);
        }
    }
    // Shortest round-trip digits: d1.d2d3...e<exp>, i.e. the decimal form a person would write.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    const char* end = result.ptr;
    const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
    // On the stack: a report formats every amount of every line.
    QVarLengthArray<char, 32> digits;
    for (const char* p = buffer; p < e; ++p) {
        if (*p != '.')
            digits.append(*p);
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

    // digits * 10^(exponent + 1 - len) scaled by 10^decimals: the first `whole` digits are the
    // integer part of the scaled number, the next one decides the rounding.
    const qsizetype whole = qsizetype(exponent) + 1 + decimals;
    QVarLengthArray<char, 64> scaled;
    if (whole >= digits.size()) {
        scaled.append(digits.constData(), digits.size());
        while (scaled.size() < whole)
            scaled.append('0');
    } else if (whole >= 0) {
        scaled.append(digits.constData(), whole);
        if (digits.at(whole) >= '5') {
            qsizetype i = scaled.size() - 1;
            while (i >= 0 && scaled[i] == '9') {
                scaled[i] = '0';
                --i;
            }
            if (i < 0)
                scaled.insert(scaled.cbegin(), '1');
            else
                scaled[i] = char(scaled[i] + 1);
        }
    }
    // Without leading zeros, but with at least one digit before the decimals.
    qsizetype first = 0;
    while (scaled.size() - first > 1 && scaled[first] == '0')
        ++first;
    bool zero = true;
    for (qsizetype i = first; i < scaled.size() && zero; ++i)
        zero = scaled[i] == '0';
    return fixedText(value < 0 && !zero, scaled.constData() + first, scaled.size() - first, decimals);
}

} // namespace NAVCOMMON
