#include "TB/masterdata/gui/CountryWindows.h"

#include "KM/StringValidator.h"

namespace TB {

CountryItemEditorDelegate::CountryItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({RowEditor::lineEdit(new KM::StringValidator(this, 1, 70)), RowEditor::lineEdit(new KM::StringValidator(this, 2, 2))});
}

bool CountryItemEditorDlg::validate(QString& error)
{
    const Country* country = record();
    if (!country)
        return false;
    if (country->getName().isEmpty()) {
        error = tr("Name can not be empty!");
        return false;
    }
    if (country->code().size() != 2) {
        error = tr("Invalid code (2 characters)!");
        return false;
    }
    return textsFit(error);
}

CurrencyItemEditorDelegate::CurrencyItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({RowEditor::lineEdit(new KM::StringValidator(this, 1, 70)), RowEditor::lineEdit(new KM::StringValidator(this, 3, 3))});
}

bool CurrencyItemEditorDlg::validate(QString& error)
{
    const Currency* currency = record();
    if (!currency)
        return false;
    if (currency->getName().isEmpty()) {
        error = tr("Symbol can not be empty!");
        return false;
    }
    if (currency->code().size() != 3) {
        error = tr("Invalid code (3 characters)!");
        return false;
    }
    return textsFit(error);
}

} // namespace TB
