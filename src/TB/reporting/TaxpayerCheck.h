#pragma once

#include "TB/partners/TaxNumberCheck.h"

namespace TB {

// Asks the tax authority whether a Hungarian tax number belongs to a valid taxpayer: Valid, Invalid
// when the authority says it does not exist (or the text is no tax number), Unavailable when no
// answer could be had (network, refused credentials, the company's own tax number unusable).
// Blocks the calling thread for one request.
TaxNumberCheck checkTaxpayerOnline(const QString& taxNumber);

} // namespace TB
