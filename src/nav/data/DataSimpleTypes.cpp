/*
 * Turns a rate written as a percentage into a fraction; a text without a trailing percent sign
 * goes to GenericDecimalType unchanged.
 */
#include "nav/data/DataSimpleTypes.h"

namespace NAVDATA {

bool RateType::setDecimalText(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (!trimmed.endsWith(u'%'))
        return GenericDecimalType::setDecimalText(text);
    const QStringView percent = trimmed.chopped(1).trimmed();
    return isDecimalText(percent) && setDecimal(percent.toDouble() / 100.0);
}

} // namespace NAVDATA
