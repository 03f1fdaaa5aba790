#include "TB/app/Wiring.h"

#include "nav/api/SoftwareType.h"

#include "TB/app/MainWindows.h"
#include "TB/foundation/Version.h"
#include "VX/gui/ImportInvoiceDlg.h"

namespace TB {

void wireLayers()
{
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.majorVersion = programMajor;
    identification.minorVersion = programMinor;
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
    MainWindows::registerWindow(QStringLiteral("actionImport_invoices"),
                                [](QWidget* parent) { return new VX::ImportInvoiceDlg(parent, Qt::SubWindow); });
}

} // namespace TB
