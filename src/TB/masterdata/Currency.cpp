/*
 * Replaces the list's contents with the rows of TVALUTAK, in order of currency code.
 */
#include "TB/masterdata/Currency.h"

#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

namespace TB {

void CurrencyList::loadFromDB(QSqlDatabase& db)
{
    // Cleared before the query runs, so a failed read does not leave the previous rows behind.
    clear();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT FAZONOSITO, FJEL, FKOD, FIDO,  FUSER FROM TVALUTAK ORDER BY FKOD"))) {
        critical(QCoreApplication::translate("Basic", "Critical error"),
                 QStringLiteral("CurrencyList.loadFromDB:\n") + query.lastError().text());
        return;
    }
    while (query.next())
        append(Currency(query.value(0).toInt(), query.value(1).toString(), query.value(2).toString()));
}

} // namespace TB
