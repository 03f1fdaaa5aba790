#pragma once

#include <QMap>
#include <QString>

namespace TB {

// Typed unit names (lower case) to the tax authority's unit-of-measure values. Filled at
// start-up before the reporting thread starts, only read afterwards.
extern QMap<QString, QString> unitOfMeasureMap;
void initUnitOfMeasureMap();

// The unit-of-measure value of a line's unit text, looked up lower-cased as a whole (blanks and
// dots count); empty when the map does not know it, and the line then names its own unit.
QString unitOfMeasureCode(const QString& unitText);

} // namespace TB
