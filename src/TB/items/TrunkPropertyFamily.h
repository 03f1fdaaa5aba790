#pragma once

#include "TB/items/TrunkProperty.h"
#include "TB/items/TrunkPropertyModels.h"
#include "TB/listframework/FamilyTraits.h"
#include "TB/shell/User.h"

#include <QtGlobal>

namespace TB {

class TrunkPropertyItemEditorDlg;
class TrunkPropertyItemEditorDelegate;

// The item property definitions on the list and editor framework.
struct TrunkPropertyFamily : FamilyTraits<TrunkPropertyFamily, TrunkProperty, TrunkPropertyList>
{
    using ListModel = TrunkPropertyListTableModel;
    using ItemModel = TrunkPropertyItemTableModel;
    using Delegate = TrunkPropertyItemEditorDelegate;
    using EditorDlg = TrunkPropertyItemEditorDlg;
    static constexpr const char* context = "Trunk Property";
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("Trunk Property", "Trunk Property List");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("Trunk Property", "Trunk Property Editor");
    static constexpr const char* icon = ":/icons/plusextra.png";
    // The title of the framework's failed-save box, in the family's context.
    static constexpr const char* saveErrorTitle = QT_TRANSLATE_NOOP("Trunk Property", "Critical error");

    static bool mayChange() { return currentUser.hasRight(User::RIGHT_MAINTENANCE); }
};

} // namespace TB
