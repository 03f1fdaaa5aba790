#include "KM/StringValidator.h"

namespace KM {

StringValidator::StringValidator(QObject* parent, int minLength, int maxLength)
    : QValidator(parent), minLength(minLength), maxLength(maxLength)
{
}

QValidator::State StringValidator::validate(QString& input, int&) const
{
    const auto n = input.size();
    if (n > maxLength)
        return Invalid;
    if (n < minLength)
        return Intermediate;
    return Acceptable;
}

void StringValidator::fixup(QString& input) const { input = input.trimmed(); }

UpperCaseValidator::UpperCaseValidator(QObject* parent) : QValidator(parent) {}

QValidator::State UpperCaseValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    fixup(input);
    return Acceptable;
}

void UpperCaseValidator::fixup(QString& input) const { input = input.toUpper(); }

UpperCaseValidator sharedUpperCaseValidator;

} // namespace KM
