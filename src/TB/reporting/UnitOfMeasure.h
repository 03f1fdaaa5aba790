#pragma once

#include <QMap>
#include <QString>

namespace TB {

// Typed unit names (lower case) to the tax authority's unit-of-measure values.
extern QMap<QString, QString> unitOfMeasureMap;
void initUnitOfMeasureMap();

} // namespace TB
