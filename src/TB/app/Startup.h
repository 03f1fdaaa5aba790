#pragma once

#include <QLoggingCategory>
#include <QString>

class QApplication;
class QSettings;

namespace TB {

// When the main window is painted and when the start-up has finished (off unless a logging rule
// asks for its debug lines).
Q_DECLARE_LOGGING_CATEGORY(lcStartup)

// Returned by start() and initDbConnection() when the user chose no database: the program
// ends without an error.
constexpr int startStopped = 1;

// The start-up steps, in the order start() runs them.
QString getConfFileName(int argc, char** argv, const QString& settingsDir);
void loadTranslationFiles(QApplication& app);
QString copySQLiteDb2UserHome(const QString& settingsDir);
QSettings* loadSettings(const QString& iniPath, const QString& sqlitePath);
int initDbConnection(QSettings* ini);
int updateConnectionSetting(QSettings* ini);
int setSpecDbParams(QSettings* ini);
bool initVexoDbConnection(QSettings* ini);
void initGlobalItems(QSettings* ini);

// Everything from the translations to the global tables the main window shows. Returns 0, startStopped when no
// database was chosen, or -1 after closing the main connection when the connection, a driver
// statement or the schema check failed. The
// INI object is handed back for the stop.
int start(QApplication& app, int argc, char** argv, QSettings*& ini);
// The rest of the start, which the main window does not need to be drawn: run once it is
// painted, before the worker threads start, as they read what it loads.
void finishStart();
// The orderly stop after the main window is gone.
void stop(QSettings* ini);

} // namespace TB
