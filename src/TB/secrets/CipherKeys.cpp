#include "TB/secrets/CipherKeys.h"

#include "KM/SimpleCrypt.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/secrets/SecretCipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <QtDebug>
#include <algorithm>

namespace TB {

namespace {

// What deciphering a stored secret gave, as the secret's state.
void takeDeciphered(SecretCipher::Result result, const QString& plain, StoredSecret& secret)
{
    switch (result) {
    case SecretCipher::Result::Read:
        secret.state = StoredSecret::State::Read;
        secret.value = plain;
        break;
    case SecretCipher::Result::OtherKey:
        secret.state = StoredSecret::State::OtherKeyFile;
        break;
    case SecretCipher::Result::Damaged:
        secret.state = StoredSecret::State::Damaged;
        break;
    case SecretCipher::Result::Unavailable:
        secret.state = StoredSecret::State::NoCipher;
        break;
    }
}

constexpr int kKinds = 4;
const char* const keyNames[kKinds] = {"ConnectionPassword", "LoginPassword", "SmtpPassword", "TechnicalUser"};

struct InstalledKeys
{
    // The former cipher's keys, when the file holds them.
    quint64 former[kKinds] = {0, 0, 0, 0};
    bool formerPresent[kKinds] = {false, false, false, false};
    QByteArray current[kKinds];
    // The file existed before the keys were loaded from it: it was not made in this run.
    bool fileFound = false;
};

QMutex keyMutex;
QString keyFilePath;
bool keysLoaded = false;
InstalledKeys installedKeys;

QString formerKeyName(int i) { return QStringLiteral("Keys/") + QLatin1String(keyNames[i]); }
QString currentKeyName(int i) { return QStringLiteral("Aes256/") + QLatin1String(keyNames[i]); }

bool validFormerKey(const QString& stored, quint64& value)
{
    bool ok = false;
    value = stored.toULongLong(&ok, 16);
    return ok && stored.size() == 16;
}

bool validCurrentKey(const QString& stored, QByteArray& value)
{
    const QByteArray bytes = QByteArray::fromHex(stored.toLatin1());
    if (stored.size() != 2 * SecretCipher::kKeyLength || bytes.size() != SecretCipher::kKeyLength ||
        bytes.toHex() != stored.toLatin1().toLower())
        return false;
    value = bytes;
    return true;
}

QString defaultKeyFile() { return Settings::getSettingsDir() + QStringLiteral("cipherkeys.ini"); }

// Called under keyMutex: shows nothing (start-up has reported what is wrong with the file).
// Reading never writes: a kind without a key gets one when a secret of it is first stored.
void loadKeys()
{
    if (keyFilePath.isEmpty())
        keyFilePath = defaultKeyFile();
    installedKeys.fileFound = QFileInfo::exists(keyFilePath);
    for (int i = 0; i < kKinds; ++i) {
        installedKeys.formerPresent[i] = false;
        installedKeys.current[i].clear();
    }
    keysLoaded = true;
    if (!installedKeys.fileFound)
        return;
    QSettings file(keyFilePath, QSettings::IniFormat);
    for (int i = 0; i < kKinds; ++i) {
        installedKeys.formerPresent[i] = validFormerKey(file.value(formerKeyName(i)).toString(), installedKeys.former[i]);
        const QString stored = file.value(currentKeyName(i)).toString();
        if (!validCurrentKey(stored, installedKeys.current[i]) && !stored.isEmpty())
            qWarning() << "cipherKey: damaged key in" << keyFilePath << keyNames[i];
    }
}

const InstalledKeys& loadedKeys()
{
    if (!keysLoaded)
        loadKeys();
    return installedKeys;
}

// Called under keyMutex, before a secret of the kind is stored: a kind without a key gets one,
// kept in the key file. A damaged key is never replaced (values enciphered with it would be
// lost): nothing is enciphered then.
QByteArray keyForStoring(int i)
{
    const InstalledKeys& loaded = loadedKeys();
    if (!loaded.current[i].isEmpty())
        return loaded.current[i];
    QSettings file(keyFilePath, QSettings::IniFormat);
    if (!file.value(currentKeyName(i)).toString().isEmpty())
        return QByteArray();
    const QByteArray key = SecretCipher::newKey();
    file.setValue(currentKeyName(i), QString::fromLatin1(key.toHex()));
    file.sync();
    // Made its owner's only on the file itself, never through a link put in its place.
    QByteArray unread;
    readOwnerOnlyFile(keyFilePath, 0, unread);
    if (file.status() != QSettings::NoError) {
        qWarning() << "cipherKey: the key file could not be written:" << keyFilePath;
        return QByteArray();
    }
    installedKeys.current[i] = key;
    return key;
}

bool looksFormerCipher(const QString& stored)
{
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() >= 3 && decoded.decoded.at(0) == char(3);
}
}

void setCipherKeyFile(const QString& path)
{
    QMutexLocker lock(&keyMutex);
    keyFilePath = path;
    keysLoaded = false;
}

QString cipherKeyFile()
{
    QMutexLocker lock(&keyMutex);
    if (keyFilePath.isEmpty())
        keyFilePath = defaultKeyFile();
    return keyFilePath;
}

QString encipherSecret(CipherKey kind, const QString& plain)
{
    QByteArray key;
    {
        QMutexLocker lock(&keyMutex);
        key = keyForStoring(int(kind));
    }
    if (key.isEmpty())
        return QString();
    return SecretCipher::encipher(key, plain);
}

StoredSecret readSecret(CipherKey kind, const QString& stored)
{
    StoredSecret secret;
    if (stored.isEmpty())
        return secret;
    QByteArray key;
    quint64 formerKey = 0;
    bool formerPresent = false;
    {
        QMutexLocker lock(&keyMutex);
        const InstalledKeys& loaded = loadedKeys();
        key = loaded.current[int(kind)];
        formerKey = loaded.former[int(kind)];
        formerPresent = loaded.formerPresent[int(kind)];
    }
    if (SecretCipher::isOwnForm(stored))
        return readUnderKey(key, stored);
    secret.oldForm = true;
    secret.state = StoredSecret::State::Read;
    // A value kept in clear by older data is used as it is.
    if (!looksFormerCipher(stored)) {
        secret.value = stored;
        return secret;
    }
    SimpleCrypt crypt(formerKey);
    const QString plain = crypt.decryptToText(stored);
    // The former cipher cannot tell a changed value from another key's: another key file is
    // the likely cause.
    if (!formerPresent || crypt.lastError() != SimpleCrypt::NoError)
        secret.state = StoredSecret::State::OtherKeyFile;
    else
        secret.value = plain;
    return secret;
}

QString decipherSecret(CipherKey kind, const QString& stored) { return readSecret(kind, stored).value; }

StoredSecret readUnderKey(const QByteArray& key, const QString& stored, const QByteArray& associated)
{
    StoredSecret secret;
    QString plain;
    takeDeciphered(SecretCipher::decipher(key, stored, plain, associated), plain, secret);
    return secret;
}

bool keyFileFound()
{
    QMutexLocker lock(&keyMutex);
    return loadedKeys().fileFound;
}

KeyFileState keyFileState()
{
    const QFileInfo info(cipherKeyFile());
    if (!info.exists())
        return KeyFileState::Missing;
    QFile file(info.filePath());
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return KeyFileState::Unreadable;
    return KeyFileState::Ready;
}

bool looksEnciphered(const QString& stored) { return SecretCipher::isOwnForm(stored) || looksFormerCipher(stored); }

bool keyFileUsable()
{
    const QString path = cipherKeyFile();
    const QString title = QCoreApplication::translate("Main", "Error");
    if (keyFileState() == KeyFileState::Unreadable) {
        critical(title, QCoreApplication::translate("Main", "The key file %1 cannot be read. Make it a file that you can read, "
                                                            "or restore it from a backup, then start the program again.")
                            .arg(path));
        return false;
    }
    if (keyFileState() == KeyFileState::Ready) {
        QSettings file(path, QSettings::IniFormat);
        for (int i = 0; i < kKinds; ++i) {
            quint64 former = 0;
            QByteArray current;
            const QString storedFormer = file.value(formerKeyName(i)).toString();
            const QString storedCurrent = file.value(currentKeyName(i)).toString();
            if ((!storedFormer.isEmpty() && !validFormerKey(storedFormer, former)) ||
                (!storedCurrent.isEmpty() && !validCurrentKey(storedCurrent, current)))
                critical(title, QCoreApplication::translate("Main", "The key file %1 holds a damaged key (%2). "
                                                                    "Restore the file from a backup or another workstation.")
                                    .arg(path, QLatin1String(keyNames[i])));
        }
    }
    return true;
}

bool confirmNewKeys(KeyFileState& stateAtStart, const QList<StoredSecretOfKind>& storedSecrets)
{
    if (stateAtStart != KeyFileState::Missing)
        return true;
    // Keys made in this run (by the connection dialog on a first start) read what was enciphered
    // since; without a key file nothing enciphered can be read. Reading never makes the file.
    const bool keysNow = keyFileState() == KeyFileState::Ready;
    const bool orphaned = std::any_of(storedSecrets.cbegin(), storedSecrets.cend(), [keysNow](const StoredSecretOfKind& s) {
        return looksEnciphered(s.stored) && (!keysNow || !readSecret(s.kind, s.stored).readable());
    });
    if (!orphaned)
        return true;
    if (!askYesNo(QCoreApplication::translate("Main", "Question"),
                  QCoreApplication::translate("Main", "The key file %1 is missing, but stored passwords or keys were "
                                                      "enciphered with its keys. Restore the file from a backup or from "
                                                      "another workstation, then start the program again.\n\nDo you want "
                                                      "to go on with new keys? The stored passwords and keys will then "
                                                      "have to be entered again.")
                      .arg(cipherKeyFile()),
                  Button::No))
        return false;
    stateAtStart = KeyFileState::Ready;
    return true;
}

} // namespace TB
