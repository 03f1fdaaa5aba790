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

// Applies the settings when what applyReportingSettings takes of them differs from the earlier
// settings: a workstation follows a change another one stored, while a configuration handed in
// otherwise stays as long as the settings do not change. True when it applied them.
bool followReportingSettings(const Settings& earlier, const Settings& settings);

} // namespace TB
