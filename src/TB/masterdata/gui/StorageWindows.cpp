/*
 * Sets up the two input rows of the storage editor and refuses a storage without a name.
 */
#include "TB/masterdata/gui/StorageWindows.h"

namespace TB {

StorageItemEditorDelegate::StorageItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({columnLineEdit(Storage::table(), "FNEV"), RowEditor::codeComboBox(storageTypeNames)});
}

bool StorageItemEditorDlg::validate(QString& error)
{
    // The condition describes the bad record: an empty name brings up the message.
    return passes("TB::StorageItemEditorDlg",
                  {{[](const Storage& storage) { return storage.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::StorageItemEditorDlg", "Name can not be empty!")}},
                  error);
}

} // namespace TB
