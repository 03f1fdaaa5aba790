#include "TB/foundation/Money.h"

#include <QByteArray>
#include <QLocale>
#include <cmath>

namespace TB {

double roundTo(int decimals, double value)
{
    if (!std::isfinite(value))
        return value;
    decimals = qMax(decimals, 0);
    // The digits the user would write for the value, without an exponent.
    QByteArray text = QByteArray::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const int point = int(text.indexOf('.'));
    if (point < 0 || text.size() - point - 1 <= decimals)
        return value;
    const bool up = text.at(point + 1 + decimals) >= '5';
    QByteArray digits = text.left(point) + text.mid(point + 1, decimals);
    if (up) {
        int i = int(digits.size()) - 1;
        for (; i >= 0 && digits.at(i) == '9'; --i)
            digits[i] = '0';
        if (i < 0)
            digits.prepend('1');
        else
            digits[i] = char(digits.at(i) + 1);
    }
    const int integerDigits = int(digits.size()) - decimals;
    QByteArray rounded = digits.left(integerDigits);
    if (decimals > 0)
        rounded += '.' + digits.mid(integerDigits);
    const double magnitude = rounded.toDouble();
    // A negative amount that rounds to nothing is plain zero, never "-0".
    return value < 0 && magnitude != 0 ? -magnitude : magnitude;
}

} // namespace TB
