#pragma once

#include <QLocale>
#include <QString>

namespace TB {

// Numbers are shown and typed the Hungarian way whatever the machine's locale.
inline QLocale hungarianLocale() { return QLocale(QLocale::Hungarian, QLocale::Hungary); }

// Fixed notation with the given decimals ("27,00"), never the exponent form.
inline QString formatDecimal(double value, int decimals) { return hungarianLocale().toString(value, 'f', decimals); }

} // namespace TB
