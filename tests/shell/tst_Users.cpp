/*
 * Checks how users are stored in, listed from and deleted from the TUSERS table, how a rights text
 * is interpreted, and which changes the core refuses. Most tests open a database, fill it through
 * storeUserList(), choose who acts with actAsUser(), call a User method, and then read the row
 * back with column(), so that the stored state is checked as well as the returned value. The
 * acting user lives in the globals TB::currentUser and TB::currentUserId; storeUserList()
 * overwrites both, so actAsUser() has to come after it. Some tests run once per database driver,
 * because key comparison, column widths and locking differ between servers; the others use SQLite
 * or no database.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/shell/User.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using TB::User;

namespace {
// Asks TB::mainDbConnection on each call instead of keeping the reference, so the helpers follow
// the database that is current at that moment. The pointer must not be null when this is called.
QSqlDatabase& usersMainDb() { return *TB::mainDbConnection.database(); }

// One column of a stored user, or "<none>" when the row is missing.
QString column(const QString& userId, const QString& name)
{
    QSqlQuery query(usersMainDb());
    // A column name cannot be a bound parameter, so it is inserted into the text; pass literals
    // for it. The user id is bound.
    query.prepare(QStringLiteral("SELECT %1 FROM TUSERS WHERE FUSERID = :USERID").arg(name));
    query.bindValue(QStringLiteral(":USERID"), userId);
    // A failed query returns its error text as the value, so the caller's comparison fails and
    // shows the reason.
    if (!query.exec())
        return QStringLiteral("<error %1>").arg(query.lastError().text());
    return query.next() ? query.value(0).toString() : QStringLiteral("<none>");
}

// Sets both globals together, since the rights are read from the user object while the id is
// passed to the save methods separately. Nothing is written to the database, so a test can act
// with rights that differ from the stored row, or as somebody who has no row.
void actAsUser(const QString& userId, const QString& rights)
{
    TB::currentUser = User(userId, QString(), QString(), rights);
    TB::currentUserId = userId;
}

// Stores users given as "id:rights" while an administrator who is not stored acts.
bool storeUserList(const QStringList& users)
{
    // This stays in effect after the return, so a test that needs another acting user must call
    // actAsUser() afterwards.
    actAsUser(QStringLiteral("setup"), User::RIGHT_ADMIN);
    for (const QString& entry : users) {
        // Everything before the first colon is the id and everything after it the rights:
        // "eva:AdminQuery" gives "eva" and "AdminQuery". The password must not be empty, because
        // saving a new user without one is refused.
        User user(entry.section(QLatin1Char(':'), 0, 0), QStringLiteral("encoded"), QStringLiteral("salt"),
                  entry.section(QLatin1Char(':'), 1));
        QString error;
        if (!user.saveToDB(usersMainDb(), QStringLiteral("setup"), error))
            return false;
    }
    // An empty list also ends here, having stored nothing; twoWorkstationsAtOnce() uses that to
    // start from an empty table.
    return true;
}

}

// Qt Test calls the private slots in the order of their declaration and runs a test once for each
// row that its "_data" slot adds. init() and cleanup() surround each such row, so rows do not
// share a TestEnvironment.
class UsersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void init() { environment = std::make_unique<TestEnvironment>(); }
    // Destroys the environment here, not on assignment in the next init(), so the old one is gone
    // before a new one is constructed.
    void cleanup() { environment.reset(); }

    // A rights text is a run of keys written one after the other, such as "AdminQuery". The loop
    // crosses five keys with three texts, giving 15 rows; the rows after it cover texts and keys
    // that a plain substring search would judge wrongly, or that differ in separators or case.
    void hasRight_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("granted");
        const QStringList keys{"Admin", "Documents", "Maintenance", "Query", "Storage"};
        for (const QString& key : keys) {
            // For this text two of the five keys are granted, Admin and Query; the other three
            // must be denied.
            QTest::newRow(qPrintable("AdminQuery / " + key)) << "AdminQuery" << key << (key == "Admin" || key == "Query");
            QTest::newRow(qPrintable("every right / " + key)) << User::allRights() << key << true;
            QTest::newRow(qPrintable("no rights / " + key)) << "" << key << false;
        }
        QTest::newRow("separators between keys") << "Query, Admin"
                                                 << "Admin" << true;
        QTest::newRow("separators between keys, absent key") << "Query, Admin"
                                                             << "Storage" << false;
        QTest::newRow("key in lower case is no right") << "Admin"
                                                       << "admin" << false;
        // An empty string is contained in any text, so a bare contains() would grant it.
        QTest::newRow("empty key") << "Admin"
                                   << "" << false;
        // "minQ" spans the end of "Admin" and the start of "Query": it occurs in the text but is
        // not a key, so it must grant nothing.
        QTest::newRow("unknown key inside the text") << "AdminQuery"
                                                     << "minQ" << false;
    }
    void hasRight()
    {
        QFETCH(QString, rights);
        QFETCH(QString, right);
        QFETCH(bool, granted);
        // The rights text alone decides the answer, so the id is arbitrary and password and salt
        // stay empty.
        QCOMPARE(User(QStringLiteral("u"), QString(), QString(), rights).hasRight(right), granted);
    }

    // Before a login the global user must hold none of the known rights and the id must be empty.
    // In a full run this slot comes before those of this class that call actAsUser().
    void nobodyBeforeLogin()
    {
        for (const QString& key : TB::userRightNames.keys())
            QVERIFY2(!TB::currentUser.hasRight(key), qPrintable(key));
        QVERIFY(TB::currentUserId.isEmpty());
    }

    void saveLoadDelete_data() { addDriverRows(); }
    // Follows one user, anna, through adding, loading, editing, listing and deleting on each
    // driver. The steps build on each other: later checks expect the password "hash1" and the
    // rights left by the earlier ones.
    void saveLoadDelete()
    {
        QFETCH(QString, driver);
        TB_SHARED_DATABASE(db, driver, {QStringLiteral("TUSERS")});
        QVERIFY(storeUserList({QStringLiteral("boss:Admin")}));
        actAsUser(QStringLiteral("boss"), QStringLiteral("Admin"));
        QString error;

        User anna(QStringLiteral("anna"), QStringLiteral("hash1"), QStringLiteral("salt1"), QStringLiteral("Query"));
        QVERIFY2(anna.saveNewToDB(usersMainDb(), TB::currentUserId, error), qPrintable(error));
        QCOMPARE(anna.getId(), anna.getName());
        // FUSER holds the id passed as the second argument, the user who made the change, not the
        // user being saved.
        QCOMPARE(column("anna", "FUSER"), QStringLiteral("boss"));
        QVERIFY(!column("anna", "FIDO").isEmpty());

        // The placeholders differ from the stored values, so the comparisons below pass only if
        // loading replaced all three fields.
        User loaded(QStringLiteral("anna"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"));
        QVERIFY(User::loadFromDB(usersMainDb(), loaded, error));
        QCOMPARE(loaded.getPassword(), QStringLiteral("hash1"));
        QCOMPARE(loaded.getSalt(), QStringLiteral("salt1"));
        QCOMPARE(loaded.getRights(), QStringLiteral("Query"));

        // A save without a new password keeps the stored password and salt.
        User edited(QStringLiteral("anna"), QString(), QString(), QStringLiteral("QueryStorage"));
        QVERIFY2(edited.saveToDB(usersMainDb(), QStringLiteral("boss"), error), qPrintable(error));
        QCOMPARE(column("anna", "FPASSWORD"), QStringLiteral("hash1"));
        QCOMPARE(column("anna", "FSO"), QStringLiteral("salt1"));
        QCOMPARE(column("anna", "FTIPUS"), QStringLiteral("QueryStorage"));

        // New under a stored name does not overwrite that user.
        User intruder(QStringLiteral("anna"), QStringLiteral("hash2"), QString(), QStringLiteral("Admin"));
        // The new password and the Admin right differ from what is stored, so an overwrite would
        // show in either of the two columns checked below.
        QVERIFY(!intruder.saveNewToDB(usersMainDb(), QStringLiteral("boss"), error));
        QVERIFY2(error.contains(QLatin1String("already exists")), qPrintable(error));
        QCOMPARE(column("anna", "FPASSWORD"), QStringLiteral("hash1"));
        QCOMPARE(column("anna", "FTIPUS"), QStringLiteral("QueryStorage"));

        // An id that is not stored: false, no error text, the user as it was.
        User unknown(QStringLiteral("nobody"), QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("r"));
        QVERIFY(!User::loadFromDB(usersMainDb(), unknown, error));
        // The refused saveNewToDB() above left its message in this variable, so this also shows
        // that loadFromDB() clears the text when it merely finds no row.
        QCOMPARE(error, QString());
        QCOMPARE(unknown.getPassword() + unknown.getSalt() + unknown.getRights(), QStringLiteral("psr"));

        // One name starts with a capital and one with a small letter, so their order depends on
        // the collation: a binary one puts "Zoltan" before "anna", a case-insensitive one puts it
        // last.
        QVERIFY(storeUserList({QStringLiteral("Zoltan:Storage"), QStringLiteral("bela:Documents")}));
        // storeUserList() left "setup" acting, so boss has to be restored before the deletion
        // below.
        actAsUser(QStringLiteral("boss"), QStringLiteral("Admin"));
        // The list starts with an entry that is not stored; it must be gone afterwards, because
        // loadList() replaces the content instead of appending.
        QList<User> list{User(QStringLiteral("stale"), {}, {}, {})};
        User::loadList(list, usersMainDb());
        QStringList ids;
        for (const User& user : list)
            ids << user.getId();
        QStringList sorted = ids;
        // The expected order comes from the database itself, since no fixed order would hold under
        // each driver's collation.
        QSqlQuery order(usersMainDb());
        QVERIFY(order.exec(QStringLiteral("SELECT FUSERID FROM TUSERS ORDER BY FUSERID")));
        sorted.clear();
        while (order.next())
            sorted << order.value(0).toString();
        QCOMPARE(ids, sorted);
        // boss, anna, Zoltan and bela; the refused user and the unknown one added no row.
        QCOMPARE(ids.size(), 4);
        QCOMPARE(list.at(ids.indexOf("anna")).getPassword(), QStringLiteral("hash1"));

        // boss acts here, so anna is neither the acting user nor an administrator, and neither of
        // those refusals applies.
        QVERIFY2(anna.deleteFromDB(usersMainDb(), error), qPrintable(error));
        QCOMPARE(column("anna", "FUSERID"), QStringLiteral("<none>"));
        // Already deleted elsewhere: false with a sentence.
        QVERIFY(!anna.deleteFromDB(usersMainDb(), error));
        QCOMPARE(error, QStringLiteral("The user anna does not exist; another workstation may have deleted it."));
    }

    // What the core refuses, whatever the windows enable.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QString>("actor");     // id:rights of TB::currentUser
        QTest::addColumn<QString>("operation"); // save, saveNew or delete
        // For a save these are the rights to be written; the rights already stored come from the
        // "stored" column.
        QTest::addColumn<QString>("target");    // id:rights of the user saved or deleted
        QTest::addColumn<QString>("password");
        // The same column decides the expected return value: an empty fragment means that the call
        // must succeed.
        QTest::addColumn<QString>("error");       // fragment of the error text; empty: allowed
        QTest::addColumn<QString>("rightsAfter"); // FTIPUS of the target afterwards

        const QStringList twoAdmins{"boss:Admin", "eva:AdminQuery", "tom:Query"};
        const QStringList oneAdmin{"boss:Admin", "tom:Query"};
        // tom tries to give himself Admin; the stored rights must still be "Query".
        QTest::newRow("non-administrator saves") << oneAdmin << "tom:Query"
                                                 << "save"
                                                 << "tom:QueryAdmin"
                                                 << ""
                                                 << "Only an administrator"
                                                 << "Query";
        QTest::newRow("non-administrator adds") << oneAdmin << "tom:Query"
                                                << "saveNew"
                                                << "new:Query"
                                                << "h"
                                                << "Only an administrator"
                                                << "<none>";
        QTest::newRow("non-administrator deletes") << oneAdmin << "tom:Query"
                                                   << "delete"
                                                   << "boss:Admin"
                                                   << ""
                                                   << "Only an administrator"
                                                   << "Admin";
        // A lone colon splits into an empty id and empty rights, which is the state
        // nobodyBeforeLogin() expects.
        QTest::newRow("nobody logged in deletes") << oneAdmin << ":"
                                                  << "delete"
                                                  << "tom:Query"
                                                  << ""
                                                  << "Only an administrator"
                                                  << "Query";
        // Two administrators are stored, so the rule about the last one cannot be the cause; the
        // refusal has to come from eva being the acting user.
        QTest::newRow("administrator deletes himself") << twoAdmins << "eva:AdminQuery"
                                                       << "delete"
                                                       << "eva:AdminQuery"
                                                       << ""
                                                       << "cannot delete yourself"
                                                       << "AdminQuery";
        // ghost holds Admin but has no row. The rule against deleting oneself therefore does not
        // apply to boss, and the rule about the last stored administrator is the one reached.
        QTest::newRow("last administrator deleted") << oneAdmin << "ghost:Admin"
                                                    << "delete"
                                                    << "boss:Admin"
                                                    << ""
                                                    << "last administrator cannot be deleted"
                                                    << "Admin";
        QTest::newRow("Admin taken from the last one") << oneAdmin << "boss:Admin"
                                                       << "save"
                                                       << "boss:Query"
                                                       << ""
                                                       << "last administrator must keep"
                                                       << "Admin";
        // boss remains an administrator after eva loses the right, so the change is allowed.
        QTest::newRow("Admin taken from one of two") << twoAdmins << "boss:Admin"
                                                     << "save"
                                                     << "eva:Query"
                                                     << ""
                                                     << ""
                                                     << "Query";
        QTest::newRow("one of two administrators deleted") << twoAdmins << "boss:Admin"
                                                           << "delete"
                                                           << "eva:AdminQuery"
                                                           << ""
                                                           << ""
                                                           << "<none>";
        // Giving up one's own Admin right is allowed while another administrator is stored, unlike
        // deleting oneself, which is refused in the same situation.
        QTest::newRow("administrator drops his own Admin, another left") << twoAdmins << "eva:AdminQuery"
                                                                         << "save"
                                                                         << "eva:Query"
                                                                         << ""
                                                                         << ""
                                                                         << "Query";
        // The target asks for Admin while the stored tom has Query, so an overwrite would be
        // visible in the rights afterwards.
        QTest::newRow("New with a stored name") << oneAdmin << "boss:Admin"
                                                << "saveNew"
                                                << "tom:Admin"
                                                << "h"
                                                << "already exists"
                                                << "Query";
        // A plain save of an unknown id adds the user, so there is no stored password to keep and
        // an empty one must be refused.
        QTest::newRow("new user without a password") << oneAdmin << "boss:Admin"
                                                     << "save"
                                                     << "new:Query"
                                                     << ""
                                                     << "Password can not be empty"
                                                     << "<none>";
        QTest::newRow("administrator adds a user") << oneAdmin << "boss:Admin"
                                                   << "saveNew"
                                                   << "new:Storage"
                                                   << "h"
                                                   << ""
                                                   << "Storage";
        QTest::newRow("administrator deletes a user") << oneAdmin << "boss:Admin"
                                                      << "delete"
                                                      << "tom:Query"
                                                      << ""
                                                      << ""
                                                      << "<none>";
    }
    // Runs one row: store the users, switch to the actor, carry out the operation, then compare
    // the result, the message and the stored rights. The checks do not depend on which operation
    // ran.
    void refusals()
    {
        QFETCH(QStringList, stored);
        QFETCH(QString, actor);
        QFETCH(QString, operation);
        QFETCH(QString, target);
        QFETCH(QString, password);
        QFETCH(QString, error);
        QFETCH(QString, rightsAfter);
        TB_SHARED_DATABASE(db, QStringLiteral("QSQLITE"), {QStringLiteral("TUSERS")});
        QVERIFY(storeUserList(stored));
        // Has to follow storeUserList(), which makes "setup" the acting user; before it, the row's
        // actor would be lost and the refusals would not be reached.
        actAsUser(actor.section(':', 0, 0), actor.section(':', 1));

        const QString targetId = target.section(':', 0, 0);
        User user(targetId, password, QString(), target.section(':', 1));
        QString errorText;
        bool ok = false;
        if (operation == QLatin1String("save"))
            ok = user.saveToDB(usersMainDb(), TB::currentUserId, errorText);
        else if (operation == QLatin1String("saveNew"))
            ok = user.saveNewToDB(usersMainDb(), TB::currentUserId, errorText);
        else
            ok = user.deleteFromDB(usersMainDb(), errorText);
        // Success is expected exactly when the row names no error fragment.
        QCOMPARE(ok, error.isEmpty());
        if (!error.isEmpty())
            QVERIFY2(errorText.contains(error), qPrintable(errorText));
        // Checked for allowed and refused rows alike, so a call that reports a refusal but still
        // changes the row fails here.
        QCOMPARE(column(targetId, "FTIPUS"), rightsAfter);
    }

    // A text wider than its column is refused with a message before any statement, on every
    // database (SQLite would store it, the servers fail or cut it).
    void textsWiderThanTheirColumns_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("error"); // empty: stored
        for (const QString& driver : TestDatabase::drivers()) {
            // Starts a row with the driver already filled in, leaving name, rights and error to be
            // streamed by the caller. The return type is spelled out because a lambda would
            // otherwise deduce a return by value, while the values must go into the row that Qt
            // Test keeps.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QLatin1String(": ") + QLatin1String(name))) << driver;
            };
            row("200-character name") << QString(200, QLatin1Char('n')) << "Query"
                                      << "Username can be at most 50 characters long!";
            // 51 and 50 characters lie on either side of the limit: the first must be refused, the
            // second stored.
            row("51-character name") << QString(51, QLatin1Char('n')) << "Query"
                                     << "at most 50 characters";
            row("50-character name") << QString(50, QLatin1Char('n')) << "Query"
                                     << "";
            // This letter takes two bytes in UTF-8, so the name is 50 characters but 100 bytes
            // long. It must be accepted, which shows that the limit counts characters.
            row("50 accented characters") << QString(50, QChar(0x0151)) << "Query"
                                          << "";
            // One character more than the 255 allowed, with a short name, so the rights alone can
            // cause the refusal.
            row("rights wider than their column") << "tom" << QString(256, QLatin1Char('Q')) << "at most 255 characters";
        }
    }
    void textsWiderThanTheirColumns()
    {
        QFETCH(QString, driver);
        QFETCH(QString, name);
        QFETCH(QString, rights);
        QFETCH(QString, error);
        TB_SHARED_DATABASE(db, driver, {QStringLiteral("TUSERS")});
        QVERIFY(storeUserList({QStringLiteral("boss:Admin")}));
        actAsUser(QStringLiteral("boss"), QStringLiteral("Admin"));
        // Tries both ways of saving with the same name. The plain save comes first and stores the
        // user in allowed rows; a text that is too wide must be refused in both passes.
        for (bool asNew : {false, true}) {
            User user(name, QStringLiteral("encoded"), QStringLiteral("salt"), rights);
            QString errorText;
            const bool saved = asNew ? user.saveNewToDB(usersMainDb(), TB::currentUserId, errorText)
                                     : user.saveToDB(usersMainDb(), TB::currentUserId, errorText);
            // In an allowed row the first pass has already stored this name, so adding it as new
            // must fail for that reason and the general checks below do not fit.
            if (asNew && error.isEmpty()) {
                QVERIFY2(!saved && errorText.contains(QLatin1String("already exists")), qPrintable(errorText));
                continue;
            }
            QVERIFY2(saved == error.isEmpty(), qPrintable(errorText));
            // An empty fragment is contained in any text, so this check has an effect in the
            // refused rows; for allowed ones the line above decides.
            QVERIFY2(errorText.contains(error), qPrintable(errorText));
            // A stored text must come back in full, not cut; a refused one must have left no row.
            QCOMPARE(column(name, "FTIPUS"), error.isEmpty() ? rights : QStringLiteral("<none>"));
        }
    }

    // A case-insensitive key (MariaDB's collation) must not let an administrator delete himself
    // or the last administrator under another spelling of the name.
    void otherSpellingOfTheName_data() { addDriverRows(); }
    void otherSpellingOfTheName()
    {
        QFETCH(QString, driver);
        TB_SHARED_DATABASE(db, driver, {QStringLiteral("TUSERS")});
        QVERIFY(storeUserList({QStringLiteral("boss:Admin"), QStringLiteral("tom:Query")}));
        actAsUser(QStringLiteral("boss"), QStringLiteral("Admin"));
        User spelled(QStringLiteral("BOSS"), QString(), QString(), QString());
        QString error;
        // Where the key ignores case, "BOSS" finds the row of the acting user; where it does not,
        // there is no such row. Both must return false, but for different reasons, so the message
        // is not compared.
        QVERIFY(!spelled.deleteFromDB(usersMainDb(), error));
        QCOMPARE(column(QStringLiteral("boss"), "FTIPUS"), QStringLiteral("Admin"));
        // tom is stored with Query but acts with Admin here. He passes the check of rights and is
        // not boss, which leaves boss as the last stored administrator as the reason to refuse
        // where the spelling matches.
        actAsUser(QStringLiteral("tom"), QStringLiteral("Admin"));
        QVERIFY(!spelled.deleteFromDB(usersMainDb(), error));
        QCOMPARE(column(QStringLiteral("boss"), "FTIPUS"), QStringLiteral("Admin"));
    }

    // Two workstations change the administrators at the same instant: one of them wins, and
    // the users keep an administrator (or get exactly one first administrator).
    void twoWorkstationsAtOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        for (const QString& driver : TestDatabase::drivers()) {
            // a and b are the administrators and c is not one. If both mirrored commands below
            // succeeded, c would be left and nobody could administer the users.
            const QStringList two{"a:Admin", "b:AdminQuery", "c:Query"};
            QTest::newRow(qPrintable(driver + ": administrators delete each other"))
                << driver << two << QStringList{"delete", "a", "b"} << QStringList{"delete", "b", "a"};
            QTest::newRow(qPrintable(driver + ": administrators demote each other"))
                << driver << two << QStringList{"demote", "a", "b"} << QStringList{"demote", "b", "a"};
            // The two names differ, so a unique key on the user id would not stop the second
            // insert; the check for an empty table has to hold against the other workstation.
            QTest::newRow(qPrintable(driver + ": first administrator twice"))
                << driver << QStringList() << QStringList{"firstadmin", "anna", "Titok 1"}
                << QStringList{"firstadmin", "bela", "Titok 2"};
        }
    }
    void twoWorkstationsAtOnce()
    {
        QFETCH(QString, driver);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        TB_SHARED_DATABASE(db, driver, {QStringLiteral("TUSERS")});
        // A lost race shows in some rounds only.
        for (int round = 0; round < 3; ++round) {
            // Plain SQL is used because deleteFromDB() refuses to remove the last administrator.
            // Each round thus starts from the same stored users.
            QSqlQuery wipe(usersMainDb());
            QVERIFY(wipe.exec(QStringLiteral("DELETE FROM TUSERS")));
            QVERIFY(storeUserList(stored));
            const QStringList answers = actAtOnce(*db, {first, second});
            QCOMPARE(answers.size(), 2);
            // Checked before the winner is counted, so that an answer with "setup:" is reported as
            // such and not mistaken for a lost race.
            QVERIFY2(!answers.join(QLatin1Char('|')).contains(QLatin1String("setup:")),
                     qPrintable(answers.join(QLatin1Char('|'))));
            // Exactly one side may succeed: two would mean that both acted on the same old state,
            // none that they blocked each other.
            QVERIFY2(answers.count(QStringLiteral("ok")) == 1,
                     qPrintable(QStringLiteral("round %1: ").arg(round) + answers.join(QLatin1Char('|'))));
            QList<User> users;
            User::loadList(users, usersMainDb());
            int administrators = 0;
            for (const User& user : std::as_const(users))
                administrators += user.hasRight(User::RIGHT_ADMIN) ? 1 : 0;
            // Counted from the stored rows, not from the answers, so a side that reported failure
            // but still changed the table is noticed.
            QVERIFY2(administrators >= 1, qPrintable(QStringLiteral("round %1").arg(round)));
            // From an empty table the winner's row must be the sole one; with stored users the
            // number left depends on the operation.
            if (stored.isEmpty())
                QCOMPARE(users.size(), 1);
        }
    }

    // The expected error is the whole message here, not a fragment; an empty one marks the row in
    // which the administrator is created.
    void firstAdministrator_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("error");
        QTest::newRow("created") << "boss"
                                 << "Titok 1"
                                 << "Titok 1"
                                 << "";
        // Two spaces count as an empty name.
        QTest::newRow("empty name") << "  "
                                    << "Titok 1"
                                    << "Titok 1"
                                    << "Name can not be empty!";
        // Both entries are empty and therefore equal, so the refusal comes from the emptiness and
        // not from the comparison.
        QTest::newRow("empty password") << "boss"
                                        << ""
                                        << ""
                                        << "Password can not be empty!";
        QTest::newRow("passwords differ in case") << "boss"
                                                  << "titok"
                                                  << "Titok"
                                                  << "Password checking is failed: the two password is not the same!";
        QTest::newRow("name longer than its column")
            << QString(60, QLatin1Char('n')) << "Titok 1"
            << "Titok 1" << QStringLiteral("Username can be at most 50 characters long!");
    }
    void firstAdministrator()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, error);
        TB_SHARED_DATABASE(db, QStringLiteral("QSQLITE"), {QStringLiteral("TUSERS")});
        bool empty = false;
        QString errorText;
        // The return value tells whether the table could be read; the answer itself arrives in the
        // flag, which starts as false so that the call has to set it.
        QVERIFY(User::isUserTableEmpty(usersMainDb(), empty, errorText));
        QVERIFY(empty);

        QCOMPARE(User::createFirstAdministrator(usersMainDb(), name, password, again, errorText), error.isEmpty());
        QCOMPARE(errorText, error);
        QVERIFY(User::isUserTableEmpty(usersMainDb(), empty, errorText));
        // A refused attempt must leave the table empty, so a corrected second attempt is still
        // possible.
        QCOMPARE(empty, !error.isEmpty());
        if (!error.isEmpty())
            return;
        User stored(name, {}, {}, {});
        QVERIFY(User::loadFromDB(usersMainDb(), stored, errorText));
        // The first administrator receives the five keys that hasRight_data() lists, joined
        // without separators in alphabetical order.
        QCOMPARE(stored.getRights(), QStringLiteral("AdminDocumentsMaintenanceQueryStorage"));
        // Nobody else exists who could have made the change, so the new user is recorded as its
        // own author.
        QCOMPARE(column(name, "FUSER"), name);
        QVERIFY(stored.getPassword() != password);
        // The stored text differs from the typed password, so it is verified through the settings
        // together with the stored salt.
        QVERIFY(TB::settings.isPasswordValid(stored.getPassword(), password, stored.getSalt()));
        // Once a user exists, this way is closed.
        QVERIFY(!User::createFirstAdministrator(usersMainDb(), QStringLiteral("second"), password, password, errorText));
        QVERIFY(errorText.contains(QLatin1String("no user")));
        QCOMPARE(column(QStringLiteral("second"), "FUSERID"), QStringLiteral("<none>"));
    }

    // Without a TUSERS table the statements fail, and each method must return false with a text
    // instead of treating the failure as "no such user" or "empty table".
    void databaseErrors()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened); // no tables at all
        QString error;
        // An administrator has to act, otherwise saving and deleting would be refused for lack of
        // rights and the database error would not be reached.
        actAsUser(QStringLiteral("boss"), QStringLiteral("Admin"));
        User user(QStringLiteral("anna"), QStringLiteral("p"), QStringLiteral("s"), QStringLiteral("Query"));
        QVERIFY(!User::loadFromDB(usersMainDb(), user, error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!user.saveToDB(usersMainDb(), QStringLiteral("boss"), error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!user.deleteFromDB(usersMainDb(), error));
        QVERIFY(!error.isEmpty());
        bool empty = true;
        QVERIFY(!User::isUserTableEmpty(usersMainDb(), empty, error));
        QVERIFY(!error.isEmpty());
        // loadList() returns no error, so a failed query shows as an empty list; the entry put in
        // beforehand proves that old content is not kept.
        QList<User> list{user};
        User::loadList(list, usersMainDb());
        QVERIFY(list.isEmpty());
    }
};

// The moc output is included below because a class with Q_OBJECT that is defined in a source file
// needs its meta-object code compiled in the same unit.
TB_REGISTER_TEST(UsersTest)
#include "tst_Users.moc"
