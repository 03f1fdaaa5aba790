#pragma once

#include "xml/BaseXMLType.h"

namespace XML {

// Unsigned 32-bit element content. Text that is no unsigned number in range leaves the element unset.
class UInteger : public BaseXMLType
{
public:
    UInteger() = default;
    UInteger(const UInteger& other) = default;
    UInteger& operator=(const UInteger& other);

    uint uintValue() const { return m_value; }
    void setValue(const uint& value);
    void setValue(const QString& text) override;
    void setValue(const char* text) { setValue(QString::fromUtf8(text)); }
    void clear() override;

private:
    uint m_value = 0;
};

} // namespace XML
