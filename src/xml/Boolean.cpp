/*
 * Keeps a bool and the base class's text in step, with text input reduced to "true", "false" or
 * unset.
 */
#include "xml/Boolean.h"

namespace XML {

Boolean& Boolean::operator=(const Boolean& other)
{
    if (this != &other) {
        BaseXMLType::operator=(other);
        // Copied last, because the base assignment may itself call the virtual setValue or clear.
        m_value = other.m_value;
    }
    return *this;
}

void Boolean::setValue(const bool& value)
{
    m_value = value;
    BaseXMLType::setValue(toString(value));
}

void Boolean::setValue(const QString& text)
{
    // " 1 " is stored as "true"; an unknown text also discards an earlier value.
    if (isTrue(text))
        setValue(true);
    else if (isFalse(text))
        setValue(false);
    else
        clear();
}

void Boolean::clear()
{
    m_value = false;
    BaseXMLType::clear();
}

bool Boolean::isTrue(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    return trimmed == u"true" || trimmed == u"1";
}

bool Boolean::isFalse(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    return trimmed == u"false" || trimmed == u"0";
}

QString Boolean::toString(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace XML
