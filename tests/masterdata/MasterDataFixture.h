#pragma once

#include "TestSupport.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// One database at the current schema per reachable kind, made on first use and shared by the
// test classes of the master data (building one takes the whole upgrade chain).
namespace MasterData {

// Opens the main connection on the database of the driver, with the master data tables
// emptied. False (the test skipped) when that kind cannot be reached.
bool useDatabase(const QString& driver);
QSqlDatabase& db();

// The time every save in the tests is stamped with, and the rows stored by hand carry.
QDateTime stampTime();
// The logged-in user (and so the stamp of every save) with the given rights text.
void actAs(const QString& userId, const QString& rights);

// Runs a statement with values bound in order to "?" placeholders; QFAIL-style false on error.
bool exec(const QString& sql, const QVariantList& values = {});
// Every row of a query, its columns as text joined by "|".
QStringList rows(const QString& sql, const QVariantList& values = {});
// The first column of the first row; invalid when there is none.
QVariant value(const QString& sql, const QVariantList& values = {});
// The id of the row most recently inserted by hand with the name given.
int idOf(const QString& table, const QString& nameColumn, const QString& name);

// The names of a list's records in list order.
template <typename List>
QStringList namesOf(const List& list)
{
    QStringList names;
    for (const auto& record : list)
        names << record.getName();
    return names;
}

} // namespace MasterData
