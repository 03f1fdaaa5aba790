/*
 * Keeps an int and the base class's text in step: each change sets both.
 */
#include "xml/Integer.h"

namespace XML {

Integer& Integer::operator=(const Integer& other)
{
    if (this != &other) {
        BaseXMLType::operator=(other);
        m_value = other.m_value;
    }
    return *this;
}

void Integer::setValue(const int& value)
{
    m_value = value;
    BaseXMLType::setValue(QString::number(value));
}

void Integer::setValue(const QString& text)
{
    bool ok = false;
    // The number is written back as text, so " 007 " is stored as "7"; text beyond int's range
    // clears both.
    const int number = QStringView(text).trimmed().toInt(&ok, 10);
    if (ok)
        setValue(number);
    else
        clear();
}

void Integer::clear()
{
    m_value = 0;
    BaseXMLType::clear();
}

} // namespace XML
