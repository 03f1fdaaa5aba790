#include "TB/shell/User.h"

#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace TB {

const QString User::RIGHT_ADMIN = QStringLiteral("Admin");
const QString User::RIGHT_MAINTENANCE = QStringLiteral("Maintenance");
const QString User::RIGHT_QUERY = QStringLiteral("Query");
const QString User::RIGHT_STORAGE = QStringLiteral("Storage");
const QString User::RIGHT_DOCUMENTS = QStringLiteral("Documents");

User currentUser;
CurrentUserId currentUserId;

CurrentUserId& CurrentUserId::operator=(const QString& newId)
{
    QMutexLocker lock(&mutex);
    id = newId;
    return *this;
}

QString CurrentUserId::value() const
{
    QMutexLocker lock(&mutex);
    return id;
}

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("User", text);
}

// On failure the error text is the database's; bound values never reach a log.
bool run(QSqlQuery& query, QString& errorText)
{
    if (!query.exec()) {
        errorText = query.lastError().text();
        return false;
    }
    return true;
}

bool prepare(QSqlQuery& query, const QString& statement, QString& errorText)
{
    if (!query.prepare(statement)) {
        errorText = query.lastError().text();
        return false;
    }
    return true;
}

// Whether a stored user other than the given one holds "Admin". The database decides which
// rows are "other", so that a case-insensitive collation cannot hide the last administrator.
bool otherAdministratorExists(const QSqlDatabase& db, const QString& exceptId, bool& exists, QString& errorText)
{
    exists = false;
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT FTIPUS FROM TUSERS WHERE FUSERID <> :USERID"), errorText))
        return false;
    query.bindValue(QStringLiteral(":USERID"), exceptId);
    if (!run(query, errorText))
        return false;
    while (query.next()) {
        if (User(QString(), QString(), QString(), query.value(0).toString()).hasRight(User::RIGHT_ADMIN)) {
            exists = true;
            break;
        }
    }
    return true;
}

// Whether two user names name the same stored row, by the database's comparison of the key.
bool sameStoredUser(const QSqlDatabase& db, const QString& first, const QString& second, bool& same,
                    QString& errorText)
{
    same = first == second;
    if (same || first.isEmpty() || second.isEmpty())
        return true;
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT COUNT(*) FROM TUSERS WHERE FUSERID = :FIRST AND FUSERID = :SECOND"),
                 errorText))
        return false;
    query.bindValue(QStringLiteral(":FIRST"), first);
    query.bindValue(QStringLiteral(":SECOND"), second);
    if (!run(query, errorText))
        return false;
    same = query.next() && query.value(0).toLongLong() > 0;
    return true;
}
}

User::User(const QString& id, const QString& password, const QString& salt, const QString& rights)
    : KM::TAbstractID<QString, QString>(id, id), password(password), salt(salt), rights(rights)
{
}

bool User::hasRight(const QString& right) const
{
    if (!userRightNames.contains(right)) {
        qDebug().noquote().nospace() << "Invalid user righ: " << right << "!";
        return false;
    }
    return rights.contains(right);
}

QString User::allRights()
{
    // Ascending key order, as the user editor writes them.
    return RIGHT_ADMIN + RIGHT_DOCUMENTS + RIGHT_MAINTENANCE + RIGHT_QUERY + RIGHT_STORAGE;
}

bool User::loadFromDB(const QSqlDatabase& db, User& user, QString& errorText)
{
    errorText.clear();
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("SELECT FPASSWORD, FSO, FTIPUS FROM TUSERS WHERE FUSERID = :USERID"), errorText))
        return false;
    query.bindValue(QStringLiteral(":USERID"), user.getId());
    if (!run(query, errorText) || !query.next())
        return false;
    user.password = query.value(0).toString();
    user.salt = query.value(1).toString();
    user.rights = query.value(2).toString();
    return true;
}

bool User::saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
{
    return save(db, userId, errorText, SaveMode::InsertOrUpdate);
}

bool User::saveNewToDB(const QSqlDatabase& db, const QString& userId, QString& errorText)
{
    return save(db, userId, errorText, SaveMode::InsertOnly);
}

