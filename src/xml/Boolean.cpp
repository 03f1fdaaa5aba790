#include "xml/Boolean.h"

namespace XML {

Boolean& Boolean::operator=(const Boolean& other)
{
    if (this != &other)
        BaseXMLType::operator=(other);
    return *this;
}

void Boolean::setValue(const bool& value)
{
    m_value = value;
    BaseXMLType::setValue(toString(value));
}

void Boolean::setValue(const QString& text)
{
    setValue(isTrue(text));
}

bool Boolean::isTrue(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    return trimmed == u"true" || trimmed == u"1";
}

QString Boolean::toString(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace XML
