/*
 * Runs AES-128-ECB through OpenSSL in both directions and turns a deciphered exchange token into
 * checked text. run does the cipher work for decrypt and encrypt alike; exchangeToken goes through
 * decrypt and then judges the bytes itself. No state of its own is kept between calls.
 */
#include "TB/reporting/ExchangeTokenCipher.h"

#include "TB/secrets/OpenSslCrypto.h"

#include <memory>

namespace TB::ExchangeTokenCipher {

namespace {
constexpr int kKeyLength = 16;
constexpr int kBlockLength = 16;
// The service's exchange tokens are 48 characters long.
constexpr int kTokenLength = 48;

bool run(bool encrypting, const QByteArray& input, const QByteArray& key, QByteArray& output)
{
    output.clear();
    if (key.size() < kKeyLength)
        return false;
    const OpenSslCrypto& openssl = OpenSslCrypto::functions();
    if (!openssl.usable())
        return false;
    // The deleter frees the context on every way out, early returns included.
    std::unique_ptr<EVP_CIPHER_CTX, decltype(openssl.contextFree)> context(openssl.contextNew(), openssl.contextFree);
    if (!context || openssl.init(context.get(), openssl.aes128Ecb(), nullptr,
                                 reinterpret_cast<const unsigned char*>(key.constData()), nullptr, encrypting ? 1 : 0) != 1)
        return false;
    // Deciphering keeps every byte: whether a padding block follows is the token's reader's matter.
    if (!encrypting && openssl.setPadding(context.get(), 0) != 1)
        return false;
    // The spare blocks leave room for padding: 48 bytes encipher to 64, because PKCS#7 adds a full
    // block to whole blocks, and the buffer has 80.
    QByteArray buffer(input.size() + 2 * kBlockLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    if (openssl.update(context.get(), reinterpret_cast<unsigned char*>(buffer.data()), &written,
                       reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) != 1 ||
        openssl.finish(context.get(), reinterpret_cast<unsigned char*>(buffer.data()) + written, &finalWritten) != 1)
        return false;
    buffer.truncate(written + finalWritten);
    output = buffer;
    return true;
}

// The length of the bytes without their PKCS#7 padding; all of them when they end in none.
qsizetype unpaddedLength(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 0;
    const int pad = static_cast<unsigned char>(bytes.back());
    // 48 token bytes followed by 16 bytes of value 16 give a length of 48. A last byte of 65 ('A')
    // exceeds the block length, so nothing is cut.
    if (pad < 1 || pad > kBlockLength || pad > bytes.size())
        return bytes.size();
    for (qsizetype i = bytes.size() - pad; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes.at(i)) != pad)
            return bytes.size();
    return bytes.size() - pad;
}
}

bool decrypt(const QByteArray& cipherText, const QByteArray& key, QByteArray& plainText)
{
    plainText.clear();
    if (cipherText.isEmpty() || cipherText.size() % kBlockLength != 0)
        return false;
    return run(false, cipherText, key, plainText);
}

bool encrypt(const QByteArray& plainText, const QByteArray& key, QByteArray& cipherText)
{
    return run(true, plainText, key, cipherText);
}

QString exchangeToken(const QByteArray& cipherText, const QByteArray& key)
{
    QByteArray plain;
    if (!decrypt(cipherText, key, plain))
        return QString();
    // Padding is dropped before the cut to 48, so a shorter token does not keep pad bytes.
    const QString text = QString::fromUtf8(plain.left(unpaddedLength(plain))).left(kTokenLength);
    // A wrong key deciphers to bytes that are no text: no token rather than garbage.
    if (text.isEmpty())
        return QString();
    // fromUtf8 puts the replacement character where bytes are not valid UTF-8.
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return QString();
    return text;
}

} // namespace TB::ExchangeTokenCipher
