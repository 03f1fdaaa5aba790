/*
 * Joins the address parts into one display line in a fixed order: street before city, country code
 * and region last, and a label in front of staircase, floor, door and lot number.
 */
#include "nav/base/DetailedAddressType.h"

namespace NAVBASE {

QString DetailedAddressType::toString() const
{
    // The building is not part of the line.
    const std::pair<QString, QString> parts[] = {
        {QStringLiteral("%1 "), m_postalCode.value()},
        {QStringLiteral("%1 "), m_streetName.value()},
        {QStringLiteral("%1 "), m_publicPlaceCategory.value()},
        {QStringLiteral("%1 "), m_number.value()},
        {QStringLiteral("%1 "), m_city.value()},
        {QStringLiteral("staircase %1 "), m_staircase.value()},
        {QStringLiteral("floor %1 "), m_floor.value()},
        {QStringLiteral("door %1 "), m_door.value()},
        {QStringLiteral("lot %1 "), m_lotNumber.value()},
        {QStringLiteral("%1 "), m_countryCode.value()},
        {QStringLiteral("%1 "), m_region.value()},
    };
    QString line;
    for (const auto& [format, text] : parts) {
        // An empty part is skipped together with its label, so no bare "floor" appears.
        if (!text.isEmpty())
            line += format.arg(text);
    }
    // Removes the space the last format leaves behind; with no part set the result is an empty
    // string.
    return line.trimmed();
}

} // namespace NAVBASE
