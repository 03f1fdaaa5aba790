#include "TB/masterdata/gui/VatWindows.h"

namespace TB {

VatItemEditorDelegate::VatItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows(
        {columnLineEdit(Vat::table(), "FNEV"), RowEditor::doubleSpinBox(0, 100, 2), RowEditor::codeComboBox(vatExemptionNames)});
}

bool VatItemEditorDlg::validate(QString& error)
{
    return passes(
        "TB::VatItemEditorDlg",
        {{[](const Vat& vat) { return vat.getName().isEmpty(); },
          QT_TRANSLATE_NOOP("TB::VatItemEditorDlg", "Name can not be empty!")},
         {[](const Vat& vat) { return vat.percentage() < 0 || vat.percentage() >= 100; },
          QT_TRANSLATE_NOOP("TB::VatItemEditorDlg",
                            "VAT percentage should be greater than or equal with zero and less then 100!")},
         // A rate stored earlier may have more: the invoice data would report it as another one.
         {[](const Vat& vat) { return !vat.hasReportablePercentage(); },
          QT_TRANSLATE_NOOP("TB::VatItemEditorDlg", "The VAT percentage can have at most two decimals: the invoice data "
                                                    "reported to the tax authority carries no more.")},
         // The tax authority takes a rate of 0 % only with the case that makes it 0 %.
         {[](const Vat& vat) { return vat.percentage() == 0 && !vat.hasReportedCase(); },
          QT_TRANSLATE_NOOP("TB::VatItemEditorDlg", "A VAT rate of 0 % needs an exemption or out-of-scope case: choose it under "
                                                    "\"Marking tax exemption\".")}},
        error);
}

} // namespace TB
