#include "TB/foundation/Currency.h"

#include "TB/foundation/MessageService.h"

#include <QCoreApplication>

namespace TB {

const SqlTable<Currency>& Currency::table()
{
    static const auto table = SqlTable<Currency>(QStringLiteral("TVALUTAK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &Currency::getId, &Currency::setId)
                                  .column(QStringLiteral("FJEL"), &Currency::getName, &Currency::setName)
                                  .column(QStringLiteral("FKOD"), &Currency::getCode, &Currency::setCode)
                                  .stamped()
                                  .orderedBy(QStringLiteral("FKOD"));
    return table;
}

bool Currency::saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
{
    return table().save(db, *this, userId, errorText);
}

bool Currency::deleteFromDB(const QSqlDatabase& db, QString& errorText) const
{
    return table().remove(db, *this, errorText);
}

void CurrencyList::loadFromDB(QSqlDatabase& db)
{
    QString errorText;
    if (!Currency::table().loadAll(db, *this, errorText))
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("CurrencyList.loadFromDB:\n") + errorText);
}

} // namespace TB
