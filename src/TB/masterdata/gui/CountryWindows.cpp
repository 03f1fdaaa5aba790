#include "TB/masterdata/gui/CountryWindows.h"

#include "KM/StringValidator.h"

namespace TB {

CountryItemEditorDelegate::CountryItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    // The code is exactly as long as the editor takes it; the name must not be empty.
    const int code = Country::table().editorWidth(QStringLiteral("FKOD"));
    setRows({RowEditor::lineEdit(new KM::StringValidator(this, 1, Country::table().editorWidth(QStringLiteral("FNEV")))),
             RowEditor::lineEdit(new KM::StringValidator(this, code, code))});
}

bool CountryItemEditorDlg::validate(QString& error)
{
    return passes("TB::CountryItemEditorDlg",
                  {{[](const Country& country) { return country.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::CountryItemEditorDlg", "Name can not be empty!")},
                   {[](const Country& country) { return country.code().size() != 2; },
                    QT_TRANSLATE_NOOP("TB::CountryItemEditorDlg", "Invalid code (2 characters)!")}},
                  error);
}

CurrencyItemEditorDelegate::CurrencyItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    const int code = Currency::table().editorWidth(QStringLiteral("FKOD"));
    setRows({RowEditor::lineEdit(new KM::StringValidator(this, 1, Currency::table().editorWidth(QStringLiteral("FJEL")))),
             RowEditor::lineEdit(new KM::StringValidator(this, code, code))});
}

bool CurrencyItemEditorDlg::validate(QString& error)
{
    return passes("TB::CurrencyItemEditorDlg",
                  {{[](const Currency& currency) { return currency.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::CurrencyItemEditorDlg", "Symbol can not be empty!")},
                   {[](const Currency& currency) { return currency.code().size() != 3; },
                    QT_TRANSLATE_NOOP("TB::CurrencyItemEditorDlg", "Invalid code (3 characters)!")}},
                  error);
}

} // namespace TB
