#include "TB/partners/PartnerList.h"

#include "TB/foundation/MessageService.h"
#include "TB/partners/PartnerFieldSorter.h"

#include <QCoreApplication>
#include <algorithm>

namespace TB {

bool PartnerList::loadFromDB(QSqlDatabase* db)
{
    clear();
    QString errorText;
    QList<Currency> currencies;
    const bool loaded =
        db && Currency::table().loadAll(*db, currencies, errorText) && Partner::table().loadAll(*db, *this, errorText);
    if (!loaded) {
        clear();
        if (!db)
            errorText = QCoreApplication::translate("Partner", "There is no database connection.");
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("PartnerList.loadFromDB:\n") + errorText);
        return false;
    }
    for (Partner& partner : *this)
        partner.completeCurrency(currencies);
    // The databases order names each by its own collation; users expect the Hungarian one.
    std::stable_sort(begin(), end(), PartnerFieldSorter(PartnerFieldSorter::Name, false));
    return true;
}

bool PartnerList::loadFromDB(const QSqlDatabase& db)
{
    QSqlDatabase copy(db);
    return loadFromDB(&copy);
}

void PartnerList::clearFilter() { typeFilter.clear(); }

void PartnerList::addFilter(int partnerType) { typeFilter.append(partnerType); }

bool PartnerList::acceptsItem(const Partner& partner) { return typeFilter.isEmpty() || typeFilter.contains(partner.getType()); }

} // namespace TB
