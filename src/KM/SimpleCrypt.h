#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The former cipher of the secrets at rest, a chained XOR that the database alone gives away:
// kept only to read the values stored with it, which are stored anew under AES at the next save
// (TB/secrets/CipherKeys.h). Cipher bytes: version 3, flags, then the body (random byte, integrity field, payload)
// chained with the 64-bit key and the previous cipher byte.
class SimpleCrypt
{
public:
    enum CompressionMode { CompressionAuto, CompressionAlways, CompressionNever };
    enum IntegrityProtectionMode { ProtectionNone, ProtectionChecksum, ProtectionHash };
    enum Error { NoError, NoKeySet, WrongVersion, IntegrityFailed };

    SimpleCrypt();
    explicit SimpleCrypt(quint64 key);

    void setKey(quint64 key);
    bool hasKey() const { return !keyParts.isEmpty(); }
    void setCompressionMode(CompressionMode mode) { compressionMode = mode; }
    CompressionMode getCompressionMode() const { return compressionMode; }
    void setIntegrityProtectionMode(IntegrityProtectionMode mode) { integrityMode = mode; }
    IntegrityProtectionMode getIntegrityProtectionMode() const { return integrityMode; }
    Error lastError() const { return lastErr; }

    QByteArray encryptToBytes(const QByteArray& plain);
    QByteArray encryptToBytes(const QString& plain);
    QString encryptToBase64(const QString& plain);
    QString encryptToBase64(const QByteArray& plain);

    QByteArray decryptFromBytes(const QByteArray& cipher);
    QByteArray decryptFromBytes(const QString& cipherBase64);
    QString decryptToText(const QString& cipherBase64);
    QString decryptToText(const QByteArray& cipher);

private:
    void splitKey();

    quint64 key = 0;
    QVector<char> keyParts;
    CompressionMode compressionMode = CompressionAuto;
    IntegrityProtectionMode integrityMode = ProtectionChecksum;
    Error lastErr = NoError;
};
