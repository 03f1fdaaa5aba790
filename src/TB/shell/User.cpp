/*
 * Keeps the user accounts in TUSERS and answers which rights a user holds. Reads go straight
 * through the mapping built in table(); saves and deletes first ask currentUser for the
 * administrator right, then run their checks and writes inside one transaction that holds off
 * other workstations. Those checks keep at least one administrator, refuse a name already taken
 * and end the remembered logins when a password changes or a user is deleted. Creating the first
 * administrator takes the same path, but the demand for an empty table replaces the right check.
 */
#include "TB/shell/User.h"

#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/LoggedInRights.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/PasswordEncoder.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QtDebug>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace TB {

// FTIPUS holds the rights of a user as these names written one after another without a separator,
// and hasRight searches that text. A new name must therefore not occur inside another one, nor
// across the seam of two neighbours.
const QString User::RIGHT_ADMIN = QStringLiteral("Admin");
const QString User::RIGHT_MAINTENANCE = QStringLiteral("Maintenance");
const QString User::RIGHT_QUERY = QStringLiteral("Query");
const QString User::RIGHT_STORAGE = QStringLiteral("Storage");
const QString User::RIGHT_DOCUMENTS = QStringLiteral("Documents");

// Holds no rights until logIn in Login.cpp assigns a loaded user, and again after logOut, so saves
// and deletes are refused while nobody is signed in. Only the creation of the first administrator
// gets by without it.
User currentUser;

namespace {
// The saves of the foundation (the settings) ask the logged-in user's rights through this.
[[maybe_unused]] const bool rightsHandedDown =
    (setLoggedInRights([](const QString& right) { return currentUser.hasRight(right); }), true);

// Deletes the user's tokens of every workstation; autoLogin then finds no row for its token and
// signs nobody in. Both callers run inside withUserTableLocked, so the tokens go in the same
// transaction as the change that ends them.
bool forgetRememberedLogins(const QSqlDatabase& db, const QString& userId, QString& errorText)
{
    Statement forget(db, QStringLiteral("DELETE FROM TLOGINTOKENS WHERE FUSERID = :USERID"));
    forget.bind(QStringLiteral(":USERID"), userId);
    return forget.exec(errorText);
}

QString tr(const char* text) { return QCoreApplication::translate("TB::User", text); }

QString noSuchUser(const QString& id)
{
    return QCoreApplication::translate("TB::User", "The user %1 does not exist; another workstation may have deleted it.")
        .arg(id);
}

// Runs a change of the user table that first checks the table (the last administrator, the
// first administrator, a name in use) as one step across workstations: the one row of TVERSION
// is written unchanged, which locks it until the transaction ends, so a second workstation
// doing the same waits and then sees what the first one wrote.
bool withUserTableLocked(const QSqlDatabase& db, QString& errorText, const std::function<bool()>& change)
{
    DBConnection::Transaction transaction(db);
    if (!transaction.isActive()) {
        errorText = transaction.failure();
        return false;
    }
    // Used both when the lock cannot be had and when the commit fails; the database's own sentence
    // follows on the next line.
    const QString busy =
        QCoreApplication::translate("User", "The users are being changed on another workstation; please try again.");
    Statement lock(db, QStringLiteral("UPDATE TVERSION SET FMAJOR = FMAJOR"));
    if (!lock.exec(errorText)) {
        errorText = busy + QLatin1Char('\n') + errorText;
        return false;
    }
    // The change sets errorText itself. Leaving here skips the commit, so whatever it had already
    // written is not committed.
    if (!change())
        return false;
    if (!transaction.commit()) {
        errorText = busy + QLatin1Char('\n') + transaction.failure();
        return false;
    }
    return true;
}

// Whether a stored user other than the given one holds "Admin". The database decides which
// rows are "other", so that a case-insensitive collation cannot hide the last administrator.
bool otherAdministratorExists(const QSqlDatabase& db, const QString& exceptId, bool& exists, QString& errorText)
{
    exists = false;
    Statement query(db, QStringLiteral("SELECT FTIPUS FROM TUSERS WHERE FUSERID <> :USERID"));
    query.bind(QStringLiteral(":USERID"), exceptId);
    if (!query.exec(errorText))
        return false;
    while (query.next()) {
        // A temporary user is built from the rights text alone, so that this test and hasRight
        // cannot come to differ.
        if (User(QString(), QString(), QString(), query.value(0).toString()).hasRight(User::RIGHT_ADMIN)) {
            exists = true;
            break;
        }
    }
    return true;
}

// Whether two user names name the same stored row, by the database's comparison of the key.
bool sameStoredUser(const QSqlDatabase& db, const QString& first, const QString& second, bool& same, QString& errorText)
{
    // Equal texts need no query, and an empty name, such as currentUserId when nobody is logged
    // in, matches no other name. Otherwise one row has to satisfy both comparisons: with a
    // case-insensitive collation "anna" and "ANNA" both match the one stored row and the count is
    // 1; with a case-sensitive one no row can equal both and it is 0.
    same = first == second;
    if (same || first.isEmpty() || second.isEmpty())
        return true;
    Statement query(db, QStringLiteral("SELECT COUNT(*) FROM TUSERS WHERE FUSERID = :FIRST AND FUSERID = :SECOND"));
    query.bind(QStringLiteral(":FIRST"), first).bind(QStringLiteral(":SECOND"), second);
    if (!query.exec(errorText))
        return false;
    same = query.next() && query.value(0).toLongLong() > 0;
    return true;
}
}

