#pragma once

#include "nav/annul/AnnulmentBase.h"

namespace NAVANNULMENT {

// Why an invoice report is annulled: a closed list, kept as a number whose text is the element.
class AnnulmentCodeType : public AnnulmentBase
{
public:
    enum AnnulmentCodeType_Enum : int {
        ErraticData = 1,
        ErraticInvoiceNumber = 2,
        ErraticInvoiceIssueDate = 3,
        ErraticElectronicHashValue = 4,
        Invalid = 99,
    };

    AnnulmentCodeType() { setOptional(true); }
    explicit AnnulmentCodeType(const int& code) : AnnulmentCodeType() { setCode(code); }

    QString elementName() const override { return QStringLiteral("annulmentCode"); }

    int code() const { return m_code; }
    // Stores the code and its text; a code outside the list is written "INVALID" (and logged).
    void setCode(const int& code);
    // Keeps the text as read and takes the code that the text names (Invalid for any other text),
    // so the code and the text never disagree.
    void setValue(const QString& text) override;
    void clear() override;

    // The list text of a code; "INVALID" with a critical log line for a code outside the list.
    static QString codeText(int code);
    // A decimal text "1" to "4" gives that code with *ok set; anything else gives Invalid.
    static int codeFromText(const QString& text, bool* ok);

private:
    int m_code = Invalid;
};

} // namespace NAVANNULMENT
