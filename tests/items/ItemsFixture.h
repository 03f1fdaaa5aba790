#pragma once

#include "TestSupport.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// One database at the current schema per reachable kind, made on first use and shared by the
// item master tests (building one runs the whole upgrade chain).
namespace Items {

// Opens the main connection on the database of the driver, with the item master and the tables
// it names emptied unless asked otherwise. False (the test skipped or failed) when that kind
// cannot be reached.
bool useDatabase(const QString& driver, bool emptied = true);
QSqlDatabase& db();

// The time every save is stamped with.
QDateTime stampTime();
// The logged-in user with the given rights text; saves are stamped with the id.
void actAs(const QString& userId, const QString& rights);

// A statement with values bound in order to "?" placeholders; false (with a warning) on error.
bool exec(const QString& sql, const QVariantList& values = {});
// Every row of a query, its columns as text joined by "|" (NULL as an empty text).
QStringList rows(const QString& sql, const QVariantList& values = {});
QVariant value(const QString& sql, const QVariantList& values = {});
// Inserts a row of a table with a generated key and gives the new key (-1 on failure).
int insert(const QString& table, const QStringList& columns, const QVariantList& values);

// Reference rows the articles point to.
int partner(const QString& name, int type = 1);
int group(const QString& name, int function = 0);
int groupType(const QString& name, int groupId);
int vat(const QString& name, double percentage);
int property(const QString& name, int type);

} // namespace Items
