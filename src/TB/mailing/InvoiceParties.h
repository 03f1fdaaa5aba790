#pragma once

#include "TB/document/DocumentParty.h"

namespace TB {

class Partner;
class Settings;

// The seller block of a new invoice: the company of the settings.
DocumentParty sellerFromSettings(const Settings& company);
// The customer block of a new invoice: the partner, with the fields a customer block stores.
DocumentParty customerFromPartner(const Partner& partner);

} // namespace TB
