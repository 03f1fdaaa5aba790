/*
 * Splits a hyphenated tax number into its three digit groups by matching the whole text against
 * one pattern.
 */
#include "nav/base/TaxNumberType.h"

#include <QRegularExpression>

namespace NAVBASE {

bool TaxNumberType::setFromString(const QString& text, QStringList& parts)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{8})-([1-5])-([0-9]{2})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // Reached only after a match, so a rejected text leaves the caller's list untouched;
    // "12345678-2-41" gives "12345678", "2" and "41".
    parts.clear();
    parts << match.captured(1) << match.captured(2) << match.captured(3);
    return true;
}

} // namespace NAVBASE
