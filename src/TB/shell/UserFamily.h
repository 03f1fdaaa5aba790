#pragma once

#include "TB/listframework/FamilyTraits.h"
#include "TB/shell/User.h"
#include "TB/shell/UserItemTableModel.h"
#include "TB/shell/UserListTableModel.h"

#include <QList>
#include <QtGlobal>

namespace TB {

class UserEditorDlg;
class UserItemEditorDelegate;

// The users on the list and editor framework. Only administrators change users.
struct UserFamily : FamilyTraits<UserFamily, User, QList<User>>
{
    using ListModel = UserListTableModel;
    using ItemModel = UserItemTableModel;
    using Delegate = UserItemEditorDelegate;
    using EditorDlg = UserEditorDlg;
    static constexpr const char* context = "User";
    static constexpr const char* listTitle = QT_TRANSLATE_NOOP("User", "User List");
    static constexpr const char* editorTitle = QT_TRANSLATE_NOOP("User", "User Editor");
    static constexpr const char* icon = ":/icons/user.png";

    static bool mayChange() { return currentUser.hasRight(User::RIGHT_ADMIN); }
    // The user records check the right themselves, and say which one.
    static bool save(User& user, QSqlDatabase& db, QString& error) { return user.saveToDB(db, currentUserId.value(), error); }
    static bool remove(User& user, QSqlDatabase& db, QString& error) { return user.deleteFromDB(db, error); }

    // The rights row shows its check list from the start, tall enough for every right.
    template <typename Dialog>
    static void setUpEditor(Dialog& dialog)
    {
        dialog.tviewItemEditor->setRowHeight(1, 100);
        dialog.tviewItemEditor->openPersistentEditor(dialog.tviewItemEditor->model()->index(1, 0));
    }
};

} // namespace TB
