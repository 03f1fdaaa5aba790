#include "xml/UInteger.h"

namespace XML {

UInteger& UInteger::operator=(const UInteger& other)
{
    if (this != &other) {
        BaseXMLType::operator=(other);
        m_value = other.m_value;
    }
    return *this;
}

void UInteger::setValue(const uint& value)
{
    m_value = value;
    BaseXMLType::setValue(QString::number(value));
}

void UInteger::setValue(const QString& text)
{
    bool ok = false;
    const QStringView trimmed = QStringView(text).trimmed();
    // toUInt would wrap "-1"; a minus sign is never an unsigned number here.
    const uint number = trimmed.startsWith(u'-') ? 0 : trimmed.toUInt(&ok, 10);
    if (ok)
        setValue(number);
    else
        clear();
}

void UInteger::clear()
{
    m_value = 0;
    BaseXMLType::clear();
}

} // namespace XML
