#include "audit2013/DecimalRounding.h"

#include <charconv>
#include <cmath>

namespace TB {

QString roundedDecimalText(double value, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    decimals = qMax(0, decimals);

    // Shortest fixed form that reads back as the same double ("1.005", not 1.00499999...).
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::fixed);
    const QByteArray shortest(buffer, int(written.ptr - buffer));
    const qsizetype point = shortest.indexOf('.');
    const QByteArray whole = point < 0 ? shortest : shortest.left(point);
    const QByteArray fraction = point < 0 ? QByteArray() : shortest.mid(point + 1);

    // Whole and kept fraction digits in one string; the first dropped digit decides whether
    // the last kept one goes up.
    QByteArray digits = whole + fraction.left(decimals).leftJustified(decimals, '0');
    if (fraction.size() > decimals && fraction.at(decimals) >= '5') {
        qsizetype pos = digits.size();
        while (pos > 0 && digits.at(pos - 1) == '9')
            digits[--pos] = '0';
        if (pos == 0)
            digits.prepend('1');
        else
            ++digits[pos - 1];
    }

    const bool zero = digits.count('0') == digits.size();
    QByteArray text = (value < 0 && !zero) ? QByteArray("-") : QByteArray();
    text += digits.left(digits.size() - decimals);
    if (decimals > 0)
        text += '.' + digits.right(decimals);
    return QString::fromLatin1(text);
}

} // namespace TB
