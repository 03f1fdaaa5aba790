/*
 * Drives the application's main window the way a user would, by triggering its actions, answering
 * its modal dialogs and closing it, and then compares what shows with expected values. Before each
 * test, init() makes a private home, a copy of a prepared SQLite database, an INI file and the
 * user "boss" with the full set of rights; cleanup() takes them down in an order that matters. The
 * signed-in user, the settings and the main connection are program-wide globals, so tests that
 * change them put them back or rely on the next init(). Modal dialogs block the code that opened
 * them, so a timer-driven answerer has to be in place before the action is triggered. Most tests
 * are table-driven: a _data() slot lists rows and the slot of the same name runs once per row.
 */
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/PrintPreview.h"
#include "TB/app/MainWindows.h"
#include "TB/app/SettingsDlg.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/PasswordEncoder.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/gui/BusyWindow.h"
#include "TB/foundation/gui/ConnSettingsDlg.h"
#include "TB/foundation/gui/ElidedLabel.h"
#include "TB/foundation/gui/GuardedWindow.h"
#include "TB/foundation/gui/SummaryLabel.h"
#include "TB/foundation/gui/WindowSize.h"
#include "TB/items/gui/TrunkItemEditorDlg.h"
#include "TB/listframework/gui/AbstractItemListDlg.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/partners/PartnerItemTableModel.h"
#include "TB/partners/gui/AddressFixDialog.h"
#include "TB/partners/gui/PartnerItemEditorDlg.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/reporting/ReportingSettings.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/shell/Login.h"
#include "TB/shell/LoginThrottle.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/LoginDlg.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>
#include <atomic>
#include <functional>
#include <sys/stat.h>

using TB::MainWindows;
using TB::User;

namespace {

using Names = QSet<QString>;

// Answers the modal dialog whenever one comes up.
class DialogAnswerer
{
public:
    // Works by polling: a modal dialog runs its own event loop inside the call that opened it, and
    // the timer keeps firing in that loop. The answerer therefore has to be constructed before the
    // action that opens the dialog, and has to outlive that call.
    explicit DialogAnswerer(std::function<void(QDialog*)> answer) : answer(std::move(answer))
    {
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick may find the dialog that was already answered still on screen. Without this
            // check the answer would run again and the count of dialogs would be too high.
            if (!dialog || dialog == last)
                return;
            // Remembered before the answer runs, because the answer may itself run an event loop
            // in which the timer fires again for the same dialog.
            last = dialog;
            ++shown;
            this->answer(dialog);
        });
        timer.start();
    }
    // Counts dialogs, not timer ticks. Tests compare it with 1 to prove that the action really
    // opened one dialog and no second one followed.
    int shown = 0;

private:
    // Shares its name with the constructor's parameter, which has been moved from by the time the
    // timer fires; the lambda therefore reaches the member through this->answer.
    std::function<void(QDialog*)> answer;
    // Becomes null by itself when the dialog is deleted, so a later dialog created at the same
    // address is not mistaken for the one already answered.
    QPointer<QDialog> last;
    // The timer's lambda captures this, which holds because the timer is a member: when the
    // answerer goes out of scope the timer goes with it, and later dialogs are left alone.
    QTimer timer;
};

// An aggregate, so rows and calls can brace-initialise just the name and password; remember and
// cancel then stay false. The field order matters for rows that set all four, such as {"boss",
// "x", false, true}.
struct TypedLogin
{
    QString user;
    QString password;
    bool remember = false;
    // Wins over the other fields: the dialog is rejected before anything is typed into it.
    bool cancel = false;
};

// Searches the whole tree below the parent by object name. The result is null when no child has
// both that name and that type, and the callers use it without checking, so a renamed widget ends
// the run at once.
template <typename T>
T* child(QObject* parent, const char* name)
{
    return parent->findChild<T*>(QLatin1String(name));
}

// Plays the user at the login dialog of the Login action.
void typeLogin(MainWindows& window, const TypedLogin& typed)
{
    // Capturing the argument by reference works because trigger() below returns after the dialog
    // has been answered, while both the answerer and the caller's TypedLogin are still alive.
    DialogAnswerer answerer([&typed](QDialog* dialog) {
        auto* login = qobject_cast<TB::LoginDlg*>(dialog);
        // A modal dialog of another type is rejected as well, so that an unexpected one does not
        // leave the test waiting for an answer that nobody gives.
        if (!login || typed.cancel) {
            dialog->reject();
            return;
        }
        login->editUser->setText(typed.user);
        login->editPasswd->setText(typed.password);
        login->checkBoxRememberMe->setChecked(typed.remember);
        // The button is clicked instead of calling accept(), so whatever the dialog attaches to
        // its OK button runs as it does for a user.
        login->buttonOk->click();
    });
    window.actionLogin->trigger();
}

// Collects names into a set, so neither the order of the actions nor where they sit in the window
// matters. The name prefix leaves out actions that menus, toolbars and Qt widgets create for
// themselves, which findChildren() returns too.
Names enabledActions(QWidget& window)
{
    Names names;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->objectName().startsWith(QLatin1String("action")) && action->isEnabled())
            names.insert(action->objectName());
    return names;
}

// A menu counts as enabled when both the menu and the action that stands for it in its parent are
// enabled. A menu without an object name would enter the set as an empty string and make the
// comparison fail, which is a useful hint when a menu is added.
Names enabledMenus(QWidget& window)
{
    Names names;
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->isEnabled() && menu->menuAction()->isEnabled())
            names.insert(menu->objectName());
    return names;
}

// Reads the label by position, so it first checks that there are six. If a label is added or
// removed, the placeholder text makes the comparison fail clearly instead of a neighbour's text
// being taken for the login.
QString loginLabel(MainWindows& window)
{
    // The status bar's labels in order: database kind, host, name, login, the reporting mode,
    // and (shown only while a service is paused) the pause of the reporting.
    const QList<QLabel*> labels = window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    return labels.size() == 6 ? labels.at(3)->text() : QStringLiteral("<no login label>");
}

// Asks isHidden() and not isVisible(): several callers never show the window, and the children of
// an unshown window are not visible even though nobody hid them. The label of the pause is hidden
// explicitly while no service is paused, so five texts come back then.
QStringList statusTexts(MainWindows& window)
{
    QStringList texts;
    for (QLabel* label : window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (!label->isHidden())
            texts << label->text();
    return texts;
}

// Pauses the production service, as after it refused the company's access with this answer.
bool pauseProduction(const QString& errorCode, const QString& message, TB::ReportingAccess::Pause& refusal)
{
    // The refusal is handed back to the caller, who builds the expected sentence from the very
    // record that was stored. Its fields have to be filled before pause() is called below.
    refusal.service = QStringLiteral("PRODUCTION");
    refusal.technicalUser = QStringLiteral("technikus");
    refusal.errorCode = errorCode;
    refusal.message = message;
    refusal.access = QByteArrayLiteral("digest");
    QString error;
    return TB::ReportingAccess::pause(TB::mainDatabase(), TB::currentDateTime(), refusal, error) ==
           TB::ReportingAccess::Change::Done;
}

// Actions that follow the menu they sit in are enabled from the start: the menu decides.
const Names followTheirMenu{QStringLiteral("actionExportDataForTaxOffice"), QStringLiteral("actionInvoice_from_delivery_notes")};
// Uses followTheirMenu, so it has to stay below it: objects at namespace scope are initialised in
// the order they stand in the file.
const Names alwaysEnabled =
    Names{QStringLiteral("actionLogin"), QStringLiteral("actionAbout"), QStringLiteral("actionExit")} + followTheirMenu;
// The one menu outside the rights; New follows Documents, the menu it sits in.
const Names menusWithoutRights{QStringLiteral("menuSystem")};
// The two menus that open together with the Documents right. Rows that grant this right add them
// to the expected menus, and loginOutcome uses one of them to tell whether somebody is signed in.
const Names documentMenus{QStringLiteral("menuDocuments"), QStringLiteral("menuNew")};

} // namespace

// Lets a TypedLogin travel through QVariant, as the columns of a data table do. The macro
// specialises a Qt template, so it stands at global scope, after the anonymous namespace has
// ended.
Q_DECLARE_METATYPE(TypedLogin)

class MainWindowTest;
using Shown = std::function<QStringList(MainWindowTest&)>;
// A forward declaration of the test class is enough here, since the function type takes it by
// reference. The alias is what the macro and the data column name, so both see one type.
Q_DECLARE_METATYPE(Shown)

class MainWindowTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    std::unique_ptr<TestDatabase> schema; // brought to the current version once, copied per test
    // Owns the file that the main connection works on during one test. A test may drop tables or
    // delete rows in it without the next one noticing.
    std::unique_ptr<TestDatabase> database;
    // Owned here, while TB::settings keeps a plain pointer to the same object; cleanup() has to
    // clear that pointer before this is reset.
    std::unique_ptr<QSettings> ini;

    // Saves a user through the program's own code, so the password is encoded just as a login
    // expects it. Calling it again with an id that exists replaces that user's password, which the
    // automatic login test relies on.
    void storeUser(const QString& id, const QString& password, const QString& rights)
    {
        // Both the user and the id are kept, because the program holds them as two separate
        // globals. Without putting them back, a test would start with "setup" signed in instead of
        // nobody.
        const User acting = TB::currentUser;
        const QString actingId = TB::currentUserId;
        // Only an administrator may save users.
        TB::currentUser = User(QStringLiteral("setup"), {}, {}, User::RIGHT_ADMIN);
        // Filled by encodeNewPassword() in the next statement. The User has to be built after that
        // call, because encoded password and salt belong together and a login needs both.
        QString salt;
        const QString encoded = TB::settings.encodeNewPassword(password, salt);
        User user(id, encoded, salt, rights);
        QString error;
        QVERIFY2(user.saveToDB(*TB::mainDbConnection.database(), QStringLiteral("setup"), error), qPrintable(error));
        TB::currentUser = acting;
        TB::currentUserId = actingId;
    }

    // Clears the signed-in user in memory and leaves the INI file alone, so a remembered login is
    // still stored there for the next window to pick up.
    void logOut()
    {
        TB::currentUser = User();
        TB::currentUserId = QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Several tests close the last visible window. Qt would then ask the application to quit,
        // which would disturb the event loops that later tests wait in.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QString skip, failure;
        schema = TestDatabase::make(QStringLiteral("QSQLITE"), TestDatabase::State::Current, skip, failure);
        QVERIFY2(schema, qPrintable(failure));
        // Closes the main connection, so that init() can open it on each test's own copy and
        // nothing keeps working on the file those copies are taken from.
        TB::mainDbConnection.close();
    }
    void cleanupTestCase() { schema.reset(); }

    // The steps depend on each other: the INI file lies in the environment's home, the copied file
    // has to be in place before the connection opens, and storing a user needs both the open
    // connection and the settings.
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        QString skip, failure;
        // Asks for a database that is merely created, since its contents are thrown away two lines
        // below. What is wanted is the object that owns the file name and can open the main
        // connection.
        database = TestDatabase::make(QStringLiteral("QSQLITE"), TestDatabase::State::Created, skip, failure);
        QVERIFY2(database, qPrintable(failure));
        // QFile::copy() refuses to overwrite, so the new file is removed first. Copying the
        // prepared file spares each test the work of bringing a database up to the current
        // version.
        QVERIFY(QFile::remove(database->name) && QFile::copy(schema->name, database->name));
        QString error;
        QVERIFY2(database->openMain(error), qPrintable(error));
        ini = std::make_unique<QSettings>(environment->home() + QStringLiteral("/test.ini"), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        // The rights are stored as one string of keys without separators: Admin, Documents,
        // Maintenance, Query and Storage. Most tests sign in as this user, so that missing rights
        // cannot be the reason for a disabled action.
        storeUser(QStringLiteral("boss"), QStringLiteral("Főnök 1"), QStringLiteral("AdminDocumentsMaintenanceQueryStorage"));
    }

    void cleanup()
    {
        // The order matters. The settings let go of the INI object before it is destroyed;
        // destroying it writes pending values to its file, so the home that holds the file has to
        // go last.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        database.reset();
        environment.reset();
    }

    // Nobody is signed in and the fresh INI file remembers nobody, so the window shows its bare
    // state: what can be used without any right.
    void beforeLogin()
    {
        MainWindows window(ini.get());
        QCOMPARE(enabledActions(window), alwaysEnabled);
        QCOMPARE(enabledMenus(window), menusWithoutRights);
        QCOMPARE(loginLabel(window), QString());
        Names toolbar;
        auto* toolBar = window.toolBar;
        // Separators are actions too, enabled but without a name; left in, they would add an empty
        // string to the set.
        for (QAction* action : toolBar->actions())
            if (!action->isSeparator() && action->isEnabled())
                toolbar.insert(action->objectName());
        QCOMPARE(toolbar, (Names{QStringLiteral("actionExit"), QStringLiteral("actionLogin")}));
        QCOMPARE(toolBar->iconSize(), QSize(24, 24));
    }

    // Quitting while mail is in flight asks first: No keeps everything as it was; Yes asks the runs
    // to stop after the mail in hand and closes the window only once the last mail has told its
    // outcome, so that no notice is lost.
    void quitWhileMailing_data()
    {
        // The answer travels as an int because the recorder's list of answers holds ints; the test
        // turns the enum value back by comparing with int(TB::Button::Yes).
        QTest::addColumn<int>("answer");
        QTest::newRow("stay") << int(TB::Button::No);
        QTest::newRow("quit once the mail has ended") << int(TB::Button::Yes);
    }
    void quitWhileMailing()
    {
        QFETCH(int, answer);
        MainWindows window(ini.get());
        // The window has to be shown first: whether it stays visible is how this test tells a
        // refused close from an accepted one.
        window.show();
        MessageRecorder messages;
        messages.answers << answer;
        bool stopAsked = false;
        {
            // Stands for a mail in flight until the block ends. The end of the block is the moment
            // the last mail has told its outcome.
            const TB::MailActivity::Scope sending;
            window.close();
            QVERIFY(window.isVisible());
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);
            QVERIFY2(messages.messages.first().text.startsWith(QLatin1String("Mail is being sent")), qPrintable(messages.all()));
            // Read while the scope is alive and compared afterwards, because the request is
            // cleared once no mail is under way, as the check below the block shows.
            stopAsked = TB::MailActivity::instance().stopRequested();
            // A second try while the mail goes on asks nothing more.
            window.close();
            QVERIFY(window.isVisible());
            // After Yes the quit is already pending, so the count stays at 1. After No nothing is
            // pending and the second close is a fresh attempt that asks again, which makes 2.
            QCOMPARE(messages.messages.size(), answer == int(TB::Button::Yes) ? 1 : 2);
        }
        QCOMPARE(stopAsked, answer == int(TB::Button::Yes));
        QVERIFY(!TB::MailActivity::instance().stopRequested());
        // After Yes the window closes by way of the event loop once the mail has ended, not within
        // the scope's destructor, so the test waits. After No there is nothing to wait for.
        if (answer == int(TB::Button::Yes))
            QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), kWaitLimitMs);
        else
            QVERIFY(window.isVisible());
    }

    // Quitting, a login as another user and the end of the desktop session ask every window that
    // holds unsaved work (an invoice, an article, a partner, the settings) before any of them is
    // closed: one "No" keeps every window as it was and the program as it runs. A window without
    // unsaved work is not asked; a login keeps it open.
    void unsavedWindowsAskedTogether_data()
    {
        // The answers are given in the order of the questions, asked is how many questions should
        // come up, and dropped tells whether the windows with unsaved work are closed in the end.
        // For {yes, yes, no} the third question ends the round: three asked, none dropped.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("dropped");
        const int yes = TB::Button::Yes;
        const int no = TB::Button::No;
        QTest::newRow("quit, all agreed") << "quit" << QList<int>{yes, yes, yes, yes} << 4 << true;
        QTest::newRow("quit, No at the first") << "quit" << QList<int>{no} << 1 << false;
        QTest::newRow("quit, No at the last") << "quit" << QList<int>{yes, yes, yes, no} << 4 << false;
        QTest::newRow("login as another user, all agreed") << "login anna" << QList<int>{yes, yes, yes, yes} << 4 << true;
        QTest::newRow("login as another user, No at the third") << "login anna" << QList<int>{yes, yes, no} << 3 << false;
        // Agreeing to all four questions is not enough to lose work: the windows close when the
        // login succeeds, and with a wrong password it does not.
        QTest::newRow("login as another user, wrong password")
            << "wrong password" << QList<int>{yes, yes, yes, yes} << 4 << false;
        // Signing in again as the same user takes no work away from anyone, so no question is due
        // and the empty list of answers is enough.
        QTest::newRow("login as the same user") << "login boss" << QList<int>{} << 0 << false;
        QTest::newRow("session end, all agreed") << "session end" << QList<int>{yes, yes, yes, yes} << 4 << true;
        QTest::newRow("session end, No at the second") << "session end" << QList<int>{yes, no} << 2 << false;
    }
    void unsavedWindowsAskedTogether()
    {
        QFETCH(QString, how);
        QFETCH(QList<int>, answers);
        QFETCH(int, asked);
        QFETCH(bool, dropped);
        // Has the same rights as "boss", so a window that closes does so because the user changed
        // and not because a right was lost.
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("AdminDocumentsMaintenanceQueryStorage"));
        MainWindows window(ini.get());
        window.show();
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        auto* workspace = window.findChild<QMdiArea*>();
        QVERIFY(workspace);

        // The order of these three calls fixes the positions used below: 0 is the invoice, 1 the
        // item, 2 the groups. It also sets the order in which the questions are expected.
        window.actionNew_invoice->trigger();
        window.actionItems->trigger();
        window.actionGroups->trigger();
        QCOMPARE(workspace->subWindowList().size(), 3);
        auto* editor = qobject_cast<TB::DocumentEditorDlg*>(workspace->subWindowList().at(0));
        auto* items = qobject_cast<TB::TrunkItemEditorDlg*>(workspace->subWindowList().at(1));
        // Held through a guarded pointer, because this window is deleted when the program quits
        // and the test asks for it afterwards.
        QPointer<QMdiSubWindow> groups = workspace->subWindowList().at(2);
        QVERIFY(editor && items && groups);
        editor->edOrderId->setText(QStringLiteral("R-1"));
        items->edName->setText(QStringLiteral("Gyertya"));
        // The partner's editor as its list opens it: on its own, on a copy of the partner.
        TB::Partner record;
        TB::CurrencyList currencies;
        // Points at the record and the currencies, so those are declared before it and the editor
        // after it; locals are destroyed in reverse order, and the editor must go before its
        // model.
        TB::PartnerItemTableModel model(&record, &currencies);
        TB::PartnerItemEditorDlg partner(nullptr);
        // The title is set by hand because the expected question quotes it.
        partner.setWindowTitle(QStringLiteral("Partner editor"));
        partner.setModel(&model);
        partner.show();
        // Checked before the model is changed, so that the unsaved state asserted further down can
        // come from that change alone.
        QVERIFY(!partner.hasUnsavedWork());
        model.setData(model.index(TB::PartnerItemTableModel::NameRow, 0), QStringLiteral("Delta Kft."));
        // Lives on the stack although it has the main window as its parent. It is declared after
        // the window and so destroyed first, which takes it off the parent's list before the
        // parent deletes its children.
        TB::SettingsDlg settingsWindow(ini.get(), &window);
        settingsWindow.show();
        settingsWindow.form().edCompanyName->setText(QStringLiteral("Faggyú és Társa Kft."));
        // Two of these windows may be deleted by the program and two belong to this function.
        // Guarded pointers cover both cases: a null pointer and a hidden window both count as
        // closed further down.
        const QList<QPointer<QWidget>> unsaved{editor, items, &partner, &settingsWindow};
        for (const QPointer<QWidget>& one : unsaved)
            QVERIFY(TB::WindowsClosing::hasUnsavedWork(one));
        QVERIFY(!TB::WindowsClosing::hasUnsavedWork(groups));

        // Created after the first login and the edits, so the recorded messages belong to the step
        // under test alone.
        MessageRecorder messages;
        messages.answers = answers;
        bool sessionMayEnd = false;
        if (how == QLatin1String("quit"))
            window.close();
        else if (how == QLatin1String("session end"))
            sessionMayEnd = window.prepareSessionEnd();
        else if (how == QLatin1String("wrong password"))
            typeLogin(window, {QStringLiteral("anna"), QStringLiteral("rossz")});
        else
            typeLogin(window, {how.section(QLatin1Char(' '), 1),
                               how.endsWith(QLatin1String("boss")) ? QStringLiteral("Főnök 1") : QStringLiteral("Jelszó 1")});
        // Closed sub-windows are deleted through a deferred event, which processEvents() does not
        // deliver at this level. The second call delivers it, so that the guarded pointers are
        // null when they are checked.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Filters on questions because the row with the wrong password also brings up a message
        // that is not a question.
        QStringList questions;
        for (const MessageRecorder::Message& message : std::as_const(messages.messages))
            if (message.kind == TB::MessageKind::Question)
                questions << message.text;
        const QStringList expected{
            QStringLiteral("The document has unsaved changes. Do you really want to close it?"),
            QStringLiteral("You have not saved the modifications of the trunk item.\nClose the window and discard them?"),
            QStringLiteral("\"Partner editor\" has changes that are not saved. Close the window and discard them?"),
            QStringLiteral("The settings have changes that are not saved. Close the window and discard them?")};
        // The questions come in a fixed order and stop at the first No, so the first "asked"
        // entries of the full list are expected. With asked = 2 these are the invoice and the
        // trunk item, and with 0 the list is empty.
        QCOMPARE(questions, expected.mid(0, asked));
        // Every window with unsaved work closed, or none.
        for (const QPointer<QWidget>& one : unsaved)
            QVERIFY2((one.isNull() || !one->isVisible()) == dropped, qPrintable(one ? one->windowTitle() : QString()));
        // Quitting is the one case where the main window and the harmless groups list go too. At
        // the end of the session with all agreed, the unsaved windows are closed but the main
        // window stays up, and prepareSessionEnd() reports true.
        const bool quit = how == QLatin1String("quit") && dropped;
        QCOMPARE(window.isVisible(), !quit);
        QCOMPARE(groups.isNull(), quit);
        // For a row such as "login anna" the second word is the expected user. It applies when the
        // login went through: either all agreed, or "boss" signed in again, where nothing is
        // dropped although the login succeeds.
        if (how.startsWith(QLatin1String("login")) && (dropped || how.endsWith(QLatin1String("boss"))))
            QCOMPARE(TB::currentUser.getId(), how.section(QLatin1Char(' '), 1));
        else
            QCOMPARE(TB::currentUser.getId(), QStringLiteral("boss"));
        QCOMPARE(sessionMayEnd, how == QLatin1String("session end") && dropped);
        // What was typed is still there where the windows stayed.
        if (!dropped) {
            // Reading through these pointers is allowed because dropped is false here: the loop
            // above has just proved that the windows still exist.
            QCOMPARE(editor->edOrderId->text(), QStringLiteral("R-1"));
            QCOMPARE(items->edName->text(), QStringLiteral("Gyertya"));
            QCOMPARE(settingsWindow.form().edCompanyName->text(), QStringLiteral("Faggyú és Társa Kft."));
        }
        // The partner's editor belongs to its own run; it goes with the test.
        partner.hide();
    }

    // A window that waits for a call (a save, a request to the tax authority) cannot go: the quit
    // says so, asks nothing and closes nothing.
    void quitWhileAWindowWaits()
    {
        MainWindows window(ini.get());
        window.show();
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        window.actionItems->trigger();
        window.actionNew_invoice->trigger();
        auto* workspace = window.findChild<QMdiArea*>();
        QCOMPARE(workspace->subWindowList().size(), 2);
        // Opened first and holding no unsaved work, so it is the window that would go first if the
        // quit closed them one by one before noticing that another one has to wait.
        const QPointer<QMdiSubWindow> items = workspace->subWindowList().at(0);
        auto* editor = qobject_cast<TB::DocumentEditorDlg*>(workspace->subWindowList().at(1));
        QVERIFY(editor);
        // Gives the editor unsaved work, which would normally bring up a question. That just a
        // warning appears proves that the waiting window is looked for before anything is asked.
        editor->edOrderId->setText(QStringLiteral("R-2"));
        MessageRecorder messages;
        {
            // Marks the editor as waiting for as long as the block lasts, so the close below falls
            // inside that time.
            TB::BusyWindow busy(editor);
            window.close();
        }
        // Lets a window that had been closed really disappear; without it the check on the items
        // window could pass merely because its deletion was still pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isVisible());
        QVERIFY(!items.isNull() && items->isVisible());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().text,
                 QStringLiteral("The window \"%1\" cannot be closed now: it is waiting for work in progress to end. Try again "
                                "once it has ended.")
                     .arg(editor->windowTitle()));
        QCOMPARE(editor->edOrderId->text(), QStringLiteral("R-2"));
    }

    // The tax office export opens as a window of its own beside the workspace, reached through
    // the Documents menu.
    void taxOfficeExportWindow()
    {
        MainWindows window(ini.get());
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        QVERIFY(window.menuDocuments->isEnabled());
        QVERIFY(window.menuDocuments->actions().contains(window.actionExportDataForTaxOffice));
        window.actionExportDataForTaxOffice->trigger();
        // Searched by name below the main window: the dialog is its child for ownership although
        // it is a window of its own on the screen, as the next checks demand.
        auto* dialog = window.findChild<QDialog*>(QStringLiteral("TaxOfficeExportDialog"));
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible() && dialog->isWindow() && !dialog->isModal());
        QCOMPARE(window.findChild<QMdiArea*>()->subWindowList().size(), 0);
        // The dialog deletes itself after it is closed, in a later turn of the event loop. The
        // guarded pointer shows when that has happened, and the wait below gives it time.
        QPointer<QDialog> closed = dialog;
        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(closed.isNull(), kWaitLimitMs);
    }

    // Covers the bare mapping from right keys to names, with no window, login or database. Menus
    // and actions share one set here, while loginEnablesByRights checks them separately on a real
    // window.
    void enabledByRights_data()
    {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<Names>("enabled");
        const Names everyUser{QStringLiteral("actionDatabaseConnection")};
        QTest::newRow("no right") << QStringList() << everyUser;
        QTest::newRow("Admin") << QStringList{"Admin"}
                               << everyUser + Names{QStringLiteral("actionSettings"), QStringLiteral("actionUsers")};
        QTest::newRow("Storage") << QStringList{"Storage"}
                                 << everyUser + Names{QStringLiteral("menuBasics"), QStringLiteral("actionStorages")};
        // Two rights give the union of what each one gives: the search menu and its action from
        // Query, the basics menu and the storages from Storage.
        QTest::newRow("Query and Storage") << QStringList{"Query", "Storage"}
                                           << everyUser + Names{QStringLiteral("menuSearches"),
                                                                QStringLiteral("actionSearchDocuments"),
                                                                QStringLiteral("menuBasics"), QStringLiteral("actionStorages")};
        // The settings action appears here as well as under Admin, and the partners here as well
        // as under Maintenance. Losing one right must therefore not switch such an action off
        // while the other right is still held.
        QTest::newRow("Documents") << QStringList{"Documents"}
                                   << everyUser + Names{QStringLiteral("menuVexo"),
                                                        QStringLiteral("actionImport_invoices"),
                                                        QStringLiteral("actionSettings"),
                                                        QStringLiteral("menuBasics"),
                                                        QStringLiteral("actionPayment_Methods"),
                                                        QStringLiteral("actionVATKeys"),
                                                        QStringLiteral("actionPartners"),
                                                        QStringLiteral("menuDocuments"),
                                                        QStringLiteral("actionLists"),
                                                        QStringLiteral("actionAutoDocs"),
                                                        QStringLiteral("actionGenerateAutoDocs"),
                                                        QStringLiteral("actionNew_invoice"),
                                                        QStringLiteral("actionNew_pattern"),
                                                        QStringLiteral("actionNew_payment_request"),
                                                        QStringLiteral("actionNew_delivery_note"),
                                                        QStringLiteral("actionNew_pro_forma_invoice")};
        QTest::newRow("Maintenance") << QStringList{"Maintenance"}
                                     << everyUser +
                                            Names{QStringLiteral("menuBasics"),       QStringLiteral("actionCountries"),
                                                  QStringLiteral("actionCurrencies"), QStringLiteral("actionGroups"),
                                                  QStringLiteral("actionTypes"),      QStringLiteral("actionStorages"),
                                                  QStringLiteral("actionPartners"),   QStringLiteral("actionSpecial_properties"),
                                                  QStringLiteral("actionItems")};
        // The keys are case-sensitive: "admin" is not "Admin", and an unknown key is passed over
        // without an error and without granting anything.
        QTest::newRow("unknown key") << QStringList{"admin"} << everyUser;
    }
    void enabledByRights()
    {
        QFETCH(QStringList, rights);
        QFETCH(Names, enabled);
        QCOMPARE(MainWindows::enabledByRights(rights), enabled);
    }

    // What the window enables after a login: the rights' actions and menus whose windows the
    // program has.
    void loginEnablesByRights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<Names>("actions");
        QTest::addColumn<Names>("menus");
        // What a signed-in user has without any right: the actions that are enabled from the start
        // and, new with the login, the database connection.
        const Names anyUser = alwaysEnabled + Names{QStringLiteral("actionDatabaseConnection")};
        // The partner-system import issues invoices: its menu follows the Documents right.
        const Names vexo = menusWithoutRights;
        const Names vexoImport{QStringLiteral("menuVexo")};
        const QString basics = QStringLiteral("menuBasics");
        const Names settingsAction{QStringLiteral("actionSettings")};
        const Names admin = anyUser + settingsAction + Names{QStringLiteral("actionUsers")};
        // The settings action is contained in this set and in the Admin set. Sets merge
        // duplicates, so the row with all rights can simply add both.
        const Names documentLists = settingsAction + Names{QStringLiteral("actionImport_invoices"),
                                                           QStringLiteral("actionVATKeys"),
                                                           QStringLiteral("actionPayment_Methods"),
                                                           QStringLiteral("actionLists"),
                                                           QStringLiteral("actionAutoDocs"),
                                                           QStringLiteral("actionGenerateAutoDocs"),
                                                           QStringLiteral("actionNew_invoice"),
                                                           QStringLiteral("actionNew_pattern"),
                                                           QStringLiteral("actionNew_delivery_note"),
                                                           QStringLiteral("actionNew_payment_request"),
                                                           QStringLiteral("actionNew_pro_forma_invoice")};
        const Names storages{QStringLiteral("actionStorages")};
        const Names partners{QStringLiteral("actionPartners")};
        // Includes the storages, since Maintenance grants them as well as the Storage right. The
        // partners stay out and are added per row, because they are shared with Documents.
        const Names maintainedLists =
            storages +
            Names{QStringLiteral("actionCountries"), QStringLiteral("actionCurrencies"),         QStringLiteral("actionGroups"),
                  QStringLiteral("actionTypes"),     QStringLiteral("actionSpecial_properties"), QStringLiteral("actionItems")};
        QTest::newRow("Admin") << QStringLiteral("Admin") << admin << vexo;
        QTest::newRow("Documents") << QStringLiteral("Documents") << anyUser + documentLists + partners
                                   << vexo + vexoImport + documentMenus + Names{basics};
        const Names search{QStringLiteral("actionSearchDocuments")};
        QTest::newRow("Query") << QStringLiteral("Query") << anyUser + search << vexo + Names{QStringLiteral("menuSearches")};
        QTest::newRow("Maintenance") << QStringLiteral("Maintenance") << anyUser + maintainedLists + partners
                                     << vexo + Names{basics};
        QTest::newRow("Storage") << QStringLiteral("Storage") << anyUser + storages << vexo + Names{basics};
        QTest::newRow("Query and Storage") << QStringLiteral("QueryStorage") << anyUser + storages + search
                                           << vexo + Names{QStringLiteral("menuSearches"), basics};
        // The sum of the rows above it. A name that is enabled by the window but belongs to none
        // of the sets makes the comparison fail, so a new action has to be entered here too.
        QTest::newRow("every right") << QStringLiteral("AdminDocumentsMaintenanceQueryStorage")
                                     << admin + documentLists + maintainedLists + partners + search
                                     << vexo + vexoImport + documentMenus + Names{basics, QStringLiteral("menuSearches")};
    }
    void loginEnablesByRights()
    {
        QFETCH(QString, rights);
        QFETCH(Names, actions);
        QFETCH(Names, menus);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), rights);
        MainWindows window(ini.get());
        MessageRecorder messages;
        typeLogin(window, {QStringLiteral("anna"), QStringLiteral("Jelszó 1")});
        // A login that succeeds says nothing, so a single message here means that the login, or
        // something it set off, complained.
        QCOMPARE(messages.messages.size(), 0);
        QCOMPARE(TB::currentUserId.value(), QStringLiteral("anna"));
        QCOMPARE(loginLabel(window), QStringLiteral("Logged in as: anna"));
        QCOMPARE(enabledActions(window), actions);
        QCOMPARE(enabledMenus(window), menus);
    }

    // A failed login, a cancelled one or a database error changes nothing: the one signed in
    // stays so (with an editor open, his unsaved work stays his) until another login succeeds.
    void loginOutcome_data()
    {
        QTest::addColumn<TypedLogin>("typed");
        QTest::addColumn<bool>("dropUsers");
        QTest::addColumn<bool>("stillLoggedIn");
        QTest::addColumn<int>("warnings");
        // The typed password differs from the stored one in the case of its first letter alone,
        // which must already be enough to refuse it.
        QTest::newRow("wrong password") << TypedLogin{QStringLiteral("boss"), QStringLiteral("főnök 1")} << false << true << 1;
        QTest::newRow("unknown user") << TypedLogin{QStringLiteral("nobody"), QStringLiteral("Főnök 1")} << false << true << 1;
        QTest::newRow("cancelled") << TypedLogin{QStringLiteral("boss"), QStringLiteral("x"), false, true} << false << true << 0;
        // Name and password are right in this row; the login fails because the table of users is
        // dropped before the attempt. It must count as a failed login, not as a sign-out.
        QTest::newRow("database error") << TypedLogin{QStringLiteral("boss"), QStringLiteral("Főnök 1")} << true << true << 1;
        QTest::newRow("wrong password, nobody signed in")
            << TypedLogin{QStringLiteral("boss"), QStringLiteral("főnök 1")} << false << false << 1;
    }
    void loginOutcome()
    {
        QFETCH(TypedLogin, typed);
        QFETCH(bool, dropUsers);
        QFETCH(bool, stillLoggedIn);
        QFETCH(int, warnings);
        MainWindows window(ini.get());
        if (stillLoggedIn) {
            // Signs in with "remember" set, which turns the automatic login on in the INI file.
            // The checks at the end prove that a later failure does not turn it off.
            typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1"), true});
            QCOMPARE(TB::currentUserId.value(), QStringLiteral("boss"));
        }
        // Taken after the first login and compared after the failed one. The check on the
        // documents menu confirms that the two starting states really differ, so that unchanged
        // sets mean something.
        const Names actionsBefore = enabledActions(window);
        const Names menusBefore = enabledMenus(window);
        QCOMPARE(menusBefore.contains(QStringLiteral("menuDocuments")), stillLoggedIn);
        if (dropUsers)
            QVERIFY(QSqlQuery(*TB::mainDbConnection.database()).exec(QStringLiteral("DROP TABLE TUSERS")));

        MessageRecorder messages;
        typeLogin(window, typed);
        QCOMPARE(messages.messages.size(), warnings);
        if (stillLoggedIn) {
            QCOMPARE(TB::currentUserId.value(), QStringLiteral("boss"));
            QCOMPARE(loginLabel(window), QStringLiteral("Logged in as: boss"));
            QCOMPARE(enabledActions(window), actionsBefore);
            QCOMPARE(enabledMenus(window), menusBefore);
            QVERIFY(ini->value(QStringLiteral("Login/autoLoginEnabled")).toBool());
        } else {
            // With nobody signed in before, the failed attempt has to leave the bare state of
            // beforeLogin, and must not have stored the name for an automatic login.
            QCOMPARE(TB::currentUserId.value(), QString());
            QCOMPARE(TB::currentUser.getId(), QString());
            QCOMPARE(loginLabel(window), QString());
            QCOMPARE(enabledActions(window), alwaysEnabled);
            QCOMPARE(enabledMenus(window), menusWithoutRights);
            QVERIFY(!ini->value(QStringLiteral("Login/autoLoginEnabled")).toBool());
        }
    }

    void autoLoginAtConstruction_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("passwordChangedSince");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("remembered") << true << false << true;
        QTest::newRow("switched off") << false << false << false;
        QTest::newRow("password changed since") << true << true << false;
    }
    void autoLoginAtConstruction()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, passwordChangedSince);
        QFETCH(bool, loggedIn);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("QueryStorage"));
        // Uses the login code directly with "remember" set, which writes the remembered login to
        // the INI file; the two statements below then spoil it in the ways the rows ask for.
        QCOMPARE(TB::loginAs(ini.get(), QStringLiteral("anna"), QStringLiteral("Jelszó 1"), true), TB::LoginResult::LoggedIn);
        ini->setValue(QStringLiteral("Login/autoLoginEnabled"), enabled);
        if (passwordChangedSince)
            storeUser(QStringLiteral("anna"), QStringLiteral("Új jelszó"), QStringLiteral("QueryStorage"));
        // Without this the user would still be signed in from loginAs(), and the checks could not
        // tell whether the window's constructor had done anything.
        logOut();

        MessageRecorder messages;
        MainWindows window(ini.get());
        // Holds for all the rows: when the remembered login no longer fits, the window comes up
        // with nobody signed in and without a message.
        QCOMPARE(messages.messages.size(), 0);
        QCOMPARE(TB::currentUserId.value(), loggedIn ? QStringLiteral("anna") : QString());
        QCOMPARE(loginLabel(window), loggedIn ? QStringLiteral("Logged in as: anna") : QString());
        const Names annasMenus = menusWithoutRights + Names{QStringLiteral("menuSearches"), QStringLiteral("menuBasics")};
        QCOMPARE(enabledMenus(window), loggedIn ? annasMenus : menusWithoutRights);
        // This action needs a login but no particular right, which makes it a plain sign of
        // whether anyone is signed in.
        QCOMPARE(enabledActions(window).contains(QStringLiteral("actionDatabaseConnection")), loggedIn);
    }

    // The menu appears when two conditions meet: the INI file has the group, and the partner
    // database was reached. The rows go through all four combinations, and one of them alone is
    // not enough.
    void vexoMenu_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("present");
        QTest::newRow("no VEXO group") << false << false << false;
        QTest::newRow("group, partner database not reached") << true << false << false;
        QTest::newRow("group, partner database reached") << true << true << true;
        QTest::newRow("no group, flag set") << false << true << false;
    }
    void vexoMenu()
    {
        QFETCH(bool, group);
        QFETCH(bool, available);
        QFETCH(bool, present);
        if (group)
            ini->setValue(QStringLiteral("VEXO/DBType"), QStringLiteral("QPSQL"));
        TB::vexoAvailable = available;
        MainWindows window(ini.get());
        // The menu object exists in the window even when it is left out of the menu bar, so
        // presence is judged by the menu bar's actions and not by this pointer.
        auto* vexo = window.menuVexo;
        QCOMPARE(window.menuBar()->actions().contains(vexo->menuAction()), present);
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        // Being enabled depends on the Documents right and not on the two conditions, so it holds
        // in the rows where the menu is not in the bar too.
        QVERIFY(vexo->isEnabled());
    }

    void statusLabels_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("texts");
        // The empty fourth text is the login label, since nobody is signed in. The sixth label,
        // for a pause, is hidden and therefore not in the list.
        QTest::newRow("PostgreSQL") << QStringLiteral("QPSQL") << QStringLiteral("db.example") << QStringLiteral("Konyveles")
                                    << QStringList{"PostgreSQL Database >> ", "Host: db.example", "Name: Konyveles", "",
                                                   "NAV TEST mode: not reported"};
        QTest::newRow("MySQL") << QStringLiteral("QMYSQL") << QStringLiteral("m") << QStringLiteral("n")
                               << QStringList{"MySQL Database >> ", "Host: m", "Name: n", "", "NAV TEST mode: not reported"};
        // The host is an empty string here, not a null one, so the key is written and shows as
        // empty. The default "localhost" appears just where the key does not exist.
        QTest::newRow("SQLite") << QStringLiteral("QSQLITE") << QStringLiteral("") << QStringLiteral("/home/a/x.sqlite")
                                << QStringList{"SQLite Database >> ", "Host: ", "Name: /home/a/x.sqlite", "",
                                               "NAV TEST mode: not reported"};
        QTest::newRow("Firebird") << QStringLiteral("QIBASE") << QStringLiteral("h") << QStringLiteral("n")
                                  << QStringList{"Firebird/Interbase Database >> ", "Host: h", "Name: n", "",
                                                 "NAV TEST mode: not reported"};
        QTest::newRow("other driver shown as stored")
            << QStringLiteral("QODBC") << QStringLiteral("h") << QStringLiteral("n")
            << QStringList{"QODBC Database >> ", "Host: h", "Name: n", "", "NAV TEST mode: not reported"};
        // Driver names are matched exactly: "qpsql" is not recognised as PostgreSQL and is shown
        // as stored, like a driver without a name of its own.
        QTest::newRow("case differs") << QStringLiteral("qpsql") << QStringLiteral("h") << QStringLiteral("n")
                                      << QStringList{"qpsql Database >> ", "Host: h", "Name: n", "",
                                                     "NAV TEST mode: not reported"};
        QTest::newRow("no keys") << QString() << QString() << QString()
                                 << QStringList{" Database >> ", "Host: localhost", "Name: Tallowbridge", "",
                                                "NAV TEST mode: not reported"};
    }
    void statusLabels()
    {
        QFETCH(QString, type);
        QFETCH(QString, host);
        QFETCH(QString, name);
        QFETCH(QStringList, texts);
        // Tests for null, not for empty. The row "no keys" passes QString(), so nothing is written
        // and the defaults show.
        if (!type.isNull()) {
            ini->setValue(QStringLiteral("Database/Type"), type);
            ini->setValue(QStringLiteral("Database/Host"), host);
            ini->setValue(QStringLiteral("Database/Name"), name);
        }
        MainWindows window(ini.get());
        QCOMPARE(statusTexts(window), texts);
    }

    // A long database path in a narrow window gives way, shortened in its middle with its file
    // name kept, and leaves the login beside it whole and apart.
    void longDatabasePathGivesWay()
    {
        const QString path = QStringLiteral("/home/kovacs.janos.konyvelo/Dokumentumok/Ugyfelek/2026/.tallowbridge/"
                                            "tallowbridge120.sqlite");
        ini->setValue(QStringLiteral("Database/Type"), QStringLiteral("QSQLITE"));
        ini->setValue(QStringLiteral("Database/Name"), path);
        MainWindows window(ini.get());
        const QList<QLabel*> labels = window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // The positions used below, 2 for the database name and 3 for the login, are right for six
        // labels; this check stops the test if the status bar changes.
        QCOMPARE(labels.size(), 6);
        auto* name = qobject_cast<TB::ElidedLabel*>(labels.at(2));
        QVERIFY(name);
        QLabel* login = labels.at(3);
        // Sets the text directly instead of signing in, as the width the label needs is all that
        // matters here.
        login->setText(QStringLiteral("Logged in as: admin"));
        // The width the window takes on a 1280 pixel wide screen.
        window.resize(1152, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Applies a pending layout at once; otherwise the positions and widths read below could
        // still be those from before the resize.
        window.statusBar()->layout()->activate();
        // The label keeps the full text and shortens what it draws: text() gives the whole path,
        // shownText() what is to be seen.
        QCOMPARE(name->text(), QStringLiteral("Name: ") + path);
        const QString shown = name->shownText();
        // The character 0x2026 is the ellipsis. Its presence proves that the path was shortened,
        // and the ending proves that the file name survived.
        QVERIFY2(shown.contains(QChar(0x2026)) && shown.endsWith(QStringLiteral("tallowbridge120.sqlite")), qPrintable(shown));
        QVERIFY(name->fontMetrics().horizontalAdvance(shown) <= name->contentsRect().width());
        QVERIFY(name->geometry().right() < login->geometry().left());
        QVERIFY(login->width() >= login->sizeHint().width());
    }

    // Invoices made in the test mode go to the test service, or nowhere without its access: its
    // label says which and stands out in red and bold, its tip tells what the test mode does; the
    // production mode's label looks like its neighbours and names the service, unless nothing is
    // reported there either: then it says so, and stands out as the test mode does.
    void reportingModeLook_data()
    {
        // The rows cross the two modes with the question whether that mode's own service has its
        // access. The production rows have the test service's access filled in, to show that it
        // makes no difference there.
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<QString>("testUser");       // empty: the test service's access not entered
        QTest::addColumn<QString>("productionUser"); // empty: the production service's access not entered
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("standsOut");
        const QString service = QStringLiteral("https://test.example/");
        QTest::newRow("test mode without the test service's access")
            << true << QString() << "elesben"
            << "NAV TEST mode: not reported"
            << "In test mode invoices are reported to the tax authority's test service (" + service +
                   "), whose access is not entered (Settings, tab \"NAV Online Invoice\", column \"Test service\"), so no "
                   "invoice issued now is reported; invoices issued in production mode are still reported to the production "
                   "service. The connection test and the tax number checks use the test service too."
            << true;
        QTest::newRow("test mode with the test service's access")
            << true << "tesztelek"
            << "elesben"
            << "NAV TEST mode: to the test service"
            << "In test mode invoices are reported to the tax authority's test service (" + service +
                   ") as its technical user tesztelek; invoices issued in production mode are still reported to the "
                   "production service. The connection test and the tax number checks use the test service too."
            << true;
        QTest::newRow("production") << false << "tesztelek"
                                    << "elesben"
                                    << "NAV Online Invoice - OPERATIONAL Mode"
                                    << "Invoices issued now are reported to the tax authority's production service "
                                       "(https://production.example/)."
                                    << false;
        QTest::newRow("production without the production service's access")
            << false << "tesztelek" << QString() << "NAV PRODUCTION mode: not reported"
            << "In production mode invoices are reported to the tax authority's production service "
               "(https://production.example/), whose access is not entered (Settings, tab \"NAV Online Invoice\", column "
               "\"Production service\"): nothing is reported, and no invoice can be issued, until it is entered."
            << true;
    }
    void reportingModeLook()
    {
        QFETCH(bool, testMode);
        QFETCH(QString, testUser);
        QFETCH(QString, productionUser);
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(bool, standsOut);
        const TB::NAVOnlineConfiguration saved = TB::NAVOnlineCommunicator::configuration();
        const TB::Settings savedSettings(TB::settings);
        // Restores the program-wide configuration and settings however the function ends; a failed
        // QCOMPARE returns early and would otherwise leave them changed for later tests. The guard
        // keeps its own copies.
        const auto restore = qScopeGuard([saved, savedSettings]() {
            TB::NAVOnlineCommunicator::setConfiguration(saved);
            TB::settings = savedSettings;
        });
        TB::NAVOnlineConfiguration configuration = saved;
        configuration.testMode = testMode;
        configuration.testRoot = QStringLiteral("https://test.example/");
        configuration.productionRoot = QStringLiteral("https://production.example/");
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
        using Part = TB::Settings::CredentialPart;
        // Goes through both services. An empty user name also empties the password and both keys,
        // so that a service has either its complete access or none of it.
        for (const auto& [test, user] : {std::pair{true, testUser}, std::pair{false, productionUser}}) {
            TB::settings.setReportingCredential(test, Part::TechnicalUser, user);
            for (const Part part : {Part::Password, Part::SigningKey, Part::ExchangeKey})
                TB::settings.setReportingCredential(test, part, user.isEmpty() ? QString() : QStringLiteral("titok-1234567890"));
        }
        // Built after the configuration and the credentials are in place, so that its label shows
        // them from the start.
        MainWindows window(ini.get());
        auto* label = window.findChild<QLabel*>(QStringLiteral("labelReportingMode"));
        QVERIFY(label);
        // The first label of the status bar is the measure for the ordinary look, so the test does
        // not depend on the platform's font or colours.
        auto* neighbour = window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).first();
        QVERIFY(neighbour != label);
        QCOMPARE(label->font().bold(), standsOut);
        // The label may stand out by weight and colour but not by size, which would make the
        // status bar uneven.
        QCOMPARE(label->font().pointSizeF(), neighbour->font().pointSizeF());
        const QColor expected = standsOut ? QColor(Qt::red) : neighbour->palette().color(QPalette::WindowText);
        QCOMPARE(label->palette().color(QPalette::WindowText), expected);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->toolTip(), tip);
    }

    // The status bar shows the tax authority's mode as stored: a change another workstation
    // stores is shown at the next look at the change counters.
    void reportingModeFollowsTheStoredOne_data()
    {
        QTest::addColumn<bool>("testModeBefore");
        QTest::addColumn<bool>("readByAnotherWindow");
        QTest::addColumn<QString>("shownAfter");
        const QString operational = QStringLiteral("NAV Online Invoice - OPERATIONAL Mode");
        // The other workstation stores the opposite of the first column. From true it goes to
        // false, and since the production access is entered below, the operational text is
        // expected.
        QTest::newRow("test mode left elsewhere") << true << false << operational;
        QTest::newRow("test mode entered elsewhere") << false << false << QStringLiteral("NAV TEST mode: not reported");
        // An editor opened meanwhile reads the stored settings before the main window looks.
        QTest::newRow("read by an editor first") << true << true << operational;
    }
    void reportingModeFollowsTheStoredOne()
    {
        QFETCH(bool, testModeBefore);
        QFETCH(bool, readByAnotherWindow);
        QFETCH(QString, shownAfter);
        const TB::NAVOnlineConfiguration saved = TB::NAVOnlineCommunicator::configuration();
        const auto restore = qScopeGuard([saved]() { TB::NAVOnlineCommunicator::setConfiguration(saved); });
        // As this workstation read the settings at its start, with the production service's access.
        setCompanyAddress();
        TB::settings.setNAVOnlineInvoiceTestMode(testModeBefore);
        using Part = TB::Settings::CredentialPart;
        // Entering the production access makes the label read as operational after the change to
        // production; without it the text would be that nothing is reported. The test service gets
        // no access, hence "not reported" in the other direction.
        TB::settings.setReportingCredential(false, Part::TechnicalUser, QStringLiteral("elesben"));
        for (const Part part : {Part::Password, Part::SigningKey, Part::ExchangeKey})
            TB::settings.setReportingCredential(false, part, QStringLiteral("titok-1234567890"));
        // Stored and then read back, so that the settings in memory and those in the database
        // agree before the window is built, as they do after a normal start.
        QVERIFY(storeSettings(TB::settings));
        QString error;
        QVERIFY2(TB::settings.readStored(TB::mainDatabase(), error), qPrintable(error));
        TB::applyReportingSettings(TB::settings);
        // Shortens the time between two looks at the change counters to 50 ms for this test, so
        // that the wait at the end stays short.
        ScopedSeam<int> period(&TB::Seams::tableChangesMs, 50);
        MainWindows window(ini.get());
        window.startWorkers();
        auto* label = window.findChild<QLabel*>(QStringLiteral("labelReportingMode"));
        QVERIFY(label);
        // Makes sure that the text has to change, or the wait below would succeed without anything
        // having been noticed.
        QVERIFY(label->text() != shownAfter);
        {
            const QString name = QStringLiteral("otherWorkstation");
            {
                // A second connection with a name of its own plays the other workstation. The
                // inner block matters: QSqlDatabase::removeDatabase() may be called once no object
                // uses the connection any more.
                QSqlDatabase other = QSqlDatabase::cloneDatabase(TB::mainDatabase(), name);
                QVERIFY(other.open());
                // Changes a copy, so this process does not learn of the new mode through its own
                // settings object but has to read it from the database.
                TB::Settings elsewhere(TB::settings);
                elsewhere.setNAVOnlineInvoiceTestMode(!testModeBefore);
                QVERIFY(storeSettings(elsewhere, other));
            }
            QSqlDatabase::removeDatabase(name);
        }
        // Brings the new mode into memory before the window looks. A window that compared the
        // settings before and after its own reading would find no difference and keep the old
        // label.
        if (readByAnotherWindow)
            TB::settings.loadFromDB(TB::mainDatabase());
        QTRY_COMPARE_WITH_TIMEOUT(label->text(), shownAfter, kWaitLimitMs);
        // The mode after the change is the opposite of the one before, and bold marks the test
        // mode: starting from true the label ends up plain, starting from false it ends up bold.
        QCOMPARE(label->font().bold(), !testModeBefore);
        QCOMPARE(TB::settings.isNAVOnlineInvoiceTestMode(), !testModeBefore);
    }

    // A service that refused the company's access is said in the status bar while it is paused,
    // with what to check and where in its tool tip, and to an administrator at the login; once the
    // pause ends the status bar says nothing of it.
    void reportingPauseIsShown_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("told"); // at the login
        QTest::newRow("administrator") << QStringLiteral("AdminDocuments") << true;
        QTest::newRow("documents only") << QStringLiteral("Documents") << false;
    }
    void reportingPauseIsShown()
    {
        QFETCH(QString, rights);
        QFETCH(bool, told);
        TB::ReportingAccess::Pause refusal;
        // Stored before the window is built, so the label has to be right from the start without a
        // worker having looked.
        QVERIFY(pauseProduction(QStringLiteral("INVALID_REQUEST_SIGNATURE"), QStringLiteral("A kérés aláírása érvénytelen."),
                                refusal));
        const QString sentence = TB::ReportingAccess::sentence(refusal);
        // Checks that this error code leads to a hint naming the signing key's field, so that the
        // comparisons below are not made with a sentence that says too little.
        QVERIFY2(sentence.contains(QLatin1String("field \"XML Signing key\"")), qPrintable(sentence));
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), rights);
        ScopedSeam<int> period(&TB::Seams::tableChangesMs, 50);
        MainWindows window(ini.get());
        auto* label = window.findChild<QLabel*>(QStringLiteral("labelReportingPause"));
        QVERIFY(label);
        // The window is not shown in this test, so isHidden() is asked: it tells whether the label
        // itself was hidden, whatever the state of its parent.
        QVERIFY(!label->isHidden());
        QCOMPARE(label->text(), QStringLiteral("Reporting paused"));
        QCOMPARE(label->toolTip(), sentence);
        MessageRecorder messages;
        typeLogin(window, {QStringLiteral("anna"), QStringLiteral("Jelszó 1")});
        // Gives the event loop a short time, so that a warning that comes after the login has
        // returned is recorded too, and one that is not due would be noticed.
        QTest::qWait(20);
        QStringList warnings;
        for (const auto& message : std::as_const(messages.messages))
            if (message.kind == TB::MessageKind::Warning)
                warnings << message.text;
        QCOMPARE(warnings, told ? QStringList{sentence} : QStringList());

        // Ends the pause behind the window's back, in the database alone. The workers are started
        // after that, so it is their look at the database that takes the label away.
        QVERIFY(QSqlQuery(TB::mainDatabase()).exec(QStringLiteral("DELETE FROM TNAVHOZZAFERES")));
        window.startWorkers();
        QTRY_VERIFY_WITH_TIMEOUT(label->isHidden(), kWaitLimitMs);
    }

    // In Hungarian, logged in, a long database path, the test mode without its access and a
    // paused service: the status bar says what matters within its width, on a screen of 1024
    // pixels and at the window's least width. The database path gives way; the reporting's words
    // are read whole, and none reaches past the window's edge.
    void statusBarFitsItsWidth_data()
    {
        QTest::addColumn<int>("width");
        // The width 1022 is what remains of 1024 pixels with a border of one pixel on each side,
        // the same sum as in the framed row of fittedGeometry.
        QTest::newRow("1024 wide screen") << 1022;
        QTest::newRow("the window's least width") << 900;
    }
    void statusBarFitsItsWidth()
    {
        QFETCH(int, width);
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        // Installed before the window is built, so that its captions are made in Hungarian; these
        // are the longer texts that have to fit.
        QCoreApplication::installTranslator(&translator);
        const auto removeTranslator = qScopeGuard([&translator]() { QCoreApplication::removeTranslator(&translator); });
        TB::ReportingAccess::Pause refusal;
        QVERIFY(pauseProduction(QStringLiteral("INVALID_SECURITY_USER"), QStringLiteral("Helytelen authentikációs adatok."),
                                refusal));
        ini->setValue(QStringLiteral("Database/Type"), QStringLiteral("QSQLITE"));
        ini->setValue(QStringLiteral("Database/Name"), QStringLiteral("/home/kovacs.janos.konyvelo/Dokumentumok/Ugyfelek/"
                                                                      "2026/.tallowbridge/tallowbridge126.sqlite"));
        MainWindows window(ini.get());
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        window.resize(width, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.statusBar()->layout()->activate();
        // These two must have at least the width their text asks for. The label with the database
        // path is not in this list, because it is the one that gives way.
        for (const char* name : {"labelReportingMode", "labelReportingPause"}) {
            auto* label = window.findChild<TB::SummaryLabel*>(QLatin1String(name));
            QVERIFY(label && label->isVisible());
            QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("labelReportingMode"))->text(),
                 QStringLiteral("NAV TESZT üzemmód: nincs beküldés"));
        // Asks isVisible(), which is meaningful here as the window is on the screen. The right
        // edge is the last pixel column of a label, hence the strict comparison with the width.
        for (QLabel* label : window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            if (label->isVisible())
                QVERIFY2(label->geometry().right() < window.statusBar()->width(), qPrintable(label->text()));
    }

    // A click on the reporting's words tells the whole sentence, as a warning when a service
    // refused the access.
    void statusSentenceOnClick_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("kind");
        QTest::newRow("mode") << QStringLiteral("labelReportingMode") << int(TB::MessageKind::Information);
        QTest::newRow("pause") << QStringLiteral("labelReportingPause") << int(TB::MessageKind::Warning);
    }
    void statusSentenceOnClick()
    {
        QFETCH(QString, label);
        QFETCH(int, kind);
        TB::ReportingAccess::Pause refusal;
        QVERIFY(pauseProduction(QStringLiteral("INVALID_SECURITY_USER"), QStringLiteral("Helytelen authentikációs adatok."),
                                refusal));
        MainWindows window(ini.get());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* clicked = window.findChild<TB::SummaryLabel*>(label);
        QVERIFY(clicked && clicked->isVisible());
        // For the pause the full sentence is expected, for the mode its beginning; that is why the
        // check below uses startsWith(). The address of the service is taken from the running
        // configuration.
        const QString sentence =
            label == QLatin1String("labelReportingPause")
                ? TB::ReportingAccess::sentence(refusal)
                : QStringLiteral("In test mode invoices are reported to the tax authority's test service (") +
                      TB::NAVOnlineCommunicator::baseUrl() + QStringLiteral("), whose access is not entered");
        MessageRecorder messages;
        QTest::mouseClick(clicked, Qt::LeftButton);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(int(messages.messages.first().kind), kind);
        QVERIFY2(messages.messages.first().text.startsWith(sentence), qPrintable(messages.messages.first().text));
        // Ties the click to the tool tip, so that the two ways of reading the sentence cannot
        // drift apart.
        QCOMPARE(messages.messages.first().text, clicked->toolTip());
    }

    // A window fits into the available screen with its frame: no larger (never below its
    // minimum), moved in as far as it goes.
    void fittedGeometry_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("fitted");
        const QRect laptop(0, 0, 1366, 740); // 1366 x 768 under a panel
        const QMargins none;
        // The height 860 is cut to the available 740. At y = 50 the window would still reach to
        // 790, so it moves up by 50 to 0; the width 1280 fits at x = 50, as 1330 is below 1366.
        QTest::newRow("1280 x 860 on 1366 x 768") << QRect(50, 50, 1280, 860) << laptop << none << QRect(50, 0, 1280, 740);
        QTest::newRow("fits: kept") << QRect(120, 30, 1000, 700) << laptop << none << QRect(120, 30, 1000, 700);
        // Both directions are corrected on their own: x becomes 1366 - 900 = 466, and y becomes
        // 740 - 650 = 90, because 100 + 650 would pass the lower edge by 10.
        QTest::newRow("off to the right: moved in") << QRect(1000, 100, 900, 650) << laptop << none << QRect(466, 90, 900, 650);
        QTest::newRow("above the screen: moved down") << QRect(10, -40, 900, 650) << laptop << none << QRect(10, 0, 900, 650);
        // The minimum size of 900 x 650 wins over the screen of 800 x 600. As the window cannot
        // fit, its top left corner is kept on the screen, where title and menus are.
        QTest::newRow("screen below the minimum: at its corner")
            << QRect(50, 50, 1000, 700) << QRect(0, 0, 800, 600) << none << QRect(0, 0, 900, 650);
        // Screens to the left of the primary one have negative coordinates. Pulling x up to 0
        // would throw the window onto another screen, so the limits come from the available area
        // and not from zero.
        QTest::newRow("a second screen to the left")
            << QRect(-1200, 100, 1000, 700) << QRect(-1280, 0, 1280, 1024) << none << QRect(-1200, 100, 1000, 700);
        // A window manager's title bar and borders: the status bar stays above the bottom edge.
        const QRect xga(0, 0, 1024, 768);
        // The order is left, top, right, bottom: 2 pixels are lost in width and 26 in height.
        const QMargins framed(1, 22, 1, 4);
        // The size is that of the inside, without the frame: 1024 - 2 = 1022 and 768 - 26 = 742.
        QTest::newRow("1024 x 768 filled, with a frame") << xga << xga << framed << QRect(0, 0, 1022, 742);
        // The position is that of the frame's corner. With its frame the window is 726 high, so y
        // moves from 50 to 768 - 726 = 42, while 50 + 952 = 1002 still fits in the width.
        QTest::newRow("low on 1024 x 768, with a frame") << QRect(50, 50, 950, 700) << xga << framed << QRect(50, 42, 950, 700);
        QTest::newRow("fits with its frame: kept") << QRect(10, 10, 950, 700) << xga << framed << QRect(10, 10, 950, 700);
    }
    void fittedGeometry()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, available);
        QFETCH(QMargins, frame);
        QFETCH(QRect, fitted);
        QCOMPARE(TB::fittedGeometry(window, QSize(900, 650), available, frame), fitted);
    }

    // The frame is known only once the window is shown: a window fitted to the whole screen
    // before is fitted again with it. One made larger than the screen since is left alone.
    void fitsOnceFramed_data()
    {
        QTest::addColumn<bool>("largerOnPurpose");
        QTest::newRow("filling the screen") << false;
        QTest::newRow("larger than the screen on purpose") << true;
    }
    void fitsOnceFramed()
    {
        QFETCH(bool, largerOnPurpose);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.resize(available.size());
        window.move(available.topLeft());
        TB::fitToScreen(&window);
        // No frame known yet: the inside fills the screen.
        QCOMPARE(QRect(window.pos(), window.size()), available);
        // Has to be called before show(), since it prepares for the moment when the window gets
        // its frame. The resize below comes after it, to act like a change made in between.
        TB::fitToScreenWhenFramed(&window);
        if (largerOnPurpose)
            window.resize(available.size() + QSize(100, 100));
        const QSize before = window.size();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Equal rectangles mean that there is no frame, so there is nothing to fit again and the
        // checks below would have no meaning.
        if (window.frameGeometry() == window.geometry())
            QSKIP("This platform puts no frame around windows.");
        if (largerOnPurpose) {
            // Gives a second fitting the chance to run, so that an unchanged size means it was
            // left out and not merely delayed.
            QCoreApplication::processEvents();
            QCOMPARE(window.size(), before);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(available.contains(window.frameGeometry()), kWaitLimitMs);
            // Strictly smaller in both directions: the inside had filled the available area, and
            // the frame now takes its share of it.
            QVERIFY(window.width() < available.width() && window.height() < available.height());
        }
    }

    void geometry_data()
    {
        // An invalid QVariant means that the keys are not written at all. The column rewritten
        // tells whether a mere start has to change the INI file.
        QTest::addColumn<QVariant>("storedSize");
        QTest::addColumn<QVariant>("storedPos");
        QTest::addColumn<bool>("storedMaximized");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("rewritten");
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // Nothing stored: most of the screen, at least the window's minimum size, on the screen.
        const QSize fitting = QSize(1280, 860).boundedTo(screen.size() * 0.9).expandedTo(QSize(900, 650));
        // The position and size expected from a first start are worked out for whatever screen the
        // test runs on. On 1024 x 768, nine tenths are 922 x 691, which lies below 1280 x 860 and
        // above 900 x 650 and so is kept.
        const QRect first = TB::fittedGeometry(QRect(QPoint(50, 50), fitting), QSize(900, 650), screen);
        QTest::newRow("nothing stored: most of the screen")
            << QVariant() << QVariant() << false << first.size() << first.topLeft() << true;
        // The test screen is narrower than the window's minimum: a window at its left edge fits
        // as well as it can.
        QTest::newRow("stored normal geometry")
            << QVariant(QSize(900, 700)) << QVariant(QPoint(0, 80)) << false << QSize(900, 700) << QPoint(0, 80) << false;
        QTest::newRow("stored maximized") << QVariant(QSize(950, 660)) << QVariant(QPoint(30, 40)) << true << QSize(950, 660)
                                          << QPoint(30, 40) << false;
        // Stored on a larger screen: fitted to this one, which the file then keeps.
        const QRect larger = TB::fittedGeometry(QRect(50, 50, 1280, screen.height() + 60), QSize(900, 650), screen);
        // Sixty pixels higher than the screen, so it cannot be kept on any machine. The corrected
        // geometry is written back, hence rewritten is true although values were stored.
        QTest::newRow("stored larger than the screen") << QVariant(QSize(1280, screen.height() + 60)) << QVariant(QPoint(50, 50))
                                                       << false << larger.size() << larger.topLeft() << true;
    }
    void geometry()
    {
        QFETCH(QVariant, storedSize);
        QFETCH(QVariant, storedPos);
        QFETCH(bool, storedMaximized);
        QFETCH(QSize, size);
        QFETCH(QPoint, pos);
        QFETCH(bool, rewritten);
        if (storedSize.isValid()) {
            ini->setValue(QStringLiteral("MainWindow/size"), storedSize);
            ini->setValue(QStringLiteral("MainWindow/pos"), storedPos);
            ini->setValue(QStringLiteral("MainWindow/maximized"), storedMaximized);
            // Also written by the program when it is not there, as the check at the end shows for
            // the row without stored values. It is put in beforehand so that this does not count
            // as a rewriting of the file.
            ini->setValue(QStringLiteral("Logging/allow"), false);
        }
        // Forces the values onto the disk, so that the inode taken below belongs to the finished
        // file and not to one about to be replaced.
        ini->sync();
        // The file is replaced whenever it is written: its inode tells whether it was.
        const auto fileIdentity = [this]() {
            // Gives 0 when the file does not exist, which is why the check below insists on a real
            // inode for rows with stored values.
            struct stat info = {};
            return ::stat(QFile::encodeName(ini->fileName()).constData(), &info) == 0 ? info.st_ino : ino_t(0);
        };
        const ino_t storedFile = fileIdentity();
        QVERIFY(!storedSize.isValid() || storedFile != 0);
        {
            MainWindows window(ini.get());
            QCOMPARE(window.isMaximized(), storedMaximized);
            if (!storedMaximized) {
                QCOMPARE(window.size(), size);
                QCOMPARE(window.pos(), pos);
            }
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // A start that changes nothing stored leaves the file as it was.
            QCoreApplication::processEvents();
            // Writes out what the start may have changed in memory; without it a change could
            // still be pending and the file would look untouched.
            ini->sync();
            QCOMPARE(fileIdentity() == storedFile, !rewritten);
            if (!storedMaximized)
                QVERIFY(window.height() <= QGuiApplication::primaryScreen()->availableGeometry().height());
            // A maximized window is not resized, because its normal geometry is what has to
            // survive. For the others the odd step of 11 by 7 gives a size that no row has stored.
            if (!storedMaximized) {
                window.resize(size + QSize(11, 7));
                // Waits for the size to arrive in the INI while the window is still open, so this
                // does not depend on the window being closed properly.
                QTRY_COMPARE_WITH_TIMEOUT(ini->value(QStringLiteral("MainWindow/size")).toSize(), size + QSize(11, 7),
                                          kWaitLimitMs);
            }
            QVERIFY(window.close());
            QVERIFY(!window.isVisible());
        }
        // A maximized window keeps the normal geometry it had.
        QCOMPARE(ini->value(QStringLiteral("MainWindow/maximized")).toBool(), storedMaximized);
        // A row stored as 900 x 700 ends as 911 x 707 after the resize above; the maximized row
        // keeps its 950 x 660.
        QCOMPARE(ini->value(QStringLiteral("MainWindow/size")).toSize(), storedMaximized ? size : size + QSize(11, 7));
        QCOMPARE(ini->value(QStringLiteral("MainWindow/pos")).toPoint(), pos);
        QVERIFY(ini->contains(QStringLiteral("Logging/allow")));
        QCOMPARE(ini->value(QStringLiteral("Logging/allow")).toBool(), false);
        // A group left open on the shared INI object would put its prefix before the keys that
        // other code reads and writes afterwards.
        QVERIFY(ini->group().isEmpty());
    }

    void databaseConnectionAction_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }
    void databaseConnectionAction()
    {
        QFETCH(bool, accept);
        ini->setValue(QStringLiteral("Database/Type"), QStringLiteral("QSQLITE"));
        ini->setValue(QStringLiteral("Database/Name"), database->name);
        // The test never enters an encoding in the dialog, so this value shows whether settings
        // beyond the changed ones survive both accepting and cancelling.
        ini->setValue(QStringLiteral("Database/Encoding"), QStringLiteral("WIN1250"));
        MainWindows window(ini.get());
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        QSqlDatabase* running = TB::mainDbConnection.database();
        // SQLite keeps this cache size per connection and not in the file. Finding 1234 again at
        // the end proves that the connection was not closed and reopened, which comparing the
        // pointer alone would not show.
        QVERIFY(QSqlQuery(*running).exec(QStringLiteral("PRAGMA cache_size = 1234")));

        DialogAnswerer answerer([accept](QDialog* dialog) {
            auto* connection = qobject_cast<TB::ConnSettingsDlg*>(dialog);
            if (!connection || !accept) {
                dialog->reject();
                return;
            }
            // The entry is looked up by the driver name stored with it, so the test depends
            // neither on the order of the list nor on its visible text.
            auto* types = child<QComboBox>(dialog, "cboDBTypes");
            types->setCurrentIndex(types->findData(QStringLiteral("QPSQL")));
            child<QLineEdit>(dialog, "edHost")->setText(QStringLiteral("db.example"));
            child<QSpinBox>(dialog, "sbPort")->setValue(5433);
            child<QLineEdit>(dialog, "edDatabase")->setText(QStringLiteral("konyveles"));
            child<QLineEdit>(dialog, "edUsername")->setText(QStringLiteral("konyvelo"));
            child<QLineEdit>(dialog, "edPassword")->setText(QStringLiteral("titok"));
            dialog->accept();
        });
        QVERIFY(window.actionDatabaseConnection->isEnabled());
        window.actionDatabaseConnection->trigger();
        QCOMPARE(answerer.shown, 1);

        if (accept) {
            QCOMPARE(ini->value(QStringLiteral("Database/Type")).toString(), QStringLiteral("QPSQL"));
            QCOMPARE(ini->value(QStringLiteral("Database/Host")).toString(), QStringLiteral("db.example"));
            QCOMPARE(ini->value(QStringLiteral("Database/Port")).toInt(), 5433);
            QCOMPARE(ini->value(QStringLiteral("Database/Name")).toString(), QStringLiteral("konyveles"));
            QCOMPARE(ini->value(QStringLiteral("Database/Username")).toString(), QStringLiteral("konyvelo"));
            // Two checks are needed: the stored text is not the password itself, and deciphering
            // it with the connection's key gives the password back.
            const QString stored = ini->value(QStringLiteral("Database/Password")).toString();
            QVERIFY(stored != QStringLiteral("titok"));
            QCOMPARE(TB::decipherSecret(TB::CipherKey::ConnectionPassword, stored), QStringLiteral("titok"));
        } else {
            QCOMPARE(ini->value(QStringLiteral("Database/Type")).toString(), QStringLiteral("QSQLITE"));
            QCOMPARE(ini->value(QStringLiteral("Database/Name")).toString(), database->name);
            // Cancelling must not even create the key, as it was not there before.
            QVERIFY(!ini->contains(QStringLiteral("Database/Password")));
        }
        // The new settings are stored for a later start; the program goes on with the connection
        // it has, as the checks below confirm.
        QCOMPARE(ini->value(QStringLiteral("Database/Encoding")).toString(), QStringLiteral("WIN1250"));
        // The running connection is the same session as before.
        QCOMPARE(TB::mainDbConnection.database(), running);
        QSqlQuery query(*running);
        QVERIFY(query.exec(QStringLiteral("PRAGMA cache_size")) && query.next());
        QCOMPARE(query.value(0).toInt(), 1234);
    }

    // While the connection dialog waits for the user, other threads (the sender) still reach
    // the INI file.
    void connectionDialogHoldsNoLock()
    {
        MainWindows window(ini.get());
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        bool lockedMeanwhile = false;
        DialogAnswerer answerer([&lockedMeanwhile](QDialog* dialog) {
            // Written by the other thread and read here after it has ended. The result is copied
            // to the outer variable, since this one ends with the lambda.
            std::atomic<bool> locked{false};
            std::unique_ptr<QThread> other(QThread::create([&locked]() {
                // Gives up after two seconds, so a mutex that is held makes the test fail instead
                // of hanging it. It is released at once, so that the program can go on using it.
                if (TB::Settings::iniMutex().tryLock(2000)) {
                    locked = true;
                    TB::Settings::iniMutex().unlock();
                }
            }));
            other->start();
            // Blocks the GUI thread on purpose: the dialog stays open meanwhile, so the attempt
            // surely falls into the time in which it waits for the user.
            other->wait();
            lockedMeanwhile = locked;
            dialog->reject();
        });
        window.actionDatabaseConnection->trigger();
        QCOMPARE(answerer.shown, 1);
        // Checked together with the count of dialogs: the flag starts as false, so it can be true
        // just when the dialog came up and the other thread got the mutex.
        QVERIFY(lockedMeanwhile);
    }

    // Choosing a list twice gives one tab; the second choice activates it.
    void usersWindowOpensOnce()
    {
        MainWindows window(ini.get());
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        // The workspace is the window's central widget, so the cast also checks that no other
        // widget has taken its place.
        auto* workspace = qobject_cast<QMdiArea*>(window.centralWidget());
        QVERIFY(workspace);
        QAction* users = window.actionUsers;
        users->trigger();
        QCOMPARE(workspace->subWindowList().size(), 1);
        QMdiSubWindow* list = workspace->subWindowList().at(0);
        QCOMPARE(list->windowTitle(), QStringLiteral("User List"));
        // Another tab in front, then Users again.
        auto* other = new QMdiSubWindow(&window, Qt::SubWindow);
        other->setWindowTitle(QStringLiteral("Other"));
        workspace->addSubWindow(other)->show();
        // Puts the other tab in front explicitly; otherwise the user list might still be the
        // active one and the last check would prove nothing.
        workspace->setActiveSubWindow(other);
        users->trigger();
        // Two are the list and the other tab; a third would be a second user list.
        QCOMPARE(workspace->subWindowList().size(), 2);
        QCOMPARE(workspace->activeSubWindow(), list);
    }

    // At start the company's address is offered for separation while no public place type is
    // stored and there is an address to split; the offer does not block start-up.
    void companyAddressOffer_data()
    {
        // Here an invalid QVariant stands for NULL in the database and an empty QString for an
        // empty text. Both count as nothing stored, for the address as for the type.
        QTest::addColumn<bool>("row");
        QTest::addColumn<QVariant>("address");
        QTest::addColumn<QVariant>("type");
        QTest::addColumn<bool>("offered");
        const QVariant address(QStringLiteral("Fő utca 12/A"));
        QTest::newRow("type empty") << true << address << QVariant(QString()) << true;
        QTest::newRow("type null") << true << address << QVariant() << true;
        QTest::newRow("type stored") << true << address << QVariant(QStringLiteral("utca")) << false;
        QTest::newRow("no address yet") << true << QVariant(QString()) << QVariant(QString()) << false;
        QTest::newRow("address null") << true << QVariant() << QVariant() << false;
        // Two spaces are not an address: text without anything to split must not bring up the
        // offer.
        QTest::newRow("address blank") << true << QVariant(QStringLiteral("  ")) << QVariant(QString()) << false;
        QTest::newRow("no company row") << false << address << QVariant() << false;
    }
    void companyAddressOffer()
    {
        QFETCH(bool, row);
        QFETCH(QVariant, address);
        QFETCH(QVariant, type);
        QFETCH(bool, offered);
        QSqlQuery query(*TB::mainDbConnection.database());
        if (row) {
            QString error;
            QVERIFY2(TB::settings.loadFromDB(*TB::mainDbConnection.database(), error), qPrintable(error));
            // The UPDATE below has no condition, so the test first makes sure that there is
            // exactly one company row for it to change.
            QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM TBEALLIT")) && query.next());
            QCOMPARE(query.value(0).toInt(), 1);
            QVERIFY(query.prepare(QStringLiteral("UPDATE TBEALLIT SET FKOZTER_NEV = ?, FKOZTER_JELLEG = ?")));
            // A null value with the type of a string is bound as NULL, which lets the rows tell
            // NULL from an empty text.
            query.addBindValue(address.isValid() ? address : QVariant(QMetaType(QMetaType::QString)));
            query.addBindValue(type.isValid() ? type : QVariant(QMetaType(QMetaType::QString)));
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        } else {
            QVERIFY(query.exec(QStringLiteral("DELETE FROM TBEALLIT")));
        }
        MainWindows window(ini.get());
        window.checkCompanyAddress();
        auto* dialog = window.findChild<AddressFixDialog*>();
        // Without an offer the search may give null, and the expression is then false; a dialog
        // that exists but is not visible counts as not offered as well.
        QCOMPARE(dialog && dialog->isVisible(), offered);
        if (offered) {
            QVERIFY(!dialog->isModal());
            // The dialog has to start from the address as stored, "Fő utca 12/A", with nothing
            // split off yet.
            QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("lineEditCurrentAddress"))->text(), address.toString());
        }
    }

    // A list window left open follows the next login; a failed login changes nothing.
    void listWindowFollowsLogin_data()
    {
        // mayChange stands for the buttons that alter users, mayRead for those that show or pick
        // them. Reading stays possible in all the rows, also for a user who may not change
        // anything.
        QTest::addColumn<bool>("failedFirst");
        QTest::addColumn<TypedLogin>("next");
        QTest::addColumn<bool>("mayChange");
        QTest::addColumn<bool>("mayRead");
        const TypedLogin failed{QStringLiteral("boss"), QStringLiteral("rossz")};
        const TypedLogin boss{QStringLiteral("boss"), QStringLiteral("Főnök 1")};
        const TypedLogin anna{QStringLiteral("anna"), QStringLiteral("Jelszó 1")};
        QTest::newRow("a failed login") << false << failed << true << true;
        QTest::newRow("failed twice") << true << failed << true << true;
        QTest::newRow("the administrator again") << false << boss << true << true;
        QTest::newRow("the administrator after a failed login") << true << boss << true << true;
        QTest::newRow("a user without the right") << false << anna << false << true;
        QTest::newRow("a user without the right after a failed login") << true << anna << false << true;
    }
    void listWindowFollowsLogin()
    {
        QFETCH(bool, failedFirst);
        QFETCH(TypedLogin, next);
        QFETCH(bool, mayChange);
        QFETCH(bool, mayRead);
        storeUser(QStringLiteral("anna"), QStringLiteral("Jelszó 1"), QStringLiteral("Query"));
        MainWindows window(ini.get());
        typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
        window.actionUsers->trigger();
        auto* list = window.findChild<TB::AbstractItemListDlg*>();
        QVERIFY(list);
        QVERIFY(list->btnNew->isEnabled());
        QVERIFY(!list->btnSelect->isEnabled());
        // Another window picks from this one.
        list->btnSelect->setEnabled(true);
        MessageRecorder messages;
        // The wrong password makes the name wait: the clock moves past the wait.
        QDateTime now = QDateTime::currentDateTime();
        // The program's clock now returns the variable by reference, so moving that variable
        // forward moves the time the program sees; the scoped seam ends with the test.
        ScopedSeam<std::function<QDateTime()>> clock(&TB::Seams::clock, [&now]() { return now; });
        if (failedFirst) {
            typeLogin(window, {QStringLiteral("boss"), QStringLiteral("rossz")});
            // Moves on by exactly the wait due after one failed attempt. Without it the following
            // login would be refused for its haste, and the right password would look wrong.
            now = now.addSecs(TB::LoginThrottle::delaySeconds(1));
        }
        typeLogin(window, next);
        QCOMPARE(TB::currentUserId.value().isEmpty(), !mayRead);
        // The new user has Query alone, so the three buttons have to go off in the window that
        // "boss" had opened. After a failed login "boss" is still signed in and they stay on.
        for (QWidget* button : {list->btnNew, list->btnEdit, list->btnDelete})
            QCOMPARE(button->isEnabled(), mayChange);
        for (QWidget* reading : QList<QWidget*>{list->btnRefresh, list->btnSelect, list->tviewItemList})
            QCOMPARE(reading->isEnabled(), mayRead);
        // Closing needs no right; otherwise a user could be left with a window that he cannot put
        // away.
        QVERIFY(list->btnClose->isEnabled());
    }

    // The about box is modal: the main window waits until OK closes it.
    void about()
    {
        MainWindows window(ini.get());
        QStringList titles;
        // The click ends the modal dialog, and with it the call to trigger() below; the comparison
        // then also proves that exactly one dialog came up.
        DialogAnswerer answerer([&titles](QDialog* dialog) {
            titles << dialog->windowTitle();
            dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        window.actionAbout->trigger();
        QCOMPARE(titles, QStringList{QStringLiteral("About")});
    }

    // What a user sees in Hungarian: each row gives the texts shown while the program's
    // translation is installed.
    void hungarianTexts_data()
    {
        // The column holds functions and not texts, because the rows are built before the
        // translator is installed. Each function makes its texts when the test calls it, and gets
        // the test object to reach the INI file.
        QTest::addColumn<Shown>("shown");
        QTest::addColumn<QStringList>("expected");
        // One word for Cancel wherever the program's own texts say it.
        QTest::newRow("Cancel") << Shown([](MainWindowTest&) {
            TB::LoginDlg login;
            // Reads the same word from three places: a button's caption and two translation
            // contexts. The ampersand of the button marks its shortcut key and belongs to the
            // caption.
            return QStringList{login.buttonCancel->text(),
                               QCoreApplication::translate("InvoiceFromDeliveryNotesDialog", "Cancel"),
                               QCoreApplication::translate("TB::DocumentListsDlg", "Cancel")};
        }) << QStringList{"&Mégse", "Mégse", "Mégse"};
        QTest::newRow("status bar") << Shown([](MainWindowTest& test) {
            test.ini->setValue(QStringLiteral("Database/Type"), QStringLiteral("QSQLITE"));
            test.ini->setValue(QStringLiteral("Database/Name"), QStringLiteral("/home/a/x.sqlite"));
            MainWindows window(test.ini.get());
            typeLogin(window, {QStringLiteral("boss"), QStringLiteral("Főnök 1")});
            return statusTexts(window);
        })
                                    << QStringList{"SQLite Adatbázis >> ", "Kiszolgáló: localhost", "Név: /home/a/x.sqlite",
                                                   "Bejelentkezve: boss", "NAV TESZT üzemmód: nincs beküldés"};
        QTest::newRow("about title") << Shown([](MainWindowTest& test) {
            MainWindows window(test.ini.get());
            QStringList titles;
            DialogAnswerer answerer([&titles](QDialog* dialog) {
                titles << dialog->windowTitle();
                dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
            window.actionAbout->trigger();
            return titles;
        }) << QStringList{"Névjegy"};
        QTest::newRow("property types") << Shown([](MainWindowTest&) {
            // The names are kept in a global table in the language they were built in. It is
            // emptied first to have them built in Hungarian, and emptied again so that no
            // Hungarian names stay behind for other tests.
            TB::propertyTypeNames.clear();
            TB::initPropertyTypeNames();
            const QStringList names = TB::propertyTypeNames.values();
            TB::propertyTypeNames.clear();
            return names;
        }) << QStringList{"Nincs megadva", "Szöveg", "Egész szám", "Tört szám", "Dátum", "Időpont"};
        QTest::newRow("too long password") << Shown([](MainWindowTest&) {
            try {
                // One character above the limit, so it is the length that makes the encoder
                // refuse.
                TB::MessageDigestPasswordEncoder(1, false, 1)
                    .encodePassword(QString(TB::AbstractPasswordEncoder::MAX_PASSWORD_LENGTH + 1, QLatin1Char('x')), QString());
            } catch (std::invalid_argument* e) {
                // The exception is thrown as a pointer, so the handler owns it and has to delete
                // it; the smart pointer does so after the text has been built.
                std::unique_ptr<std::invalid_argument> owned(e);
                return QStringList{TB::passwordErrorText(*e)};
            }
            // Reached when nothing was thrown: the empty list does not match the expected text, so
            // the row fails.
            return QStringList();
        }) << QStringList{"Érvénytelen jelszó."};
    }
    void hungarianTexts()
    {
        QFETCH(Shown, shown);
        QFETCH(QStringList, expected);
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
        const QStringList texts = shown(*this);
        // Removed before the comparison, because a failing QCOMPARE returns at once and the
        // translation should not stay installed for what follows.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(texts, expected);
    }

    // Every caption of the main window's menus and actions has a Hungarian text.
    void menusAreTranslated()
    {
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        // The translator is loaded but not installed, so the window keeps its source texts. These
        // are the keys that the lookup below needs.
        MainWindows window(ini.get());
        QStringList captions;
        // The same prefix as in enabledActions keeps out actions that Qt adds by itself and that
        // have no text in this program's translation.
        for (QAction* action : window.findChildren<QAction*>())
            if (action->objectName().startsWith(QLatin1String("action")))
                captions << action->text();
        for (QMenu* menu : window.findChildren<QMenu*>())
            captions << menu->title();
        captions << window.windowTitle();
        // Collects all the gaps before failing, so that a single run names them all instead of
        // stopping at the first.
        QStringList untranslated;
        for (const QString& caption : captions)
            if (!caption.isEmpty() && translator.translate("MainWindow", caption.toUtf8().constData()).isEmpty())
                untranslated << caption;
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
    }

    // The print preview's toolbar shows the program's own icons, not an empty theme fallback.
    void printPreviewIcons_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("print") << QStringLiteral("actionPrint") << QStringLiteral(":/icons/fileprint.png");
        QTest::newRow("save as PDF") << QStringLiteral("actionSave") << QStringLiteral(":/icons/exportpdf.png");
        QTest::newRow("zoom in") << QStringLiteral("actionZoomIn") << QStringLiteral(":/icons/zoomin.png");
        QTest::newRow("zoom out") << QStringLiteral("actionZoomOut") << QStringLiteral(":/icons/zoomout.png");
        QTest::newRow("close") << QStringLiteral("actionClose") << QStringLiteral(":/icons/exit.png");
    }
    void printPreviewIcons()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        // Checks the resource itself first, so that a failure tells apart a picture that is not
        // there and an action that does not use it.
        QVERIFY(!QImage(file).isNull());
        KM::PrintPreview preview(nullptr);
        auto* shown = preview.findChild<QAction*>(action);
        QVERIFY(shown);
        QVERIFY(!shown->icon().pixmap(QSize(24, 24)).isNull());
    }

    void workerThreads_data()
    {
        QTest::addColumn<bool>("connection");
        QTest::newRow("with a main connection") << true;
        QTest::newRow("without a main connection") << false;
    }
    void workerThreads()
    {
        QFETCH(bool, connection);
        if (!connection)
            TB::mainDbConnection.close();
        // Declared outside the block, since it has to outlive the window: the guarded pointers
        // then tell whether the threads were deleted with it.
        QList<QPointer<QThread>> threads;
        {
            MainWindows window(ini.get());
            // Started after the first paint, not by the constructor; a second call starts no more.
            QVERIFY(window.findChildren<QThread*>().isEmpty());
            window.startWorkers();
            window.startWorkers();
            QStringList names;
            for (QThread* thread : window.findChildren<QThread*>()) {
                threads << thread;
                names << thread->objectName();
                QVERIFY(thread->isRunning());
            }
            // The order in which the children are found is not part of what is promised, so the
            // names are sorted before they are compared.
            names.sort();
            // Without a main connection no thread is expected at all, neither the one that watches
            // the connection nor the one that sends.
            const QStringList expected =
                connection ? QStringList{"DBConnCheckerThread", "NAVOnlineInvoiceThread"} : QStringList();
            QCOMPARE(names, expected);
            // The sender opens its own connection from within its thread, some time after the
            // start, so the test waits for it. Seeing it here gives the check after the block its
            // meaning.
            if (connection)
                QTRY_VERIFY_WITH_TIMEOUT(QSqlDatabase::contains(QStringLiteral("QtTallowbridgeNAVOnlineInvoiceThread")),
                                         kWaitLimitMs);
        }
        // Stopped, waited for and deleted with the window; the sender's connection is gone.
        for (const QPointer<QThread>& thread : threads)
            QVERIFY(thread.isNull());
        // Destroying the window must leave no connection behind under this name, or the next
        // window's sender would meet the old one.
        QVERIFY(!QSqlDatabase::contains(QStringLiteral("QtTallowbridgeNAVOnlineInvoiceThread")));
    }
};

// The class is defined in a source file and has Q_OBJECT, so the code moc generates for it is
// included below, after the class is complete.
TB_REGISTER_TEST(MainWindowTest)
#include "tst_MainWindow.moc"
