#include "TB/app/Wiring.h"

#include "TB/document/DocumentMigration.h"
#include "TB/foundation/Version.h"
#include "TB/listframework/StampingUser.h"
#include "TB/shell/User.h"
#include "nav/api/SoftwareType.h"

namespace TB {

void wireLayers()
{
    setStampingUser([]() { return currentUserId.value(); });
    registerDocumentDataMigrations();
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.majorVersion = programMajor;
    identification.minorVersion = programMinor;
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
}

} // namespace TB
