/*
 * Supplies the translated refusal that save() and remove() report when mayChange() is false.
 */
#include "TB/listframework/FamilyTraits.h"

#include <QCoreApplication>

namespace TB {

QString noRightToChangeText()
{
    return QCoreApplication::translate("Basic", "The logged-in user has no right to change these records.");
}

} // namespace TB
