#pragma once

#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/masterdata/Storage.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

class StorageItemEditorDelegate;
class StorageItemEditorDlg;

// Storages and cost centres: name and type (its text; the type as Qt::UserRole).
class StorageListTableModel : public ListTableModelT<StorageList>
{
    Q_OBJECT

public:
    StorageListTableModel(StorageList* list, DBConnection* connection);
};

class StorageItemTableModel : public ItemTableModelT<Storage>
{
    Q_OBJECT

public:
    explicit StorageItemTableModel(Storage* storage);
};

struct StorageFamily : FamilyTraits<Storage, StorageList>
{
    using ListModel = StorageListTableModel;
    using ItemModel = StorageItemTableModel;
    using Delegate = StorageItemEditorDelegate;
    using EditorDlg = StorageItemEditorDlg;
    static constexpr const char* context = "Storage";
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Storage", "Storage list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Storage", "Storage editor");
    static constexpr const char* icon = ":/icons/storages.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Storage", "Critical error");

    // Either right keeps the storages.
    static bool mayChange()
    {
        return currentUser.hasRight(User::RIGHT_MAINTENANCE) || currentUser.hasRight(User::RIGHT_STORAGE);
    }
};

} // namespace TB
