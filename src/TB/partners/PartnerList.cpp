/*
 * Loading reads the currencies first, then the partners, and last fills in each partner's default
 * currency from the currency list; a failed read goes through one helper that empties the list.
 */
#include "TB/partners/PartnerList.h"

#include "TB/foundation/MessageService.h"

#include <QCoreApplication>

namespace TB {

bool PartnerList::failed(const QString& errorText)
{
    clear();
    critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("PartnerList.loadFromDB:\n") + errorText);
    return false;
}

bool PartnerList::loadFromDB(const QSqlDatabase& db)
{
    QString errorText;
    QList<Currency> currencies;
    if (!Currency::table().loadAll(db, currencies, errorText))
        return failed(errorText);
    return loadFromDB(db, currencies);
}

bool PartnerList::loadFromDB(const QSqlDatabase& db, const QList<Currency>& currencies)
{
    QString errorText;
    if (!load(db, errorText))
        return failed(errorText);
    // Runs after the load because the currencies are matched to partners already in the list.
    for (Partner& partner : *this)
        partner.completeCurrency(currencies);
    return true;
}

void PartnerList::clearFilter() { typeFilter.clear(); }

void PartnerList::addFilter(int partnerType) { typeFilter.append(partnerType); }

// An empty filter accepts every type; added types are alternatives, so one match is enough.
bool PartnerList::acceptsItem(const Partner& partner) { return typeFilter.isEmpty() || typeFilter.contains(partner.getType()); }

} // namespace TB
