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
    setValue(ok ? number : 0u);
}

} // namespace XML
