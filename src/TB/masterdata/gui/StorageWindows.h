/*
 * Declares the editing and listing windows of storages: a delegate with the input rows, an editor
 * dialog that checks the record and a list dialog that adds nothing to its template.
 */
#pragma once

#include "TB/listframework/gui/FieldEditorDelegate.h"
#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/masterdata/StorageFamily.h"

namespace TB {

// Name (100 characters) and the type chosen by its code.
class StorageItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit StorageItemEditorDelegate(QObject* parent = nullptr);
};

class StorageItemEditorDlg : public ItemEditorDlgT<StorageFamily>
{
    Q_OBJECT

public:
    using ItemEditorDlgT::ItemEditorDlgT;
    // Only the name is checked; the type is not.
    bool validate(QString& error) override;
};

class StorageItemListDlg : public ItemListDlgT<StorageFamily>
{
    Q_OBJECT

public:
    using ItemListDlgT::ItemListDlgT;
};

} // namespace TB
