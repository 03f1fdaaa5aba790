#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"

#include <QSqlDatabase>
#include <QString>

namespace TB {

// A currency; its name is the symbol (FJEL), its code such as "HUF" (FKOD).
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

    QString code;
};

class CurrencyList : public AbstractList<Currency>
{
public:
    // Reads every currency; on failure shows the error and leaves the list empty.
    virtual void loadFromDB(QSqlDatabase& db);
};

} // namespace TB
