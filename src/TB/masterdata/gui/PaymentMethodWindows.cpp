/*
 * Supplies the input rows of the payment method editor and the checks on its record.
 */
#include "TB/masterdata/gui/PaymentMethodWindows.h"

namespace TB {

PaymentMethodItemEditorDelegate::PaymentMethodItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    // The formats are collected by a function, so the list is built from documentFormatChoices()
    // whenever the combo box calls it. Formats no longer offered are left out.
    setRows({columnLineEdit(PaymentMethod::table(), "FNEV"), RowEditor::spinBox(0, 365), RowEditor::comboBox([]() {
                 QList<QPair<QString, QVariant>> entries;
                 for (const DocumentFormatChoice& format : documentFormatChoices())
                     if (format.offered)
                         entries.append({format.name, format.id});
                 // Each entry pairs the text shown with the format's id as its value.
                 return entries;
             })});
}

bool PaymentMethodItemEditorDlg::validate(QString& error)
{
    // Each condition is true for a bad record and is paired with its message. Zero days pass,
    // while a format id of 0 or less counts as none chosen.
    return passes("TB::PaymentMethodItemEditorDlg",
                  {{[](const PaymentMethod& method) { return method.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::PaymentMethodItemEditorDlg", "Name can not be empty!")},
                   {[](const PaymentMethod& method) { return method.deadlineDays() < 0; },
                    QT_TRANSLATE_NOOP("TB::PaymentMethodItemEditorDlg", "Number of days can not be less then zero!")},
                   {[](const PaymentMethod& method) { return method.documentFormat() <= 0; },
                    QT_TRANSLATE_NOOP("TB::PaymentMethodItemEditorDlg", "You should select a report format!")}},
                  error);
}

} // namespace TB
