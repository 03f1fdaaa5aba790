#pragma once

#include <QValidator>

namespace KM {

// True when the text holds a control character (NUL, a line break, a tab...): a one-line field
// keeps them out, the database cannot store a NUL.
bool containsControlCharacter(const QString& text);

// Limits the length of a one-line text and keeps control characters out; fixup trims it.
// Blanks count towards both limits.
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

// Turns every typed letter into upper case at once; keeps control characters out.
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
// Any one-line text without control characters, of any length (a field's maximum length is
// set on the field); lives for the whole process.
extern StringValidator sharedTextValidator;

} // namespace KM
