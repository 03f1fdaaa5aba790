#include "TB/masterdata/gui/VatWindows.h"

#include "KM/StringValidator.h"

namespace TB {

VatItemEditorDelegate::VatItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({RowEditor::lineEdit(new KM::StringValidator(this, 0, 70)), RowEditor::doubleSpinBox(0, 100, 2),
             RowEditor::codeComboBox(vatExemptionNames)});
}

bool VatItemEditorDlg::validate(QString& error)
{
    const Vat* vat = record();
    if (!vat)
        return false;
    if (vat->getName().isEmpty()) {
        error = tr("Name can not be empty!");
        return false;
    }
    if (vat->percentage() < 0 || vat->percentage() >= 100) {
        error = tr("VAT percentage should be greater than or equal with zero and less then 100!");
        return false;
    }
    return textsFit(error);
}

} // namespace TB
