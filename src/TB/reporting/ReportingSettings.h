#pragma once

#include "TB/reporting/NAVOnlineCommunicator.h"

namespace TB {

class Settings;

// The tax authority's client configured from the company-wide settings: test mode and the two
// endpoint roots, and the developer named in the software block. The time-outs stay as they are.
// Called whenever the settings object has been loaded or saved.
void applyReportingSettings(const Settings& settings);

// The configuration those settings give, on top of the current one.
NAVOnlineConfiguration reportingConfiguration(const Settings& settings);

} // namespace TB
