#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// One database at the current schema per reachable kind, made on first use and kept for the
// whole test executable (building one runs the whole upgrade chain), with small helpers for
// the rows a test stores and reads by hand.
class TestDatabase;

// In a test function: the shared database of a kind as `TestDatabase* variable`, opened as the
// main connection with the tables given emptied; the test is skipped or failed when it cannot be.
#define TB_SHARED_DATABASE(variable, driver, ...)                                                                                \
    [[maybe_unused]] TestDatabase* const variable = SharedDatabases::current(driver, __VA_ARGS__);                               \
    if (!variable)                                                                                                               \
    return

namespace SharedDatabases {

// Opens the main connection on the database of the driver (reopening only when another is
// open) and empties the tables given. False, with the test skipped (no such server) or
// failed, when that cannot be done.
bool use(const QString& driver, const QStringList& emptiedTables);
QSqlDatabase& db();
// The same, giving the shared database itself (its server, name and accounts); null when use()
// would be false.
TestDatabase* current(const QString& driver, const QStringList& emptiedTables = {});

// The time every save in the tests is stamped with, and the rows stored by hand carry.
QDateTime stampTime();
// The logged-in user (and so the stamp of every save) with the given rights text.
void actAs(const QString& userId, const QString& rights);

// A statement with values bound in order to "?" placeholders; false (with a warning) on error.
bool exec(const QString& sql, const QVariantList& values = {});
// Every row of a query, its columns as text joined by "|" (NULL as an empty text).
QStringList rows(const QString& sql, const QVariantList& values = {});
// The first column of the first row; invalid when there is none.
QVariant value(const QString& sql, const QVariantList& values = {});
// The same on another database (such as the partner system's).
bool exec(const QSqlDatabase& database, const QString& sql, const QVariantList& values = {});
QStringList rows(const QSqlDatabase& database, const QString& sql, const QVariantList& values = {});
QVariant value(const QSqlDatabase& database, const QString& sql, const QVariantList& values = {});
// Inserts a row of a table whose key FAZONOSITO the database gives, and gives the key (-1 on
// failure).
int insert(const QString& table, const QStringList& columns, const QVariantList& values);

} // namespace SharedDatabases
