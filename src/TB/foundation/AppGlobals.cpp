#include "TB/foundation/AppGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TB {

QString applicationDir;
const QString sharedDataDir = QStringLiteral("/usr/share/QtTallowbridge/");
QString defaultSQLiteDbPath = QStringLiteral("undefined");
bool vexoAvailable = false;
QMap<int, QString> storageKindNames;

QString findResourcePath(const QString& relativePath, bool& found)
{
    // An installed program finds its data in the prefix it was installed to, wherever that is
    // (bin/../share/QtTallowbridge); the build tree keeps them beside the program.
    const QString installedDataDir =
        applicationDir.isEmpty() ? QString()
                                 : QDir::cleanPath(applicationDir + QStringLiteral("../share/QtTallowbridge")) + QLatin1Char('/');
    for (const QString& base : {applicationDir, installedDataDir, sharedDataDir}) {
        if (base.isEmpty())
            continue;
        const QString candidate = base + relativePath;
        if (QFileInfo::exists(candidate)) {
            found = true;
            return candidate;
        }
    }
    found = false;
    return relativePath;
}

bool makePrivate(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    if (info.isDir())
        owner |= QFile::ExeOwner | QFile::ExeUser;
    return QFile::setPermissions(path, owner);
}

} // namespace TB
