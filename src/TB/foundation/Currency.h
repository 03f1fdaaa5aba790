#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/foundation/SqlTable.h"

#include <QSqlDatabase>
#include <QString>

namespace TB {

// A currency; its name is the symbol (FJEL), its code such as "HUF" (FKOD). The record lives in
// the foundation because the company record holds one; its windows belong to the master data.
class Currency : public KM::TAbstractID<int, QString>
{
public:
    Currency() : KM::TAbstractID<int, QString>(-1) {}
    Currency(int id, const QString& symbol, const QString& code)
        : KM::TAbstractID<int, QString>(id, symbol), code(code) {}
    Currency(const Currency& other) = default;
    Currency& operator=(const Currency& other)
    {
        KM::TAbstractID<int, QString>::operator=(other);
        code = other.code;
        return *this;
    }
    ~Currency() override = default;

    QString getCode() const { return code; }
    void setCode(const QString& newCode)
    {
        if (code != newCode)
            code = newCode;
    }

    // Update-then-insert of the row; a new currency gets the id the database gave it.
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText);
    // False with an empty error text when the row was already gone.
    bool deleteFromDB(const QSqlDatabase& db, QString& errorText) const;

    static const SqlTable<Currency>& table();

    QString code;
};

class CurrencyList : public AbstractList<Currency>
{
public:
    // Reads every currency; on failure shows the error and leaves the list empty.
    virtual void loadFromDB(QSqlDatabase& db);
};

} // namespace TB
