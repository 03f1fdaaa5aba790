/*
 * Judges the text of a field while it is typed: control characters are refused at once, a text
 * still too short is left open for more typing. Two ready-made validators at the end serve the
 * whole process.
 */
#include "KM/StringValidator.h"

#include <limits>

namespace KM {

bool containsControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

StringValidator::StringValidator(QObject* parent, int minLength, int maxLength)
    : QValidator(parent), minLength(minLength), maxLength(maxLength)
{
}

QValidator::State StringValidator::validate(QString& input, int&) const
{
    const auto n = input.size();
    // With limits 2 and 5, six characters are Invalid and the keystroke is refused, while one is
    // Intermediate, since more typing can complete it.
    if (n > maxLength || containsControlCharacter(input))
        return Invalid;
    if (n < minLength)
        return Intermediate;
    return Acceptable;
}

void StringValidator::fixup(QString& input) const { input = input.trimmed(); }

UpperCaseValidator::UpperCaseValidator(QObject* parent) : QValidator(parent) {}

QValidator::State UpperCaseValidator::validate(QString& input, int&) const
{
    if (containsControlCharacter(input))
        return Invalid;
    if (input.isEmpty())
        return Intermediate;
    // The input is a reference, so the field takes over the changed text.
    fixup(input);
    return Acceptable;
}

void UpperCaseValidator::fixup(QString& input) const { input = input.toUpper(); }

// Static objects without a parent, so that no QObject tries to delete them.
UpperCaseValidator sharedUpperCaseValidator;
StringValidator sharedTextValidator(nullptr, 0, std::numeric_limits<int>::max());

} // namespace KM
