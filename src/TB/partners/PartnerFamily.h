#pragma once

#include "TB/listframework/FamilyTraits.h"
#include "TB/partners/PartnerItemTableModel.h"
#include "TB/partners/PartnerList.h"
#include "TB/partners/PartnerListTableModel.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

class PartnerItemEditorDelegate;
class PartnerItemEditorDlg;

// The partners on the list and editor framework; users who keep the master data or issue
// documents may change them.
struct PartnerFamily : FamilyTraits<PartnerFamily, Partner, PartnerList>
{
    using ListModel = PartnerListTableModel;
    using ItemModel = PartnerItemTableModel;
    using Delegate = PartnerItemEditorDelegate;
    using EditorDlg = PartnerItemEditorDlg;
    static constexpr const char* context = "Partner";
    static constexpr int usedAs = RecordUses::Partner;
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Partner", "Partner list");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Partner", "Partner editor");
    static constexpr const char* icon = ":/icons/partners.png";
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Partner", "Critical error");

    static bool mayChange()
    {
        return currentUser.hasRight(User::RIGHT_MAINTENANCE) || currentUser.hasRight(User::RIGHT_DOCUMENTS);
    }

    // The check list of the notification kinds needs room.
    template <typename Dialog>
    static void setUpEditor(Dialog& dialog)
    {
        dialog.tviewItemEditor->setRowHeight(PartnerItemTableModel::NotificationsRow, 180);
    }
};

} // namespace TB
