#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/StoredRecord.h"
#include "TB/foundation/TableList.h"

#include <QIcon>
#include <QSqlDatabase>
#include <QString>

namespace TB {

// A country of the register: its name and its two-character code. Addresses keep both as texts
// and never refer to the record.
class Country : public KM::TAbstractID<int, QString>, public StoredRecord<Country>
{
public:
    Country() : KM::TAbstractID<int, QString>(-1) {}
    Country(int id, const QString& name, const QString& code) : KM::TAbstractID<int, QString>(id, name), countryCode(code) {}

    QString code() const { return countryCode; }
    void setCode(const QString& code) { countryCode = code; }

    static const SqlTable<Country>& table();

private:
    QString countryCode;
};

// Every country in name order.
class CountryList : public TableList<Country>
{
public:
    CountryList() : TableList<Country>("CountryList", true) {}

    // Copies the first country whose code equals the text exactly into found; false with
    // found untouched when none has it.
    bool findByCode(const QString& code, Country& found) const;

    // Appends an entry per accepted country to a combo box: the name, with the code as the
    // Qt::UserRole data (callers select by code).
    template <typename ComboBox>
    void fillComboBox(ComboBox* combo, bool clear)
    {
        if (clear)
            combo->clear();
        for (const Country& country : std::as_const(*this))
            if (acceptsItem(country))
                combo->insertItem(combo->count(), QIcon(), country.getName(), country.code());
    }
};

} // namespace TB
