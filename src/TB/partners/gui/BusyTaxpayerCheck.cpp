/*
 * Keeps a scoped BusyWindow alive around the query, so its destructor runs on return and on an
 * exception alike.
 */
#include "TB/partners/gui/BusyTaxpayerCheck.h"

#include "TB/foundation/gui/BusyWindow.h"
#include "TB/reporting/TaxpayerCheck.h"

#include <QApplication>

namespace TB {

QList<TaxNumberCheck> checkTaxpayersBehindBusyWindow(const QStringList& taxNumbers)
{
    BusyWindow busy(QApplication::activeWindow());
    return checkTaxpayersOnline(taxNumbers);
}

} // namespace TB
