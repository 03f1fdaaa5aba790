#pragma once

#include <QString>

class QSettings;

namespace TB {

// How a login ended. Cancelled and LoadError change nothing; Failed leaves whoever was signed in
// signed in (nobody, at start).
enum class LoginResult { Cancelled, LoadError, Failed, LoggedIn };

// "Login"/"autoLoginEnabled" of the INI file.
bool isAutoLoginEnabled(QSettings* ini);

// Verifies a typed login against the main database and applies it: the current user, the
// login memory of the INI file and the messages. The caller sets its labels and actions.
LoginResult loginAs(QSettings* ini, const QString& userId, const QString& password, bool rememberMe);

// The automatic login at start: signs the remembered user in when it is switched on and the
// remembered password still verifies. False (nobody logged in, no message) otherwise.
bool autoLogin(QSettings* ini);

// While TUSERS is empty: stores the first administrator and logs him in; shows what failed.
LoginResult loginFirstAdministrator(QSettings* ini, const QString& userId, const QString& password, const QString& passwordAgain);

} // namespace TB
