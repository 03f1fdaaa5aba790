#pragma once

#include <QString>
#include <QtGlobal>

namespace TB {

// The money arithmetic of the whole program: the line grid, the document totals, printing and
// the invoice data all round with these, so that every place shows the same amounts. A double
// stands for its shortest decimal form (DecimalText.h), and every rounding is decided on that
// decimal, halves away from zero, at every magnitude.

// Rounds to the given number of decimals, halves away from zero, on the decimal value the user
// sees, as decimalText writes it: roundTo(2, 1.005) is 1.01 although 1.005 is stored as
// 1.00499999999999989..., and roundTo(10, 4545.454545454545) is 4545.4545454545. Negative
// decimals count as 0; a negative amount that rounds to nothing is plain 0; infinities and NaN
// come back unchanged.
double roundTo(int decimals, double value);
inline double round2(double value) { return roundTo(2, value); }

// Rounds the magnitude to a whole multiple of step (1 whole units, 5 cash rounding), a remainder
// of half a step or more rounding up, and keeps the sign. A step of 0 or less counts as 1; a
// value that is not a number gives 0; magnitudes beyond the 64-bit range are clamped.
qint64 roundToMultiple(int step, double value);

// The exact product of a and b (each the decimal it stands for), divided by 10^scale, rounded
// as roundTo rounds: 1.15 × 3 gives 3.45 though the doubles multiply to 3.4499999999999997, and
// 1.0050000201 × 0.99999998 (exactly 1.004999999999999598) gives 1.00 to 2 decimals. A
// percentage of an amount is roundedProduct(percentage, amount, decimals, 2).
double roundedProduct(double a, double b, int decimals, int scale = 0);
// The exact quotient a × 10^scale / (b × c) likewise: 50 000 over 11 gives 4545.4545454545 to 10
// decimals. Not finite when the divisor is 0.
double roundedQuotient(double a, double b, double c, int decimals, int scale = 0);

// An amount rounded to 2 decimals as a whole number of cents, and back. Totals are summed in
// cents, so that adding many amounts never drifts (10,000 times 0.10 is exactly 1000.00).
qint64 toCents(double amount);
inline double fromCents(qint64 cents) { return double(cents) / 100.0; }

// The most decimals a quantity or a unit price carries: as many as the invoice data gives them.
constexpr int maxQuantityDecimals = 10;

} // namespace TB
