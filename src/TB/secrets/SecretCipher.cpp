/*
 * Turns a secret into a text that can be stored, and back, with AES-256-GCM from the OpenSSL
 * functions looked up at run time. Both directions get a context from startContext(), pass the
 * associated data, then the text, and end with the tag, which GCM needs in that order. The key's
 * id goes first in the stored bytes, so a value of another key is recognised before anything is
 * deciphered. No state is kept between calls; key and associated data come from the caller each
 * time.
 */
#include "TB/secrets/SecretCipher.h"

#include "TB/secrets/OpenSslCrypto.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtDebug>
#include <memory>

namespace TB::SecretCipher {

namespace {
// The stored bytes are id, nonce, cipher text and tag, 32 bytes more than the plain text. For
// "abc" that makes 4 + 12 + 3 + 16 = 35 bytes, 48 characters of Base64, and 61 with the 13 of the
// marker. Changing the marker or a length makes values already stored unreadable.
const QLatin1String kMarker("{AES-256-GCM}");
constexpr int kIdLength = 4;
constexpr int kNonceLength = 12;
constexpr int kTagLength = 16;

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(OpenSslCrypto::contextFree)>;

const unsigned char* bytesOf(const QByteArray& bytes) { return reinterpret_cast<const unsigned char*>(bytes.constData()); }
unsigned char* bytesOf(QByteArray& bytes) { return reinterpret_cast<unsigned char*>(bytes.data()); }

// A context set up for one value; null when OpenSSL cannot be used.
Context startContext(const QByteArray& key, const QByteArray& nonce, bool encrypting)
{
    const OpenSslCrypto& openssl = OpenSslCrypto::functions();
    if (!openssl.usable())
        return Context(nullptr, nullptr);
    // The cipher is chosen first, then the nonce length, and only then are key and nonce given, as
    // the nonce is read by the length set before. OpenSSL reads both from bare pointers without
    // knowing their sizes, so callers must pass 32 and 12 bytes. The context frees itself on every
    // way out.
    Context context(openssl.contextNew(), openssl.contextFree);
    if (!context || openssl.init(context.get(), openssl.aes256Gcm(), nullptr, nullptr, nullptr, encrypting ? 1 : 0) != 1 ||
        openssl.control(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceLength, nullptr) != 1 ||
        openssl.init(context.get(), nullptr, nullptr, bytesOf(key), bytesOf(nonce), encrypting ? 1 : 0) != 1)
        return Context(nullptr, nullptr);
    return context;
}
}

bool isOwnForm(const QString& stored) { return stored.startsWith(kMarker); }

// The id is stored readable beside the value, so it is cut from a hash and not from the key. Two
// keys may share these 4 bytes; then the tag refuses the wrong one and decipher() says Damaged
// instead of OtherKey.
QByteArray keyId(const QByteArray& key)
{
    return QCryptographicHash::hash(QByteArrayLiteral("tallowbridge key id") + key, QCryptographicHash::Sha256).left(kIdLength);
}

QByteArray newKey()
{
    // The generator fills whole 32-bit words, so the length must be a multiple of 4: 32 bytes are
    // 8 words, and the nonce's 12 bytes are 3.
    QByteArray key(kKeyLength, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(key.data()),
                                         reinterpret_cast<quint32*>(key.data() + key.size()));
    return key;
}

QByteArray storedKeyId(const QString& stored)
{
    if (!isOwnForm(stored))
        return QByteArray();
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.mid(kMarker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // 32 bytes is the least a value can have, that of an empty plain text. Anything shorter names
    // no key.
    if (!decoded || decoded.decoded.size() < kIdLength + kNonceLength + kTagLength)
        return QByteArray();
    return decoded.decoded.left(kIdLength);
}

QString encipher(const QByteArray& key, const QString& plain, const QByteArray& associated)
{
    if (key.size() != kKeyLength)
        return QString();
    QByteArray nonce(kNonceLength, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(nonce.data()),
                                         reinterpret_cast<quint32*>(nonce.data() + kNonceLength));
    const Context context = startContext(key, nonce, true);
    if (!context) {
        qWarning() << "SecretCipher: OpenSSL's AES-256-GCM cannot be used; nothing is enciphered";
        return QString();
    }
    const OpenSslCrypto& openssl = OpenSslCrypto::functions();
    const QByteArray input = plain.toUtf8();
    QByteArray output(input.size() + kTagLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    QByteArray tag(kTagLength, Qt::Uninitialized);
    int associatedWritten = 0;
    // Associated data go in with a null output: they count towards the tag but give no cipher
    // text. The tag can be fetched only after the final step.
    if ((!associated.isEmpty() &&
         openssl.update(context.get(), nullptr, &associatedWritten, bytesOf(associated), int(associated.size())) != 1) ||
        openssl.update(context.get(), bytesOf(output), &written, bytesOf(input), int(input.size())) != 1 ||
        openssl.finish(context.get(), bytesOf(output) + written, &finalWritten) != 1 ||
        openssl.control(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength, tag.data()) != 1) {
        qWarning() << "SecretCipher: enciphering failed";
        return QString();
    }
    output.truncate(written + finalWritten);
    return kMarker + QString::fromLatin1((keyId(key) + nonce + output + tag).toBase64());
}

Result decipher(const QByteArray& key, const QString& stored, QString& plain, const QByteArray& associated)
{
    if (!isOwnForm(stored))
        return Result::Damaged;
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.mid(kMarker.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray bytes = decoded.decoded;
    if (!decoded || bytes.size() < kIdLength + kNonceLength + kTagLength)
        return Result::Damaged;
    // A key of the wrong length, an empty one included, also gives OtherKey. This is decided
    // before OpenSSL is needed, so Unavailable comes only for a well-formed value whose key id
    // matches.
    if (key.size() != kKeyLength || bytes.left(kIdLength) != keyId(key))
        return Result::OtherKey;
    const QByteArray nonce = bytes.mid(kIdLength, kNonceLength);
    // Of 35 bytes, the cipher text is the 35 - 4 - 12 - 16 = 3 bytes from position 16.
    const QByteArray input = bytes.mid(kIdLength + kNonceLength, bytes.size() - kIdLength - kNonceLength - kTagLength);
    QByteArray tag = bytes.right(kTagLength);
    const Context context = startContext(key, nonce, false);
    if (!context)
        return Result::Unavailable;
    const OpenSslCrypto& openssl = OpenSslCrypto::functions();
    QByteArray output(input.size() + kTagLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    // The tag is checked by the final step: a changed byte anywhere, or other associated data,
    // fails there.
    int associatedWritten = 0;
    if ((!associated.isEmpty() &&
         openssl.update(context.get(), nullptr, &associatedWritten, bytesOf(associated), int(associated.size())) != 1) ||
        openssl.update(context.get(), bytesOf(output), &written, bytesOf(input), int(input.size())) != 1 ||
        openssl.control(context.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) != 1 ||
        openssl.finish(context.get(), bytesOf(output) + written, &finalWritten) != 1)
        return Result::Damaged;
    // GCM gives out bytes before the tag is checked, so plain is set only here, after the final
    // step has accepted them.
    output.truncate(written + finalWritten);
    plain = QString::fromUtf8(output);
    return Result::Read;
}

} // namespace TB::SecretCipher
