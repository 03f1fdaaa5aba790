#pragma once

#include <QValidator>

namespace KM {

// Limits the length of a text; fixup trims it. Blanks count towards both limits.
class StringValidator : public QValidator
{
public:
    StringValidator(QObject* parent, int minLength, int maxLength);
    ~StringValidator() override = default;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    int minLength;
    int maxLength;
};

// Turns every typed letter into upper case at once.
class UpperCaseValidator : public QValidator
{
public:
    explicit UpperCaseValidator(QObject* parent = nullptr);
    ~UpperCaseValidator() override = default;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

// Shared by the item master and document editor line edits; lives for the whole process.
extern UpperCaseValidator sharedUpperCaseValidator;

} // namespace KM
