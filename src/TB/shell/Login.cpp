#include "TB/shell/Login.h"

#include "TB/foundation/CipherKeys.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QSettings>

namespace TB {

namespace {
const QString ENABLED_KEY = QStringLiteral("Login/autoLoginEnabled");
const QString USER_KEY = QStringLiteral("Login/autoLoginUserId");
const QString PASSWORD_KEY = QStringLiteral("Login/autoLoginPassword");

QString warningTitle() { return QCoreApplication::translate("QApplication", "Warning", "Main"); }

// The keys are written with their group in the path, so no group stays open on any way out.
void storeLoginMemory(QSettings* ini, bool enabled, const QString& userId, const QString& password)
{
    if (!ini)
        return;
    QMutexLocker lock(&Settings::iniMutex());
    ini->setValue(ENABLED_KEY, enabled);
    if (enabled) {
        ini->setValue(USER_KEY, userId);
        ini->setValue(PASSWORD_KEY, encipherSecret(CipherKey::LoginPassword, password));
    } else {
        ini->remove(PASSWORD_KEY);
    }
}

// A stored text no typed password encodes to, and a salt of the length the program makes.
QString unknownUserHash() { return QStringLiteral("*"); }

QString unknownUserSalt() { return QString(32, QLatin1Char('0')); }

void logOut()
{
    currentUser = User();
    currentUserId = QString();
}

void logIn(const User& user)
{
    currentUser = user;
    currentUserId = user.getId();
}

bool mainDatabaseOpen(QSqlDatabase& db)
{
    if (!mainDbConnection.database())
        return false;
    db = mainDatabase();
    return true;
}
}

bool isAutoLoginEnabled(QSettings* ini)
{
    if (!ini)
        return false;
    QMutexLocker lock(&Settings::iniMutex());
    return ini->value(ENABLED_KEY, false).toBool();
}

LoginResult loginAs(QSettings* ini, const QString& userId, const QString& password, bool rememberMe)
{
    QSqlDatabase db;
    if (!mainDatabaseOpen(db)) {
        warning(warningTitle(), QCoreApplication::translate("Main", "The database connection is not open."));
        return LoginResult::LoadError;
    }
    User candidate(userId, QString(), QString(), QString());
    QString errorText;
    const bool found = User::loadFromDB(db, candidate, errorText);
    if (!errorText.isEmpty()) {
        warning(warningTitle(), errorText);
        return LoginResult::LoadError;
    }
    // An unknown name costs the same digest work as a wrong password: the time of a refusal
    // must not tell which names exist.
    const bool valid = found ? settings.isPasswordValid(candidate.getPassword(), password, candidate.getSalt())
                             : (settings.isPasswordValid(unknownUserHash(), password, unknownUserSalt()), false);
    if (!valid) {
        storeLoginMemory(ini, false, QString(), QString());
        warning(warningTitle(),
                QCoreApplication::translate("QApplication", "Invalid authentication:\nWrong username and/or password!", "Main"));
        logOut();
        return LoginResult::Failed;
    }
    storeLoginMemory(ini, rememberMe, candidate.getId(), password);
    logIn(candidate);
    return LoginResult::LoggedIn;
}

bool autoLogin(QSettings* ini)
{
    QString userId;
    QString stored;
    bool enabled = false;
    if (ini) {
        QMutexLocker lock(&Settings::iniMutex());
        enabled = ini->value(ENABLED_KEY, false).toBool();
        userId = ini->value(USER_KEY).toString();
        stored = ini->value(PASSWORD_KEY).toString();
    }
    // A value in clear, or one that cannot be read (another key file, or changed since), is no
    // password.
    const StoredSecret remembered = readSecret(CipherKey::LoginPassword, stored);
    const QString password = remembered.value;
    const bool havePassword = looksEnciphered(stored) && remembered.state == StoredSecret::State::Read;
    QSqlDatabase db;
    if (enabled && havePassword && mainDatabaseOpen(db)) {
        QList<User> users;
        User::loadList(users, db);
        for (const User& user : users) {
            if (user.getId() != userId)
                continue;
            if (settings.isPasswordValid(user.getPassword(), password, user.getSalt())) {
                logIn(user);
                return true;
            }
            break;
        }
    }
    logOut();
    return false;
}

LoginResult loginFirstAdministrator(QSettings* ini, const QString& userId, const QString& password, const QString& passwordAgain)
{
    QSqlDatabase db;
    if (!mainDatabaseOpen(db)) {
        warning(warningTitle(), QCoreApplication::translate("Main", "The database connection is not open."));
        return LoginResult::LoadError;
    }
    QString errorText;
    if (!User::createFirstAdministrator(db, userId, password, passwordAgain, errorText)) {
        warning(warningTitle(), errorText);
        return LoginResult::LoadError;
    }
    // Signs in through the ordinary verification, so the stored text is proven to match.
    return loginAs(ini, userId, password, false);
}

} // namespace TB
