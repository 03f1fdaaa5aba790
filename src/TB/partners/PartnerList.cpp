#include "TB/partners/PartnerList.h"

#include "TB/foundation/MessageService.h"

#include <QCoreApplication>

namespace TB {

bool PartnerList::loadFromDB(const QSqlDatabase& db)
{
    QString errorText;
    QList<Currency> currencies;
    if (!Currency::table().loadAll(db, currencies, errorText) || !load(db, errorText)) {
        clear();
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("PartnerList.loadFromDB:\n") + errorText);
        return false;
    }
    for (Partner& partner : *this)
        partner.completeCurrency(currencies);
    return true;
}

void PartnerList::clearFilter() { typeFilter.clear(); }

void PartnerList::addFilter(int partnerType) { typeFilter.append(partnerType); }

bool PartnerList::acceptsItem(const Partner& partner) { return typeFilter.isEmpty() || typeFilter.contains(partner.getType()); }

} // namespace TB
