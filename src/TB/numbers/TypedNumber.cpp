/*
 * Reads the number typed into a field against the field's NumberRule, and writes a stored number
 * back as text for typing. readTypedNumber scans the characters, then checks decimals, limits and
 * digit count, and answers with a number, an incomplete entry or a refusal with its sentence. The
 * caller's finished flag separates text still being typed, which may yet become valid, from a
 * final entry. NumberRules builds the rules for the various fields, including the reason that
 * refusals quote.
 */
#include "TB/numbers/TypedNumber.h"

#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"

#include <QCoreApplication>
#include <cmath>

namespace TB {

namespace {
// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the translations are not
// found.
QString trNumber(const char* text) { return QCoreApplication::translate("TB::TypedNumber", text); }

// A number in a sentence: Hungarian grouping and decimal comma, every decimal it carries.
QString spoken(double value) { return shortestText(value, NumberStyle::Shown); }

// The plain, no-break and narrow no-break space. decimalText groups with the no-break space, so a
// shown figure can be pasted back.
bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F); }

// ASCII digits only, whereas QChar::isDigit also accepts the digits of other scripts.
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// "007" gives "7"; zeros alone give an empty string, which readTypedNumber takes as no significant
// whole part.
QString withoutLeadingZeros(const QString& digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// For the digits after the separator only, where "500" and "5" mean the same.
QString withoutTrailingZeros(const QString& digits)
{
    qsizetype end = digits.size();
    while (end > 0 && digits.at(end - 1) == QLatin1Char('0'))
        --end;
    return digits.left(end);
}

// The value 0 is only a filler here; the sentence carries the answer.
TypedNumber refused(const QString& sentence) { return {TypedNumber::Refused, 0, sentence}; }

// A refusal that the rule's limits decide, followed by what decides them.
TypedNumber refusedBy(const NumberRule& rule, const QString& sentence)
{
    return refused(rule.why.isEmpty() ? sentence : sentence + QLatin1Char(' ') + rule.why);
}

TypedNumber outOfRange(const NumberRule& rule)
{
    // Only a field that takes negatives names both limits. Elsewhere a value below the minimum is
    // incomplete rather than out of range, so the maximum is the one limit that can be broken
    // here.
    if (rule.minimum < 0)
        return refusedBy(rule, trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: a number from %2 to %3 can be typed."))
                                   .arg(rule.field, spoken(rule.minimum), spoken(rule.maximum)));
    return refusedBy(
        rule,
        trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: at most %2 can be typed.")).arg(rule.field, spoken(rule.maximum)));
}
} // namespace

// The order of the checks decides which sentence the user reads: unreadable characters and
// grouping come first, then decimals, an entry without digits, the limits, the digit count, the
// minimum and last the zero. Until finished is true, an entry that more digits could still
// complete is not refused.
TypedNumber readTypedNumber(const QString& text, const NumberRule& rule, bool finished)
{
    const QString typed = text.trimmed();
    const bool negativesTaken = rule.minimum < 0;
    // A whole number is not told of a decimal comma it cannot take.
    const auto unreadable = [&]() {
        if (rule.decimals <= 0)
            return refused(
                negativesTaken
                    ? trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: only digits and a minus sign in front can be typed."))
                          .arg(rule.field)
                    : trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: only digits can be typed.")).arg(rule.field));
        return refused(negativesTaken ? trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: only digits, a minus sign in front "
                                                                                      "and one decimal comma or point can be "
                                                                                      "typed."))
                                            .arg(rule.field)
                                      : trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: only digits and one decimal comma or "
                                                                                      "point can be typed."))
                                            .arg(rule.field));
    };
    // The example is a number the field takes: a whole one where no decimal can be typed.
    const auto badGroups = [&]() {
        return refused(
            (rule.decimals <= 0
                 ? trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: digits can only be grouped by three, as in 1 234 567."))
                 : trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: digits can only be grouped by three, as in 1 234 567,5.")))
                .arg(rule.field));
    };

    bool negative = false;
    bool separator = false;
    QString whole;
    QString fraction;
    // Blanks group the digits before the decimal separator by three ("1 234 567,5"), the first
    // group of one to three.
    bool grouped = false;
    // Digits since the last blank, or since the start, before the separator.
    int groupDigits = 0;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (isDigit(c)) {
            (separator ? fraction : whole).append(c);
            if (!separator)
                ++groupDigits;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            // Comma and point both count as the decimal separator, so "1.234,5" fails at its
            // second one.
            if (separator)
                return unreadable();
            // The separator closes the last group: "1 23,5" is refused, while "1234,5" has no
            // groups and passes.
            if (grouped && groupDigits != 3)
                return badGroups();
            separator = true;
        } else if (c == QLatin1Char('-') && i == 0) {
            // A minus anywhere but in front falls through to the unreadable case.
            if (!negativesTaken)
                return refused(
                    trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: negative numbers cannot be typed.")).arg(rule.field));
            negative = true;
        } else if (isBlank(c) && !separator && i > 0 && isDigit(typed.at(i - 1)) && i + 1 < typed.size() &&
                   isDigit(typed.at(i + 1))) {
            // The first group may have one to three digits, later ones exactly three: "1234 567"
            // fails at its blank, "1 23 456" at its second.
            if (grouped ? groupDigits != 3 : groupDigits > 3)
                return badGroups();
            grouped = true;
            groupDigits = 0;
        } else {
            return unreadable();
        }
    }
    // "1 23" passes as unfinished while typing but is refused once finished; "1 2345" is refused
    // at once, since no further digit can mend it.
    if (grouped && !separator && groupDigits != 3) {
        // The last group may still be typed on.
        if (finished || groupDigits > 3)
            return badGroups();
        return {};
    }

    // The separator alone is enough for a refusal, even as in "5," with nothing after it.
    if (separator && rule.decimals <= 0)
        return refusedBy(rule,
                         trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: only whole numbers can be typed.")).arg(rule.field));
    // Counts the decimals as typed, zeros at the end included: "1,000" is refused where two are
    // taken.
    if (fraction.size() > rule.decimals)
        return refusedBy(rule, trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: at most %2 decimals can be typed."))
                                   .arg(rule.field)
                                   .arg(rule.decimals));
    // Nothing typed, or only a minus sign or a separator.
    if (whole.isEmpty() && fraction.isEmpty()) {
        if (!finished)
            return {};
        if (typed.isEmpty())
            return {TypedNumber::Incomplete, 0,
                    trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: type a number.")).arg(rule.field)};
        return {TypedNumber::Incomplete, 0,
                trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: \"%2\" is not a number.")).arg(rule.field, typed)};
    }

    bool ok = false;
    double value = QString((negative ? QStringLiteral("-") : QString()) + (whole.isEmpty() ? QStringLiteral("0") : whole) +
                           QLatin1Char('.') + fraction)
                       .toDouble(&ok);
    // Hundreds of digits can exceed the range of a double.
    if (!ok || !std::isfinite(value))
        return unreadable();
    if (value == 0.0)
        value = 0.0; // no "-0"
    // A negative value below the minimum is refused at once, because more digits only take it
    // further from zero. A positive one can still grow and is handled further down.
    if (value > rule.maximum || (value < rule.minimum && value < 0))
        return outOfRange(rule);
    // Only significant digits count towards the limit: "0,00120" has two, 1 and 2, while
    // "100,0012" has seven, as zeros between other digits count.
    const QString significantWhole = withoutLeadingZeros(whole);
    const QString significantFraction =
        significantWhole.isEmpty() ? withoutLeadingZeros(withoutTrailingZeros(fraction)) : withoutTrailingZeros(fraction);
    if (significantWhole.size() + significantFraction.size() > storedDigits)
        return refused(trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: at most %2 digits can be typed: the database stores "
                                                                     "the number in double precision, which holds no more "
                                                                     "exactly."))
                           .arg(rule.field)
                           .arg(storedDigits));
    // With a minimum of 10, "1" is incomplete with the value 1, since a second digit may follow;
    // once finished it also gets a sentence.
    if (value < rule.minimum) {
        // More digits may still reach the least value.
        if (!finished)
            return {TypedNumber::Incomplete, value, QString()};
        return {TypedNumber::Incomplete, value,
                trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: at least %2 must be typed."))
                    .arg(rule.field, spoken(rule.minimum))};
    }
    // A 0 may be the start of "0,5", so it brings no sentence until the entry is finished.
    if (value == 0.0 && !rule.zeroAllowed) {
        if (!finished)
            return {TypedNumber::Incomplete, value, QString()};
        return {TypedNumber::Incomplete, value,
                trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "%1: 0 cannot be taken.")).arg(rule.field)};
    }
    return {TypedNumber::Number, value, QString()};
}

