/*
 * Computes upper-case hex digests and, from them, a request's signature: each operation is hashed
 * together with its data, and those digests join the text that is hashed last.
 */
#include "TB/reporting/RequestSignature.h"

#include <QCryptographicHash>
#include <QtDebug>

namespace NAVCOMMON {

namespace {
QString hexDigest(const QString& text, QCryptographicHash::Algorithm algorithm)
{
    // Letter case matters here: the signature hashes these digits again as text.
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), algorithm).toHex().toUpper());
}
}

QString sha256Hex(const QString& text) { return hexDigest(text, QCryptographicHash::Sha256); }
QString sha512Hex(const QString& text) { return hexDigest(text, QCryptographicHash::Sha512); }
QString sha3_512Hex(const QString& text) { return hexDigest(text, QCryptographicHash::Sha3_512); }

QString calculateRequestSignature(const QString& requestId, const QDateTime& timestamp, const QString& signingKey,
                                  const QStringList& operations, const QStringList& data)
{
    // The loop below indexes both lists by one position; two empty lists pass.
    if (operations.size() != data.size()) {
        qWarning() << "Invalid data structures to calculate NAV request signature!";
        return QString();
    }
    // 00:30 on 1 January 2024 at UTC+1 enters as 20231231233000.
    QString input = requestId + timestamp.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + signingKey;
    for (int i = 0; i < operations.size(); ++i)
        input += sha3_512Hex(operations.at(i) + data.at(i));
    return sha3_512Hex(input);
}

} // namespace NAVCOMMON
