/*
 * Copies the reporting settings into the configuration held by NAVOnlineCommunicator and the
 * default identification held by NAVAPI::SoftwareType, reading each current value first and
 * overwriting only the fields that the settings supply.
 */
#include "TB/reporting/ReportingSettings.h"

#include "nav/api/SoftwareType.h"

#include "TB/foundation/Settings.h"

#include <QStringList>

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
    // Starts from the current identification, so whatever it holds besides the three developer
    // fields is written back unchanged.
    NAVAPI::SoftwareIdentification identification = NAVAPI::SoftwareType::defaultIdentification();
    identification.developerName = settings.getNAVOnlineInvoiceSoftwareDevName();
    identification.developerContact = settings.getNAVOnlineInvoiceSoftwareDevContact();
    identification.developerTaxNumber = settings.getNAVOnlineInvoiceSoftwareDevTaxNumber();
    NAVAPI::SoftwareType::setDefaultIdentification(identification);
}

bool followReportingSettings(const Settings& earlier, const Settings& settings)
{
    // Must list the same six values that the two functions above read: a setting missing here
    // would not be applied when it alone changed. The comparison goes by position, so swapping the
    // two URLs counts as a change.
    const auto taken = [](const Settings& s) {
        return QStringList{s.isNAVOnlineInvoiceTestMode() ? QStringLiteral("test") : QStringLiteral("production"),
                           s.getNAVOnlineInvoiceProductionUrl(),
                           s.getNAVOnlineInvoiceTestUrl(),
                           s.getNAVOnlineInvoiceSoftwareDevName(),
                           s.getNAVOnlineInvoiceSoftwareDevContact(),
                           s.getNAVOnlineInvoiceSoftwareDevTaxNumber()};
    };
    if (taken(earlier) == taken(settings))
        return false;
    applyReportingSettings(settings);
    return true;
}

} // namespace TB
