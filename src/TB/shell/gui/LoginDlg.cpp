/*
 * Runs the login from the first question to the result. An empty user table leads to the dialog
 * for the first administrator; otherwise name and password are asked for and passed to loginAs. A
 * cancelled dialog ends with Cancelled, a failed check of the table with LoadError.
 */
#include "TB/shell/gui/LoginDlg.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/FirstAdminDlg.h"

namespace TB {

LoginDlg::LoginDlg() : QDialog() { setupUi(this); }

LoginDlg::~LoginDlg() = default;

LoginResult runLogin(QSettings* ini, const std::function<bool(const QString& userId)>& beforeLogin)
{
    // Without a database the check for an empty table is skipped and the login dialog still
    // appears.
    if (mainDbConnection.database()) {
        bool empty = false;
        QString errorText;
        if (!User::isUserTableEmpty(mainDatabase(), empty, errorText)) {
            warning(QCoreApplication::translate("QApplication", "Warning", "Main"), errorText);
            return LoginResult::LoadError;
        }
        if (empty) {
            FirstAdminDlg dialog;
            if (dialog.exec() != QDialog::Accepted)
                return LoginResult::Cancelled;
            const LoginResult result =
                loginFirstAdministrator(ini, dialog.edUser->text(), dialog.edPassword->text(), dialog.edPasswordAgain->text());
            // No login dialog follows: the one who made the administrator is that administrator.
            if (result == LoginResult::LoggedIn)
                information(QCoreApplication::translate("TB::LoginDlg", "Information"),
                            QCoreApplication::translate("TB::LoginDlg", "The administrator %1 has been created and is logged "
                                                                        "in: the menus of the program can be used now.")
                                .arg(dialog.edUser->text()));
            // Other results are returned without a message here, and beforeLogin is not called on
            // this path.
            return result;
        }
    }

    // Both fields start empty: nothing typed or remembered is ever put back into the form.
    LoginDlg dialog;
    dialog.checkBoxRememberMe->setChecked(isAutoLoginEnabled(ini));
    if (dialog.exec() != QDialog::Accepted)
        return LoginResult::Cancelled;
    // Runs after the dialog is accepted but before loginAs gets the password; an empty function
    // counts as consent.
    if (beforeLogin && !beforeLogin(dialog.editUser->text()))
        return LoginResult::Cancelled;
    return loginAs(ini, dialog.editUser->text(), dialog.editPasswd->text(), dialog.checkBoxRememberMe->isChecked());
}

} // namespace TB
