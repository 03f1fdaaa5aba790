#include "TB/app/Wiring.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentMigration.h"
#include "TB/foundation/Version.h"
#include "TB/listframework/StampingUser.h"
#include "TB/mailing/gui/MailAttachment.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/shell/User.h"
#include "nav/api/SoftwareType.h"

namespace TB {

void wireLayers()
{
    setStampingUser([]() { return currentUserId.value(); });
    setDocumentFormatChoices([]() {
        QList<DocumentFormatChoice> choices;
        for (const Document::DocumentFormat& format : std::as_const(documentFormats))
            choices.append({format.getId(), format.getName(), format.obsolete});
        return choices;
    });
    registerDocumentDataMigrations();
    installMailPdfMaker();
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.majorVersion = programMajor;
    identification.minorVersion = programMinor;
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
}

} // namespace TB
