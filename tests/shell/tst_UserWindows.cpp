/*
 * Tests the user administration end to end: the table model and delegate behind one user's editor,
 * the list window, and the rules that refuse a save or delete. The first tests drive model and
 * delegate directly; the later ones fill TUSERS through prepare(), log a user in through the TB
 * globals and work the windows with simulated input. A ModalDriver has to be set up before the
 * click that opens an editor, and a MessageRecorder collects the message boxes and supplies queued
 * answers. Results are then compared in three places: the window, the emitted signals and the
 * table itself.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/shell/User.h"
#include "TB/shell/UserItemTableModel.h"
#include "TB/shell/UserListTableModel.h"
#include "TB/shell/gui/UserEditorDlg.h"
#include "TB/shell/gui/UserItemEditorDelegate.h"
#include "TB/shell/gui/UserListDlg.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using TB::User;

namespace {
// Asks mainDbConnection on each call instead of keeping a reference, so helpers called after a
// reopen() work on the connection in use at that moment.
QSqlDatabase& mainDb() { return *TB::mainDbConnection.database(); }

// Logs a user in by setting the globals only; TUSERS is neither read nor written. The rights given
// here can therefore differ from the stored ones, which refusals() relies on.
void actAs(const QString& userId, const QString& rights)
{
    // Both globals have to name the same user, so they are set together.
    TB::currentUser = User(userId, QString(), QString(), rights);
    TB::currentUserId = userId;
}

// Stores users given as "id:rights:password", the password encoded as the program does.
bool storeUsers(const QStringList& users)
{
    QSqlQuery query(mainDb());
    for (const QString& entry : users) {
        QString salt;
        // Section 2 without an end takes everything after the second colon, so a password may
        // itself contain colons: "anna:Admin:a:b" gives "a:b". The salt goes in as an empty string
        // and is bound below as the encoding left it.
        const QString encoded = TB::settings.encodeNewPassword(entry.section(QLatin1Char(':'), 2), salt);
        query.prepare(QStringLiteral("INSERT INTO TUSERS (FUSERID, FPASSWORD, FSO, FTIPUS, FIDO, FUSER) "
                                     "VALUES (:ID, :PASSWORD, :SALT, :RIGHTS, :TIME, :BY)"));
        query.bindValue(QStringLiteral(":ID"), entry.section(QLatin1Char(':'), 0, 0));
        query.bindValue(QStringLiteral(":PASSWORD"), encoded);
        query.bindValue(QStringLiteral(":SALT"), salt);
        query.bindValue(QStringLiteral(":RIGHTS"), entry.section(QLatin1Char(':'), 1, 1));
        query.bindValue(QStringLiteral(":TIME"), QDateTime::currentDateTime());
        // Marks rows made by the tests. A row saved through the program carries the logged-in user
        // instead, which is how addUser() tells them apart.
        query.bindValue(QStringLiteral(":BY"), QStringLiteral("setup"));
        if (!query.exec()) {
            qWarning() << query.lastError().text();
            return false;
        }
    }
    return true;
}

// Every stored user as "id|password|salt|rights|saved by", in id order.
QStringList storedUsers()
{
    // A failed query comes back as a single "<error ...>" row, so a comparison with expected rows
    // prints the database's message. The encoded password and the salt are among the columns, so
    // comparing two snapshots also reveals a changed password.
    QStringList rows;
    QSqlQuery query(mainDb());
    if (!query.exec(QStringLiteral("SELECT FUSERID, FPASSWORD, FSO, FTIPUS, FUSER FROM TUSERS ORDER BY FUSERID")))
        return {QStringLiteral("<error %1>").arg(query.lastError().text())};
    while (query.next()) {
        QStringList columns;
        // The bound must match the number of columns in the SELECT above.
        for (int i = 0; i < 5; ++i)
            columns << query.value(i).toString();
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

User stored(const QString& id)
{
    User user(id, QString(), QString(), QString());
    QString error;
    if (!User::loadFromDB(mainDb(), user, error))
        user.setRights(QStringLiteral("<none>"));
    return user;
}

// Names in the order the window holds its items. clickUser() uses a position in this list as a row
// of the view, so the two orders have to agree.
QStringList listed(const TB::UserListDlg& window)
{
    QStringList names;
    for (const User& user : window.items())
        names << user.getName();
    return names;
}

// Selects a user as a person would, by a click on the first column. The window should be shown
// first, since the click position comes from the laid-out view. QVERIFY2 and QCOMPARE leave by a
// plain return, so this helper must stay void.
void clickUser(TB::UserListDlg& window, const QString& id)
{
    const int row = listed(window).indexOf(id);
    // indexOf() gives -1 for a name that is not listed; stopping here keeps that from becoming an
    // invalid model index.
    QVERIFY2(row >= 0, qPrintable(id));
    QTableView* view = window.tviewItemList;
    // Item views take their mouse events on the viewport, and visualRect() is in viewport
    // coordinates, so the click goes there and not to the view itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    QCOMPARE(window.selectedRow(), row);
}

void press(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Types a user into the editor as "name", "rights", "password", "again", then presses OK.
ModalDriver::Action typeUser(const QString& name, const QString& rights, const QString& password, const QString& again)
{
    // Captures by value because the action runs later, when the editor opens; the reference
    // parameters may be gone by then. The field numbers are the rows of UserItemTableModel: 0
    // name, 1 rights, 2 password, 3 password again.
    return [=](TB::AbstractItemEditorDlg* dialog) {
        setField(dialog, 0, name);
        setField(dialog, 1, rights);
        setField(dialog, 2, password);
        setField(dialog, 3, again);
        pressOk(dialog);
    };
}

// Flattens the recorded messages to "title|text" in the order they came. The kind of message is
// left out, so tests that care about it look at the recorder directly.
QStringList texts(const MessageRecorder& messages)
{
    QStringList result;
    for (const auto& m : messages.messages)
        result << m.title + QLatin1Char('|') + m.text;
    return result;
}

// One row per reachable database for each case the body adds.
template <typename AddCases>
void forEachDriver(AddCases addCases)
{
    for (const QString& driver : TestDatabase::drivers())
        addCases(driver);
}
}

// Each test slot with a matching _data slot runs once per row of it. Tests with a driver column
// repeat on each database that TestDatabase::drivers() returns; the others name QSQLITE or need no
// database.
class UserWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

    // A database with the administrator boss and the clerk anna; boss is logged in.
    bool prepare(const QString& driver)
    {
        // Failed or skipped by the call when it cannot be had.
        if (!SharedDatabases::use(driver, {QStringLiteral("TUSERS")}))
            return false;
        // anna holds Admin as well as Documents, so the table starts with two administrators;
        // refusals() has to demote her before boss is the last one. cecil, with Query alone, is
        // the user without administrator rights.
        if (!storeUsers({QStringLiteral("anna:AdminDocuments:annapw"), QStringLiteral("boss:Admin:bosspw"),
                         QStringLiteral("cecil:Query:cecilpw")}))
            return false;
        // Tests that need another user call actAs() again after prepare(), since this line would
        // overwrite an earlier login.
        actAs(QStringLiteral("boss"), QStringLiteral("Admin"));
        return true;
    }

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every data row, so each row gets an environment of
    // its own, and the old one is destroyed before the next is made.
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment.reset(); }

    // Models and delegate, without a database

    void itemModelShowsOneUser()
    {
        User user(QStringLiteral("anna"), QStringLiteral("stored hash"), QStringLiteral("salt"),
                  QStringLiteral("DocumentsAdmin"));
        // The model works on the User behind the pointer: the values set further down are read
        // back from user, so user has to outlive the model.
        TB::UserItemTableModel model(&user);
        // Stays attached and rechecks the model whenever it signals a change; the QtTest mode
        // turns a broken model rule into a test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The stored text never reaches the editor.
        QCOMPARE(user.getPassword(), QString());
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.columnCount(), 1);
        const auto cell = [&](int row, int role) { return model.data(model.index(row, 0), role); };
        QCOMPARE(cell(0, Qt::DisplayRole).toString(), QStringLiteral("anna"));
        // The order of the labels does not follow the rights string: "DocumentsAdmin" still shows
        // Administrator first. The editor breaks the line after each comma, while the list window
        // puts the labels on one line.
        QCOMPARE(cell(1, Qt::DisplayRole).toString(), QStringLiteral("Administrator, \nCreate Documents"));
        // The mask is shown although getPassword() has just returned an empty string, so it does
        // not depend on readable text. Its length tells nothing either: the six letters of
        // "secret" give the same four asterisks below.
        QCOMPARE(cell(2, Qt::DisplayRole).toString(), QStringLiteral("****"));
        QCOMPARE(cell(3, Qt::DisplayRole).toString(), QStringLiteral("****"));
        QCOMPARE(cell(0, Qt::ToolTipRole), QVariant());
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("anne")));
        QVERIFY(model.setData(model.index(1, 0), QStringLiteral("Query")));
        QVERIFY(model.setData(model.index(2, 0), QStringLiteral("secret")));
        // Differs from row 2 in case on purpose: the model accepts the mismatch, and comparing the
        // two entries is left to the dialog's validation, which editorChecks() covers.
        QVERIFY(model.setData(model.index(3, 0), QStringLiteral("Secret")));
        // Row 0 sets id and name at once.
        QCOMPARE(user.getId(), QStringLiteral("anne"));
        QCOMPARE(user.getName(), QStringLiteral("anne"));
        QCOMPARE(user.getRights(), QStringLiteral("Query"));
        QCOMPARE(user.getPassword(), QStringLiteral("secret"));
        // The repeated password is read from the model, not from the User.
        QCOMPARE(model.getPasswordAgain(), QStringLiteral("Secret"));
        // EditRole gives the typed text, DisplayRole the mask; the delegate needs the first to
        // fill its line edit.
        QCOMPARE(cell(2, Qt::EditRole).toString(), QStringLiteral("secret"));
        QCOMPARE(cell(2, Qt::DisplayRole).toString(), QStringLiteral("****"));
        QCOMPARE(model.headerData(1, Qt::Vertical).toString(), QStringLiteral("Rights"));
        QCOMPARE(model.headerData(3, Qt::Vertical).toString(), QStringLiteral("Password again"));
        QCOMPARE(model.headerData(1, Qt::Vertical, Qt::TextAlignmentRole).toInt(), int(Qt::AlignTop));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Value"));
        QVERIFY(model.flags(model.index(3, 0)) & Qt::ItemIsEditable);
    }

    void rightsCheckList_data()
    {
        // "checked" is the expected state of the five entries after loading, "tick" lists the
        // entries to tick afterwards, and "written" is the rights string expected in the User.
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QList<bool>>("checked");
        QTest::addColumn<QList<int>>("tick");
        QTest::addColumn<QString>("written");
        // Entries 3 and 0 are ticked in that order, yet the result is "AdminQuery": the string is
        // built in list order, not in the order of ticking.
        QTest::newRow("tick two") << "" << QList<bool>{false, false, false, false, false} << QList<int>{3, 0} << "AdminQuery";
        // Input with a comma and in reverse order is still recognised as entries 0 and 3. Ticking
        // 4 adds Storage, and the string is written back without separators.
        QTest::newRow("keys in any order") << "Query, Admin" << QList<bool>{true, false, false, true, false} << QList<int>{4}
                                           << "AdminQueryStorage";
        // Nothing is ticked, so this row checks that loading and writing back alone keeps the full
        // set unchanged.
        QTest::newRow("every right") << User::allRights() << QList<bool>{true, true, true, true, true} << QList<int>()
                                     << User::allRights();
    }
    void rightsCheckList()
    {
        QFETCH(QString, rights);
        QFETCH(QList<bool>, checked);
        QFETCH(QList<int>, tick);
        QFETCH(QString, written);
        User user(QStringLiteral("anna"), QString(), QString(), rights);
        TB::UserItemTableModel model(&user);
        TB::UserItemEditorDelegate delegate(&user);
        QWidget parent;
        const QModelIndex rightsCell = model.index(1, 0);
        // The delegate is called directly, without a view. The editor is a child of parent, which
        // is declared last and so destroyed first, taking the editor with it while delegate and
        // model still exist.
        auto* list = qobject_cast<QListWidget*>(delegate.createEditor(&parent, QStyleOptionViewItem(), rightsCell));
        QVERIFY(list);
        QStringList shown;
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        // The positions in this list are the indexes used by the data rows: 0 is Admin, 3 is
        // Query, 4 is Storage.
        QCOMPARE(shown, QStringList({"Administrator", "Create Documents", "Maintain Basics", "Run Query", "Handle Stock"}));
        delegate.setEditorData(list, rightsCell);
        for (int i = 0; i < list->count(); ++i)
            QCOMPARE(list->item(i)->checkState() == Qt::Checked, checked.at(i));
        // The ticks come on top of the loaded ones, so the written string holds both: {0, 3} from
        // the user plus 4 gives "AdminQueryStorage".
        for (int i : tick)
            list->item(i)->setCheckState(Qt::Checked);
        delegate.setModelData(list, &model, rightsCell);
        QCOMPARE(user.getRights(), written);
    }

    void passwordRowsAreMasked_data()
    {
        // Row 1 has no entry because its editor is a check list, not a line edit. The echo mode
        // travels as an int, which QTest can store and print without further declarations.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("echo");
        QTest::newRow("name") << 0 << int(QLineEdit::Normal);
        QTest::newRow("password") << 2 << int(QLineEdit::Password);
        QTest::newRow("password again") << 3 << int(QLineEdit::Password);
    }
    void passwordRowsAreMasked()
    {
        QFETCH(int, row);
        QFETCH(int, echo);
        User user(QStringLiteral("anna"), QString(), QString(), QStringLiteral("Admin"));
        TB::UserItemTableModel model(&user);
        // Both password rows get a text, so the check below can tell that the editor is filled
        // with the real text and not with the mask.
        model.setData(model.index(2, 0), QStringLiteral("typed"));
        model.setData(model.index(3, 0), QStringLiteral("typed"));
        TB::UserItemEditorDelegate delegate(&user);
        QWidget parent;
        auto* edit = qobject_cast<QLineEdit*>(delegate.createEditor(&parent, QStyleOptionViewItem(), model.index(row, 0)));
        QVERIFY(edit);
        QCOMPARE(int(edit->echoMode()), echo);
        delegate.setEditorData(edit, model.index(row, 0));
        QCOMPARE(edit->text(), row == 0 ? QStringLiteral("anna") : QStringLiteral("typed"));
        edit->setText(QStringLiteral("changed"));
        delegate.setModelData(edit, &model, model.index(row, 0));
        // Read through EditRole, since DisplayRole would give asterisks for rows 2 and 3.
        QCOMPARE(model.data(model.index(row, 0), Qt::EditRole).toString(), QStringLiteral("changed"));
    }

    // The windows on a database

    void listShowsTheUsers_data() { addDriverRows(); }
    void listShowsTheUsers()
    {
        QFETCH(QString, driver);
        if (!prepare(driver))
            return;
        // The users must be stored before the window is made: the list is checked below before
        // show() or a refresh, so the constructor has already read it.
        TB::UserListDlg window;
        QAbstractItemModelTester tester(window.listModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(window.windowTitle(), QStringLiteral("User List"));
        QCOMPARE(listed(window), QStringList({"anna", "boss", "cecil"}));
        QAbstractItemModel* model = window.tviewItemList->model();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Username"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Rights"));
        QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Administrator, Create Documents"));
        // Only the display text exists for the rights column; asking for an edit value gives an
        // invalid QVariant.
        QCOMPARE(model->index(0, 1).data(Qt::EditRole), QVariant());
        QVERIFY(window.isEditable());
        // A user added on another workstation shows after Refresh.
        QVERIFY(storeUsers({QStringLiteral("bert:Storage:x")}));
        window.show();
        press(window.btnRefresh);
        // bert was inserted last but stands between anna and boss, so the refreshed list is sorted
        // and not in order of insertion.
        QCOMPARE(listed(window), QStringList({"anna", "bert", "boss", "cecil"}));
    }

    // The connection checker replaced the connection under an open list window: Refresh reads
    // through the new one.
    void refreshAfterReconnect_data() { addDriverRows(); }
    void refreshAfterReconnect()
    {
        QFETCH(QString, driver);
        if (!prepare(driver))
            return;
        TB::UserListDlg window;
        window.show();
        QString error;
        // The window already exists at this point, so anything it kept from the old connection
        // would show up in the refresh. storeUsers() below fetches the new connection through
        // mainDb().
        QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));
        QVERIFY(storeUsers({QStringLiteral("bert:Storage:x")}));
        press(window.btnRefresh);
        QCOMPARE(listed(window), QStringList({"anna", "bert", "boss", "cecil"}));
    }

    void onlyAdministratorsChange_data() { addDriverRows(); }
    void onlyAdministratorsChange()
    {
        QFETCH(QString, driver);
        if (!prepare(driver))
            return;
        // Has to follow prepare(), which logs in boss.
        actAs(QStringLiteral("cecil"), QStringLiteral("Query"));
        MessageRecorder messages;
        TB::UserListDlg window;
        window.show();
        QVERIFY(!window.btnNew->isEnabled());
        QVERIFY(!window.btnEdit->isEnabled());
        QVERIFY(!window.btnDelete->isEnabled());
        const QStringList before = storedUsers();
        // Waits for the editor that the double click opens. The action still types and presses OK,
        // but OK is disabled, so the unchanged table at the end also covers this attempt.
        ModalDriver driverOfEditor(typeUser(QStringLiteral("anna"), QStringLiteral("Query"), QString(), QString()));
        QTableView* view = window.tviewItemList;
        const QPoint cell = view->visualRect(view->model()->index(0, 0)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        // The double click opens the editor although btnEdit is disabled; a user without the right
        // can look at a record but not save it.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        QVERIFY(driverOfEditor.shown >= 1);
        QCOMPARE(driverOfEditor.okEnabled.first(), false);
        // The core refuses also what a window would let through.
        window.loadSelectedItem();
        // Calling the methods directly goes past the disabled buttons. Exactly two messages are
        // expected, first the one from the save and then the one from the delete, so the attempt
        // in the editor above must have raised none.
        QVERIFY(!window.saveItem());
        QVERIFY(!window.deleteItem());
        QCOMPARE(texts(messages), QStringList({"Critical error|Only an administrator can change the users.",
                                               "User List|Only an administrator can change the users."}));
        QCOMPARE(storedUsers(), before);
    }

    void addUser_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("salted");
        // Two rows per driver: new passwords are encoded once without and once with a salt.
        forEachDriver([](const QString& driver) {
            QTest::newRow(qPrintable(driver + " without salt")) << driver << false;
            QTest::newRow(qPrintable(driver + " with salt")) << driver << true;
        });
    }
    void addUser()
    {
        QFETCH(QString, driver);
        QFETCH(bool, salted);
        if (!prepare(driver))
            return;
        // Set after prepare(), so it governs the password of dora and not those of the users
        // already stored.
        TB::settings.setPasswordUseSalt(salted);
        MessageRecorder messages;
        TB::UserListDlg window;
        window.show();
        QStringList added;
        // The signal belongs to the general list dialog and passes its item as void*; the cast is
        // right only because UserListDlg lists User objects. The name is copied during the signal,
        // so no pointer is kept.
        connect(&window, &TB::AbstractItemListDlg::itemAdded, [&](void* item) { added << static_cast<User*>(item)->getName(); });
        ModalDriver editor(
            typeUser(QStringLiteral("dora"), QStringLiteral("AdminQuery"), QStringLiteral("s3cret"), QStringLiteral("s3cret")));
        press(window.btnNew);
        QCOMPARE(editor.titles, QStringList({"User Editor"}));
        QCOMPARE(editor.okEnabled, QList<bool>({true}));
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        QCOMPARE(added, QStringList({"dora"}));
        QCOMPARE(listed(window), QStringList({"anna", "boss", "cecil", "dora"}));
        const User dora = stored(QStringLiteral("dora"));
        QCOMPARE(dora.getRights(), QStringLiteral("AdminQuery"));
        // The table must hold the encoded form. The two validity checks then show that the stored
        // text and salt accept the typed password and reject one differing in a single capital.
        QVERIFY(dora.getPassword() != QStringLiteral("s3cret"));
        QCOMPARE(dora.getSalt().size(), salted ? 32 : 0);
        QVERIFY(TB::settings.isPasswordValid(dora.getPassword(), QStringLiteral("s3cret"), dora.getSalt()));
        QVERIFY(!TB::settings.isPasswordValid(dora.getPassword(), QStringLiteral("S3cret"), dora.getSalt()));
        // dora sorts last by id, so the last row is hers; its final column names the logged-in
        // user, where the prepared rows have "setup".
        QVERIFY(storedUsers().last().endsWith(QStringLiteral("|boss")));
    }

    // The user editor's check list of rights stands open from the start: Cancel asks only when a
    // right was ticked or a field typed, and "No" keeps the editor as it was.
    void cancelAsksOnlyAfterAChange_data()
    {
        QTest::addColumn<QString>("change"); // "", "tick" or "name"
        QTest::addColumn<bool>("asked");
        QTest::newRow("nothing changed") << QString() << false;
        QTest::newRow("a right ticked") << "tick" << true;
        QTest::newRow("a name typed") << "name" << true;
    }
    void cancelAsksOnlyAfterAChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, asked);
        if (!prepare(QStringLiteral("QSQLITE")))
            return;
        TB::UserListDlg window;
        window.show();
        MessageRecorder messages;
        // Taken inside the action, right after Cancel: true means that "No" kept the editor open,
        // false that it closed without asking.
        bool openAfterNo = false;
        ModalDriver editor([&](TB::AbstractItemEditorDlg* dialog) {
            QAbstractItemModel* model = dialog->tviewItemEditor->model();
            if (change == QLatin1String("tick")) {
                // The check list is already in the cell without a click, so it can be fetched as
                // the cell's widget.
                auto* rights = qobject_cast<QListWidget*>(dialog->tviewItemEditor->indexWidget(model->index(1, 0)));
                QVERIFY(rights);
                // Flips the first right instead of setting it, so the state changes whatever it
                // was before.
                rights->item(0)->setCheckState(rights->item(0)->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            } else if (change == QLatin1String("name")) {
                setField(dialog, 0, QStringLiteral("dora"));
            }
            // Queued before the click because the question is answered while click() is still
            // running. In the unchanged case no question comes and the answer stays unused.
            messages.answers << TB::Button::No;
            dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
            openAfterNo = dialog->isVisible();
        });
        press(window.btnNew);
        QCOMPARE(editor.shown, 1);
        // Only questions are counted, so a message of another kind does not pass for the question
        // about unsaved changes.
        int questions = 0;
        for (const auto& m : std::as_const(messages.messages))
            questions += m.kind == TB::MessageKind::Question ? 1 : 0;
        QCOMPARE(questions, asked ? 1 : 0);
        QCOMPARE(openAfterNo, asked);
        QCOMPARE(listed(window), QStringList({"anna", "boss", "cecil"}));
    }

    // The editor shows the rights as ticks without a click, and a mask only for a password
    // that is set; ticking a right reaches the record that the save takes.
    void editorShowsRightsAndPassword_data()
    {
        // "ticks" follows the order of the check list, so anna's AdminDocuments is {true, true,
        // false, false, false}. "mask" is expected in both password rows.
        QTest::addColumn<QString>("user"); // empty: New
        QTest::addColumn<QList<bool>>("ticks");
        QTest::addColumn<QString>("mask");
        QTest::newRow("new user") << QString() << QList<bool>{false, false, false, false, false} << QString();
        QTest::newRow("stored user") << QStringLiteral("anna") << QList<bool>{true, true, false, false, false}
                                     << QStringLiteral("****");
    }
    void editorShowsRightsAndPassword()
    {
        QFETCH(QString, user);
        QFETCH(QList<bool>, ticks);
        QFETCH(QString, mask);
        if (!prepare(QStringLiteral("QSQLITE")))
            return;
        MessageRecorder messages;
        TB::UserListDlg window;
        window.show();
        QList<bool> shownTicks;
        QStringList masks;
        QString rightsAfterTick;
        ModalDriver editor([&](TB::AbstractItemEditorDlg* dialog) {
            QAbstractItemModel* model = dialog->tviewItemEditor->model();
            auto* list = qobject_cast<QListWidget*>(dialog->tviewItemEditor->indexWidget(model->index(1, 0)));
            // Leaving here without a list keeps shownTicks empty, so the comparison after the
            // editor closes fails; a null pointer is not followed.
            if (!list)
                return;
            // Keeps the event loop running until the list is on screen, up to the limit, since it
            // may appear only after the dialog has been laid out.
            QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), kWaitLimitMs);
            for (int i = 0; i < list->count(); ++i)
                shownTicks << (list->item(i)->checkState() == Qt::Checked);
            masks << model->index(2, 0).data().toString() << model->index(3, 0).data().toString();
            // The last entry is Handle Stock, which neither data row has ticked, so this is a real
            // change in both. The model is read straight afterwards, without leaving the cell or
            // pressing OK.
            list->item(list->count() - 1)->setCheckState(Qt::Checked);
            rightsAfterTick = model->index(1, 0).data().toString();
        });
        if (user.isEmpty()) {
            press(window.btnNew);
        } else {
            clickUser(window, user);
            press(window.btnEdit);
        }
        QCOMPARE(editor.shown, 1);
        QCOMPARE(shownTicks, ticks);
        QCOMPARE(masks, QStringList({mask, mask}));
        QVERIFY2(rightsAfterTick.contains(QStringLiteral("Handle Stock")), qPrintable(rightsAfterTick));
    }

    void editUser_data()
    {
        // An empty password in the row means that both password fields stay blank, which must keep
        // the stored one.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("password");
        forEachDriver([](const QString& driver) {
            QTest::newRow(qPrintable(driver + " keeping the password")) << driver << QString();
            QTest::newRow(qPrintable(driver + " with a new password")) << driver << QStringLiteral("newpw");
        });
    }
    void editUser()
    {
        QFETCH(QString, driver);
        QFETCH(QString, password);
        if (!prepare(driver))
            return;
        MessageRecorder messages;
        // Read before the window opens, as the reference for the encoded password and salt.
        const User before = stored(QStringLiteral("cecil"));
        TB::UserListDlg window;
        window.show();
        QStringList changed;
        connect(&window, &TB::AbstractItemListDlg::itemChanged,
                [&](void* item) { changed << static_cast<User*>(item)->getRights(); });
        ModalDriver editor([&](TB::AbstractItemEditorDlg* dialog) {
            // The editor starts from the stored user without its password.
            QAbstractItemModel* model = dialog->tviewItemEditor->model();
            QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("cecil"));
            QCOMPARE(model->index(2, 0).data(Qt::EditRole).toString(), QString());
            setField(dialog, 1, QStringLiteral("QueryStorage"));
            // For the first kind of row this sets an empty text twice, which the editor must
            // accept for a stored user.
            setField(dialog, 2, password);
            setField(dialog, 3, password);
            pressOk(dialog);
        });
        clickUser(window, QStringLiteral("cecil"));
        press(window.btnEdit);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        // One entry means that the signal came exactly once, and its text shows that the item
        // already held the new rights at that time.
        QCOMPARE(changed, QStringList({"QueryStorage"}));
        const User after = stored(QStringLiteral("cecil"));
        QCOMPARE(after.getRights(), QStringLiteral("QueryStorage"));
        if (password.isEmpty()) {
            // Password and salt are compared together: a new salt beside the old encoded text
            // would make the stored password unusable.
            QCOMPARE(after.getPassword(), before.getPassword());
            QCOMPARE(after.getSalt(), before.getSalt());
        } else {
            QVERIFY(after.getPassword() != before.getPassword());
            QVERIFY(TB::settings.isPasswordValid(after.getPassword(), password, after.getSalt()));
        }
        QCOMPARE(listed(window), QStringList({"anna", "boss", "cecil"}));
        // Row 2 is cecil; the list shows the labels of QueryStorage without a refresh.
        QCOMPARE(window.tviewItemList->model()->index(2, 1).data().toString(), QStringLiteral("Run Query, Handle Stock"));
    }

    // A delete, and one of a user that another workstation deleted after the list was read:
    // that one is said in a sentence, and the row stays until a refresh.
    void deleteUser_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("goneMeanwhile");
        forEachDriver([](const QString& driver) {
            QTest::newRow(qPrintable(driver + " deleted")) << driver << false;
            QTest::newRow(qPrintable(driver + " deleted on another workstation meanwhile")) << driver << true;
        });
    }
    void deleteUser()
    {
        QFETCH(QString, driver);
        QFETCH(bool, goneMeanwhile);
        if (!prepare(driver))
            return;
        MessageRecorder messages;
        // Answers the confirmation question that the Delete button brings up.
        messages.answers << TB::Button::Yes;
        TB::UserListDlg window;
        window.show();
        QStringList deleted;
        connect(&window, &TB::AbstractItemListDlg::itemDeleted,
                [&](void* item) { deleted << static_cast<User*>(item)->getName(); });
        // anna has to be selected before the other connection removes her, so that the window
        // still offers a row that is gone from the table.
        clickUser(window, QStringLiteral("anna"));
        if (goneMeanwhile) {
            {
                // Copies the settings of the main connection under a second name; the clone is not
                // open yet. The nested blocks end the query first and the connection object next,
                // because removeDatabase() must not run while either still uses the connection.
                QSqlDatabase other = QSqlDatabase::cloneDatabase(mainDb(), QStringLiteral("otherWorkstation"));
                QVERIFY2(other.open(), qPrintable(other.lastError().text()));
                {
                    QSqlQuery remove(other);
                    remove.prepare(QStringLiteral("DELETE FROM TUSERS WHERE FUSERID = :USERID"));
                    remove.bindValue(QStringLiteral(":USERID"), QStringLiteral("anna"));
                    QVERIFY2(remove.exec(), qPrintable(remove.lastError().text()));
                    // Makes sure that the row really went away here; otherwise the delete in the
                    // window would succeed and the case would test nothing.
                    QCOMPARE(remove.numRowsAffected(), 1);
                }
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("otherWorkstation"));
        }
        press(window.btnDelete);
        QStringList expected{"Question|Do your really want to delete the selected item?"};
        if (goneMeanwhile)
            expected << "User List|The user anna does not exist; another workstation may have deleted it.";
        QCOMPARE(texts(messages), expected);
        // A delete that finds no row must not send itemDeleted, since listeners would take it as
        // done by this window.
        QCOMPARE(deleted, goneMeanwhile ? QStringList() : QStringList({"anna"}));
        QCOMPARE(listed(window), goneMeanwhile ? QStringList({"anna", "boss", "cecil"}) : QStringList({"boss", "cecil"}));
        // Holds in both cases, whichever connection removed the row.
        QCOMPARE(stored(QStringLiteral("anna")).getRights(), QStringLiteral("<none>"));
        press(window.btnRefresh);
        QCOMPARE(listed(window), QStringList({"boss", "cecil"}));
    }

    // What the core refuses reaches the user as the core's message and changes nothing.
    void refusals_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("actingUser");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        forEachDriver([](const QString& driver) {
            // Starts a row with the driver already filled in and returns it, so each case adds
            // only its own four columns: acting user, action, target, message.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            // boss is also the last administrator here, so the expected text fixes which rule
            // answers first: the one about deleting oneself.
            row("deleting oneself") << "boss"
                                    << "delete"
                                    << "boss"
                                    << "User List|You cannot delete yourself.";
            // anna acts because boss would meet the rule about deleting oneself before this one.
            row("deleting the last administrator") << "anna"
                                                   << "delete"
                                                   << "boss"
                                                   << "User List|The last administrator cannot be deleted.";
            row("new user under a stored name") << "boss"
                                                << "new"
                                                << "cecil"
                                                << "Critical error|The user cecil already exists.";
            row("renaming onto a stored name") << "boss"
                                               << "rename"
                                               << "anna"
                                               << "Critical error|The user anna already exists.";
            row("taking Admin from the last administrator")
                << "boss"
                << "demote"
                << "boss"
                << "Critical error|The last administrator must keep the right \"Administrator\".";
        });
    }
    void refusals()
    {
        QFETCH(QString, driver);
        QFETCH(QString, actingUser);
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(QString, message);
        if (!prepare(driver))
            return;
        // anna is no administrator any more, so boss is the last one; the acting user logged
        // in while still holding the right.
        QSqlQuery demote(mainDb());
        // Written straight to the table, past the rules under test.
        QVERIFY(demote.exec(QStringLiteral("UPDATE TUSERS SET FTIPUS = 'Documents' WHERE FUSERID = 'anna'")));
        // The session claims Admin even for anna, whose stored right is now Documents. The general
        // check for administrators therefore passes, and the refusal comes from the specific rule
        // of the row.
        actAs(actingUser, QStringLiteral("Admin"));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        // Taken after the demotion, so that the test's own change does not count as a difference.
        const QStringList before = storedUsers();
        TB::UserListDlg window;
        window.show();
        QStringList emitted;
        // One listener for all three signals: a refused action must send none of them, so it does
        // not matter which one came.
        for (auto signal :
             {&TB::AbstractItemListDlg::itemAdded, &TB::AbstractItemListDlg::itemChanged, &TB::AbstractItemListDlg::itemDeleted})
            connect(&window, signal, [&](void*) { emitted << QStringLiteral("signal"); });
        const QStringList listBefore = listed(window);
        if (action == QLatin1String("delete")) {
            clickUser(window, target);
            press(window.btnDelete);
            // Drops the confirmation, so that only the refusal is left for the comparison below,
            // as in the cases that go through the editor.
            messages.messages.removeFirst(); // the question
        } else {
            ModalDriver editor([&](TB::AbstractItemEditorDlg* dialog) {
                if (action == QLatin1String("demote")) {
                    // Changes the rights alone; name and password fields stay as the editor opened
                    // them.
                    setField(dialog, 1, QStringLiteral("Documents"));
                } else {
                    setField(dialog, 0, target);
                    setField(dialog, 1, QStringLiteral("Storage"));
                    setField(dialog, 2, QStringLiteral("pw"));
                    setField(dialog, 3, QStringLiteral("pw"));
                }
                pressOk(dialog);
            });
            if (action == QLatin1String("new")) {
                press(window.btnNew);
            } else {
                // For a rename the target is the name to be taken, so the record opened is
                // cecil's: cecil becomes "anna", which is already stored. For a demotion the
                // target is the record itself.
                clickUser(window, action == QLatin1String("rename") ? QStringLiteral("cecil") : target);
                press(window.btnEdit);
            }
            QCOMPARE(editor.shown, 1);
        }
        QCOMPARE(texts(messages), QStringList({message}));
        QCOMPARE(storedUsers(), before);
        QCOMPARE(listed(window), listBefore);
        QVERIFY(emitted.isEmpty());
    }

    void editorChecks_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("message");
        // An empty message marks input that must be accepted; the test derives from it the result
        // of validate() and whether the dialog closes.
        forEachDriver([](const QString& driver) {
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver;
            };
            row("no name") << ""
                           << "Admin"
                           << "pw"
                           << "pw"
                           << "Name can not be empty!";
            // Rights and password are both missing, so the expected text fixes the order of the
            // checks: rights come before the password.
            row("no right before the password") << "dora"
                                                << ""
                                                << ""
                                                << ""
                                                << "You should set permision to the user!";
            row("new user without password") << "dora"
                                             << "Query"
                                             << ""
                                             << ""
                                             << "Password can not be empty!";
            row("password typed once") << "dora"
                                       << "Query"
                                       << "pw"
                                       << ""
                                       << "Password checking is failed: the two password is not the same!";
            row("passwords differ in case") << "dora"
                                            << "Query"
                                            << "pw"
                                            << "PW"
                                            << "Password checking is failed: the two password is not the same!";
            // Differs from the refused row "new user without password" only in the name. cecil is
            // stored by prepare() and dora is not, so a blank password is accepted just for a name
            // that already exists.
            row("stored user keeps the password") << "cecil"
                                                  << "Query"
                                                  << ""
                                                  << ""
                                                  << "";
            row("name longer than its column") << QString(200, QLatin1Char('n')) << "Query"
                                               << "pw"
                                               << "pw"
                                               << "Username can be at most 50 characters long!";
            // The limit is inclusive: 50 characters pass, while the row above with 200 is refused.
            row("name as long as its column") << QString(50, QLatin1Char('n')) << "Query"
                                              << "pw"
                                              << "pw"
                                              << "";
            row("new user") << "dora"
                            << "Query"
                            << "pw"
                            << "pw"
                            << "";
        });
    }
    void editorChecks()
    {
        QFETCH(QString, driver);
        QFETCH(QString, name);
        QFETCH(QString, rights);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, message);
        if (!prepare(driver))
            return;
        MessageRecorder messages;
        // Starts from an empty User and fills it through the model, as the editor would. No list
        // window takes part, so an accepted dialog saves nothing.
        User user;
        TB::UserItemTableModel model(&user);
        model.setData(model.index(0, 0), name);
        model.setData(model.index(1, 0), rights);
        model.setData(model.index(2, 0), password);
        model.setData(model.index(3, 0), again);
        TB::UserEditorDlg dialog;
        dialog.setModel(&model);
        QString error;
        // validate() only reports through its result and the error text; the single message
        // expected further down comes from accept().
        QCOMPARE(dialog.validate(error), message.isEmpty());
        QCOMPARE(error, message);
        // Shown first so that isVisible() after accept() tells whether the dialog closed or stayed
        // open for correction.
        dialog.show();
        dialog.accept();
        QCOMPARE(dialog.isVisible(), !message.isEmpty());
        QCOMPARE(texts(messages), message.isEmpty() ? QStringList() : QStringList({"Invalid input data|" + message}));
        if (!message.isEmpty())
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
    }

    void overlongPasswordIsNotSaved_data() { addDriverRows(); }
    void overlongPasswordIsNotSaved()
    {
        QFETCH(QString, driver);
        if (!prepare(driver))
            return;
        MessageRecorder messages;
        const QStringList before = storedUsers();
        TB::UserListDlg window;
        window.show();
        // The same text goes into both fields, so the comparison of the two passwords cannot be
        // what refuses it.
        const QString longPassword(4097, QLatin1Char('x'));
        ModalDriver editor(typeUser(QStringLiteral("dora"), QStringLiteral("Query"), longPassword, longPassword));
        press(window.btnNew);
        // The title is "Warning" and not "Invalid input data", which the editor's own checks use,
        // so the password got past those and was refused later. Neither the table nor the list may
        // change.
        QCOMPARE(texts(messages), QStringList({"Warning|Invalid 'raw' password."}));
        QCOMPARE(storedUsers(), before);
        QCOMPARE(listed(window), QStringList({"anna", "boss", "cecil"}));
    }
};

// The include after this line brings in the moc output; it has to follow the class, because a
// Q_OBJECT class defined in a .cpp file is not covered by a header's moc file.
TB_REGISTER_TEST(UserWindowsTest)
#include "tst_UserWindows.moc"
