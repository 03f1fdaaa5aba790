#pragma once

#include <QByteArray>
#include <QString>

namespace TB {

// A file that must be its owner's only (a key file), as reading found it.
enum class OwnerOnlyFile { Read, Missing, Link, NotAFile, Unreadable, OthersMayRead };
// Reads up to limit bytes of such a file into content, without following a link in its place;
// a file others may use is first made its owner's only (0600) on the opened file itself. A link
// (whatever it points at), a folder or anything else that is not a file is neither read nor
// changed; OthersMayRead: the mode could not be changed (another user owns the file).
OwnerOnlyFile readOwnerOnlyFile(const QString& path, qint64 limit, QByteArray& content);

// Writes content as the whole of such a file, never through a link in its place: into a new file
// beside it, its owner's only (0600) before its first byte, which then takes the file's place. A
// missing folder is made its owner's only (0700). A link or anything else that is not a file in
// the file's place is neither written nor changed: false, with why in words, as when the writing
// fails.
bool writeOwnerOnlyFile(const QString& path, const QByteArray& content, QString& why);

} // namespace TB
