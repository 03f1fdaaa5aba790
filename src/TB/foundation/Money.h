#pragma once

namespace TB {

// Decimal rounding of amounts and quantities: halves go away from zero, judged on the shortest
// decimal form of the double, so roundTo(2, 1.005) is 1.01 although the double lies below it.
// Negative decimals count as 0; infinities and NaN come back unchanged.
double roundTo(int decimals, double value);

} // namespace TB
