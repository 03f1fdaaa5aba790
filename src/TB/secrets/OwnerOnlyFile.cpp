/*
 * Reads and writes files that only their owner may use. Reading opens the path once and makes its
 * checks on the open descriptor, so what was checked is what is read. Writing fills a temporary
 * file beside the target and renames it over the target, so a reader finds the old content or the
 * new, never a half. Reading reports a failure as an enum value, writing as words for the user.
 */
#include "TB/secrets/OwnerOnlyFile.h"

#include <QCoreApplication>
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

namespace {
// Why a link or another entry in the file's place is not written; empty for a file or nothing.
QString notAFileInPlace(const QByteArray& path)
{
    struct stat status = {};
    if (::lstat(path.constData(), &status) != 0 || S_ISREG(status.st_mode))
        return QString();
    if (S_ISLNK(status.st_mode))
        return QCoreApplication::translate("TB::CipherKeys", "a link to another place is in its place, and a key file is "
                                                             "written only as a file of its own, never through a link");
    return QCoreApplication::translate("TB::CipherKeys", "a folder or another entry that is not a file is in its place");
}

// write() may take fewer bytes than asked, so the loop goes on from where it stopped: of 100 bytes
// with 60 taken, the next call gets the last 40. The fsync() puts the content on disk before the
// caller renames the file into place.
bool writeAll(int fd, const QByteArray& content)
{
    qint64 done = 0;
    while (done < content.size()) {
        const ssize_t put = ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return ::fsync(fd) == 0;
}
} // namespace

OwnerOnlyFile readOwnerOnlyFile(const QString& path, qint64 limit, QByteArray& content)
{
    content.clear();
    // Without following a link, and without waiting on a pipe put in the file's place.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return OwnerOnlyFile::Link;
        // ENOTDIR means that a part of the path is not a folder, so the file cannot exist there
        // either.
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
    // The buffer is made as large as the limit and cut to what came: with a limit of 100, a file
    // of 40 bytes gives 40. A longer file gives its first 100 bytes and still counts as Read.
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

bool writeOwnerOnlyFile(const QString& path, const QByteArray& content, QString& why)
{
    why.clear();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        if (!QDir().mkpath(folder)) {
            why = QCoreApplication::translate("TB::CipherKeys", "its folder cannot be made");
            return false;
        }
        // Only a folder made here is narrowed; one that was already there keeps its mode.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray target = QFile::encodeName(path);
    why = notAFileInPlace(target);
    if (!why.isEmpty())
        return false;
    // A new name of its own: mkostemp makes it 0600 and never opens what is already there.
    QByteArray temporary = QFile::encodeName(folder) + "/." + QFile::encodeName(QFileInfo(path).fileName()) + ".XXXXXX";
    // The call replaces the X's in the array itself, so temporary then holds the real name for
    // rename() and unlink().
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        why = qt_error_string(errno);
        return false;
    }
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && writeAll(fd, content);
    // Kept now, since close() and the calls after it may change errno.
    const int writeError = errno;
    ::close(fd);
    // What came into the file's place meanwhile is not written over either; rename() itself
    // replaces a name, never what a link names.
    if (written)
        why = notAFileInPlace(target);
    if (written && why.isEmpty() && ::rename(temporary.constData(), target.constData()) == 0)
        return true;
    if (why.isEmpty())
        why = qt_error_string(written ? errno : writeError);
    ::unlink(temporary.constData());
    return false;
}

} // namespace TB
