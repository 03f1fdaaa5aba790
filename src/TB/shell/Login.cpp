#include "TB/shell/Login.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/shell/LoginThrottle.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSettings>

namespace TB {

namespace {
const QString ENABLED_KEY = QStringLiteral("Login/autoLoginEnabled");
const QString USER_KEY = QStringLiteral("Login/autoLoginUserId");
const QString TOKEN_KEY = QStringLiteral("Login/autoLoginToken");
// Former versions remembered the password itself: it is dropped, and the user logs in once more.
const QString PASSWORD_KEY = QStringLiteral("Login/autoLoginPassword");

QString warningTitle() { return QCoreApplication::translate("QApplication", "Warning", "Main"); }

QString waitingText(int seconds)
{
    return seconds == 1 ? QCoreApplication::translate("Main", "Too many wrong passwords were typed for this user name. Try "
                                                              "again in 1 second.")
                        : QCoreApplication::translate("Main", "Too many wrong passwords were typed for this user name. Try "
                                                              "again in %1 seconds.")
                              .arg(seconds);
}

QString nextAttemptText(int seconds)
{
    return seconds == 1 ? QCoreApplication::translate("Main", "The next attempt with this user name is possible in 1 second.")
                        : QCoreApplication::translate("Main", "The next attempt with this user name is possible in %1 seconds.")
                              .arg(seconds);
}

// The database keeps only a digest of a remembered login's token: the token is random and long,
// so one round of SHA-256 suffices, and a copy of the database signs nobody in.
QString tokenDigest(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

QString newToken()
{
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

// The workstation's remembered token, or an empty text when none can be read.
QString rememberedToken(QSettings* ini)
{
    QString stored;
    {
        QMutexLocker lock(&Settings::iniMutex());
        stored = ini->value(TOKEN_KEY).toString();
    }
    const StoredSecret remembered = readSecret(CipherKey::LoginPassword, stored);
    return looksEnciphered(stored) && remembered.state == StoredSecret::State::Read ? remembered.value : QString();
}

// The user whose login the token remembers; empty when none.
QString tokenUser(const QSqlDatabase& db, const QString& token)
{
    Statement select(db, QStringLiteral("SELECT FUSERID FROM TLOGINTOKENS WHERE FTOKEN = :TOKEN"));
    select.bind(QStringLiteral(":TOKEN"), tokenDigest(token));
    QString error;
    if (!select.exec(error)) {
        qWarning() << "The remembered login could not be read:" << error;
        return QString();
    }
    return select.next() ? select.value(0).toString() : QString();
}

// The keys are written with their group in the path, so no group stays open on any way out.
// A remembered login gets a new token; the former token of the workstation is forgotten.
void storeLoginMemory(QSettings* ini, const QSqlDatabase& db, bool enabled, const QString& userId)
{
    if (!ini)
        return;
    const QString former = rememberedToken(ini);
    QString error;
    if (!former.isEmpty()) {
        Statement forget(db, QStringLiteral("DELETE FROM TLOGINTOKENS WHERE FTOKEN = :TOKEN"));
        forget.bind(QStringLiteral(":TOKEN"), tokenDigest(former));
        if (!forget.exec(error))
            qWarning() << "The former remembered login could not be forgotten:" << error;
    }
    QString token;
    if (enabled) {
        token = newToken();
        Statement remember(db, QStringLiteral("INSERT INTO TLOGINTOKENS (FTOKEN, FUSERID, FIDO) VALUES (:TOKEN, :USERID, :IDO)"));
        remember.bind(QStringLiteral(":TOKEN"), tokenDigest(token))
            .bind(QStringLiteral(":USERID"), userId)
            .bind(QStringLiteral(":IDO"), currentDateTime());
        if (!remember.exec(error)) {
            warning(warningTitle(),
                    QCoreApplication::translate("Main", "The login could not be remembered on this workstation: %1").arg(error));
            enabled = false;
        }
    }
    QMutexLocker lock(&Settings::iniMutex());
    ini->remove(PASSWORD_KEY);
    ini->setValue(ENABLED_KEY, enabled);
    if (enabled) {
        ini->setValue(USER_KEY, userId);
        ini->setValue(TOKEN_KEY, encipherSecret(CipherKey::LoginPassword, token));
    } else {
        ini->remove(TOKEN_KEY);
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
    // The secrets are the administrator's: his login stores those still kept in an older form
    // anew, once.
    int renewed = 0;
    QString error;
    if (!user.hasRight(User::RIGHT_ADMIN) || !mainDbConnection.database())
        return;
    if (!settings.renewStoredSecretForms(mainDatabase(), renewed, error))
        qWarning().noquote() << "The secrets could not be stored in the current form:" << error;
    // The administrator is the one who can copy the database's key to this workstation.
    if (const QString missing = settings.secretsKeyError(); !missing.isEmpty())
        warning(warningTitle(), missing);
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
    LoginThrottle::State throttle;
    if (errorText.isEmpty())
        LoginThrottle::read(db, userId, throttle, errorText);
    // The waits are stamped and compared on the server's clock: a workstation's own clock, set
    // wrong or moved on purpose, neither lengthens nor shortens them for the others.
    QDateTime now;
    if (errorText.isEmpty())
        databaseNow(db, now, errorText);
    if (errorText.isEmpty()) {
        switch (LoginThrottle::claim(db, userId, throttle, now, errorText)) {
        case LoginThrottle::Claim::Granted:
            break;
        case LoginThrottle::Claim::Waiting: {
            // Nothing is checked while the name waits, known or not.
            warning(warningTitle(), waitingText(qMax(1, LoginThrottle::secondsLeft(throttle, now))));
            return LoginResult::Failed;
        }
        case LoginThrottle::Claim::Failed:
            break;
        }
    }
    if (!errorText.isEmpty()) {
        warning(warningTitle(), errorText);
        return LoginResult::LoadError;
    }
    // An unknown name costs the same digest work as a wrong password: the time of a refusal
    // must not tell which names exist.
    const bool valid = found ? settings.isPasswordValid(candidate.getPassword(), password, candidate.getSalt())
                             : (settings.isPasswordValid(unknownUserHash(), password, unknownUserSalt()), false);
    if (!valid) {
        // A session stays, with what its workstation remembers, until another login succeeds: a
        // mistyped login as someone else must not end work that is not saved yet.
        const bool signedIn = !currentUser.getId().isEmpty();
        if (!signedIn)
            storeLoginMemory(ini, db, false, QString());
        const int seconds = LoginThrottle::delaySeconds(throttle.failures + 1);
        warning(warningTitle(),
                QCoreApplication::translate("QApplication", "Invalid authentication:\nWrong username and/or password!", "Main") +
                    QLatin1Char('\n') + nextAttemptText(seconds));
        return LoginResult::Failed;
    }
    if (!LoginThrottle::clear(db, userId, errorText))
        qWarning() << "The wrong passwords of the user could not be forgotten:" << errorText;
    storeLoginMemory(ini, db, rememberMe, candidate.getId());
    logIn(candidate);
    return LoginResult::LoggedIn;
}

bool autoLogin(QSettings* ini)
{
    QString userId;
    bool enabled = false;
    if (ini) {
        QMutexLocker lock(&Settings::iniMutex());
        enabled = ini->value(ENABLED_KEY, false).toBool();
        userId = ini->value(USER_KEY).toString();
        // A password remembered by a former version is not used: the user logs in once more.
        ini->remove(PASSWORD_KEY);
    }
    // A token in clear, or one that cannot be read (another key file, or changed since), signs
    // nobody in; nor does one that the database no longer knows (the password was changed).
    const QString token = ini ? rememberedToken(ini) : QString();
    QSqlDatabase db;
    if (enabled && !token.isEmpty() && mainDatabaseOpen(db) && tokenUser(db, token) == userId) {
        User user(userId, QString(), QString(), QString());
        QString errorText;
        if (User::loadFromDB(db, user, errorText) && user.getId() == userId) {
            logIn(user);
            return true;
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