// The one description of how a user maps to its row, shared by load, save, delete and list. It is
// built at the first call and kept for the rest of the run. The width 50 of FUSERID is repeated as
// NAME_LENGTH in LoginThrottle.cpp, so the two have to change together.
const SqlTable<User>& User::table()
{
    static const auto table =
        SqlTable<User>(QStringLiteral("TUSERS"))
            .givenKey(QStringLiteral("FUSERID"), &User::getId, &User::setId)
            .column(QStringLiteral("FPASSWORD"), &User::getPassword, &User::setPassword)
            .column(QStringLiteral("FSO"), &User::getSalt, &User::setSalt)
            .column(QStringLiteral("FTIPUS"), &User::getRights, &User::setRights)
            .widths({{"FUSERID", 50, QT_TRANSLATE_NOOP("Basic", "Username")}, {"FPASSWORD", 255}, {"FSO", 64}, {"FTIPUS", 255}})
            .versioned()
            .orderedBy(QStringLiteral("FUSERID"))
            // The user name is both id and name.
            .afterLoad([](User& user, const QSqlQuery&) {
                if (user.getName().isEmpty())
                    user.setName(user.getId());
            });
    return table;
}

User::User(const QString& id, const QString& password, const QString& salt, const QString& rights)
    : KM::TAbstractID<QString, QString>(id, id), password(password), salt(salt), rights(rights)
{
}

// A name missing from userRightNames is refused before the search, because a mistyped or partial
// name such as "Doc" would otherwise be found inside "Documents". An empty rights text grants
// nothing.
bool User::hasRight(const QString& right) const
{
    if (!userRightNames.contains(right)) {
        qDebug().noquote().nospace() << "Invalid user righ: " << right << "!";
        return false;
    }
    return rights.contains(right);
}

// Writes error only on refusal. The message shows the display name of the right, or the right
// itself when userRightNames has none for it.
bool currentUserHas(const QString& right, QString& error)
{
    if (currentUser.hasRight(right))
        return true;
    error = QCoreApplication::translate("TB::User", "This needs the right \"%1\", which the logged-in user does not have.")
                .arg(userRightNames.value(right, right));
    return false;
}

QString User::allRights()
{
    // Ascending key order, as the user editor writes them.
    return RIGHT_ADMIN + RIGHT_DOCUMENTS + RIGHT_MAINTENANCE + RIGHT_QUERY + RIGHT_STORAGE;
}

