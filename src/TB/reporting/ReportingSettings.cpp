#include "TB/reporting/ReportingSettings.h"

#include "nav/api/SoftwareType.h"

#include "TB/foundation/Settings.h"

namespace TB {

NAVOnlineConfiguration reportingConfiguration(const Settings& settings)
{
    NAVOnlineConfiguration configuration = NAVOnlineCommunicator::configuration();
    configuration.testMode = settings.isNAVOnlineInvoiceTestMode();
    configuration.productionRoot = settings.getNAVOnlineInvoiceProductionUrl();
    configuration.testRoot = settings.getNAVOnlineInvoiceTestUrl();
    return configuration;
}

void applyReportingSettings(const Settings& settings)
{
    NAVOnlineCommunicator::setConfiguration(reportingConfiguration(settings));
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.developerName = settings.getNAVOnlineInvoiceSoftwareDevName();
    identification.developerContact = settings.getNAVOnlineInvoiceSoftwareDevContact();
    identification.developerTaxNumber = settings.getNAVOnlineInvoiceSoftwareDevTaxNumber();
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
}

} // namespace TB
