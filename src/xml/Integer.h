#pragma once

#include "xml/BaseXMLType.h"

namespace XML {

// Signed 32-bit element content (xs:int). Text that is no number in range leaves the element unset.
class Integer : public BaseXMLType
{
public:
    Integer() = default;
    Integer(const Integer& other) = default;
    Integer& operator=(const Integer& other);

    int intValue() const { return m_value; }
    void setValue(const int& value);
    void setValue(const QString& text) override;
    void setValue(const char* text) { setValue(QString::fromUtf8(text)); }
    void clear() override;

private:
    int m_value = 0;
};

} // namespace XML
