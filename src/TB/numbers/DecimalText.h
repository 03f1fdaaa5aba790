#pragma once

#include <QString>
#include <QtGlobal>

namespace TB {

// How a figure is written: as files carry numbers ('.' as the point, no grouping: the invoice
// data, the audit file, the CSV), as the windows and the paper show them (the Hungarian decimal
// comma, the digits before it grouped by three with a no-break space: "1 234,50"), or as a field
// opens them for typing (the decimal comma, no grouping: "1234,50").
enum class NumberStyle { File, Shown, Typed };

// The one text of every amount, price, quantity and rate the program writes: on the screen, in
// its editors, on paper and in every file. The value is rounded to at most `most` decimals,
// halves away from zero, on its shortest decimal form, the decimal a person reads in it (2.675
// gives 2.68 though its double lies below the half; 4545.454545454545 gives 4545.4545454545 at
// every magnitude), and keeps the decimals it then carries, at least `least`: 385.5 with 2 and
// 10 is "385.50", 0.333 is "0.333". Fixed notation, never an exponent; a value that rounds to
// nothing has no sign; empty for a value that is not finite.
QString decimalText(double value, int least, int most, NumberStyle style = NumberStyle::File);
// With exactly that many decimals ("1234.50").
inline QString decimalText(double value, int decimals, NumberStyle style = NumberStyle::File)
{
    return decimalText(value, decimals, decimals, style);
}
// With every decimal its shortest form carries, never rounded ("0,000001", "27").
QString shortestText(double value, NumberStyle style = NumberStyle::File);

// A finite double as the decimal number it stands for, its shortest form: the fewest digits that
// read back as the same double (0.1 is one tenth, not 0.1000000000000000055...). The value is
// ±digits × 10^exponent, with at most 17 digits.
struct ShortestDecimal
{
    bool negative = false;
    quint64 digits = 0;
    int exponent = 0;
};
ShortestDecimal shortestDecimal(double value);
// The decimals of the shortest form: 0.125 carries 3, 27 none.
int shortestDecimals(double value);

// The value rounded to decimals places as decimalText rounds it, when the double alone decides it:
// its scaled value lies so far from a half that it rounds as its shortest form does (nearly every
// amount). False when the digits of the shortest form must decide.
bool roundedAsDouble(double value, int decimals, double& rounded);

} // namespace TB
