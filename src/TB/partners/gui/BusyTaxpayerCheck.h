#pragma once

#include "TB/partners/TaxNumberCheck.h"

#include <QList>
#include <QStringList>

namespace TB {

// The check of tax numbers that a saving window passes to the issuer: the service is asked
// while the active window takes no input, as the requests deliver events while they wait.
QList<TaxNumberCheck> checkTaxpayersBehindBusyWindow(const QStringList& taxNumbers);

} // namespace TB
