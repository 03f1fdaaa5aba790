/*
 * Supplies the input rows of the country and currency editors and the checks on their records.
 * Each validate() hands passes() a list of tests paired with messages, where a test returns true
 * when the record breaks the rule.
 */
#include "TB/masterdata/gui/CountryWindows.h"

namespace TB {

CountryItemEditorDelegate::CountryItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows(
        {columnLineEdit(Country::table(), "FNEV", Length::Required), columnLineEdit(Country::table(), "FKOD", Length::Exact)});
}

bool CountryItemEditorDlg::validate(QString& error)
{
    // Only the length of the code is tested: "HU" passes, an empty code or "HUN" does not.
    return passes("TB::CountryItemEditorDlg",
                  {{[](const Country& country) { return country.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::CountryItemEditorDlg", "Name can not be empty!")},
                   {[](const Country& country) { return country.code().size() != 2; },
                    QT_TRANSLATE_NOOP("TB::CountryItemEditorDlg", "Invalid code (2 characters)!")}},
                  error);
}

CurrencyItemEditorDelegate::CurrencyItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    // The symbol, column FJEL, may vary in length but is required; the code has a fixed length.
    setRows(
        {columnLineEdit(Currency::table(), "FJEL", Length::Required), columnLineEdit(Currency::table(), "FKOD", Length::Exact)});
}

bool CurrencyItemEditorDlg::validate(QString& error)
{
    // The symbol is held as the record's name, hence the test on getName(). "HUF" passes as a
    // code, "Ft" would not.
    return passes("TB::CurrencyItemEditorDlg",
                  {{[](const Currency& currency) { return currency.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::CurrencyItemEditorDlg", "Symbol can not be empty!")},
                   {[](const Currency& currency) { return currency.code().size() != 3; },
                    QT_TRANSLATE_NOOP("TB::CurrencyItemEditorDlg", "Invalid code (3 characters)!")}},
                  error);
}

} // namespace TB
