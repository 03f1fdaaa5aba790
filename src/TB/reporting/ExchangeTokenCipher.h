#pragma once

#include <QByteArray>

namespace TB {

// AES-128 in ECB mode with PKCS#7 padding, as the tax authority enciphers the exchange token
// under the exchange key. Only the first 16 key bytes take part; a shorter key fails.
namespace ExchangeTokenCipher {

// The plain bytes, or false when the key is too short or the padding is wrong (a wrong key).
bool decrypt(const QByteArray& cipherText, const QByteArray& key, QByteArray& plainText);
bool encrypt(const QByteArray& plainText, const QByteArray& key, QByteArray& cipherText);

} // namespace ExchangeTokenCipher
} // namespace TB
