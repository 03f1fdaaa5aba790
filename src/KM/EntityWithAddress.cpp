/*
 * Builds the one-line street address from the stored parts, adding a translated caption to each
 * optional part that is set.
 */
#include "KM/EntityWithAddress.h"

#include <QCoreApplication>

namespace KM {

QString EntityWithAddress::addressText() const
{
    QString text = publicPlaceName + QLatin1Char(' ') + publicPlaceType + QLatin1Char(' ') + houseNumber;
    const struct
    {
        const QString& part;
        const char* suffix;
    } parts[] = {{building, QT_TRANSLATE_NOOP("QObject", " building")},
                 {staircase, QT_TRANSLATE_NOOP("QObject", " stair ")},
                 {floor, QT_TRANSLATE_NOOP("QObject", " floor")},
                 {door, QT_TRANSLATE_NOOP("QObject", " door")}};
    // Empty parts leave no trace: building "A" and floor "2" alone append " A building 2 floor"
    // when untranslated.
    for (const auto& p : parts)
        if (!p.part.isEmpty())
            text += QLatin1Char(' ') + p.part + QCoreApplication::translate("QObject", p.suffix);
    return text;
}

} // namespace KM
