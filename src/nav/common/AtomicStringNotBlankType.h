#pragma once

#include "nav/common/CommonBase.h"

namespace NAVCOMMON {

// Text of a bounded, not-blank schema string. setValue cleans what it is given (no NUL or CR,
// line feeds and tabs become blanks, characters XML forbids are dropped), keeps the first
// maxLength characters (whole characters: a surrogate pair is never split) and then stores it
// trimmed. The callers check patterns with the validators; this class checks none.
class AtomicStringNotBlankType : public CommonBase
{
public:
    explicit AtomicStringNotBlankType(int maxLength);
    AtomicStringNotBlankType(const AtomicStringNotBlankType& other) = default;
    AtomicStringNotBlankType& operator=(const AtomicStringNotBlankType& other);

    void setValue(const QString& text) override;
    int maxLength() const { return m_maxLength; }

    static QString normalizeText(const QString& text, const QChar& replacement);
    // The first maxLength characters (Unicode code points) of text.
    static QString truncated(const QString& text, int maxLength);

private:
    int m_maxLength;
};

} // namespace NAVCOMMON

// A rung of the length ladder: a text type with its own default maximum length.
#define TB_XML_TEXT_TYPE(Class, Base, Length)                                                                                    \
    class Class : public Base                                                                                                    \
    {                                                                                                                            \
    public:                                                                                                                      \
        Class() : Base(Length) {}                                                                                                \
        explicit Class(int maxLength) : Base(maxLength) {}                                                                       \
    };

namespace NAVCOMMON {

// The lengths are those of the schema's simple types.
TB_XML_TEXT_TYPE(AtomicStringType1, AtomicStringNotBlankType, 1)
TB_XML_TEXT_TYPE(AtomicStringType2, AtomicStringNotBlankType, 2)
TB_XML_TEXT_TYPE(AtomicStringType4, AtomicStringNotBlankType, 4)
TB_XML_TEXT_TYPE(AtomicStringType8, AtomicStringNotBlankType, 8)
TB_XML_TEXT_TYPE(AtomicStringType15, AtomicStringNotBlankType, 15)
TB_XML_TEXT_TYPE(AtomicStringType32, AtomicStringNotBlankType, 32)
TB_XML_TEXT_TYPE(AtomicStringType50, AtomicStringNotBlankType, 50)
TB_XML_TEXT_TYPE(AtomicStringType64, AtomicStringNotBlankType, 64)
TB_XML_TEXT_TYPE(AtomicStringType100, AtomicStringNotBlankType, 100)
TB_XML_TEXT_TYPE(AtomicStringType128, AtomicStringNotBlankType, 128)
TB_XML_TEXT_TYPE(AtomicStringType200, AtomicStringNotBlankType, 200)
TB_XML_TEXT_TYPE(AtomicStringType255, AtomicStringNotBlankType, 255)
TB_XML_TEXT_TYPE(AtomicStringType512, AtomicStringNotBlankType, 512)
TB_XML_TEXT_TYPE(AtomicStringType1024, AtomicStringNotBlankType, 1024)
TB_XML_TEXT_TYPE(SimpleText50NotBlankType, AtomicStringType50, 50)
TB_XML_TEXT_TYPE(SimpleText100NotBlankType, AtomicStringType100, 100)
TB_XML_TEXT_TYPE(SimpleText200NotBlankType, AtomicStringType200, 200)
TB_XML_TEXT_TYPE(SimpleText255NotBlankType, AtomicStringType255, 255)
TB_XML_TEXT_TYPE(SimpleText512NotBlankType, AtomicStringType512, 512)
TB_XML_TEXT_TYPE(SimpleText1024NotBlankType, AtomicStringType1024, 1024)

TB_XML_TEXT_TYPE(TaxpayerIdType, AtomicStringType8, 8)
TB_XML_TEXT_TYPE(BusinessResultCodeType, AtomicStringType8, 8)
TB_XML_TEXT_TYPE(TechnicalResultCodeType, AtomicStringType8, 8)
TB_XML_TEXT_TYPE(LoginType, AtomicStringType15, 15)
TB_XML_TEXT_TYPE(EntityIdType, AtomicStringType32, 30)
TB_XML_TEXT_TYPE(BankAccountNumberType, AtomicStringType50, 34)
TB_XML_TEXT_TYPE(Sha512HashType, AtomicStringType128, 128)

} // namespace NAVCOMMON
