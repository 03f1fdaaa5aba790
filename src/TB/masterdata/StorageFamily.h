/*
 * Ties the Storage record and its list to the generic list and editor framework. The templates
 * take their titles, field table and permission check from the traits struct, and the aliases at
 * the end name the resulting table models.
 */
#pragma once

#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/masterdata/Storage.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

// Forward declarations are enough for the aliases in the traits; code that creates the delegate or
// the dialog needs the full definitions.
class StorageItemEditorDelegate;
class StorageItemEditorDlg;

// Storages and cost centres: name and type (its text; the type as Qt::UserRole). Either the
// right "Maintenance" or the right "Storage" keeps them.
struct StorageFamily : FamilyTraits<StorageFamily, Storage, StorageList>
{
    using ListModel = FamilyListModel<StorageFamily>;
    using ItemModel = FamilyItemModel<StorageFamily>;
    using Delegate = StorageItemEditorDelegate;
    using EditorDlg = StorageItemEditorDlg;
    static constexpr const char* context = "Storage";
    static constexpr int usedAs = RecordUses::Storage;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Storage", "Storage list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Storage", "Storage editor");
    static constexpr const char* icon = ":/icons/storages.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Storage", "Critical error");

    // The name field is given its column, FNEV, rather than a number, so the width stays declared
    // in one place, Storage::table().
    static FieldTable<Storage> fields()
    {
        return {"Basic",
                {Qt::DisplayRole, Qt::UserRole},
                {columnTextField<Storage>(QT_TRANSLATE_NOOP("Basic", "Name"), &Storage::getName, &Storage::setName, "FNEV"),
                 codeField<Storage>(QT_TRANSLATE_NOOP("Basic", "Type"), &Storage::type, &Storage::setType, &storageTypeNames)}};
    }
    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE) || currentUser.hasRight(User::RIGHT_STORAGE); }
};

using StorageListTableModel = StorageFamily::ListModel;
using StorageItemTableModel = StorageFamily::ItemModel;

} // namespace TB
