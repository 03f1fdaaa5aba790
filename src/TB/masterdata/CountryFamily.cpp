/*
 * Supplies the list and item models of countries and currencies with their field tables. Both
 * models of a record type share one table, so a field changed there changes in the list and the
 * item model alike.
 */
#include "TB/masterdata/CountryFamily.h"

namespace TB {

namespace {
// The numbers 100 and 10 equal the widths Country::table() gives FNEV and FKOD; keep them in step.
FieldTable<Country> countryFields()
{
    return {"Basic",
            {Qt::DisplayRole},
            {textField<Country>(QT_TRANSLATE_NOOP("Basic", "Name"), &Country::getName, &Country::setName, 100),
             textField<Country>(QT_TRANSLATE_NOOP("Basic", "Code"), &Country::code, &Country::setCode, 10)}};
}

// The symbol is stored as the currency's name, hence getName and setName.
FieldTable<Currency> currencyFields()
{
    return {"Basic",
            {Qt::DisplayRole},
            {textField<Currency>(QT_TRANSLATE_NOOP("Basic", "Currency symbol"), &Currency::getName, &Currency::setName, 100),
             textField<Currency>(QT_TRANSLATE_NOOP("Basic", "Code"), &Currency::code, &Currency::setCode, 10)}};
}
}

CountryListTableModel::CountryListTableModel(CountryList* list, DBConnection* connection)
    : ListTableModelT(list, connection, countryFields())
{
}

CountryItemTableModel::CountryItemTableModel(Country* country) : ItemTableModelT(country, countryFields())
{
}

CurrencyListTableModel::CurrencyListTableModel(CurrencyList* list, DBConnection* connection)
    : ListTableModelT(list, connection, currencyFields())
{
}

CurrencyItemTableModel::CurrencyItemTableModel(Currency* currency) : ItemTableModelT(currency, currencyFields())
{
}

} // namespace TB
