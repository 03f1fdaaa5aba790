#pragma once

#include "nav/api/GeneralErrorResponseType.h"

#include "TB/partners/TaxNumberCheck.h"

#include <QList>
#include <QStringList>

namespace TB {

// Asks the tax authority whether a Hungarian tax number belongs to a valid taxpayer: Valid, Invalid
// when the authority says it does not exist (or the text is no tax number), Unavailable when no
// answer could be had (network, refused credentials, the company's own tax number unusable).
// Blocks the calling thread for one request.
TaxNumberCheck checkTaxpayerOnline(const QString& taxNumber);

// The same for several numbers within one time limit (taxNumberCheckTimeout of the client's
// configuration), one answer per number in their order; Unavailable answers say in words why.
// A service that does not answer is not asked about the numbers after it, and without the
// company's access to the service nothing is asked at all.
QList<TaxNumberCheck> checkTaxpayersOnline(const QStringList& taxNumbers);

// A question about a taxpayer that the service of the mode refused for the company's access: which
// refusal and what to check where, as a sentence that continues another. Empty for any other
// failure.
QString taxpayerAccessRefusal(const NAVAPI::GeneralErrorResponseType& error);

} // namespace TB
