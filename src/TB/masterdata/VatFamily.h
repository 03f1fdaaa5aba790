#pragma once

#include "TB/listframework/FamilyTraits.h"
#include "TB/listframework/ListTableModelT.h"
#include "TB/masterdata/Vat.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

class VatItemEditorDelegate;
class VatItemEditorDlg;

// VAT rates on the list and editor framework: name, percentage and exemption (its text shown,
// its code as Qt::UserRole). Users who create documents keep them.
struct VatFamily : FamilyTraits<VatFamily, Vat, VatList>
{
    using ListModel = FamilyListModel<VatFamily>;
    using ItemModel = FamilyItemModel<VatFamily>;
    using Delegate = VatItemEditorDelegate;
    using EditorDlg = VatItemEditorDlg;
    static constexpr const char* context = "Vat";
    static constexpr int usedAs = RecordUses::VatRate;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Vat", "Vat list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Vat", "Vat editor");
    static constexpr const char* icon = ":/icons/run-configure.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Vat", "Critical error");

    static FieldTable<Vat> fields();
    static bool mayChange() { return currentUser.hasRight(User::RIGHT_DOCUMENTS); }
    // The process-wide list takes a saved rate at once; a delete reaches it with the next check
    // of the change counters (TableChanges).
    static bool save(Vat& vat, QSqlDatabase& db, QString& error)
    {
        if (!FamilyTraits::save(vat, db, error))
            return false;
        reloadVatList();
        return true;
    }
};

using VatListTableModel = VatFamily::ListModel;
using VatItemTableModel = VatFamily::ItemModel;

} // namespace TB
