#pragma once

#include <QString>

namespace TB {

// The value rounded to the given number of decimals, halves away from zero, in fixed notation
// with exactly that many decimals ('.' as point, no grouping). Rounding works on the shortest
// decimal form of the double, the number as a person wrote it: 1.005 gives "1.01", 2.675 gives
// "2.68". A result that rounds to zero carries no sign ("0.00", never "-0.00"); a value that is
// not finite gives zero.
QString roundedDecimalText(double value, int decimals);

} // namespace TB