bool User::save(const QSqlDatabase& db, const QString& userId, QString& errorText, SaveMode mode)
{
    errorText.clear();
    if (mode != SaveMode::FirstAdministrator && !currentUser.hasRight(RIGHT_ADMIN)) {
        errorText = tr("Only an administrator can change the users.");
        return false;
    }
    User stored(id, QString(), QString(), QString());
    const bool found = loadFromDB(db, stored, errorText);
    if (!errorText.isEmpty())
        return false;

    QSqlQuery query(db);
    if (found) {
        if (mode != SaveMode::InsertOrUpdate) {
            errorText = tr("The user %1 already exists.").arg(id);
            return false;
        }
        if (stored.hasRight(RIGHT_ADMIN) && !hasRight(RIGHT_ADMIN)) {
            bool otherAdmin = false;
            if (!otherAdministratorExists(db, id, otherAdmin, errorText))
                return false;
            if (!otherAdmin) {
                errorText = tr("The last administrator must keep the right \"%1\".")
                                .arg(userRightNames.value(RIGHT_ADMIN, RIGHT_ADMIN));
                return false;
            }
        }
        if (password.isEmpty()) {
            password = stored.password;
            salt = stored.salt;
        }
        if (!prepare(query,
                     QStringLiteral("UPDATE TUSERS  SET FPASSWORD = :PASSWORD,FSO = :SALT,FTIPUS = :TIPUS,"
                                    "FIDO = :IDO,FUSER = :USER WHERE FUSERID = :USERID"),
                     errorText))
            return false;
    } else {
        // An empty FPASSWORD would match an empty typed password in older plain data.
        if (password.isEmpty()) {
            errorText = tr("Password can not be empty!");
            return false;
        }
        if (!prepare(query,
                     QStringLiteral("INSERT INTO TUSERS (FUSERID,FPASSWORD,FSO,FTIPUS,FIDO,FUSER ) "
                                    "VALUES ( :USERID,:PASSWORD,:SALT,:TIPUS,:IDO,:USER) "),
                     errorText))
            return false;
    }
    query.bindValue(QStringLiteral(":USERID"), id);
    query.bindValue(QStringLiteral(":PASSWORD"), password);
    query.bindValue(QStringLiteral(":SALT"), salt);
    query.bindValue(QStringLiteral(":TIPUS"), rights);
    query.bindValue(QStringLiteral(":IDO"), currentDateTime());
    query.bindValue(QStringLiteral(":USER"), userId);
    if (!run(query, errorText) || query.numRowsAffected() < 1)
        return false;
    if (!found)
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
    bool himself = false;
    if (!sameStoredUser(db, id, currentUserId.value(), himself, errorText))
        return false;
    if (himself) {
        errorText = tr("You cannot delete yourself.");
        return false;
    }
    User stored(id, QString(), QString(), QString());
    if (!loadFromDB(db, stored, errorText))
        return false;
    if (stored.hasRight(RIGHT_ADMIN)) {
        bool otherAdmin = false;
        if (!otherAdministratorExists(db, id, otherAdmin, errorText))
            return false;
        if (!otherAdmin) {
            errorText = tr("The last administrator cannot be deleted.");
            return false;
        }
    }
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("DELETE FROM TUSERS WHERE FUSERID = :USERID "), errorText))
        return false;
    query.bindValue(QStringLiteral(":USERID"), id);
    return run(query, errorText) && query.numRowsAffected() > 0;
}

void User::loadList(QList<User>& list, const QSqlDatabase& db)
{
    list.clear();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT FUSERID, FPASSWORD, FSO, FTIPUS FROM TUSERS ORDER BY FUSERID"))) {
        std::fputs(query.lastError().text().toUtf8().constData(), stdout);
        std::fflush(stdout);
        return;
    }
    while (query.next())
        list.append(User(query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                         query.value(3).toString()));
}

bool User::isUserTableEmpty(const QSqlDatabase& db, bool& empty, QString& errorText)
{
    errorText.clear();
    empty = false;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM TUSERS")) || !query.next()) {
        errorText = query.lastError().text();
        return false;
    }
    empty = query.value(0).toLongLong() == 0;
    return true;
}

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
    bool empty = false;
    if (!isUserTableEmpty(db, empty, errorText))
        return false;
    if (!empty) {
        errorText = tr("The first administrator can only be created while there is no user.");
        return false;
    }
    User administrator(userId, QString(), QString(), allRights());
    QString newSalt;
    try {
        administrator.password = settings.encodeNewPassword(password, newSalt);
    } catch (std::invalid_argument* e) {
        std::unique_ptr<std::invalid_argument> owned(e);
        errorText = QString::fromUtf8(e->what());
        return false;
    }
    administrator.salt = newSalt;
    return administrator.save(db, userId, errorText, SaveMode::FirstAdministrator);
}

} // namespace TB
