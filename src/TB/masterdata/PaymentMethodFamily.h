#pragma once

#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

class PaymentMethodItemEditorDelegate;
class PaymentMethodItemEditorDlg;

// Payment methods: name, deadline in days and print format (its name, or its id as a number
// when the registry lacks it; the id as Qt::UserRole). Users who create documents keep them.
struct PaymentMethodFamily : FamilyTraits<PaymentMethodFamily, PaymentMethod, PaymentMethodList>
{
    using ListModel = FamilyListModel<PaymentMethodFamily>;
    using ItemModel = FamilyItemModel<PaymentMethodFamily>;
    using Delegate = PaymentMethodItemEditorDelegate;
    using EditorDlg = PaymentMethodItemEditorDlg;
    static constexpr const char* context = "Payment Method";
    static constexpr int usedAs = RecordUses::PaymentMethod;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Payment Method", "Payment Method List");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Payment Method", "Payment Method Editor");
    static constexpr const char* icon = ":/icons/wallet.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Payment Method", "Critical error");

    static FieldTable<PaymentMethod> fields();
    static bool mayChange() { return currentUser.hasRight(User::RIGHT_DOCUMENTS); }
    // A new method starts with the first format still offered, the current whole-forint invoice
    // layout that the starting methods use too, not with an obsolete one the editor cannot show.
    static PaymentMethod newRecord()
    {
        for (const DocumentFormatChoice& format : documentFormatChoices())
            if (format.offered)
                return PaymentMethod(-1, QString(), 0, format.id);
        return PaymentMethod(-1, QString(), 0, 0);
    }
};

using PaymentMethodListTableModel = PaymentMethodFamily::ListModel;
using PaymentMethodItemTableModel = PaymentMethodFamily::ItemModel;

} // namespace TB
