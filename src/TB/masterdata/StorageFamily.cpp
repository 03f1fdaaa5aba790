/*
 * Describes a storage to the table models as two fields, the name with the same 100 that
 * Storage::table() declares for FNEV, and the type, whose text comes from storageTypeNames.
 */
#include "TB/masterdata/StorageFamily.h"

namespace TB {

namespace {
FieldTable<Storage> storageFields()
{
    return {"Basic",
            {Qt::DisplayRole, Qt::UserRole},
            {textField<Storage>(QT_TRANSLATE_NOOP("Basic", "Name"), &Storage::getName, &Storage::setName, 100),
             codeField<Storage>(QT_TRANSLATE_NOOP("Basic", "Type"), &Storage::type, &Storage::setType, &storageTypeNames)}};
}
}

StorageListTableModel::StorageListTableModel(StorageList* list, DBConnection* connection)
    : ListTableModelT(list, connection, storageFields())
{
}

StorageItemTableModel::StorageItemTableModel(Storage* storage) : ItemTableModelT(storage, storageFields())
{
}

} // namespace TB
