#pragma once

#include "nav/common/CommonBase.h"

namespace NAVCOMMON {

// A decimal with a fixed number of decimals. The text is always the number in fixed notation
// with exactly that many decimals ('.' as point, no exponent), rounded half away from zero on the
// number's shortest decimal form (so 2.675 gives 2.68 with 2 decimals, as a person reads it).
// Optional after construction, and a copy is always optional.
class GenericDecimalType : public CommonBase
{
public:
    explicit GenericDecimalType(quint16 precision);
    GenericDecimalType(const GenericDecimalType& other);
    GenericDecimalType& operator=(const GenericDecimalType& other);

    void setDecimal(const double& value);
    double decimal() const { return m_value; }
    quint16 precision() const { return m_precision; }

    // Any number form QString::toDouble accepts (C locale); other text reads as 0.
    void setValue(const QString& text) override;

    // The fixed-notation text of value with the given decimals; not-finite values give 0.
    static QString format(double value, int decimals);

private:
    quint16 m_precision;
    double m_value = 0.0;
};

} // namespace NAVCOMMON
