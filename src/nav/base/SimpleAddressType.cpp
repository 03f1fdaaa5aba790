/*
 * Builds the display line from the non-empty parts only, so a missing one leaves no double space;
 * the final trim removes the last separator.
 */
#include "nav/base/SimpleAddressType.h"

namespace NAVBASE {

QString SimpleAddressType::toString() const
{
    QString line;
    for (const QString& part :
         {m_postalCode.value(), m_city.value(), m_additionalAddressDetail.value(), m_countryCode.value(), m_region.value()}) {
        if (!part.isEmpty())
            line += part + QLatin1Char(' ');
    }
    return line.trimmed();
}

} // namespace NAVBASE
