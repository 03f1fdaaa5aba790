#pragma once

#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace TB {

// Numbers are shown and typed the Hungarian way whatever the machine's locale.
// Made once: a list formats its amounts by the hundred thousand.
inline QLocale hungarianLocale()
{
    static const QLocale locale(QLocale::Hungarian, QLocale::Hungary);
    return locale;
}

// Fixed notation with the given decimals ("27,00"), never the exponent form, rounded as every
// figure is (decimalText); QLocale::FloatingPointShortest gives every decimal the number carries.
inline QString formatDecimal(double value, int decimals)
{
    return decimals < 0 ? shortestText(value, NumberStyle::Shown) : decimalText(value, decimals, NumberStyle::Shown);
}

// An amount of money as every window shows it: rounded to cents, grouped the Hungarian way
// ("49 912,00").
inline QString moneyText(double amount) { return decimalText(amount, 2, NumberStyle::Shown); }

// A percentage with the digits it has ("12,5 %", "27 %").
inline QString percentText(double value) { return shortestText(value, NumberStyle::Shown) + QStringLiteral(" %"); }

// The one date format of the windows, the printed one ("2026.12.14."); an invalid date shows
// nothing.
inline QString shownDateFormat() { return QStringLiteral("yyyy.MM.dd."); }
// Put together from its numbers: a list shows dates by the hundred thousand, and reading the
// format again for each costs more than the rest of a row.
inline QString shownDate(const QDate& date)
{
    if (!date.isValid())
        return QString();
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    if (year < 1000 || year > 9999)
        return date.toString(shownDateFormat());
    const char16_t text[] = {char16_t(u'0' + year / 1000),
                             char16_t(u'0' + year / 100 % 10),
                             char16_t(u'0' + year / 10 % 10),
                             char16_t(u'0' + year % 10),
                             u'.',
                             char16_t(u'0' + month / 10),
                             char16_t(u'0' + month % 10),
                             u'.',
                             char16_t(u'0' + day / 10),
                             char16_t(u'0' + day % 10),
                             u'.'};
    return QString(reinterpret_cast<const QChar*>(text), 11);
}
// The same with the time of day to the second ("2026.12.14. 09:30:01").
inline QString shownDateTime(const QDateTime& time)
{
    return time.isValid() ? time.toString(shownDateFormat() + QStringLiteral(" HH:mm:ss")) : QString();
}

} // namespace TB
