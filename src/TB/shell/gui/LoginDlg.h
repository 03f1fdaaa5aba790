#pragma once

#include "ui_LoginDlg.h"

#include "TB/shell/Login.h"

#include <QDialog>
#include <functional>

class QSettings;

namespace TB {

// Asks for user name and password; "buttonOk" accepts, "buttonCancel" rejects.
class LoginDlg : public QDialog, public Ui::frmLogin
{
    Q_OBJECT

public:
    LoginDlg();
    ~LoginDlg() override;
};

// The Login action: while TUSERS is empty it asks for the first administrator, otherwise it
// runs the login dialog; then verifies and applies the login (TB::loginAs). The caller sets
// its status label and actions by the result. beforeLogin gets the user name typed before the
// login is tried; false cancels it.
LoginResult runLogin(QSettings* ini, const std::function<bool(const QString& userId)>& beforeLogin = {});

} // namespace TB
