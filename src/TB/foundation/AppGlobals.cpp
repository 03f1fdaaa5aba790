#include "TB/foundation/AppGlobals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QtDebug>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

OwnerOnlyFile readOwnerOnlyFile(const QString& path, qint64 limit, QByteArray& content)
{
    content.clear();
    // Without following a link, and without waiting on a pipe put in the file's place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return OwnerOnlyFile::Link;
        return errno == ENOENT || errno == ENOTDIR ? OwnerOnlyFile::Missing : OwnerOnlyFile::Unreadable;
    }
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return OwnerOnlyFile::Unreadable;
    if (!S_ISREG(status.st_mode))
        return OwnerOnlyFile::NotAFile;
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0)
            return OwnerOnlyFile::OthersMayRead;
        qInfo().noquote() << "The file" << path << "was open to other users: now to its owner only";
    }
    content.resize(limit);
    qint64 done = 0;
    while (done < limit) {
        const ssize_t got = ::read(fd, content.data() + done, size_t(limit - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            content.clear();
            return OwnerOnlyFile::Unreadable;
        }
        if (got == 0)
            break;
        done += got;
    }
    content.truncate(done);
    return OwnerOnlyFile::Read;
}

} // namespace TB
