#pragma once

#include <QMap>
#include <QString>

namespace TB {

// Process-wide values set by start-up.
extern QString applicationDir;      // the program's own folder, with a trailing "/"
extern const QString sharedDataDir; // "/usr/share/QtTallowbridge/"
extern QString defaultSQLiteDbPath; // the user's SQLite file in the settings folder
extern bool vexoAvailable;          // the partner-system database could be opened
extern QMap<int, QString> storageKindNames;

// The installed data file lookup: the program's folder first, then the data folder of the prefix
// the program is installed to ("../share/QtTallowbridge/" from the program's folder), then the
// fixed shared data folder; otherwise the relative path unchanged with found = false.
QString findResourcePath(const QString& relativePath, bool& found);

// Makes a file or folder readable by its owner only (0600, or 0700 for a folder).
bool makePrivate(const QString& path);

} // namespace TB
