#pragma once

#include "TestSupport.h"

#include <QSettings>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>

// A database per reachable kind at the current schema (made on first use and shared by the test
// classes), with a few countries, currencies, payment methods and storages, and a company record
// that passes every check of the settings dialog. The INI file and the key file live in a scratch
// home of the executable.
namespace SettingsFixture {

// Opens the main connection on the database of the driver, with the company record and the
// properties set back to the valid start; the live settings loaded from it, the choice lists
// filled, the logged-in user an administrator. False (the test skipped) when the kind cannot be
// reached.
bool useDatabase(const QString& driver = QStringLiteral("QSQLITE"));
QSqlDatabase& db();
QSettings& ini();

// Logs a user in with the given rights text.
void actAs(const QString& userId, const QString& rights);

// Runs a statement with values bound in order to "?" placeholders; false after a QFAIL-style report.
bool exec(const QString& sql, const QVariantList& values = {});
QVariant value(const QString& sql, const QVariantList& values = {});
int idOf(const QString& table, const QString& nameColumn, const QString& name);

// What the database, the live settings and the INI file hold, to compare before and after.
QStringList companyRow(bool withStamp = false);
QStringList propertyRows();
QStringList liveSettings();
QByteArray iniFile();

} // namespace SettingsFixture
