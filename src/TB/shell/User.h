#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/CurrentUserId.h"
#include "TB/foundation/SqlTable.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace TB {

// A user of the system: the user name is both id and name, and the key of TUSERS.
class User : public KM::TAbstractID<QString, QString>, public StampedRow
{
public:
    static const QString RIGHT_ADMIN;
    static const QString RIGHT_MAINTENANCE;
    static const QString RIGHT_QUERY;
    static const QString RIGHT_STORAGE;
    static const QString RIGHT_DOCUMENTS;

    User() = default;
    User(const QString& id, const QString& password, const QString& salt, const QString& rights);

    bool operator==(const User& other) const { return id == other.id; }
    bool operator!=(const User& other) const { return id != other.id; }

    QString getPassword() const { return password; }
    void setPassword(const QString& value) { password = value; }
    QString getSalt() const { return salt; }
    void setSalt(const QString& value) { salt = value; }
    QString getRights() const { return rights; }
    void setRights(const QString& value) { rights = value; }

    // Only the keys of userRightNames are rights; any other key is false.
    bool hasRight(const QString& right) const;

    // False with an empty error text when no row has the user's id.
    static bool loadFromDB(const QSqlDatabase& db, User& user, QString& errorText);
    // Updates the stored row, or inserts one. Only an administrator (TB::currentUser) may
    // save, and the last administrator keeps the right "Admin". An empty password text keeps
    // the stored password and salt.
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& errorText);
    // The save of a new user (New, or a renamed one): refused when the name is already stored.
    bool saveNewToDB(const QSqlDatabase& db, const QString& userId, QString& errorText);
    // Only an administrator may delete, never himself nor the last administrator.
    bool deleteFromDB(const QSqlDatabase& db, QString& errorText);
    // Every stored user ordered by id; on a database error the list stays empty.
    static void loadList(QList<User>& list, const QSqlDatabase& db);

    // True when TUSERS holds no user, so the first administrator has to be created.
    static bool isUserTableEmpty(const QSqlDatabase& db, bool& empty, QString& errorText);
    // Stores the first administrator (every right, the password encoded); refused once any
    // user exists, so it cannot be used to add an administrator later.
    static bool createFirstAdministrator(const QSqlDatabase& db, const QString& userId, const QString& password,
                                         const QString& passwordAgain, QString& errorText);
    // The checks of the first administrator's name and passwords, for the dialog.
    static bool validateFirstAdministrator(const QString& userId, const QString& password, const QString& passwordAgain,
                                           QString& errorText);
    // The rights text of a user who holds every right.
    static QString allRights();

    static const SqlTable<User>& table();

private:
    enum class SaveMode { InsertOrUpdate, InsertOnly, FirstAdministrator };
    bool save(const QSqlDatabase& db, const QString& userId, QString& errorText, SaveMode mode);
    bool saveChecked(const QSqlDatabase& db, const QString& userId, QString& errorText, SaveMode mode);
    bool deleteChecked(const QSqlDatabase& db, QString& errorText);

    QString password;
    QString salt;
    QString rights;
};

// The logged-in user; written only by the login, on the GUI thread.
extern User currentUser;

// True when the logged-in user holds the right; otherwise false with the sentence that names
// the right the work needs. The work asks it itself, not only the menus that lead to it.
bool currentUserHas(const QString& right, QString& error);

} // namespace TB
