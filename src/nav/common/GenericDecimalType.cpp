/*
 * Checks decimal numbers against the facets and keeps them as text. setDecimal formats a double
 * and setDecimalText takes a text; both pass acceptsText before anything is stored, so a refusal
 * leaves the old value. setValue builds on setDecimalText but clears the element on refusal.
 * splitDecimal is the one place that defines what a decimal text is.
 */
#include "nav/common/GenericDecimalType.h"

#include "TB/numbers/DecimalText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <charconv>

namespace NAVCOMMON {

namespace {

// The parts are views into the text that was split and must not outlive it.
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
    // "12." and ".5" pass with one side empty, while "." and "-" fail here. A second point stays
    // in the fraction and fails the digit check, as does the letter in "1e5".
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
    // std::from_chars reads a leading minus but no plus, so the plus is left out.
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
    // With trailingZeros the least and the greatest number of decimals are equal: for two fraction
    // digits 1.5 gives "1.50", otherwise "1.5".
    const QString text = TB::decimalText(value, m_facets.trailingZeros ? m_facets.fractionDigits : 0, m_facets.fractionDigits);
    if (text.isEmpty())
        return false;
    if (!acceptsText(text))
        return false;
    storeOwnText(text);
    return true;
}

bool GenericDecimalType::setDecimalText(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (m_facets.percentText && trimmed.endsWith(u'%')) {
        // A percentage is not kept as given but goes through setDecimal, which rounds it before
        // the facets are checked. With two fraction digits "27.5%" is 0.275 and is stored as
        // "0.28".
        const QStringView percent = trimmed.chopped(1).trimmed();
        return isDecimalText(percent) && setDecimal(percent.toDouble() / 100.0);
    }
    if (!isDecimalText(trimmed) || !acceptsText(trimmed))
        return false;
    // This must be the base's setValue: the class's own one calls setDecimalText and would
    // recurse.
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
    // "1.500" passes with two fraction digits because its fraction counts as "5"; the stored text
    // still keeps its zeros.
    if (fraction.size() > m_facets.fractionDigits)
        return false;
    const QStringView whole = withoutLeadingZeros(parts.whole);
    // Without a whole part, the zeros after the point do not count either: "0.050" has one digit,
    // "10.05" has four.
    const qsizetype digits = whole.isEmpty() ? withoutLeadingZeros(fraction).size() : whole.size() + fraction.size();
    if (m_facets.totalDigits > 0 && digits > m_facets.totalDigits)
        return false;
    if (m_facets.hasMinimum || m_facets.hasMaximum) {
        const double number = nearestDouble(text);
        // An exclusive minimum of 0 refuses 0 itself; the maximum is always inclusive.
        if (m_facets.hasMinimum && (number < m_facets.minimum || (m_facets.minimumExclusive && number <= m_facets.minimum)))
            return false;
        if (m_facets.hasMaximum && number > m_facets.maximum)
            return false;
    }
    return true;
}

} // namespace NAVCOMMON
