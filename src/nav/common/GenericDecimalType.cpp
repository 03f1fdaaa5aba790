#include "nav/common/GenericDecimalType.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace NAVCOMMON {

GenericDecimalType::GenericDecimalType(quint16 precision)
    : m_precision(precision)
{
    setOptional(true);
}

GenericDecimalType::GenericDecimalType(const GenericDecimalType& other)
    : CommonBase(other)
    , m_precision(other.m_precision)
{
    setOptional(true);
    setDecimal(other.m_value);
    setSetFlag(other.isSet());
}

GenericDecimalType& GenericDecimalType::operator=(const GenericDecimalType& other)
{
    if (this != &other) {
        CommonBase::operator=(other);
        m_precision = other.m_precision;
        setDecimal(other.m_value);
        setSetFlag(other.isSet());
    }
    return *this;
}

void GenericDecimalType::setDecimal(const double& value)
{
    m_value = std::isfinite(value) ? value : 0.0;
    CommonBase::setValue(format(m_value, m_precision));
}

void GenericDecimalType::setValue(const QString& text)
{
    bool ok = false;
    const double number = QStringView(text).trimmed().toDouble(&ok);
    setDecimal(ok ? number : 0.0);
}

QString GenericDecimalType::format(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    // Shortest round-trip digits: d1.d2d3...e<exp>, i.e. the decimal form a person would write.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    const char* end = result.ptr;
    const char* e = std::find(static_cast<const char*>(buffer), end, 'e');
    QByteArray digits;
    digits.reserve(24);
    for (const char* p = buffer; p < e; ++p) {
        if (*p != '.')
            digits.append(*p);
    }
    int exponent = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

    // digits * 10^(exponent + 1 - len) scaled by 10^decimals: the first `whole` digits are the
    // integer part of the scaled number, the next one decides the rounding.
    const int whole = exponent + 1 + decimals;
    QByteArray scaled;
    if (whole >= digits.size()) {
        scaled = digits + QByteArray(whole - digits.size(), '0');
    } else if (whole >= 0) {
        scaled = digits.left(whole);
        if (digits.at(whole) >= '5') {
            int i = scaled.size() - 1;
            while (i >= 0 && scaled[i] == '9') {
                scaled[i] = '0';
                --i;
            }
            if (i < 0)
                scaled.prepend('1');
            else
                scaled[i] = char(scaled[i] + 1);
        }
    }
    while (scaled.size() > 1 && scaled.at(0) == '0')
        scaled.remove(0, 1);
    if (scaled.size() < decimals + 1)
        scaled.prepend(QByteArray(decimals + 1 - scaled.size(), '0'));
    const bool zero = scaled.count('0') == scaled.size();

    QString text;
    text.reserve(scaled.size() + 2);
    if (value < 0 && !zero)
        text.append(QLatin1Char('-'));
    text.append(QLatin1String(scaled.constData(), scaled.size() - decimals));
    if (decimals > 0) {
        text.append(QLatin1Char('.'));
        text.append(QLatin1String(scaled.constData() + scaled.size() - decimals, decimals));
    }
    return text;
}

} // namespace NAVCOMMON