bool User::loadFromDB(const QSqlDatabase& db, User& user, QString& errorText) { return table().load(db, user, errorText); }

// The row is found by the object's own id; userId is only passed on to the table's update or
// insert and does not select the row.
bool User::saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
{
    return save(db, userId, errorText, SaveMode::InsertOrUpdate);
}

bool User::saveNewToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
{
    return save(db, userId, errorText, SaveMode::InsertOnly);
}

// The right and the text widths are checked before the transaction starts, so a save refused for
// either never makes another workstation wait. Everything that depends on stored rows belongs in
// saveChecked, under the lock.
bool User::save(const QSqlDatabase& db, const QString& userId, QString& errorText, SaveMode mode)
{
    errorText.clear();
    if (mode != SaveMode::FirstAdministrator && !currentUser.hasRight(RIGHT_ADMIN)) {
        errorText = tr("Only an administrator can change the users.");
        return false;
    }
    if (!table().textsFit(*this, errorText))
        return false;
    return withUserTableLocked(db, errorText, [&]() { return saveChecked(db, userId, errorText, mode); });
}

bool User::saveChecked(const QSqlDatabase& db, const QString& userId, QString& errorText, SaveMode mode)
{
    if (mode == SaveMode::FirstAdministrator) {
        bool empty = false;
        if (!isUserTableEmpty(db, empty, errorText))
            return false;
        if (!empty) {
            errorText = tr("The first administrator can only be created while there is no user.");
            return false;
        }
    }
    // Loaded into a second object, so the values about to be saved are not overwritten. A false
    // result means either no such row or a database error; only errorText tells them apart, and an
    // error must not be taken for a new user.
    User stored(id, QString(), QString(), QString());
    const bool found = loadFromDB(db, stored, errorText);
    if (!errorText.isEmpty())
        return false;

    if (found) {
        if (mode != SaveMode::InsertOrUpdate) {
            errorText = tr("The user %1 already exists.").arg(id);
            return false;
        }
        // Asked only when this save takes the right away from a stored administrator; other
        // updates cannot reduce the number of administrators.
        if (stored.hasRight(RIGHT_ADMIN) && !hasRight(RIGHT_ADMIN)) {
            bool otherAdmin = false;
            if (!otherAdministratorExists(db, id, otherAdmin, errorText))
                return false;
            if (!otherAdmin) {
                errorText =
                    tr("The last administrator must keep the right \"%1\".").arg(userRightNames.value(RIGHT_ADMIN, RIGHT_ADMIN));
                return false;
            }
        }
        // An empty password means "keep the present one": the stored text and its salt are copied
        // in, since the update writes those columns too. The flag has to be taken before that
        // copy, or every save would count as a password change and end the remembered logins.
        const bool passwordChanged = !password.isEmpty();
        if (!passwordChanged) {
            password = stored.password;
            salt = stored.salt;
        }
        // A user read before the save is written only while nobody changed it since.
        int rows = 0;
        if (!table().update(db, *this, userId, errorText, rows))
            return false;
        // If the tokens cannot be deleted the result is false, and the new password is not
        // committed either.
        if (rows > 0)
            // A new password ends the logins that workstations remember for the user.
            return !passwordChanged || forgetRememberedLogins(db, id, errorText);
        // No row was written though the update itself did not fail, so the row is looked at again
        // to tell a deleted user from one changed meanwhile.
        const RowState state = table().stateOf(db, *this, errorText);
        if (errorText.isEmpty())
            errorText = state.kind == RowState::Missing ? noSuchUser(id) : SqlTable<User>::changedText(state);
        return false;
    }
    // A user read from the table and deleted on another workstation since is not brought back.
    if (rowStamp().isRead() && rowStamp().key == QVariant(id)) {
        errorText = SqlTable<User>::deletedText();
        return false;
    }
    // An empty FPASSWORD would match an empty typed password in older plain data.
    if (password.isEmpty()) {
        errorText = tr("Password can not be empty!");
        return false;
    }
    if (!table().insert(db, *this, userId, errorText))
        return false;
    setId(name);
    return true;
}

