#pragma once

#include "xml/BaseXMLType.h"

namespace XML {

// xs:boolean element content. Written as "true"/"false"; read as the schema allows ("true", "1",
// "false", "0", blanks around them). Any other text is no boolean and leaves the element unset,
// so that a wrong text is never passed on as false. Leaf classes add the name.
class Boolean : public BaseXMLType
{
public:
    Boolean() = default;
    Boolean(const Boolean& other) = default;
    Boolean& operator=(const Boolean& other);

    bool boolValue() const { return m_value; }
    void setValue(const bool& value);
    void setValue(const QString& text) override;
    // Without it a string literal would pick the bool overload.
    void setValue(const char* text) { setValue(QString::fromUtf8(text)); }
    void clear() override;

    static bool isTrue(const QString& text);
    static bool isFalse(const QString& text);
    static QString toString(bool value);

private:
    bool m_value = false;
};

} // namespace XML
