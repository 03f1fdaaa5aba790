#pragma once

#include <QByteArray>
#include <QString>

namespace TB {

// The cipher of the secrets kept at rest: AES-256-GCM under a 32-byte key, with a fresh random
// nonce per value. The stored text is the marker "{AES-256-GCM}" and the Base64 of the key's
// 4-byte id, the 12-byte nonce, the cipher text and the 16-byte tag. The tag makes any change of
// the stored text (or another key) fail instead of giving garbage; the key id tells a value of
// another key file from a damaged one.
namespace SecretCipher {

constexpr int kKeyLength = 32;

enum class Result { Read, OtherKey, Damaged, Unavailable };

// Whether the stored text is of this cipher's form (damaged or not).
bool isOwnForm(const QString& stored);
// The stored form of the plain text; empty when OpenSSL cannot be used or the key is not 32
// bytes (said in the log). The associated data are not stored but bound to the value: reading
// it back with other associated data fails as a change does.
QString encipher(const QByteArray& key, const QString& plain, const QByteArray& associated = QByteArray());
// Reads a stored text of this cipher's form back; plain is set only on Read.
Result decipher(const QByteArray& key, const QString& stored, QString& plain, const QByteArray& associated = QByteArray());
QByteArray keyId(const QByteArray& key);
// A new key of the system's random source.
QByteArray newKey();
// The id of the key a stored text of this form names; empty when it names none.
QByteArray storedKeyId(const QString& stored);

} // namespace SecretCipher
} // namespace TB
