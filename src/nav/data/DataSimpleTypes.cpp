#include "nav/data/DataSimpleTypes.h"

namespace NAVDATA {

void RateType::setValue(const QString& text)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (!trimmed.endsWith(u'%')) {
        GenericDecimalType::setValue(text);
        return;
    }
    const QStringView percent = trimmed.chopped(1).trimmed();
    if (!isDecimalText(percent) || !setDecimal(percent.toDouble() / 100.0))
        clear();
}

} // namespace NAVDATA
