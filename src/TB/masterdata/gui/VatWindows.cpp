#include "TB/masterdata/gui/VatWindows.h"

namespace TB {

VatItemEditorDelegate::VatItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({columnLineEdit(Vat::table(), "FNEV"), RowEditor::doubleSpinBox(NumberRules::vatPercentage()),
             RowEditor::codeComboBox(vatExemptionNames)});
}

bool VatItemEditorDlg::validate(QString& error)
{
    // The record's own rules, which its save keeps too.
    const Vat* vat = record();
    if (!vat)
        return false;
    error = vat->refusal();
    return error.isEmpty() && textsFit(error);
}

} // namespace TB