// Counts the digits before the decimal separator and leaves the rest of storedDigits to the
// decimals. 1234.5 reaches the bounds 1, 10, 100 and 1000, so it has four whole digits and keeps
// at most storedDigits - 4 decimals; a value below 1 has none.
int keptDecimals(double value, int decimals)
{
    const double magnitude = std::fabs(value);
    int whole = 0;
    for (double bound = 1; whole < storedDigits && magnitude >= bound; bound *= 10)
        ++whole;
    // Never negative: a number that uses up all its digits before the separator keeps no decimals.
    return qBound(0, storedDigits - whole, decimals);
}

// Limits the decimals by size so that the text does not open with more digits than readTypedNumber
// accepts. With two shown decimals and room for them, 385.5 opens as "385,50".
QString typedNumberText(double value, const NumberRule& rule)
{
    const int most = keptDecimals(value, rule.decimals);
    return decimalText(value, qMin(rule.shownDecimals, most), most, NumberStyle::Typed);
}

namespace NumberRules {
namespace {
// Translated on each call, so the sentence follows the language in use when the rule is built.
QString invoiceDataTakesNoMore()
{
    return trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "The tax authority's invoice data takes no more."));
}

// The limits are symmetric, so negative line figures can be typed; zero cannot be taken.
NumberRule lineNumber(int decimals)
{
    NumberRule rule;
    rule.decimals = decimals;
    rule.minimum = -maxLineAmount;
    rule.maximum = maxLineAmount;
    rule.zeroAllowed = false;
    rule.why = invoiceDataTakesNoMore();
    rule.shownDecimals = 2;
    return rule;
}

