#pragma once

#include "nav/common/CommonBase.h"

namespace NAVCOMMON {

// An xs:decimal with the facets of its schema type. The value is kept as its decimal text: a
// number read from a document is written back exactly as it came (an 18-digit amount has no
// double that holds it), and decimal() is a double view for arithmetic only.
//
// A number set from a double is written as the program writes every figure (TB::decimalText:
// fixed notation, '.' as point, rounded half away from zero on the number's shortest decimal
// form, 2.675 gives 2.68), with exactly fractionDigits decimals, or with up to that many when
// the type says so. Not-finite numbers,
// texts that are not decimals and values outside the type's facets are refused: the setter
// reports false and the element keeps what it held. Optional after construction, and a copy is
// always optional.
class GenericDecimalType : public CommonBase
{
public:
    struct Facets
    {
        quint16 fractionDigits = 2;
        bool trailingZeros = true; // false: "up to fractionDigits" decimals
        quint16 totalDigits = 0;   // 0: no bound
        bool hasMinimum = false;
        bool minimumExclusive = false;
        double minimum = 0;
        bool hasMaximum = false;
        double maximum = 0;
        // A text with a trailing percent sign is a percentage of the value ("27%" is 0.27).
        bool percentText = false;
    };

    explicit GenericDecimalType(quint16 precision);
    explicit GenericDecimalType(const Facets& facets);
    GenericDecimalType(const GenericDecimalType& other);
    GenericDecimalType& operator=(const GenericDecimalType& other);

    [[nodiscard]] bool setDecimal(const double& value);
    // Any xs:decimal text ("-12.5", "+0.50", ".5"); kept as given, blanks around it removed.
    [[nodiscard]] bool setDecimalText(const QString& text);
    // The double nearest to the text; 0 when unset.
    double decimal() const;
    quint16 precision() const { return m_facets.fractionDigits; }
    const Facets& facets() const { return m_facets; }

    // The text path of reading and assignment: setDecimalText, and unset when it is refused.
    void setValue(const QString& text) override;

    // Whether text is an xs:decimal ([+-]?(digits[.digits*]|.digits)), untrimmed.
    static bool isDecimalText(QStringView text);

protected:
    // Whether a decimal text satisfies the facets.
    bool acceptsText(QStringView text) const;

private:
    Facets m_facets;
};

} // namespace NAVCOMMON

// A decimal type of a schema: its facets, and every construction (default or copy) in the schema
// of the C++ namespace it is declared in.
#define TB_XML_DECIMAL_TYPE(Class, ...)                                                                                          \
    class Class : public ::NAVCOMMON::GenericDecimalType                                                                         \
    {                                                                                                                            \
    public:                                                                                                                      \
        Class() : GenericDecimalType(Facets{__VA_ARGS__}) { setSchema(tbSchema); }                                               \
        Class(const Class& other) : GenericDecimalType(other) { setSchema(tbSchema); }                                           \
        Class& operator=(const Class& other) = default;                                                                          \
    };
