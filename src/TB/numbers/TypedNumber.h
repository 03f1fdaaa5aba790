#pragma once

#include <QString>

namespace TB {

// What a number field takes: how many decimals, which range, whether 0, and the sentence that
// says what decides it. Whatever the field shows, it keeps as typed or refuses with a sentence
// naming the field: never a cut or a zero behind the user's back.
struct NumberRule
{
    QString field; // the field's caption, as the user sees it
    int decimals = 0;
    double minimum = 0;
    double maximum = 0;
    bool zeroAllowed = true;
    // What decides the decimals and the range, a sentence ("The tax authority's invoice data
    // carries no more."); empty when the field itself does.
    QString why;
    // The decimals the field shows at least ("2,00").
    int shownDecimals = 0;

    NumberRule named(const QString& caption) const
    {
        NumberRule rule(*this);
        rule.field = caption;
        return rule;
    }
};

// A double holds every decimal number of this many significant digits exactly; every number
// column of the database is a double.
constexpr int storedDigits = 15;

// The decimals a number of a field that takes `decimals` keeps at the value's magnitude: fewer
// where they would pass the storedDigits a double holds exactly (333333333.333333 keeps 6 of 10).
// A price the program works out keeps these, so that what is stored is what every output writes
// and what its field takes again.
int keptDecimals(double value, int decimals);

// A text read against a rule. While typing, a text that more keys can still make a number is
// Incomplete ("", "-", "0" where 0 is not taken); a finished one is a number or refused.
struct TypedNumber
{
    enum State { Incomplete, Number, Refused };
    State state = Incomplete;
    double value = 0;
    QString refusal; // the sentence, when refused (or incomplete at the finish)

    bool isNumber() const { return state == Number; }
};

// Reads digits with one decimal comma or point (either is taken), a minus sign in front where the
// range goes below 0, and blanks that group the digits before the decimal separator by three
// ("1 234,50"). Anything else, more decimals or digits than the rule and the database hold, or a
// value outside the range is refused with a sentence.
TypedNumber readTypedNumber(const QString& text, const NumberRule& rule, bool finished);

// The number as a field of the rule opens it for typing, a text the field takes: decimal comma,
// no grouping, the decimals it carries (at least the rule's shown decimals), rounded as every
// figure is written where it carries more than the field keeps (keptDecimals): a computed
// 9.392999999999999 opens as "9,393". A field left untouched keeps its stored number.
QString typedNumberText(double value, const NumberRule& rule);

// The limits of the program's number fields, in one place; a window names the field
// (NumberRule::named) with its caption.
namespace NumberRules {
// The largest quantity, unit price or amount a document line carries either way: twelve digits
// before the point, as many as the tax authority's quantities take.
constexpr double maxLineAmount = 999999999999.99;
// A line's quantity and unit price: ten decimals, as the invoice data carries them; never 0.
NumberRule lineQuantity();
NumberRule lineUnitPrice();
// A line's total: money, two decimals; never 0.
NumberRule lineTotal();
// A discount in percent, below 100 with two decimals (the invoice data's rate of four).
NumberRule discount();
// A VAT rate in percent, below 100 with two decimals.
NumberRule vatPercentage();
// Either amount of an exchange rate ("390,5 HUF = 1 EUR"): six decimals, more than 0.
NumberRule exchangeRateAmount();
// An item's purchase or sales price: it becomes a line's unit price, so ten decimals; not negative.
NumberRule itemPrice();
// A whole number from minimum to maximum.
NumberRule whole(int minimum, int maximum);
// Any number a double column holds: ten decimals, fifteen digits.
NumberRule anyNumber();
} // namespace NumberRules

} // namespace TB
