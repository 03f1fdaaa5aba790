#pragma once

#include "TB/foundation/Money.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace TB {

// Numbers are shown and typed the Hungarian way whatever the machine's locale.
inline QLocale hungarianLocale() { return QLocale(QLocale::Hungarian, QLocale::Hungary); }

// Fixed notation with the given decimals ("27,00"), never the exponent form.
inline QString formatDecimal(double value, int decimals) { return hungarianLocale().toString(value, 'f', decimals); }

// An amount of money as every window shows it: rounded to cents, grouped the Hungarian way
// ("49 912,00").
inline QString moneyText(double amount) { return formatDecimal(roundTo(2, amount), 2); }

// A percentage with the digits it has ("12,5 %", "27 %").
inline QString percentText(double value)
{
    return hungarianLocale().toString(value, 'f', QLocale::FloatingPointShortest) + QStringLiteral(" %");
}

// The one date format of the windows, the printed one ("2026.12.14."); an invalid date shows
// nothing.
inline QString shownDateFormat() { return QStringLiteral("yyyy.MM.dd."); }
inline QString shownDate(const QDate& date) { return date.isValid() ? date.toString(shownDateFormat()) : QString(); }
// The same with the time of day to the second ("2026.12.14. 09:30:01").
inline QString shownDateTime(const QDateTime& time)
{
    return time.isValid() ? time.toString(shownDateFormat() + QStringLiteral(" HH:mm:ss")) : QString();
}

} // namespace TB
