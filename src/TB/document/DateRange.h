#pragma once

#include <QDate>
#include <QString>

namespace TB {

class Statement;

// A range of whole days for SQL conditions on date (or date and time) columns: the column is
// compared with bound QDate values, at or after the first day and before the day after the
// last, so the first and the last day are both in, on every database and whatever time part
// a value carries. An invalid first or last day leaves that side open.
class DateRange
{
public:
    DateRange() = default;
    DateRange(const QDate& first, const QDate& last) : firstDay(first), lastDay(last) {}
    static DateRange ofYear(int year) { return DateRange(QDate(year, 1, 1), QDate(year, 12, 31)); }

    QDate first() const { return firstDay; }
    QDate last() const { return lastDay; }

    // "(FKIALLDATUM >= :KIALLDATUM_FROM AND FKIALLDATUM < :KIALLDATUM_TO)" for column FKIALLDATUM
    // and name KIALLDATUM; "(1 = 1)" when both sides are open.
    QString condition(const QString& column, const QString& name) const;
    // Binds the values that condition names.
    void bind(Statement& statement, const QString& name) const;

private:
    QDate firstDay;
    QDate lastDay;
};

} // namespace TB
