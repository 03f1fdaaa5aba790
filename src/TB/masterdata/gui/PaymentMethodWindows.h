#pragma once

#include "TB/listframework/gui/FieldEditorDelegate.h"
#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/masterdata/PaymentMethodFamily.h"

namespace TB {

// Name (70 characters), deadline (0 to 365 days) and the format chosen among the formats still
// offered.
class PaymentMethodItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit PaymentMethodItemEditorDelegate(QObject* parent = nullptr);
};

class PaymentMethodItemEditorDlg : public ItemEditorDlgT<PaymentMethodFamily>
{
    Q_OBJECT

public:
    using ItemEditorDlgT::ItemEditorDlgT;
    // A name, days not below zero and a format.
    bool validate(QString& error) override;
};

// The payment method list: from the menu, and as a picker of the document editor.
class PaymentMethodItemListDlg : public ItemListDlgT<PaymentMethodFamily>
{
    Q_OBJECT

public:
    using ItemListDlgT::ItemListDlgT;
};

} // namespace TB
