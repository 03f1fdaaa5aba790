/*
 * Looks up the conflict message at each call, so the text follows the translator installed at that
 * moment.
 */
#include "TB/lists/DocumentListActions.h"

#include <QCoreApplication>

namespace TB {
namespace DocumentListActions {

QString conflictText()
{
    return QCoreApplication::translate("TB::DocumentListActions",
                                       "The document was changed on another workstation. The list is refreshed.");
}

} // namespace DocumentListActions
} // namespace TB
