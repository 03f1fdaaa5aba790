#pragma once

#include <QString>
#include <QtGlobal>

namespace TB {

// The money arithmetic of the whole program: the line grid, the document totals, printing and
// the invoice data all round with these, so that every place shows the same amounts.

// Rounds to the given number of decimals, halves away from zero, on the decimal value the user
// sees: the scaled value is first cut to 15 significant digits, so roundTo(2, 1.005) is 1.01
// although 1.005 is stored as 1.00499999999999989... Negative decimals count as 0; a negative
// amount that rounds to nothing is plain 0; infinities and NaN come back unchanged.
double roundTo(int decimals, double value);
inline double round2(double value) { return roundTo(2, value); }

// Rounds the magnitude to a whole multiple of step (1 whole units, 5 cash rounding), a remainder
// of half a step or more rounding up, and keeps the sign. A step of 0 or less counts as 1; a
// value that is not a number gives 0; magnitudes beyond the 64-bit range are clamped.
qint64 roundToMultiple(int step, double value);

// An amount rounded to 2 decimals as a whole number of cents, and back. Totals are summed in
// cents, so that adding many amounts never drifts (10,000 times 0.10 is exactly 1000.00).
qint64 toCents(double amount);
inline double fromCents(qint64 cents) { return double(cents) / 100.0; }

// The amount rounded by roundTo, in fixed notation with exactly that many decimals ('.' as the
// point, no grouping), as files carry amounts: 1.005 gives "1.01". An amount that rounds to
// nothing carries no sign ("0.00", never "-0.00"); a value that is not finite gives zero.
QString roundedDecimalText(double value, int decimals);

// The most decimals a quantity or a unit price carries: as many as the invoice data gives them.
constexpr int maxQuantityDecimals = 10;

// A number with the decimals it carries, so that a line of a large quantity still multiplies out
// to its net: the decimals of its shortest form that reads back as the number (a fixed form would
// show binary noise: 99999999999.99 is 99999999999.990005 there), at least least; one that
// carries more than most is rounded there, halves away from zero, and keeps what it then carries.
// 0.333 carries 3 decimals, 385.5 with least 2 carries 2.
struct CarriedDecimals
{
    double value;
    int decimals;
};
CarriedDecimals carriedDecimals(double value, int least, int most);
// carriedDecimals in fixed notation as files carry numbers ('.' as the point, no grouping).
QString carriedDecimalText(double value, int least, int most);

} // namespace TB
