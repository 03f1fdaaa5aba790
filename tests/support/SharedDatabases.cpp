/*
 * Keeps one test database per driver in a map and points the main connection at the one a test
 * asks for. use() makes or reopens that database and then empties the tables named, so it has to
 * run before the helpers that take no database, which work on whatever main connection is open.
 * Statements with values all pass through runQuery(), which binds by position and logs a failure
 * as a warning.
 */
#include "SharedDatabases.h"

#include "TestSupport.h"

#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <map>
#include <memory>

namespace SharedDatabases {

namespace {
std::map<QString, std::unique_ptr<TestDatabase>>& databases()
{
    // Built at the first call and handed out by reference, so every caller works on the same map.
    static std::map<QString, std::unique_ptr<TestDatabase>> made;
    return made;
}

// Dropped while the application object still exists.
void dropDatabases() { databases().clear(); }

// Reopening costs a connection; the tests switch between kinds only now and then.
bool isOpenOn(const TestDatabase& database)
{
    const QSqlDatabase* open = TB::mainDbConnection.database();
    // Driver and name must both match, since two servers of different kinds can hold databases of
    // the same name.
    return open && open->isOpen() && open->driverName() == database.driver && open->databaseName() == database.name;
}

// The query belongs to the caller, which reads the rows or the new key from it after a true
// result.
bool runQuery(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!query.prepare(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}
}

TestDatabase* current(const QString& driver, const QStringList& emptiedTables)
{
    if (!use(driver, emptiedTables))
        return nullptr;
    // at() finds an entry because use() gives true only once the driver has one. The map keeps
    // ownership, so the pointer holds until dropDatabases() runs.
    return databases().at(driver).get();
}

bool use(const QString& driver, const QStringList& emptiedTables)
{
    auto& made = databases();
    // The map stays empty until a database has been made, so a failed first attempt registers the
    // routine again; clearing an already empty map does nothing.
    if (made.empty())
        qAddPostRoutine(dropDatabases);
    auto found = made.find(driver);
    if (found == made.end()) {
        QString skip, failure;
        std::unique_ptr<TestDatabase> fresh = TestDatabase::make(driver, TestDatabase::State::Current, skip, failure);
        if (!fresh) {
            // A failure text means the database could not be made and fails the test; without one
            // the test is only skipped, with the reason in skip.
            if (!failure.isEmpty())
                QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
            else
                QTest::qSkip(qPrintable(skip), __FILE__, __LINE__);
            return false;
        }
        found = made.emplace(driver, std::move(fresh)).first;
    } else if (!isOpenOn(*found->second)) {
        QString error;
        if (!found->second->openMain(error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return false;
        }
    }
    // The tables are emptied in the order given, so where foreign keys bind them, the referring
    // table must come before the one it refers to.
    for (const QString& table : emptiedTables)
        if (!exec(QStringLiteral("DELETE FROM ") + table))
            return false;
    return true;
}

QSqlDatabase& db() { return TB::mainDatabase(); }

QDateTime stampTime() { return QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)); }

void actAs(const QString& userId, const QString& rights)
{
    // Only the keys of the rights map count as rights.
    if (TB::userRightNames.isEmpty())
        TB::initUserRightNames();
    // The id is held both in the user object and on its own, so the two are set together.
    TB::currentUser = TB::User(userId, QString(), QString(), rights);
    TB::currentUserId = userId;
}

bool exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    return runQuery(query, sql, values);
}

QStringList rows(const QString& sql, const QVariantList& values) { return rows(db(), sql, values); }

bool exec(const QSqlDatabase& database, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(database);
    return runQuery(query, sql, values);
}

QVariant value(const QSqlDatabase& database, const QString& sql, const QVariantList& values)
{
    // A failed statement and an empty result both give an invalid value; only the warning tells
    // them apart.
    QSqlQuery query(database);
    if (!runQuery(query, sql, values) || !query.next())
        return QVariant();
    return query.value(0);
}

QStringList rows(const QSqlDatabase& database, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(database);
    // The marker row keeps a failed query from comparing equal to an expected empty list.
    if (!runQuery(query, sql, values))
        return {QStringLiteral("<error>")};
    QStringList result;
    while (query.next()) {
        QStringList columns;
        // A row of 1, NULL and "a" becomes "1||a", so NULL and an empty text look the same here.
        for (int i = 0; i < query.record().count(); ++i)
            columns << (query.value(i).isNull() ? QString() : query.value(i).toString());
        result << columns.join(QLatin1Char('|'));
    }
    return result;
}

QVariant value(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    if (!runQuery(query, sql, values) || !query.next())
        return QVariant();
    return query.value(0);
}

int insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    const TB::DatabaseKind* kind = TB::DatabaseKind::of(db().driverName());
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // Columns A and B of table T give "INSERT INTO T (A,B) VALUES (?,?)", which the database kind
    // then adapts so that the key can be read back.
    const QString sql = kind->insertReturning(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                  .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                                              QStringLiteral("FAZONOSITO"));
    QSqlQuery query(db());
    if (!runQuery(query, sql, values))
        return -1;
    const QVariant id = kind->newId(query);
    return id.isValid() ? id.toInt() : -1;
}

} // namespace SharedDatabases
