#pragma once

#include "TB/listframework/gui/FieldEditorDelegate.h"
#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/masterdata/VatFamily.h"

namespace TB {

// Name (at most 70 characters), percentage and the exemption code chosen from its texts.
class VatItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit VatItemEditorDelegate(QObject* parent = nullptr);
};

class VatItemEditorDlg : public ItemEditorDlgT<VatFamily>
{
    Q_OBJECT

public:
    using ItemEditorDlgT::ItemEditorDlgT;
    // A name; a percentage from 0 up to but not including 100, with at most two decimals; at 0 %
    // an exemption or out-of-scope case of the tax authority.
    bool validate(QString& error) override;
};

// The VAT list window: from the menu, and as a picker of the item editor.
class VatItemListDlg : public ItemListDlgT<VatFamily>
{
    Q_OBJECT

public:
    using ItemListDlgT::ItemListDlgT;
};

} // namespace TB
