/*
 * Keeps the annulment reason in two forms, a number in m_code and the element text in the base
 * class. Both setters fill both forms: setCode goes from number to text through codeText, setValue
 * from text to number by position in one shared list.
 */
#include "nav/annul/AnnulmentCodeType.h"

#include <QStringList>
#include <QtDebug>

namespace NAVANNULMENT {

namespace {
const QStringList& codeTexts()
{
    // The order must follow the enum: the text at position n belongs to code n + 1.
    static const QStringList texts = {
        QStringLiteral("ERRATIC_DATA"),
        QStringLiteral("ERRATIC_INVOICE_NUMBER"),
        QStringLiteral("ERRATIC_INVOICE_ISSUE_DATE"),
        QStringLiteral("ERRATIC_ELECTRONIC_HASH_VALUE"),
    };
    return texts;
}

bool isListed(int code)
{
    return code >= AnnulmentCodeType::ErraticData && code <= AnnulmentCodeType::ErraticElectronicHashValue;
}
}

void AnnulmentCodeType::setCode(const int& code)
{
    m_code = code;
    // Calls the base version on purpose: the override would look up "INVALID" and turn a stored 7
    // into 99.
    AnnulmentBase::setValue(codeText(code));
}

void AnnulmentCodeType::setValue(const QString& text)
{
    AnnulmentBase::setValue(text);
    const int index = codeTexts().indexOf(value());
    // Position 2 gives code 3, ErraticInvoiceIssueDate.
    m_code = index < 0 ? Invalid : index + ErraticData;
}

void AnnulmentCodeType::clear()
{
    m_code = Invalid;
    AnnulmentBase::clear();
}

QString AnnulmentCodeType::codeText(int code)
{
    if (isListed(code))
        return codeTexts().at(code - ErraticData);
    qCritical().noquote() << QStringLiteral(
                                 "Unable to serialize a(n) AnnulmentCodeType_Enum enum because it has invalid value ") +
                                 QString::number(code);
    return QStringLiteral("INVALID");
}

int AnnulmentCodeType::codeFromText(const QString& text, bool* ok)
{
    bool isNumber = false;
    const int code = text.toInt(&isNumber, 10);
    const bool valid = isNumber && isListed(code);
    if (ok)
        *ok = valid;
    return valid ? code : Invalid;
}

} // namespace NAVANNULMENT
