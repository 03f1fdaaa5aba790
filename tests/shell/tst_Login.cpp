/*
 * Drives the login code of a desktop program through its real dialogs and database tables and
 * checks what each attempt leaves behind. A test stores users, calls runLogin(), loginAs() or
 * autoLogin(), then compares the signed-in user, the INI file, the login tables and the recorded
 * messages. These calls share the global current user, the global settings and the main database
 * connection, so setup has to be finished before the call under test. Dialogs are answered by a
 * timer, and the passing of time is simulated by moving a clock that the tests own. The later
 * tests cover stored secrets: older forms are written into the settings table, and a second
 * connection, a second key folder or concurrent helpers play another workstation that renews or
 * reads them.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/SimpleCrypt.h"
#include "SharedDatabases.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/shell/LoginThrottle.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/FirstAdminDlg.h"
#include "TB/shell/gui/LoginDlg.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlQuery>
#include <QSysInfo>
#include <QTimer>
#include <QtTest>
#include <functional>

using TB::LoginResult;
using TB::User;

// Lets LoginResult be a column type: addColumn() and QFETCH carry values in a QVariant, which
// needs the type declared to Qt's meta-type system.
Q_DECLARE_METATYPE(TB::LoginResult)

namespace {
// Answers the modal dialogs as they come up, one step per dialog shown.
class DialogDriver : public QObject
{
public:
    using Step = std::function<void(QDialog*)>;
    // Construct the driver before the call that opens the dialog. That call blocks in the dialog's
    // own event loop, and the timer started here is what still runs inside it.
    explicit DialogDriver(QList<Step> steps) : steps(std::move(steps))
    {
        timer.setInterval(20);
        // The steps are named through this because the plain name would mean the constructor
        // parameter, which has been moved from. The connection needs no context object: the timer
        // is a member and ends with the driver, so the lambda cannot outlive what it captured.
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A dialog may stay open over several ticks, so one that has had its step is skipped.
            // With two steps queued, the second waits for a dialog at another address and is not
            // spent on the first dialog again.
            if (!dialog || this->steps.isEmpty() || dialog == last)
                return;
            last = dialog;
            ++shown;
            // takeFirst() removes the step from the list before it runs, and the returned
            // temporary keeps the closure alive until the call is over.
            this->steps.takeFirst()(dialog);
        });
        timer.start();
    }
    // Counts the dialogs that were given a step, not the ticks of the timer. It cannot exceed the
    // number of steps passed in; a further dialog stays unanswered and uncounted.
    int shown = 0;

private:
    QList<Step> steps;
    QDialog* last = nullptr;
    QTimer timer;
};

// What typeLogin() enters into the dialog. The defaults make an empty Typed usable where nothing
// will be typed, as in the cancel test.
struct Typed
{
    QString user;
    QString password;
    bool remember = false;
};

// Fetches the database from the main connection at each call instead of keeping it, since some
// tests put another database in place after init(). The pointer is dereferenced unchecked, so a
// main connection has to exist first.
QSqlDatabase& loginMainDb() { return *TB::mainDbConnection.database(); }

// The tables that hold users, the counts of wrong passwords and the remembered tokens. init() and
// the tests that run once per driver hand this list to the shared database helpers.
const QStringList loginTables{QStringLiteral("TUSERS"), QStringLiteral("TLOGINFAILURES"), QStringLiteral("TLOGINTOKENS")};

// Builds the expected text in full, so the tests compare the message word for word, the plural
// included: 1 ends in "1 second." and 4 in "4 seconds."
QString wrongPasswordText(int seconds)
{
    return QStringLiteral("Invalid authentication:\nWrong username and/or password!\nThe next attempt with this user name is "
                          "possible in %1 second%2.")
        .arg(seconds)
        .arg(seconds == 1 ? "" : "s");
}

// The text for an attempt refused before its password is checked. The number is the time still
// left, not the whole wait: 255 seconds into a wait of 256 the text says "1 second".
QString waitingText(int seconds)
{
    return QStringLiteral("Too many wrong passwords were typed for this user name. Try again in %1 second%2.")
        .arg(seconds)
        .arg(seconds == 1 ? "" : "s");
}
// Secrets stored in the former cipher under the given key, which the key file holds as at a
// start after the upgrade; the settings read before they were renewed.
bool storeFormerForms(quint64 formerKey, const QString& signingKey)
{
    {
        // The inner block matters: QSettings may hold changes back until it is destroyed, so
        // closing the block puts the key on disk before the key file is named again below.
        QSettings keys(TB::cipherKeyFile(), QSettings::IniFormat);
        // Written as 16 hexadecimal digits filled up with zeros. The key 0x0123456789abcdef
        // becomes "0123456789abcdef"; without the fill it would lose its leading zero and be 15
        // digits long.
        keys.setValue(QStringLiteral("Keys/TechnicalUser"), QStringLiteral("%1").arg(formerKey, 16, 16, QLatin1Char('0')));
    }
    TB::setCipherKeyFile(TB::cipherKeyFile());
    QString error;
    // Loaded before the rows are overwritten below, so TB::settings does not hold the older forms
    // when this function returns. A test that wants them in memory has to load again.
    if (!TB::settings.loadFromDB(loginMainDb(), error)) {
        qWarning() << error;
        return false;
    }
    // One value is in clear and one is under the former cipher; the signing key is stored as
    // given, and the exchange key is emptied. This decides the counts the tests expect: 2 values
    // to renew with an empty signing key, 3 with one that has text.
    const QList<QPair<QString, QString>> older{
        {TB::SMTP_PASWORD, QStringLiteral("régi smtp")},
        {TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, SimpleCrypt(formerKey).encryptToBase64(QStringLiteral("régi tech"))},
        {TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY, signingKey},
        {TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY, QString()},
        // Data of a former version name no key of their secrets.
        {TB::SECRETS_KEY, QString()},
    };
    // The values are bound in the order of the placeholders: text first, then key. An UPDATE
    // changes rows that already exist and adds none, so the settings table has to hold these keys
    // beforehand.
    for (const auto& [key, stored] : older)
        if (!SharedDatabases::exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ? WHERE FKOD = ?"), {stored, key}))
            return false;
    return true;
}
}

// Qt Test runs init() and cleanup() around each data row, not just around each test function, so
// every row starts with a new environment, a new INI file and the clock set back.
class LoginTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    // Owned here but lent to TB::settings as a plain pointer, which cleanup() has to clear before
    // this object goes. Its file lies in the home folder of the environment, so the environment
    // must outlive it.
    std::unique_ptr<QSettings> ini;
    // The time that the clock seam returns. init() sets it to a fixed moment and later() moves it
    // on, so waits of minutes are tested without waiting.
    QDateTime now;

    // The clock of the program moves only when a test moves it.
    void later(int seconds) { now = now.addSecs(seconds); }

    // The INI file as written: what a copy of it would give away.
    QString iniFileText()
    {
        // QSettings buffers its changes; without the sync the file could still show the state
        // before the last login.
        ini->sync();
        QFile file(ini->fileName());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // Whether the database knows the remembered token of the INI file, as its digest only.
    bool tokenStored()
    {
        // The INI file holds the token enciphered, so it is deciphered first. A missing, damaged
        // or foreign value is expected to give an empty text here, which counts as not stored.
        const QString token = TB::decipherSecret(TB::CipherKey::LoginPassword, iniValue("autoLoginToken").toString());
        if (token.isEmpty())
            return false;
        // The token's characters are hashed with SHA-256 and written as 64 lower-case hexadecimal
        // digits. This has to match the form the login code stores, or the search below finds
        // nothing.
        const QString digest =
            QString::fromLatin1(QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
        // Two conditions: exactly one row holds the digest and no row holds the token itself. The
        // second would catch a login that stored the token in clear.
        return SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TLOGINTOKENS WHERE FTOKEN = ?"), {digest}).toInt() ==
                   1 &&
               SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TLOGINTOKENS WHERE FTOKEN = ?"), {token}).toInt() == 0;
    }

    // Stores a user with the password encoded under the current configuration.
    void storeUser(const QString& id, const QString& password, const QString& rights)
    {
        // The save runs with an administrator as current user, and whoever was signed in is put
        // back afterwards. That lets autoLogin() store a new password for anna while she is logged
        // in without disturbing her session.
        const User acting = TB::currentUser;
        const QString actingId = TB::currentUserId;
        TB::currentUser = User(QStringLiteral("setup"), {}, {}, User::RIGHT_ADMIN);
        QString salt;
        // The salt is an output: it is empty before this call and has to be filled before the User
        // is built from it. Calling storeUser() again for a stored name gives that name a new
        // password, which autoLogin() relies on.
        const QString encoded = TB::settings.encodeNewPassword(password, salt);
        User user(id, encoded, salt, rights);
        QString error;
        QVERIFY2(user.saveToDB(loginMainDb(), QStringLiteral("setup"), error), qPrintable(error));
        TB::currentUser = acting;
        TB::currentUserId = actingId;
    }

    // Runs the Login action, typing into the login dialog (or cancelling it when user is null).
    LoginResult typeLogin(const Typed& typed, bool cancel = false, bool* fieldsStartedEmpty = nullptr,
                          bool* rememberShown = nullptr)
    {
        // The lambda refers to the parameters of typeLogin() by reference. That holds because the
        // driver is local, so its timer stops before they go out of scope.
        DialogDriver driver({[&](QDialog* dialog) {
            auto* login = qobject_cast<TB::LoginDlg*>(dialog);
            // With an empty user table runLogin() shows the dialog for the first administrator
            // instead. It is rejected here so that runLogin() returns and the test fails on its
            // result instead of hanging.
            if (!login) {
                dialog->reject();
                return;
            }
            // The starting state is read before anything is typed or clicked, since the lines
            // below overwrite the fields and the check box.
            if (fieldsStartedEmpty)
                *fieldsStartedEmpty = login->editUser->text().isEmpty() && login->editPasswd->text().isEmpty();
            if (rememberShown)
                *rememberShown = login->checkBoxRememberMe->isChecked();
            if (cancel) {
                login->buttonCancel->click();
                return;
            }
            login->editUser->setText(typed.user);
            login->editPasswd->setText(typed.password);
            login->checkBoxRememberMe->setChecked(typed.remember);
            login->buttonOk->click();
        }});
        const LoginResult result = TB::runLogin(ini.get());
        // Without a dialog the result may come from an earlier exit of runLogin(), such as a load
        // error. The warning tells that apart in the log, while the result still goes to the
        // caller to be compared.
        if (driver.shown != 1)
            qWarning("the login dialog was not shown");
        return result;
    }

    // Takes the key without its group, so "autoLoginToken" reads "Login/autoLoginToken". A missing
    // key gives an invalid QVariant, which turns into false or an empty string.
    QVariant iniValue(const QString& key) const { return ini->value(QStringLiteral("Login/") + key); }

private Q_SLOTS:
    void init()
    {
        // The environment comes first because the INI file is placed in its home folder.
        environment = std::make_unique<TestEnvironment>();
        QVERIFY(SharedDatabases::use(QStringLiteral("QSQLITE"), loginTables));
        ini = std::make_unique<QSettings>(environment->home() + QStringLiteral("/test.ini"), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        now = QDateTime(QDate(2024, 3, 1), QTime(9, 0));
        // The lambda reads the member at each call rather than a copy taken now, which is why a
        // later() in the middle of a test takes effect at the next login.
        TB::setSeam(&TB::Seams::clock, [this]() { return now; });
    }
    void cleanup()
    {
        // The order matters: the borrowed pointer is cleared first, then the QSettings is
        // destroyed, which may still write to its file, and last the environment that holds the
        // folder.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        environment.reset();
    }

    // An empty loggedIn means that nobody is signed in afterwards. With signedInBefore set, boss
    // is logged in and remembered first, so a failing row expects boss, not an empty name.
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<LoginResult>("result");
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<bool>("rememberedAfter");
        QTest::addColumn<bool>("signedInBefore");
        const auto ok = LoginResult::LoggedIn;
        const auto failed = LoginResult::Failed;
        QTest::newRow("right, remembered") << "anna"
                                           << "Jelszó 1" << true << ok << "anna" << true << true;
        // anna replaces boss as the current user, and boss's remembered token goes too:
        // rememberedAfter is false, the token key leaves the INI file and the token table ends up
        // empty.
        QTest::newRow("right, not remembered") << "anna"
                                               << "Jelszó 1" << false << ok << "anna" << false << true;
        // The one signed in stays so, remembered as before: a mistyped login ends no session.
        QTest::newRow("wrong password") << "anna"
                                        << "jelszó 1" << true << failed << "boss" << true << true;
        QTest::newRow("unknown user") << "nobody"
                                      << "Jelszó 1" << true << failed << "boss" << true << true;
        QTest::newRow("empty fields") << ""
                                      << "" << false << failed << "boss" << true << true;
        QTest::newRow("wrong password, nobody signed in") << "anna"
                                                          << "jelszó 1" << true << failed << "" << false << false;
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, remember);
        QFETCH(LoginResult, result);
        QFETCH(QString, loggedIn);
        QFETCH(bool, rememberedAfter);
        QFETCH(bool, signedInBefore);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("QueryStorage"));
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);
        // Someone is logged in and remembered before, whom a failure must leave as he was.
        if (signedInBefore)
            QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), true), LoginResult::LoggedIn);

        // Created after the setup login, so the counts below belong to the attempt made through
        // the dialog.
        MessageRecorder messages;
        bool fieldsStartedEmpty = false;
        bool rememberShown = false;
        QCOMPARE(typeLogin({user, password, remember}, false, &fieldsStartedEmpty, &rememberShown), result);
        QVERIFY(fieldsStartedEmpty);
        // The check box starts as the last login left it: ticked when boss was remembered before,
        // clear when nobody was.
        QCOMPARE(rememberShown, signedInBefore);
        // The user name is kept twice, as a value of its own and inside the user object. Both are
        // compared, since a login that updated just one would leave them naming different people.
        QCOMPARE(TB::currentUserId.value(), loggedIn);
        QCOMPARE(TB::currentUser.getId(), loggedIn);
        // anna's stored rights are expected to include the query right. boss was stored with the
        // administrator right alone, and the test expects that this does not bring the query right
        // with it.
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_QUERY), loggedIn == QLatin1String("anna"));
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_ADMIN), loggedIn == QLatin1String("boss"));
        QCOMPARE(iniValue("autoLoginEnabled").toBool(), rememberedAfter);
        QCOMPARE(ini->contains(QStringLiteral("Login/autoLoginToken")), rememberedAfter);
        QVERIFY(!ini->contains(QStringLiteral("Login/autoLoginPassword")));
        if (result == LoginResult::LoggedIn) {
            QCOMPARE(messages.messages.size(), 0);
            // A login without "Remember me" keeps the former remembered name.
            QCOMPARE(iniValue("autoLoginUserId").toString(), rememberedAfter ? QStringLiteral("anna") : QStringLiteral("boss"));
        } else {
            // One message for each refusal. The wait is 1 second in all failing rows because each
            // is the first wrong attempt for its name, be it known, unknown or empty.
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.at(0).title, QStringLiteral("Warning"));
            QCOMPARE(messages.messages.at(0).text, wrongPasswordText(1));
        }
        // The INI file keeps a token that the database knows by its digest, never the password.
        QCOMPARE(tokenStored(), rememberedAfter);
        // An empty password has to be left out, since contains() with an empty string is true for
        // any text.
        if (!password.isEmpty())
            QVERIFY(!iniFileText().contains(password));
        // One row at most, even when boss was remembered first: remembering anna replaces the
        // token of boss instead of adding a second one.
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TLOGINTOKENS")).toInt(), rememberedAfter ? 1 : 0);
    }

    void cancelChangesNothing()
    {
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), true), LoginResult::LoggedIn);
        // Kept to be compared after the cancel. A token that was merely replaced by a new one
        // would pass a check for its presence but not this comparison.
        const QString remembered = iniValue("autoLoginToken").toString();
        MessageRecorder messages;
        QCOMPARE(typeLogin({}, true), LoginResult::Cancelled);
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("boss"));
        QVERIFY(TB::currentUser.hasRight(User::RIGHT_ADMIN));
        QCOMPARE(iniValue("autoLoginEnabled").toBool(), true);
        QCOMPARE(iniValue("autoLoginToken").toString(), remembered);
        QCOMPARE(messages.messages.size(), 0);
    }

    void loadErrorChangesNothing()
    {
        // A database of its own: the shared one keeps its table.
        TB_TEST_DATABASE(own, QStringLiteral("QSQLITE"), Current);
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), true), LoginResult::LoggedIn);
        // Dropped after the login, so there is a session and a remembered token for the failing
        // calls to leave alone.
        QSqlQuery drop(loginMainDb());
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE TUSERS")));
        MessageRecorder messages;
        // No DialogDriver is needed: the error has to come back before a dialog opens, as an open
        // dialog would block the test here.
        QCOMPARE(TB::runLogin(ini.get()), LoginResult::LoadError);
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("wrong"), false), LoginResult::LoadError);
        // One message from each of the two calls. The second call types a wrong password, yet has
        // to report the load error and not a refusal.
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(1).title, QStringLiteral("Warning"));
        QVERIFY(messages.messages.at(1).text.contains(QLatin1String("TUSERS")));
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("boss"));
        QCOMPARE(iniValue("autoLoginEnabled").toBool(), true);
        QVERIFY(ini->contains(QStringLiteral("Login/autoLoginToken")));
        // An empty group shows that the error path closed each group it opened. One left open
        // would be put before the keys of all later reads and writes through this object.
        QCOMPARE(ini->group(), QString());
    }

    void firstAdministrator_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("created") << false;
        QTest::newRow("cancelled") << true;
    }
    void firstAdministrator()
    {
        QFETCH(bool, cancel);
        MessageRecorder messages;
        // One step handles the whole dialog, the refused attempt as well as the corrected one,
        // because the driver gives the same dialog no second step.
        DialogDriver driver({[&](QDialog* dialog) {
            auto* first = qobject_cast<TB::FirstAdminDlg*>(dialog);
            QVERIFY(first);
            QVERIFY(first->edUser->text().isEmpty() && first->edPassword->text().isEmpty());
            if (cancel) {
                first->reject();
                return;
            }
            // Differing passwords keep the dialog open with a warning; then they are corrected.
            first->edUser->setText(QStringLiteral("boss"));
            first->edPassword->setText(QStringLiteral("Főnök 1"));
            // Differs from the password in the case of one letter, so the test also shows that the
            // two fields are compared exactly.
            first->edPasswordAgain->setText(QStringLiteral("főnök 1"));
            first->accept();
            QVERIFY(first->isVisible());
            first->edPasswordAgain->setText(QStringLiteral("Főnök 1"));
            first->accept();
        }});
        const LoginResult result = TB::runLogin(ini.get());
        // One dialog in all: creating the administrator counts as the login, so no login dialog
        // may follow.
        QCOMPARE(driver.shown, 1);
        bool empty = false;
        QString error;
        // The return value tells whether the query worked; the answer itself comes back in empty.
        QVERIFY(User::isUserTableEmpty(loginMainDb(), empty, error));
        if (cancel) {
            QCOMPARE(result, LoginResult::Cancelled);
            QVERIFY(empty);
            QVERIFY(TB::currentUserId.isEmpty());
            QCOMPARE(messages.messages.size(), 0);
            return;
        }
        QCOMPARE(result, LoginResult::LoggedIn);
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(0).text, QStringLiteral("Password checking is failed: the two password is not the same!"));
        // The one who made the administrator is told that no login follows.
        QCOMPARE(messages.messages.at(1).text, QStringLiteral("The administrator boss has been created and is logged in: the "
                                                              "menus of the program can be used now."));
        QVERIFY(!empty);
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("boss"));
        // Unlike the users that storeUser() makes with one listed right, the first administrator
        // has to hold each right known to the program.
        for (const QString& key : TB::userRightNames.keys())
            QVERIFY2(TB::currentUser.hasRight(key), qPrintable(key));
        // The next Login asks for name and password as usual.
        TB::currentUser = User();
        TB::currentUserId = QString();
        QCOMPARE(typeLogin({QStringLiteral("boss"), QStringLiteral("Főnök 1"), false}), LoginResult::LoggedIn);
    }

    // Remember me, then the next start.
    void autoLogin_data()
    {
        // Each row logs anna in, changes one thing that an automatic login depends on, and then
        // starts again. The text in the afterwards column selects the branch in autoLogin(); the
        // empty text changes nothing.
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("afterwards"); // what happens between the login and the next start
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("remembered") << true << "" << true;
        QTest::newRow("not remembered") << false << "" << false;
        QTest::newRow("password changed since") << true << "change password" << false;
        QTest::newRow("user deleted since") << true << "delete user" << false;
        QTest::newRow("remembered value damaged") << true << "damage value" << false;
        QTest::newRow("remembered value in clear") << true << "clear value" << false;
        QTest::newRow("switched off in the settings") << true << "switch off" << false;
        QTest::newRow("other key file") << true << "other key" << false;
        QTest::newRow("token forgotten by the database") << true << "forget token" << false;
        QTest::newRow("token of another user") << true << "other user" << false;
        // A former version kept the password itself: it is dropped, and the user logs in again.
        QTest::newRow("password remembered by a former version") << true << "former password" << false;
    }
    void autoLogin()
    {
        QFETCH(bool, remember);
        QFETCH(QString, afterwards);
        QFETCH(bool, signedIn);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("QueryStorage"));
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("Jelszó 1"), remember), LoginResult::LoggedIn);
        QCOMPARE(ini->contains(QStringLiteral("Login/autoLoginToken")), remember);

        if (afterwards == QLatin1String("change password")) {
            // The token itself is untouched here, so the refusal has to come from the new
            // password: changing it ends the remembered logins made with the old one.
            storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 2"), QStringLiteral("QueryStorage"));
        } else if (afterwards == QLatin1String("delete user")) {
            QSqlQuery query(loginMainDb());
            QVERIFY(query.exec(QStringLiteral("DELETE FROM TUSERS WHERE FUSERID = 'anna'")));
        } else if (afterwards == QLatin1String("damage value")) {
            // Cut to its first 10 characters, so the value no longer deciphers.
            ini->setValue(QStringLiteral("Login/autoLoginToken"), iniValue("autoLoginToken").toString().left(10));
        } else if (afterwards == QLatin1String("clear value")) {
            // The very token the database knows, but in clear. It has to be refused too, so a
            // value counts only when it was enciphered under this workstation's key.
            ini->setValue(QStringLiteral("Login/autoLoginToken"),
                          TB::decipherSecret(TB::CipherKey::LoginPassword, iniValue("autoLoginToken").toString()));
        } else if (afterwards == QLatin1String("switch off")) {
            ini->setValue(QStringLiteral("Login/autoLoginEnabled"), false);
        } else if (afterwards == QLatin1String("other key")) {
            // INI file and database still agree, but the token was enciphered under a key that the
            // new key file does not hold.
            TB::setCipherKeyFile(environment->home() + QStringLiteral("/otherkeys.ini"));
        } else if (afterwards == QLatin1String("forget token")) {
            QVERIFY(SharedDatabases::exec(QStringLiteral("DELETE FROM TLOGINTOKENS")));
        } else if (afterwards == QLatin1String("other user")) {
            // The INI file still names anna, so the token and the remembered name no longer belong
            // together.
            QVERIFY(SharedDatabases::exec(QStringLiteral("UPDATE TLOGINTOKENS SET FUSERID = 'boss'")));
        } else if (afterwards == QLatin1String("former password")) {
            // Puts the INI file into the older layout: remembering is still switched on, but there
            // is an enciphered password in place of a token. Even though the password is right, it
            // must not log anna in.
            ini->remove(QStringLiteral("Login/autoLoginToken"));
            ini->setValue(QStringLiteral("Login/autoLoginPassword"),
                          TB::encipherSecret(TB::CipherKey::LoginPassword, QStringLiteral("Jelszó 1")));
        }
        // The list is taken without the old password key, so the comparison at the end demands two
        // things: autoLogin() removes that key, and it neither adds nor removes another, even when
        // it refuses the token.
        QStringList keysBefore = ini->allKeys();
        keysBefore.removeOne(QStringLiteral("Login/autoLoginPassword"));

        // The next start.
        TB::currentUser = User(QStringLiteral("stale"), {}, {}, User::RIGHT_ADMIN);
        // A leftover user with administrator rights stands in for whatever was there before. A
        // refused automatic login has to clear it, not just leave it in place.
        TB::currentUserId = QStringLiteral("stale");
        MessageRecorder messages;
        QCOMPARE(TB::autoLogin(ini.get()), signedIn);
        QCOMPARE(TB::currentUserId.value(), signedIn ? QStringLiteral("anna") : QString());
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_STORAGE), signedIn);
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_ADMIN), false);
        // A refusal at the start of the program is silent; unlike a typed login it shows no
        // warning.
        QCOMPARE(messages.messages.size(), 0);
        QCOMPARE(ini->allKeys(), keysBefore);
        QCOMPARE(ini->group(), QString());
    }

    // A database that compares names without regard to case (MariaDB) must not let another
    // spelling of a stored name log in, nor stamp rows with it.
    void userNameComparedExactly_data() { addDriverRows(); }
    void userNameComparedExactly()
    {
        QFETCH(QString, driver);
        TB_SHARED_DATABASE(db, driver, loginTables);
        storeUser(QStringLiteral("admin"), QStringLiteral("Titok 1"), User::RIGHT_ADMIN);
        MessageRecorder messages;
        // The password is the right one for admin, so the spelling of the name is the sole reason
        // for the refusal.
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("ADMIN"), QStringLiteral("Titok 1"), true), LoginResult::Failed);
        QCOMPARE(TB::currentUserId.value(), QString());
        // That database counts the wrong password for both spellings; the wait, on the server's
        // clock, is over.
        later(1);
        QVERIFY(SharedDatabases::exec(QStringLiteral("UPDATE TLOGINFAILURES SET FWAITUNTIL = NULL")));
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("admin"), QStringLiteral("Titok 1"), true), LoginResult::LoggedIn);
        // The session is cleared so that the name found below can come just from the automatic
        // login, which has to restore the spelling stored in the database.
        TB::currentUser = User();
        TB::currentUserId = QString();
        QVERIFY(TB::autoLogin(ini.get()));
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("admin"));
    }

    // An unknown name costs the same digest work as a wrong password and gets the same answer, so
    // that neither the time nor the text of a refusal tells which names exist; a name that waits
    // costs none, known or not.
    void unknownNameCostsAsMuchAsWrongPassword_data()
    {
        // The digests column counts how often a password is hashed in the last attempt: 1 for a
        // refusal after checking, 0 for a name still waiting. The rows come in pairs, known and
        // unknown name, with equal expectations.
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("wrongBefore"); // wrong passwords typed for the name before
        QTest::addColumn<bool>("waitOver");   // whether the wait after them has ended
        QTest::addColumn<int>("digests");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << "anna" << 0 << true << 1 << wrongPasswordText(1);
        QTest::newRow("unknown name") << "nobody" << 0 << true << 1 << wrongPasswordText(1);
        // Two wrong passwords before make this the third, and the wait doubles from 1 to 2 to 4
        // seconds, hence the 4 in the text.
        QTest::newRow("wrong password, third") << "anna" << 2 << true << 1 << wrongPasswordText(4);
        QTest::newRow("unknown name, third") << "nobody" << 2 << true << 1 << wrongPasswordText(4);
        QTest::newRow("known name waiting") << "anna" << 3 << false << 0 << waitingText(4);
        QTest::newRow("unknown name waiting") << "nobody" << 3 << false << 0 << waitingText(4);
    }
    void unknownNameCostsAsMuchAsWrongPassword()
    {
        QFETCH(QString, user);
        QFETCH(int, wrongBefore);
        QFETCH(bool, waitOver);
        QFETCH(int, digests);
        QFETCH(QString, message);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("Query"));
        MessageRecorder messages;
        for (int i = 0; i < wrongBefore; ++i) {
            QCOMPARE(TB::loginAs(ini.get(), user, QStringLiteral("jelszó 1"), false), LoginResult::Failed);
            // Each wait is passed before the next attempt, or that attempt would be refused
            // unchecked. For 3 wrong passwords with waitOver false the clock moves by 1 and 2
            // seconds but not after the third, so the whole 4 seconds are left.
            if (i + 1 < wrongBefore || waitOver)
                later(TB::LoginThrottle::delaySeconds(i + 1));
        }
        int digested = 0;
        // Set after the loop, so the digests of the preparing attempts are not counted.
        TB::setSeam(&TB::Seams::passwordDigested, [&digested]() { ++digested; });
        messages.messages.clear();
        QCOMPARE(TB::loginAs(ini.get(), user, QStringLiteral("jelszó 1"), false), LoginResult::Failed);
        QCOMPARE(digested, digests);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).text, message);
    }

    // Wrong passwords in a row make the name wait longer each time, and the user is told how
    // long; the right password is refused unchecked until the wait is over, then accepted, and
    // the count starts again. Other names do not wait.
    void wrongPasswordsSlowTheName_data()
    {
        // The wait doubles with each wrong password: the sixth gives 32 seconds and the ninth 256.
        // Doubling would make 2048 of the twelfth, but the limit holds it at 300.
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("wait");
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("three") << 3 << 4;
        QTest::newRow("six") << 6 << 32;
        QTest::newRow("nine") << 9 << 256;
        QTest::newRow("twelve: five minutes at most") << 12 << 300;
    }
    void wrongPasswordsSlowTheName()
    {
        QFETCH(int, wrong);
        QFETCH(int, wait);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("Query"));
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);
        MessageRecorder messages;
        for (int i = 1; i <= wrong; ++i) {
            messages.messages.clear();
            QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("jelszó"), false), LoginResult::Failed);
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.at(0).text, wrongPasswordText(TB::LoginThrottle::delaySeconds(i)));
            // The clock is not moved after the last wrong password, so the checks below start at
            // the very beginning of its wait.
            if (i < wrong)
                later(TB::LoginThrottle::delaySeconds(i));
        }
        // The loop compares with delaySeconds() itself and would accept any schedule. This line
        // ties the last wait to the number written in the data row.
        QCOMPARE(messages.messages.at(0).text, wrongPasswordText(wait));

        // A second before the end of the wait even the right password is refused, unchecked.
        later(wait - 1);
        int digested = 0;
        TB::setSeam(&TB::Seams::passwordDigested, [&digested]() { ++digested; });
        messages.messages.clear();
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("Jelszó 1"), false), LoginResult::Failed);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).text, waitingText(1));
        QCOMPARE(digested, 0);
        QCOMPARE(TB::currentUserId.value(), QString());
        // The waiting is kept for each name apart: boss gets in while anna is still held back.
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), false), LoginResult::LoggedIn);

        // Brings the time passed to exactly the length of the wait, so this also checks that the
        // end of the wait belongs to the allowed time.
        later(1);
        messages.messages.clear();
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("Jelszó 1"), false), LoginResult::LoggedIn);
        QCOMPARE(messages.messages.size(), 0);
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("anna"));
        // The count starts again.
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("jelszó"), false), LoginResult::Failed);
        QCOMPARE(messages.messages.last().text, wrongPasswordText(1));
    }

    void olderPlainData_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("mergeFunction");
        QTest::addColumn<bool>("storedHash"); // FPASSWORD holds the encoding of "titok", not the text
        QTest::addColumn<QString>("typed");   // "<stored>": what FPASSWORD holds
        QTest::addColumn<LoginResult>("result");
        const QString digest = QStringLiteral("MSG_DIGEST");
        // These rows store a password as plain text or as its encoding and vary the two settings
        // that govern how it is compared. Plain text is accepted with the first algorithm value or
        // with the PLAIN merge function, but refused for 6 with MSG_DIGEST.
        QTest::newRow("typed exactly") << -9999 << digest << false << "titok" << LoginResult::LoggedIn;
        QTest::newRow("other case") << -9999 << digest << false << "TITOK" << LoginResult::Failed;
        QTest::newRow("digest algorithm saved since") << 6 << digest << false << "titok" << LoginResult::Failed;
        QTest::newRow("other merge function") << 6 << "PLAIN" << false << "titok" << LoginResult::LoggedIn;
        // A hash read from the database is no password, whatever the settings say.
        QTest::newRow("stored hash typed") << -9999 << digest << true << "<stored>" << LoginResult::Failed;
        QTest::newRow("stored hash typed, other merge function") << 6 << "PLAIN" << true << "<stored>" << LoginResult::Failed;
        QTest::newRow("its password typed, other merge function") << 6 << "PLAIN" << true << "titok" << LoginResult::LoggedIn;
    }
    void olderPlainData()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, mergeFunction);
        QFETCH(bool, storedHash);
        QFETCH(QString, typed);
        QFETCH(LoginResult, result);
        // Both settings have to be in place before the encoding below, which is made under them,
        // and before the login that reads them.
        TB::settings.setPasswordAlgorithm(algorithm);
        TB::settings.setPasswordMergeFunction(mergeFunction);
        const QString stored =
            storedHash ? TB::settings.encodePassword(QStringLiteral("titok"), QString()) : QStringLiteral("titok");
        // Inserted directly, since storeUser() would encode the password with a new salt. Here the
        // salt column is empty and the password column holds exactly the prepared text.
        QVERIFY(SharedDatabases::exec(
            QStringLiteral("INSERT INTO TUSERS (FUSERID, FPASSWORD, FSO, FTIPUS) VALUES ('old', ?, '', 'Query')"), {stored}));
        MessageRecorder messages;
        // The encoding is known just at run time, so the data row carries the marker "<stored>",
        // which is replaced here by what was written to the table.
        QCOMPARE(typeLogin({QStringLiteral("old"), typed == QLatin1String("<stored>") ? stored : typed, false}), result);
        QCOMPARE(TB::currentUserId.value(), result == LoginResult::LoggedIn ? QStringLiteral("old") : QString());
    }

    // Secrets of the older forms, in clear or under the former cipher, are stored in the current
    // form once, by an administrator's login on a workstation that holds the key file, without a
    // save of the settings; what another workstation renewed first is not written again, and
    // another user's login leaves them.
    void olderSecretFormsRenewedAtAdministratorsLogin_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("otherFirst");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s, administrator", qPrintable(driver)) << driver << User::RIGHT_ADMIN << false;
            QTest::addRow("%s, administrator, other workstation first", qPrintable(driver))
                << driver << User::RIGHT_ADMIN << true;
            QTest::addRow("%s, other user", qPrintable(driver)) << driver << QStringLiteral("QueryDocuments") << false;
        }
    }
    void olderSecretFormsRenewedAtAdministratorsLogin()
    {
        QFETCH(QString, driver);
        QFETCH(QString, rights);
        QFETCH(bool, otherFirst);
        TB_SHARED_DATABASE(db, driver, loginTables);
        // The signing key is empty, so two secrets are left to renew, which is where the 2 in the
        // checks below comes from.
        QVERIFY(storeFormerForms(Q_UINT64_C(0x1122334455667788), QString()));
        QString error;
        // Reads the rows straight from the table, not through Settings, so the checks see the
        // stored form and not the deciphered value. The fixed order lets two readings be compared
        // as lists.
        const auto storedSecrets = []() {
            return SharedDatabases::rows(QStringLiteral("SELECT FKOD, FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD IN (?, ?)"
                                                        " ORDER BY FKOD"),
                                         {TB::SMTP_PASWORD, TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER});
        };
        const QStringList olderForms = storedSecrets();
        // Both workstations read the settings before either renewed them.
        QVERIFY2(TB::settings.loadFromDB(loginMainDb(), error), qPrintable(error));
        TB::DBConnection otherWorkstation;
        // A connection of its own under another name, so the second workstation does not share the
        // main connection of the program.
        QVERIFY2(otherWorkstation.open(db->driver, db->host, db->port, db->name, db->user, db->password,
                                       QStringLiteral("renewingElsewhere"), error),
                 qPrintable(error));
        TB::Settings there;
        QVERIFY2(there.loadFromDB(*otherWorkstation.database(), error), qPrintable(error));
        // Starts at -1, a value that no renewal reports, so a count left unset cannot be mistaken
        // for "nothing to renew".
        int renewed = -1;
        if (otherFirst) {
            QVERIFY2(there.renewStoredSecretForms(*otherWorkstation.database(), renewed, error), qPrintable(error));
            QCOMPARE(renewed, 2);
        }
        // Read again because the other workstation may have renewed the rows by now. Without that
        // it equals olderForms.
        const QStringList beforeLogin = storedSecrets();

        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), rights);
        MessageRecorder messages;
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), false), LoginResult::LoggedIn);
        QCOMPARE(messages.messages.size(), 0);
        const QStringList afterLogin = storedSecrets();
        const bool administrator = rights == User::RIGHT_ADMIN;
        if (otherFirst || !administrator)
            QCOMPARE(afterLogin, beforeLogin);
        // The rows still have their older form in one case alone: the user is no administrator and
        // no other workstation came first.
        QCOMPARE(afterLogin == olderForms, !administrator && !otherFirst);
        // A row reads as key, a bar and the stored text. Taking all sections from 1 on keeps the
        // text whole even if it contains a bar itself.
        for (const QString& row : afterLogin)
            QCOMPARE(row.section(QLatin1Char('|'), 1).startsWith(QStringLiteral("{AES-256-GCM}")), administrator || otherFirst);
        // Holds in every row, also where the secrets were renewed elsewhere after these settings
        // had read the older forms.
        QCOMPARE(TB::settings.getSmtpPassword(), QStringLiteral("régi smtp"));
        QCOMPARE(TB::settings.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("régi tech"));
        // Written once: a workstation that comes to it later finds nothing left to write.
        if (!otherFirst) {
            QVERIFY2(there.renewStoredSecretForms(*otherWorkstation.database(), renewed, error), qPrintable(error));
            // The second Settings object read the older forms at the beginning and still has them
            // in memory. After an administrator's login it must notice that the rows have changed
            // and write 0; after another user's login both are still to be done.
            QCOMPARE(renewed, administrator ? 0 : 2);
        }
        TB::Settings reloaded;
        QVERIFY2(reloaded.loadFromDB(loginMainDb(), error), qPrintable(error));
        QCOMPARE(reloaded.getSmtpPassword(), QStringLiteral("régi smtp"));
        QCOMPARE(reloaded.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("régi tech"));
    }

    // Two workstations, each with its own key file, upgraded from data holding older forms: the
    // first administrator's login names one key in the database and stores the secrets under it;
    // the other workstation, which may have read them a moment before, renews nothing, makes no
    // file, refuses to store a secret under a key of its own and says which key file to copy,
    // and reads them once the file is copied.
    void twoWorkstationsOneDatabaseKey_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("readBefore");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s", qPrintable(driver)) << driver << false;
            QTest::addRow("%s, read before the other renewed", qPrintable(driver)) << driver << true;
        }
    }
    void twoWorkstationsOneDatabaseKey()
    {
        QFETCH(QString, driver);
        QFETCH(bool, readBefore);
        TB_SHARED_DATABASE(db, driver, loginTables);
        // With a signing key given there are three secrets to follow through the test, and the
        // three placeholders of the query below match that.
        QVERIFY(storeFormerForms(Q_UINT64_C(0x0123456789abcdef), QStringLiteral("régi aláíró")));
        const QStringList secretKeys{TB::SMTP_PASWORD, TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER,
                                     TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY};
        const auto storedSecrets = [&secretKeys]() {
            return SharedDatabases::rows(QStringLiteral("SELECT FKOD, FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD IN (?, ?, ?)"
                                                        " ORDER BY FKOD"),
                                         {secretKeys.at(0), secretKeys.at(1), secretKeys.at(2)});
        };
        // The second workstation ran the former version too: its own key file holds the former key.
        const QString folderB = environment->home() + QStringLiteral("/workstationB");
        QVERIFY(QDir().mkpath(folderB));
        QVERIFY(QFile::copy(TB::cipherKeyFile(), folderB + QStringLiteral("/cipherkeys.ini")));
        // Recorded before workstation B does anything, to show later that it made no key file of
        // its own.
        const QStringList filesB = QDir(folderB).entryList(QDir::Files);
        QString error;
        QVERIFY2(TB::settings.loadFromDB(loginMainDb(), error), qPrintable(error));
        // A copy from before the renewal, when the database named no key. The readBefore rows give
        // it to workstation B as its view of the data.
        const TB::Settings readAtB(TB::settings);
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);

        // Workstation A.
        MessageRecorder atA;
        // This login renews the secrets. It is the step that names the database's key and writes
        // the key file of workstation A.
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), false), LoginResult::LoggedIn);
        QVERIFY2(atA.messages.isEmpty(), qPrintable(atA.all()));
        TB::Settings reloaded;
        QVERIFY2(reloaded.loadFromDB(loginMainDb(), error), qPrintable(error));
        const TB::DatabaseKeyRecord named = reloaded.secretsKey();
        QVERIFY(named.named());
        QCOMPARE(named.workstation, QSysInfo::machineHostName());
        const QString keyFileName = QStringLiteral("databasekey-") + named.fingerprint + QStringLiteral(".key");
        const QString fileA = TB::databaseKeyFile(named.fingerprint);
        QCOMPARE(QFileInfo(fileA).fileName(), keyFileName);
        // Readable by its owner only.
        QVERIFY(QFile::permissions(fileA).testFlag(QFile::ReadOwner));
        // In Qt's permission flags the low eight bits are those of the group and of others, so
        // zero here means that neither can read, write or run the file.
        QCOMPARE(int(QFile::permissions(fileA) & 0x00FF), 0);
        const QStringList renewedAtA = storedSecrets();
        for (const QString& row : renewedAtA)
            QVERIFY2(TB::isUnderDatabaseKey(row.section(QLatin1Char('|'), 1), named), qPrintable(row));

        // Workstation B.
        TB::setCipherKeyFile(folderB + QStringLiteral("/cipherkeys.ini"));
        // One process plays both workstations. Changing the key folder is not enough: keys already
        // used for A have to be dropped too, or B could read the secrets without having the file.
        TB::forgetDatabaseKeys();
        if (readBefore)
            TB::settings = readAtB;
        else
            QVERIFY2(TB::settings.loadFromDB(loginMainDb(), error), qPrintable(error));
        MessageRecorder atB;
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), false), LoginResult::LoggedIn);
        // The login itself succeeds; the missing key leads to one message. It has to name the file
        // to copy, the workstation that made it, when it was made and the folder to put it in.
        QCOMPARE(atB.messages.size(), 1);
        for (const QString& part : {keyFileName, named.workstation, named.made, QDir::toNativeSeparators(folderB)})
            QVERIFY2(atB.messages.first().text.contains(part), qPrintable(atB.all()));
        QCOMPARE(storedSecrets(), renewedAtA);
        // Matters most in the readBefore rows: those settings were read when no key was named, and
        // the login has to make them take over the key the database names now.
        QCOMPARE(TB::settings.secretsKey().fingerprint, named.fingerprint);
        for (const QString& key : secretKeys) {
            QVERIFY(TB::settings.isSecretUndecipherable(key));
            QVERIFY2(TB::settings.secretError(key).contains(keyFileName), qPrintable(TB::settings.secretError(key)));
        }
        // Never stored under another key.
        const QString storedSmtp = TB::settings.getProperty(TB::SMTP_PASWORD).toString();
        TB::settings.setSmtpPassword(QStringLiteral("új smtp"));
        // The setter must leave the old stored text in place, since this workstation has no key
        // under which the others could read a new one.
        QCOMPARE(TB::settings.getProperty(TB::SMTP_PASWORD).toString(), storedSmtp);
        // Reading made no file.
        QCOMPARE(QDir(folderB).entryList(QDir::Files), filesB);

        // Copied, the key reads them.
        QVERIFY(QFile::copy(fileA, folderB + QLatin1Char('/') + keyFileName));
        // The same Settings object is used without loading again, so a key file copied while the
        // program runs has to be found at the next use.
        QVERIFY(TB::settings.secretsKeyError().isEmpty());
        QCOMPARE(TB::settings.getSmtpPassword(), QStringLiteral("régi smtp"));
        QCOMPARE(TB::settings.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("régi tech"));
        QCOMPARE(TB::settings.getNAVOnlineInvoiceXMLSigningKey(), QStringLiteral("régi aláíró"));
        MessageRecorder copied;
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), false), LoginResult::LoggedIn);
        QVERIFY2(copied.messages.isEmpty(), qPrintable(copied.all()));
        // Now that B has the key, its administrator's login still has nothing to renew, so the
        // rows stay as A wrote them.
        QCOMPARE(storedSecrets(), renewedAtA);
    }

    // Two workstations that each store the first secret of a database, from two connections,
    // both having read that it names no key: one key is named, the other workstation's save or
    // renewal takes nothing of its own key into the database.
    void firstSecretNamesOneKey_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("saving");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s, settings saved", qPrintable(driver)) << driver << true;
            QTest::addRow("%s, older forms renewed", qPrintable(driver)) << driver << false;
        }
    }
    void firstSecretNamesOneKey()
    {
        QFETCH(QString, driver);
        QFETCH(bool, saving);
        TB_SHARED_DATABASE(db, driver, loginTables);
        QVERIFY(storeFormerForms(Q_UINT64_C(0x1020304050607080), QString()));
        SharedDatabases::actAs(QStringLiteral("boss"), User::RIGHT_ADMIN);
        QString error;
        TB::Settings here;
        // Both sides load before either writes, which creates the conflict under test: each
        // believes that the database has no key yet.
        QVERIFY2(here.loadFromDB(loginMainDb(), error), qPrintable(error));
        TB::DBConnection otherWorkstation;
        QVERIFY2(otherWorkstation.open(db->driver, db->host, db->port, db->name, db->user, db->password,
                                       QStringLiteral("namingElsewhere"), error),
                 qPrintable(error));
        TB::Settings there;
        QVERIFY2(there.loadFromDB(*otherWorkstation.database(), error), qPrintable(error));
        // The stored text as it is, not its meaning, so that the refused save can be shown to have
        // changed nothing in this row.
        const QString technicalBefore =
            SharedDatabases::value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"),
                                   {TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER})
                .toString();
        int renewed = -1;
        if (saving) {
            here.setSmtpPassword(QStringLiteral("új smtp"));
            there.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("új tech"));
            // Setting a secret is enough to make a key while the database names none. Each side
            // therefore holds a different key before either has saved.
            QVERIFY(here.secretsKey().named());
            QVERIFY(there.secretsKey().named());
            QVERIFY(here.secretsKey().fingerprint != there.secretsKey().fingerprint);
            // The first save wins and fixes the key. The order of the two saves decides which side
            // must fail.
            QVERIFY2(here.saveToDB(loginMainDb(), QStringLiteral("boss"), error), qPrintable(error));
            MessageRecorder messages;
            QVERIFY(!there.saveToDB(*otherWorkstation.database(), QStringLiteral("boss"), error));
            QVERIFY(!error.isEmpty());
        } else {
            QVERIFY2(here.renewStoredSecretForms(loginMainDb(), renewed, error), qPrintable(error));
            QCOMPARE(renewed, 2);
            // The one that comes second does not fail as a save does: it reports success with 0
            // values renewed and goes on with the key already named.
            QVERIFY2(there.renewStoredSecretForms(*otherWorkstation.database(), renewed, error), qPrintable(error));
            QCOMPARE(renewed, 0);
            // The other one takes the database's key and its secrets as stored.
            QCOMPARE(there.secretsKey().fingerprint, here.secretsKey().fingerprint);
            QCOMPARE(there.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("régi tech"));
        }
        // Parsed from the stored row itself, so the check does not depend on what either Settings
        // object believes.
        const TB::DatabaseKeyRecord named = TB::DatabaseKeyRecord::parse(
            SharedDatabases::value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"), {TB::SECRETS_KEY})
                .toString());
        QCOMPARE(named.fingerprint, here.secretsKey().fingerprint);
        TB::Settings reloaded;
        QVERIFY2(reloaded.loadFromDB(loginMainDb(), error), qPrintable(error));
        QCOMPARE(reloaded.getSmtpPassword(), saving ? QStringLiteral("új smtp") : QStringLiteral("régi smtp"));
        QCOMPARE(reloaded.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("régi tech"));
        // The first save changed the other password and left this row alone, and the refused save
        // added nothing, so the text is still the one under the former cipher.
        if (saving)
            QCOMPARE(reloaded.getProperty(TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER).toString(), technicalBefore);
        for (const QString& key : {TB::SMTP_PASWORD, TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER})
            QVERIFY(reloaded.secretError(key).isEmpty());
    }

    // Workstations that find the same older forms at the same moment write each value once
    // between them, and every one of them reads it afterwards.
    void secretsRenewedAtOnce_data() { addDriverRows(true); }
    void secretsRenewedAtOnce()
    {
        QFETCH(QString, driver);
        TB_SHARED_DATABASE(db, driver, loginTables);
        QVERIFY(storeFormerForms(Q_UINT64_C(0x8877665544332211), QStringLiteral("régi aláíró")));
        QString error;
        // The workstations share the key file, each in its own settings folder (the keys of the
        // current cipher added to it first).
        QVERIFY(TB::keyFileFound());
        const QString shared = QDir::homePath() + QStringLiteral("/.tallowbridge/cipherkeys.ini");
        QVERIFY(QDir().mkpath(QFileInfo(shared).path()));
        // QFile::copy() does not overwrite, so an earlier file has to go first. The result is not
        // checked because there may be no such file.
        QFile::remove(shared);
        QVERIFY(QFile::copy(TB::cipherKeyFile(), shared));

        // Two helpers renew at the same time and each answers with its count, such as "ok
        // renewed=3". The text after the equals sign is added up below.
        const QStringList answers = actAtOnce(
            *db, {{QStringLiteral("renew"), QStringLiteral("boss")}, {QStringLiteral("renew"), QStringLiteral("boss")}});
        int renewed = 0;
        for (const QString& answer : answers) {
            QVERIFY2(answer.startsWith(QStringLiteral("ok renewed=")), qPrintable(answer));
            renewed += answer.section(QLatin1Char('='), 1).toInt();
        }
        // How the three values are shared out is open, for instance 3 and 0 or 2 and 1. A larger
        // sum would mean that a value was written twice, a smaller one that a value was left out.
        QCOMPARE(renewed, 3);
        // Each made a key of its own for the database; the one named first is the only one
        // left, and the database names it.
        TB::Settings reloaded;
        QVERIFY2(reloaded.loadFromDB(loginMainDb(), error), qPrintable(error));
        const TB::DatabaseKeyRecord named = reloaded.secretsKey();
        QVERIFY(named.named());
        const QString keyFileName = QStringLiteral("databasekey-") + named.fingerprint + QStringLiteral(".key");
        // Compares the whole list of key files, so a leftover from the side that came second fails
        // the test as surely as a missing file.
        QCOMPARE(QDir(QFileInfo(shared).path()).entryList({QStringLiteral("databasekey-*")}, QDir::Files),
                 QStringList{keyFileName});
        // This workstation lacks it until the file is copied.
        QVERIFY(reloaded.getSmtpPassword().isEmpty());
        QVERIFY2(reloaded.secretError(TB::SMTP_PASWORD).contains(keyFileName),
                 qPrintable(reloaded.secretError(TB::SMTP_PASWORD)));
        // Copied to the place where databaseKeyFile() looks for it in this process, which is next
        // to its own key file and not in the shared folder.
        QVERIFY(QFile::copy(QFileInfo(shared).path() + QLatin1Char('/') + keyFileName, TB::databaseKeyFile(named.fingerprint)));
        QCOMPARE(reloaded.getSmtpPassword(), QStringLiteral("régi smtp"));
        QCOMPARE(reloaded.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("régi tech"));
        QCOMPARE(reloaded.getNAVOnlineInvoiceXMLSigningKey(), QStringLiteral("régi aláíró"));
        // Checks the stored text, since the getters above would also return the right value from a
        // row still in an older form.
        for (const QString& key :
             {TB::SMTP_PASWORD, TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY})
            QVERIFY(reloaded.getProperty(key).toString().startsWith(QStringLiteral("{AES-256-GCM}")));
    }
};

// The moc file has to be included after the class, because a class with Q_OBJECT declared in a
// source file has no header from which its meta-object code would be built separately.
TB_REGISTER_TEST(LoginTest)
#include "tst_Login.moc"
