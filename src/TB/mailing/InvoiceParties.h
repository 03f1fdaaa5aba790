#pragma once

#include "TB/document/DocumentParty.h"

namespace TB {

class Partner;

// The customer block of a new invoice: the partner, with the fields a customer block stores.
DocumentParty customerFromPartner(const Partner& partner);

} // namespace TB
