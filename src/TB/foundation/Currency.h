#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"
#include "TB/foundation/TableList.h"

#include <QIcon>
#include <QSqlDatabase>
#include <QString>

namespace TB {

// A currency; its name is the symbol (FJEL), its code such as "HUF" (FKOD). The record lives in
// the foundation because the company record holds one; its windows belong to the master data.
class Currency : public KM::TAbstractID<int, QString>, public StoredRecord<Currency>
{
public:
    Currency() : KM::TAbstractID<int, QString>(-1) {}
    Currency(int id, const QString& symbol, const QString& code) : KM::TAbstractID<int, QString>(id, symbol), currencyCode(code)
    {
    }
    Currency(const Currency& other) = default;
    Currency& operator=(const Currency& other)
    {
        KM::TAbstractID<int, QString>::operator=(other);
        StoredRecord<Currency>::operator=(other);
        currencyCode = other.currencyCode;
        return *this;
    }
    ~Currency() override = default;

    QString code() const { return currencyCode; }
    QString getCode() const { return currencyCode; }
    void setCode(const QString& newCode)
    {
        if (currencyCode != newCode)
            currencyCode = newCode;
    }

    // The currency as the windows name it: "Ft (HUF)", or the code alone where the symbol is
    // the code ("EUR", not "EUR (EUR)").
    QString shownName() const
    {
        if (getName().trimmed().isEmpty() || getName().trimmed().compare(currencyCode.trimmed(), Qt::CaseInsensitive) == 0)
            return currencyCode;
        return getName() + QStringLiteral(" (") + currencyCode + QLatin1Char(')');
    }

    static const SqlTable<Currency>& table();

private:
    QString currencyCode;
};

// Every currency in code order; a failed load shows the error and leaves the list empty.
class CurrencyList : public TableList<Currency>
{
public:
    CurrencyList() : TableList<Currency>("CurrencyList", false) {}

    // Copy the first currency whose symbol (name) or code equals the text exactly into found;
    // false with found untouched when none has it.
    bool findByName(const QString& symbol, Currency& found) const;
    bool findByCode(const QString& code, Currency& found) const;

    // Appends an entry per accepted currency to a combo box: its shown name, the id as the
    // Qt::UserRole data (callers select by id, never by text).
    template <typename ComboBox>
    void fillComboBox(ComboBox* combo, bool clear)
    {
        if (clear)
            combo->clear();
        for (const Currency& currency : std::as_const(*this))
            if (acceptsItem(currency))
                combo->insertItem(combo->count(), QIcon(), currency.shownName(), currency.getId());
    }
};

} // namespace TB
