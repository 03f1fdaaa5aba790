/*
 * Turns typed unit names into unit codes through one global map, filled from a fixed table of
 * Hungarian and English spellings. The map has no lock, so filling must be over before threads
 * look units up.
 */
#include "TB/reporting/UnitOfMeasure.h"

namespace TB {

QMap<QString, QString> unitOfMeasureMap;

void initUnitOfMeasureMap()
{
    // Names must be lower case, since a lookup lowers only the typed text: "KG" finds "kg", but an
    // entry "Kg" would never match. Each dotted spelling needs its own row: "min." has one, "db."
    // has none and gives an empty code.
    const std::pair<const char*, const char*> table[] = {
        {"db", "PIECE"},
        {"darab", "PIECE"},
        {"pc", "PIECE"},
        {"piece", "PIECE"},
        {"pieces", "PIECE"},
        {"kg", "KILOGRAM"},
        {"t", "TON"},
        {"ton", "TON"},
        {"kwh", "KWH"},
        {"nap", "DAY"},
        {"day", "DAY"},
        {"óra", "HOUR"},
        {"h", "HOUR"},
        {"hour", "HOUR"},
        {"perc", "MINUTE"},
        {"min", "MINUTE"},
        {"min.", "MINUTE"},
        {"liter", "LITER"},
        {"l", "LITER"},
        {"km", "KILOMETER"},
        {"kilometer", "KILOMETER"},
        {"kilom", "KILOMETER"},
        {"kilom.", "KILOMETER"},
        {"m3", "CUBIC_METER"},
        {"köbméter", "CUBIC_METER"},
        {"köb-méter", "CUBIC_METER"},
        {"köb-meter", "CUBIC_METER"},
        {"köbm.", "CUBIC_METER"},
        {"köbm", "CUBIC_METER"},
        {"cubicm", "CUBIC_METER"},
        {"cubic-m", "CUBIC_METER"},
        {"cubicm.", "CUBIC_METER"},
        {"m", "METER"},
        {"fm", "LINEAR_METER"},
        {"lm", "LINEAR_METER"},
        {"karton", "CARTON"},
        {"carton", "CARTON"},
        {"csomag", "PACK"},
        {"pack", "PACK"},
    };
    // Names are decoded as UTF-8 for letters such as those in "óra"; filling again just replaces
    // equal entries.
    for (const auto& [name, unit] : table)
        unitOfMeasureMap.insert(QString::fromUtf8(name), QLatin1String(unit));
}

QString unitOfMeasureCode(const QString& unitText)
{
    // Read through a const reference: several threads may look up at once, none may detach.
    return std::as_const(unitOfMeasureMap).value(unitText.toLower());
}

} // namespace TB