bool User::deleteFromDB(const QSqlDatabase& db, QString& errorText)
{
    errorText.clear();
    if (!currentUser.hasRight(RIGHT_ADMIN)) {
        errorText = tr("Only an administrator can change the users.");
        return false;
    }
    return withUserTableLocked(db, errorText, [&]() { return deleteChecked(db, errorText); });
}

// Runs under the lock taken by deleteFromDB, so the administrator counted as remaining cannot be
// removed by another workstation before the commit.
bool User::deleteChecked(const QSqlDatabase& db, QString& errorText)
{
    bool himself = false;
    if (!sameStoredUser(db, id, currentUserId.value(), himself, errorText))
        return false;
    if (himself) {
        errorText = tr("You cannot delete yourself.");
        return false;
    }
    User stored(id, QString(), QString(), QString());
    if (!loadFromDB(db, stored, errorText)) {
        if (errorText.isEmpty())
            errorText = noSuchUser(id);
        return false;
    }
    // The stored rights decide, not those of this object, which may have been read or edited
    // earlier.
    if (stored.hasRight(RIGHT_ADMIN)) {
        bool otherAdmin = false;
        if (!otherAdministratorExists(db, id, otherAdmin, errorText))
            return false;
        if (!otherAdmin) {
            errorText = tr("The last administrator cannot be deleted.");
            return false;
        }
    }
    // A user made later with the same name must not inherit the remembered logins.
    if (table().remove(db, *this, errorText))
        return forgetRememberedLogins(db, id, errorText);
    if (errorText.isEmpty())
        errorText = noSuchUser(id);
    return false;
}

// The method returns nothing, so a failed load shows only as text on standard output.
void User::loadList(QList<User>& list, const QSqlDatabase& db)
{
    QString errorText;
    if (!table().loadAll(db, list, errorText)) {
        std::fputs(errorText.toUtf8().constData(), stdout);
        std::fflush(stdout);
    }
}

bool User::isUserTableEmpty(const QSqlDatabase& db, bool& empty, QString& errorText)
{
    // The flag stays false when the query fails, so an error is never mistaken for an empty table.
    errorText.clear();
    empty = false;
    Statement count(db, QStringLiteral("SELECT COUNT(*) FROM TUSERS"));
    if (!count.exec(errorText))
        return false;
    empty = count.next() && count.value(0).toLongLong() == 0;
    return true;
}

// Touches no database, and the first rule broken gives the message. Trimming serves the test only:
// a name of blanks is refused, while " anna" passes and keeps its blank.
bool User::validateFirstAdministrator(const QString& userId, const QString& password, const QString& passwordAgain,
                                      QString& errorText)
{
    errorText.clear();
    if (userId.trimmed().isEmpty())
        errorText = tr("Name can not be empty!");
    else if (password.isEmpty())
        errorText = tr("Password can not be empty!");
    else if (password != passwordAgain)
        errorText = tr("Password checking is failed: the two password is not the same!");
    return errorText.isEmpty();
}

bool User::createFirstAdministrator(const QSqlDatabase& db, const QString& userId, const QString& password,
                                    const QString& passwordAgain, QString& errorText)
{
    if (!validateFirstAdministrator(userId, password, passwordAgain, errorText))
        return false;
    // Whether the table is still empty is checked under the lock of the save.
    User administrator(userId, QString(), QString(), allRights());
    QString newSalt;
    try {
        administrator.password = settings.encodeNewPassword(password, newSalt);
    } catch (std::invalid_argument* e) {
        // The exception is thrown as a pointer, so the handler owns the object and has to free it
        // after its text has been read.
        std::unique_ptr<std::invalid_argument> owned(e);
        errorText = passwordErrorText(*e);
        return false;
    }
    administrator.salt = newSalt;
    // The new name serves twice, as the key of the row and as the user on whose behalf it is
    // saved, since nobody is logged in yet.
    return administrator.save(db, userId, errorText, SaveMode::FirstAdministrator);
}

} // namespace TB
