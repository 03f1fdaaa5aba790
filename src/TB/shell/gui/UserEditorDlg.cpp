/*
 * Checks an edited user before the editor accepts it, stopping at the first failure. The checks on
 * the record alone come before the database lookup, whose answer decides whether a password is
 * required.
 */
#include "TB/shell/gui/UserEditorDlg.h"

#include "TB/foundation/MessageService.h"
#include "TB/listframework/gui/StaleRecord.h"

#include <QCoreApplication>

namespace TB {

UserEditorDlg::UserEditorDlg(QWidget* parent, Qt::WindowFlags flags) : ItemEditorDlgT(parent, flags) {}

bool UserEditorDlg::validate(QString& error)
{
    UserItemTableModel* model = itemModel();
    if (!model || !model->record())
        return false;
    User user(*model->record());
    if (user.getName().isEmpty()) {
        error = QCoreApplication::translate("TB::UserEditorDlg", "Name can not be empty!");
        return false;
    }
    if (user.getId().isEmpty()) {
        error = QCoreApplication::translate("TB::UserEditorDlg", "Userid can not be empty!");
        return false;
    }
    if (!textsFit(error))
        return false;
    if (user.getRights().isEmpty()) {
        error = QCoreApplication::translate("TB::UserEditorDlg", "You should set permision to the user!");
        return false;
    }
    const QString password = user.getPassword();
    User stored(user.getId(), QString(), QString(), QString());
    QString lookupError;
    const bool found = User::loadFromDB(mainDatabase(), stored, lookupError);
    // Both boxes are this dialog's own: the error stays empty, so that accept adds none.
    if (!found && !lookupError.isEmpty()) {
        critical(windowTitle(), lookupError);
        return false;
    }
    // Read from the list and deleted on another workstation since: not to be made again.
    if (!found && user.rowStamp().isRead() && user.rowStamp().key == QVariant(user.getId())) {
        // A user read as anna and renamed to bela does not get here: the key read differs from the
        // id, so the name counts as new.
        warning(staleTitle(StaleRecord::Deleted), SqlTable<User>::deletedText());
        return false;
    }
    // Only a name that is not stored yet needs a password; for a stored user an empty one means no
    // change.
    if (!found && password.isEmpty()) {
        error = QCoreApplication::translate("TB::UserEditorDlg", "Password can not be empty!");
        return false;
    }
    // Compared for stored users too: two empty rows pass, but a password typed in only one of them
    // is refused.
    if (password != model->getPasswordAgain()) {
        error =
            QCoreApplication::translate("TB::UserEditorDlg", "Password checking is failed: the two password is not the same!");
        return false;
    }
    return true;
}

} // namespace TB
