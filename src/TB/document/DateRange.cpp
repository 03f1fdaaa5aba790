/*
 * Turns a day range into an SQL condition and its bound values. condition and bind test the same
 * two days, so both must get the same name and an unchanged range.
 */
#include "TB/document/DateRange.h"

#include "TB/foundation/Statement.h"

#include <QStringList>

namespace TB {

QString DateRange::condition(const QString& column, const QString& name) const
{
    QStringList parts;
    if (firstDay.isValid())
        parts << column + QStringLiteral(" >= :") + name + QStringLiteral("_FROM");
    if (lastDay.isValid())
        parts << column + QStringLiteral(" < :") + name + QStringLiteral("_TO");
    if (parts.isEmpty())
        return QStringLiteral("(1 = 1)");
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

void DateRange::bind(Statement& statement, const QString& name) const
{
    if (firstDay.isValid())
        statement.bind(QLatin1Char(':') + name + QStringLiteral("_FROM"), firstDay);
    // A last day of 31 March is bound as 1 April, matching the strict comparison in condition.
    if (lastDay.isValid())
        statement.bind(QLatin1Char(':') + name + QStringLiteral("_TO"), lastDay.addDays(1));
}

} // namespace TB
