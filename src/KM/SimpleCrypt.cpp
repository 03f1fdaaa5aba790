/*
 * Encrypts byte arrays into a self-describing format and decrypts them again. The text and Base64
 * overloads all end in the two functions working on bytes. Decryption undoes the steps in reverse:
 * unchain, drop the random byte, check integrity, decompress. The compression and integrity modes
 * steer encryption alone, as decryption goes by the flags stored in the data. A key must be set
 * first, by constructor or setKey(); both directions report through the same lastErr.
 */
#include "KM/SimpleCrypt.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>
#include <QtDebug>

namespace {
constexpr char cipherVersion = 3;
// These values are written into the second byte of the cipher text, so changing one makes stored
// values unreadable.
enum Flag : char { CryptoFlagNone = 0, CryptoFlagCompression = 0x01, CryptoFlagChecksum = 0x02, CryptoFlagHash = 0x04 };
}

SimpleCrypt::SimpleCrypt() = default;

SimpleCrypt::SimpleCrypt(quint64 key) : key(key) { splitKey(); }

void SimpleCrypt::setKey(quint64 newKey)
{
    key = newKey;
    splitKey();
}

// Lowest byte first: the key 0x0102 gives 0x02 in part 0 and 0x01 in part 1. Filling the parts is
// also what makes hasKey() true.
void SimpleCrypt::splitKey()
{
    keyParts.clear();
    keyParts.resize(8);
    for (int i = 0; i < 8; ++i)
        keyParts[i] = char((key >> (8 * i)) & 0xff);
}

QByteArray SimpleCrypt::encryptToBytes(const QString& plain) { return encryptToBytes(plain.toUtf8()); }

QByteArray SimpleCrypt::encryptToBytes(const QByteArray& plain)
{
    if (keyParts.isEmpty()) {
        qWarning() << "No key set.";
        lastErr = NoKeySet;
        return QByteArray();
    }

    QByteArray payload = plain;
    char flags = CryptoFlagNone;
    if (compressionMode == CompressionAlways) {
        payload = qCompress(payload, 9);
        flags |= CryptoFlagCompression;
    } else if (compressionMode == CompressionAuto) {
        const QByteArray compressed = qCompress(payload, 9);
        // Data that does not shrink stays as it was, without the flag. Short texts often end up
        // here, as qCompress() adds a header of its own.
        if (compressed.size() < payload.size()) {
            payload = compressed;
            flags |= CryptoFlagCompression;
        }
    }

    // Taken over the payload after compression, so decryption can check the bytes before it
    // decompresses them. Without protection the field stays empty and no flag is set.
    QByteArray integrity;
    if (integrityMode == ProtectionChecksum) {
        flags |= CryptoFlagChecksum;
        const quint16 sum = qChecksum(QByteArrayView(payload));
        // High byte first, the order in which decryption puts the sum together: 0x1234 is stored
        // as 0x12, 0x34.
        integrity.append(char(sum >> 8)).append(char(sum & 0xff));
    } else if (integrityMode == ProtectionHash) {
        flags |= CryptoFlagHash;
        integrity = QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
    }

    // The random byte only makes cipher texts of equal plain texts differ.
    QByteArray body;
    body.reserve(1 + integrity.size() + payload.size());
    body.append(char(QRandomGenerator::global()->generate() & 0xff));
    body.append(integrity);
    body.append(payload);

    char last = 0;
    // Each byte depends on the cipher byte before it, so the random first byte affects the whole
    // body. With key parts 0x10 and 0x20, the bytes 0x41, 0x42 become 0x51 (0x41 ^ 0x10 ^ 0) and
    // 0x33 (0x42 ^ 0x20 ^ 0x51).
    for (int i = 0; i < body.size(); ++i) {
        body[i] = char(body.at(i) ^ keyParts.at(i % 8) ^ last);
        last = body.at(i);
    }

    QByteArray result;
    result.reserve(2 + body.size());
    // Version and flags stay outside the chain, so decryption can read them before touching the
    // body.
    result.append(cipherVersion).append(flags).append(body);
    lastErr = NoError;
    return result;
}

QString SimpleCrypt::encryptToBase64(const QString& plain) { return encryptToBase64(plain.toUtf8()); }

QString SimpleCrypt::encryptToBase64(const QByteArray& plain) { return QString::fromLatin1(encryptToBytes(plain).toBase64()); }

QByteArray SimpleCrypt::decryptFromBytes(const QString& cipherBase64)
{
    return decryptFromBytes(QByteArray::fromBase64(cipherBase64.toLatin1()));
}

QString SimpleCrypt::decryptToText(const QString& cipherBase64) { return QString::fromUtf8(decryptFromBytes(cipherBase64)); }

QString SimpleCrypt::decryptToText(const QByteArray& cipher) { return QString::fromUtf8(decryptFromBytes(cipher)); }

QByteArray SimpleCrypt::decryptFromBytes(const QByteArray& cipher)
{
    if (keyParts.isEmpty()) {
        qWarning() << "No key set.";
        lastErr = NoKeySet;
        return QByteArray();
    }
    // Two header bytes and the random byte are the least there can be: an empty text without an
    // integrity field gives exactly 3.
    if (cipher.size() < 3)
        return QByteArray();
    if (cipher.at(0) != cipherVersion) {
        lastErr = WrongVersion;
        qWarning() << "Invalid version or not a cyphertext.";
        return QByteArray();
    }
    const char flags = cipher.at(1);

    QByteArray body = cipher.mid(2);
    char last = 0;
    for (int i = 0; i < body.size(); ++i) {
        // Kept before the byte is overwritten, as the next step needs the cipher byte, not the
        // plain one: 0x33 ^ 0x51 ^ 0x20 gives 0x42 back.
        const char current = body.at(i);
        body[i] = char(current ^ last ^ keyParts.at(i % 8));
        last = current;
    }
    body = body.mid(1); // the random byte

    if (flags & CryptoFlagChecksum) {
        if (body.size() < 2) {
            lastErr = IntegrityFailed;
            return QByteArray();
        }
        // The casts to quint8 matter where char is signed: a low byte of 0xff would otherwise
        // widen to -1 and overwrite the high byte.
        const quint16 stored = quint16((quint8(body.at(0)) << 8) | quint8(body.at(1)));
        body = body.mid(2);
        if (qChecksum(QByteArrayView(body)) != stored) {
            lastErr = IntegrityFailed;
            return QByteArray();
        }
    } else if (flags & CryptoFlagHash) {
        // 20 bytes is the length of a SHA-1 digest.
        if (body.size() < 20) {
            lastErr = IntegrityFailed;
            return QByteArray();
        }
        const QByteArray stored = body.left(20);
        body = body.mid(20);
        if (QCryptographicHash::hash(body, QCryptographicHash::Sha1) != stored) {
            lastErr = IntegrityFailed;
            return QByteArray();
        }
    }

    if (flags & CryptoFlagCompression)
        body = qUncompress(body);

    lastErr = NoError;
    return body;
}
