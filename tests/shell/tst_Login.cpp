#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/SimpleCrypt.h"
#include "SharedDatabases.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/CipherKeys.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/FirstAdminDlg.h"
#include "TB/shell/gui/LoginDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <functional>

using TB::LoginResult;
using TB::User;

Q_DECLARE_METATYPE(TB::LoginResult)

namespace {
// Answers the modal dialogs as they come up, one step per dialog shown.
class DialogDriver : public QObject
{
public:
    using Step = std::function<void(QDialog*)>;
    explicit DialogDriver(QList<Step> steps) : steps(std::move(steps))
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || this->steps.isEmpty() || dialog == last)
                return;
            last = dialog;
            ++shown;
            this->steps.takeFirst()(dialog);
        });
        timer.start();
    }
    int shown = 0;

private:
    QList<Step> steps;
    QDialog* last = nullptr;
    QTimer timer;
};

struct Typed
{
    QString user;
    QString password;
    bool remember = false;
};

QSqlDatabase& loginMainDb() { return *TB::mainDbConnection.database(); }
}

class LoginTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<QSettings> ini;

    // Stores a user with the password encoded under the current configuration.
    void storeUser(const QString& id, const QString& password, const QString& rights)
    {
        const User acting = TB::currentUser;
        const QString actingId = TB::currentUserId;
        TB::currentUser = User(QStringLiteral("setup"), {}, {}, User::RIGHT_ADMIN);
        QString salt;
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
        DialogDriver driver({[&](QDialog* dialog) {
            auto* login = qobject_cast<TB::LoginDlg*>(dialog);
            if (!login) {
                dialog->reject();
                return;
            }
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
        if (driver.shown != 1)
            qWarning("the login dialog was not shown");
        return result;
    }

    QVariant iniValue(const QString& key) const { return ini->value(QStringLiteral("Login/") + key); }

private Q_SLOTS:
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        QVERIFY(SharedDatabases::use(QStringLiteral("QSQLITE"), {QStringLiteral("TUSERS")}));
        ini = std::make_unique<QSettings>(environment->home() + QStringLiteral("/test.ini"), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
    }
    void cleanup()
    {
        TB::settings.iniSettings = nullptr;
        ini.reset();
        environment.reset();
    }

    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("remember");
        QTest::addColumn<LoginResult>("result");
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<bool>("rememberedAfter");
        const auto ok = LoginResult::LoggedIn;
        const auto failed = LoginResult::Failed;
        QTest::newRow("right, remembered") << "anna"
                                           << "Jelszó 1" << true << ok << "anna" << true;
        QTest::newRow("right, not remembered") << "anna"
                                               << "Jelszó 1" << false << ok << "anna" << false;
        QTest::newRow("wrong password") << "anna"
                                        << "jelszó 1" << true << failed << "" << false;
        QTest::newRow("unknown user") << "nobody"
                                      << "Jelszó 1" << true << failed << "" << false;
        QTest::newRow("empty fields") << ""
                                      << "" << false << failed << "" << false;
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, remember);
        QFETCH(LoginResult, result);
        QFETCH(QString, loggedIn);
        QFETCH(bool, rememberedAfter);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("QueryStorage"));
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);
        // Someone is logged in and remembered before, so a failure has something to undo.
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), true), LoginResult::LoggedIn);

        MessageRecorder messages;
        bool fieldsStartedEmpty = false;
        bool rememberShown = false;
        QCOMPARE(typeLogin({user, password, remember}, false, &fieldsStartedEmpty, &rememberShown), result);
        QVERIFY(fieldsStartedEmpty);
        QVERIFY(rememberShown);
        QCOMPARE(TB::currentUserId.value(), loggedIn);
        QCOMPARE(TB::currentUser.getId(), loggedIn);
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_QUERY), !loggedIn.isEmpty());
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_ADMIN), false);
        QCOMPARE(iniValue("autoLoginEnabled").toBool(), rememberedAfter);
        QCOMPARE(ini->contains(QStringLiteral("Login/autoLoginPassword")), rememberedAfter);
        if (result == LoginResult::LoggedIn) {
            QCOMPARE(messages.messages.size(), 0);
            // A login without "Remember me" keeps the former remembered name.
            QCOMPARE(iniValue("autoLoginUserId").toString(), rememberedAfter ? QStringLiteral("anna") : QStringLiteral("boss"));
        } else {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.at(0).title, QStringLiteral("Warning"));
            QCOMPARE(messages.messages.at(0).text, QStringLiteral("Invalid authentication:\nWrong username and/or password!"));
        }
        if (rememberedAfter) {
            const QString stored = iniValue("autoLoginPassword").toString();
            QVERIFY(stored != password);
            QCOMPARE(TB::decipherSecret(TB::CipherKey::LoginPassword, stored), password);
        }
    }

    void cancelChangesNothing()
    {
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), true), LoginResult::LoggedIn);
        const QString remembered = iniValue("autoLoginPassword").toString();
        MessageRecorder messages;
        QCOMPARE(typeLogin({}, true), LoginResult::Cancelled);
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("boss"));
        QVERIFY(TB::currentUser.hasRight(User::RIGHT_ADMIN));
        QCOMPARE(iniValue("autoLoginEnabled").toBool(), true);
        QCOMPARE(iniValue("autoLoginPassword").toString(), remembered);
        QCOMPARE(messages.messages.size(), 0);
    }

    void loadErrorChangesNothing()
    {
        // A database of its own: the shared one keeps its table.
        TB_TEST_DATABASE(own, QStringLiteral("QSQLITE"), Current);
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök"), User::RIGHT_ADMIN);
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("Főnök"), true), LoginResult::LoggedIn);
        QSqlQuery drop(loginMainDb());
        QVERIFY(drop.exec(QStringLiteral("DROP TABLE TUSERS")));
        MessageRecorder messages;
        QCOMPARE(TB::runLogin(ini.get()), LoginResult::LoadError);
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("boss"), QStringLiteral("wrong"), false), LoginResult::LoadError);
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(1).title, QStringLiteral("Warning"));
        QVERIFY(messages.messages.at(1).text.contains(QLatin1String("TUSERS")));
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("boss"));
        QCOMPARE(iniValue("autoLoginEnabled").toBool(), true);
        QVERIFY(ini->contains(QStringLiteral("Login/autoLoginPassword")));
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
            first->edPasswordAgain->setText(QStringLiteral("főnök 1"));
            first->accept();
            QVERIFY(first->isVisible());
            first->edPasswordAgain->setText(QStringLiteral("Főnök 1"));
            first->accept();
        }});
        const LoginResult result = TB::runLogin(ini.get());
        QCOMPARE(driver.shown, 1);
        bool empty = false;
        QString error;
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
    }
    void autoLogin()
    {
        QFETCH(bool, remember);
        QFETCH(QString, afterwards);
        QFETCH(bool, signedIn);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("QueryStorage"));
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("Jelszó 1"), remember), LoginResult::LoggedIn);
        QCOMPARE(ini->contains(QStringLiteral("Login/autoLoginPassword")), remember);

        if (afterwards == QLatin1String("change password")) {
            storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 2"), QStringLiteral("QueryStorage"));
        } else if (afterwards == QLatin1String("delete user")) {
            QSqlQuery query(loginMainDb());
            QVERIFY(query.exec(QStringLiteral("DELETE FROM TUSERS WHERE FUSERID = 'anna'")));
        } else if (afterwards == QLatin1String("damage value")) {
            ini->setValue(QStringLiteral("Login/autoLoginPassword"), iniValue("autoLoginPassword").toString().left(10));
        } else if (afterwards == QLatin1String("clear value")) {
            ini->setValue(QStringLiteral("Login/autoLoginPassword"), QStringLiteral("Jelszó 1"));
        } else if (afterwards == QLatin1String("switch off")) {
            ini->setValue(QStringLiteral("Login/autoLoginEnabled"), false);
        } else if (afterwards == QLatin1String("other key")) {
            TB::setCipherKeyFile(environment->home() + QStringLiteral("/otherkeys.ini"));
        }
        const QStringList keysBefore = ini->allKeys();

        // The next start.
        TB::currentUser = User(QStringLiteral("stale"), {}, {}, User::RIGHT_ADMIN);
        TB::currentUserId = QStringLiteral("stale");
        MessageRecorder messages;
        QCOMPARE(TB::autoLogin(ini.get()), signedIn);
        QCOMPARE(TB::currentUserId.value(), signedIn ? QStringLiteral("anna") : QString());
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_STORAGE), signedIn);
        QCOMPARE(TB::currentUser.hasRight(User::RIGHT_ADMIN), false);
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
        TB_SHARED_DATABASE(db, driver, {QStringLiteral("TUSERS")});
        storeUser(QStringLiteral("admin"), QStringLiteral("Titok 1"), User::RIGHT_ADMIN);
        MessageRecorder messages;
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("ADMIN"), QStringLiteral("Titok 1"), true), LoginResult::Failed);
        QCOMPARE(TB::currentUserId.value(), QString());
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("admin"), QStringLiteral("Titok 1"), true), LoginResult::LoggedIn);
        TB::currentUser = User();
        TB::currentUserId = QString();
        QVERIFY(TB::autoLogin(ini.get()));
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("admin"));
    }

    // An unknown name costs the same digest work as a wrong password, so that the time of a
    // refusal does not tell which names exist.
    void unknownNameTakesAsLongAsWrongPassword()
    {
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("Query"));
        MessageRecorder messages;
        QList<qint64> unknown, wrong;
        QElapsedTimer clock;
        for (int round = 0; round < 15; ++round) {
            clock.start();
            QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("nobody"), QStringLiteral("Jelszó 1"), false), LoginResult::Failed);
            unknown << clock.nsecsElapsed();
            clock.start();
            QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("jelszó 1"), false), LoginResult::Failed);
            wrong << clock.nsecsElapsed();
        }
        std::sort(unknown.begin(), unknown.end());
        std::sort(wrong.begin(), wrong.end());
        const qint64 medianUnknown = unknown.at(unknown.size() / 2);
        const qint64 medianWrong = wrong.at(wrong.size() / 2);
        QVERIFY2(medianUnknown * 2 >= medianWrong && medianWrong * 2 >= medianUnknown,
                 qPrintable(QStringLiteral("unknown %1 us, wrong %2 us").arg(medianUnknown / 1000).arg(medianWrong / 1000)));
    }

    void olderPlainData_data()
    {
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<LoginResult>("result");
        QTest::newRow("typed exactly") << -9999 << "titok" << LoginResult::LoggedIn;
        QTest::newRow("other case") << -9999 << "TITOK" << LoginResult::Failed;
        QTest::newRow("digest algorithm saved since") << 6 << "titok" << LoginResult::Failed;
    }
    void olderPlainData()
    {
        QFETCH(int, algorithm);
        QFETCH(QString, typed);
        QFETCH(LoginResult, result);
        QSqlQuery query(loginMainDb());
        QVERIFY(query.exec(
            QStringLiteral("INSERT INTO TUSERS (FUSERID, FPASSWORD, FSO, FTIPUS) VALUES ('old', 'titok', '', 'Query')")));
        TB::settings.setPasswordAlgorithm(algorithm);
        MessageRecorder messages;
        QCOMPARE(typeLogin({QStringLiteral("old"), typed, false}), result);
        QCOMPARE(TB::currentUserId.value(), result == LoginResult::LoggedIn ? QStringLiteral("old") : QString());
    }
};

TB_REGISTER_TEST(LoginTest)
#include "tst_Login.moc"
