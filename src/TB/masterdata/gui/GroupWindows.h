#pragma once

#include "TB/listframework/gui/FieldEditorDelegate.h"
#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/masterdata/GroupFamily.h"

namespace TB {

// Name (70 characters), description (255) and the function chosen by its code.
class GroupItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit GroupItemEditorDelegate(QObject* parent = nullptr);
};

class GroupItemEditorDlg : public ItemEditorDlgT<GroupFamily>
{
    Q_OBJECT

public:
    using ItemEditorDlgT::ItemEditorDlgT;
    bool validate(QString& error) override;
};

class GroupItemListDlg : public ItemListDlgT<GroupFamily>
{
    Q_OBJECT

public:
    using ItemListDlgT::ItemListDlgT;
};

// Name (70 characters), description (255) and the group chosen among the groups by id.
class GroupTypeItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit GroupTypeItemEditorDelegate(GroupList* groups, QObject* parent = nullptr);
};

class GroupTypeItemEditorDlg : public ItemEditorDlgT<GroupTypeFamily>
{
    Q_OBJECT

public:
    using ItemEditorDlgT::ItemEditorDlgT;
    // A name and a group.
    bool validate(QString& error) override;
};

// The group types with the groups of the same moment, which the editor offers.
class GroupTypeItemListDlg : public ItemListDlgT<GroupTypeFamily>
{
    Q_OBJECT

public:
    using ItemListDlgT::ItemListDlgT;

    // A new type starts in the first group by name, when there is one.
    void newItem() override;

protected:
    // The list shows the names of the groups.
    QStringList followedTables() const override { return {GroupType::table().name(), Group::table().name()}; }
    std::unique_ptr<GroupTypeItemTableModel> makeItemModel(GroupType* record) override;
    std::unique_ptr<GroupTypeItemEditorDelegate> makeDelegate(GroupType* record) override;
};

} // namespace TB
