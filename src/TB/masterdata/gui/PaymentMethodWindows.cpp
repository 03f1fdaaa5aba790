#include "TB/masterdata/gui/PaymentMethodWindows.h"

#include "KM/StringValidator.h"

namespace TB {

PaymentMethodItemEditorDelegate::PaymentMethodItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({RowEditor::lineEdit(new KM::StringValidator(this, 0, 70)), RowEditor::spinBox(0, 365),
             RowEditor::comboBox([]() {
                 QList<QPair<QString, QVariant>> entries;
                 for (const DocumentFormatChoice& format : documentFormatChoices())
                     if (!format.obsolete)
                         entries.append({format.name, format.id});
                 return entries;
             })});
}

bool PaymentMethodItemEditorDlg::validate(QString& error)
{
    const PaymentMethod* method = record();
    if (!method)
        return false;
    if (method->getName().isEmpty()) {
        error = tr("Name can not be empty!");
        return false;
    }
    if (method->deadlineDays() < 0) {
        error = tr("Number of days can not be less then zero!");
        return false;
    }
    if (method->documentFormat() <= 0) {
        error = tr("You should select a report format!");
        return false;
    }
    return textsFit(error);
}

} // namespace TB
