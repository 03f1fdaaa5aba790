#include "TB/masterdata/gui/StorageWindows.h"

#include "KM/StringValidator.h"

namespace TB {

StorageItemEditorDelegate::StorageItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({RowEditor::lineEdit(new KM::StringValidator(this, 0, 100)), RowEditor::codeComboBox(storageTypeNames)});
}

bool StorageItemEditorDlg::validate(QString& error)
{
    const Storage* storage = record();
    if (!storage)
        return false;
    if (storage->getName().isEmpty()) {
        error = tr("Name can not be empty!");
        return false;
    }
    return textsFit(error);
}

} // namespace TB