// The reason arrives as a marked literal and is translated here.
NumberRule percentage(const char* why)
{
    NumberRule rule;
    rule.decimals = 2;
    // The largest number below 100 with two decimals.
    rule.maximum = 99.99;
    rule.why = trNumber(why);
    rule.shownDecimals = 2;
    return rule;
}
} // namespace

NumberRule lineQuantity() { return lineNumber(maxQuantityDecimals); }

NumberRule lineUnitPrice() { return lineNumber(maxQuantityDecimals); }

NumberRule lineTotal() { return lineNumber(2); }

NumberRule discount()
{
    return percentage(QT_TRANSLATE_NOOP("TB::TypedNumber", "The tax authority's invoice data takes a discount below 100 % "
                                                           "with at most two decimals."));
}

NumberRule vatPercentage()
{
    return percentage(QT_TRANSLATE_NOOP("TB::TypedNumber", "The tax authority's invoice data takes a VAT rate below 100 % "
                                                           "with at most two decimals."));
}

NumberRule exchangeRateAmount()
{
    NumberRule rule;
    rule.decimals = 6;
    // The least number six decimals can write. A 0 already lies below it, so a finished "0" gets
    // the sentence naming the least value, not the one about zero.
    rule.minimum = 0.000001;
    rule.maximum = 999999.99;
    rule.zeroAllowed = false;
    rule.why = trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "The tax authority's invoice data takes an exchange rate with "
                                                             "at most six decimals."));
    rule.shownDecimals = 2;
    return rule;
}

NumberRule itemPrice()
{
    NumberRule rule;
    rule.decimals = maxQuantityDecimals;
    // The same decimals and upper limit as lineUnitPrice, so a price taken here is not too long or
    // too large for a line.
    rule.maximum = maxLineAmount;
    rule.why = trNumber(QT_TRANSLATE_NOOP("TB::TypedNumber", "An item's price becomes the unit price of invoice lines, which "
                                                             "the tax authority's invoice data takes with at most 10 decimals "
                                                             "and 12 digits before the decimal point."));
    rule.shownDecimals = 2;
    return rule;
}

// Sets only the limits; everything else keeps the defaults of NumberRule.
NumberRule whole(int minimum, int maximum)
{
    NumberRule rule;
    rule.minimum = minimum;
    rule.maximum = maximum;
    return rule;
}

NumberRule anyNumber()
{
    NumberRule rule;
    rule.decimals = maxQuantityDecimals;
    // Fifteen nines on either side: a double holds every whole number of that size exactly.
    rule.minimum = -999999999999999.0;
    rule.maximum = 999999999999999.0;
    return rule;
}
} // namespace NumberRules

} // namespace TB
