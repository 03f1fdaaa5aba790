#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The tax authority's digests: upper-case hexadecimal over the text's exact UTF-8 bytes.
namespace NAVCOMMON {

QString sha256Hex(const QString& text);
QString sha512Hex(const QString& text);
QString sha3_512Hex(const QString& text);

// SHA3-512 of request id + the timestamp in UTC as yyyyMMddHHmmss + signing key + for each
// operation the SHA3-512 of its operation text followed by its data text. Empty (with a warning)
// when the two lists differ in length.
QString calculateRequestSignature(const QString& requestId, const QDateTime& timestamp, const QString& signingKey,
                                  const QStringList& operations, const QStringList& data);

} // namespace NAVCOMMON
