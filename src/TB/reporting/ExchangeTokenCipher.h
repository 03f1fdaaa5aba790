#pragma once

#include <QByteArray>
#include <QString>

namespace TB {

// AES-128 in ECB mode, as the tax authority enciphers the exchange token under the exchange key.
// Only the first 16 key bytes take part; a shorter key fails.
namespace ExchangeTokenCipher {

// Every deciphered byte, padding included; false when the key is too short or the cipher text is
// not made of whole blocks.
bool decrypt(const QByteArray& cipherText, const QByteArray& key, QByteArray& plainText);
// With PKCS#7 padding.
bool encrypt(const QByteArray& plainText, const QByteArray& key, QByteArray& cipherText);

// The token in clear: the first 48 characters of the deciphered text, whether the service padded
// the token with a standard padding block or not at all (a standard padding is dropped first, so
// a shorter token keeps no pad bytes). Empty when the bytes are no text, as a wrong key gives them.
QString exchangeToken(const QByteArray& cipherText, const QByteArray& key);

} // namespace ExchangeTokenCipher
} // namespace TB
