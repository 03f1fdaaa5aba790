#include "TB/foundation/AppGlobals.h"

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
    for (const QString& base : {applicationDir, sharedDataDir}) {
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
