#include "TB/foundation/CipherKeys.h"

#include "KM/SimpleCrypt.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSettings>
#include <QtDebug>
#include <algorithm>

namespace TB {

namespace {
QMutex keyMutex;
QString keyFilePath;
bool keysLoaded = false;
quint64 keys[4] = {0, 0, 0, 0};
const char* const keyNames[4] = {"ConnectionPassword", "LoginPassword", "SmtpPassword", "TechnicalUser"};

QString keyName(int i) { return QStringLiteral("Keys/") + QLatin1String(keyNames[i]); }

bool validKey(const QString& stored, quint64& value)
{
    bool ok = false;
    value = stored.toULongLong(&ok, 16);
    return ok && stored.size() == 16;
}

QString defaultKeyFile() { return Settings::getSettingsDir() + QStringLiteral("cipherkeys.ini"); }

// Called under keyMutex: shows nothing (start-up has reported what is wrong with the file).
void loadKeys()
{
    if (keyFilePath.isEmpty())
        keyFilePath = defaultKeyFile();
    QSettings file(keyFilePath, QSettings::IniFormat);
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        const QString stored = file.value(keyName(i)).toString();
        if (validKey(stored, keys[i]))
            continue;
        keys[i] = QRandomGenerator::system()->generate64();
        if (!stored.isEmpty()) {
            // Never replace a damaged key in the file: values enciphered with it would be lost.
            qWarning() << "cipherKey: damaged key in" << keyFilePath << keyNames[i];
            continue;
        }
        file.setValue(keyName(i), QStringLiteral("%1").arg(keys[i], 16, 16, QLatin1Char('0')));
        changed = true;
    }
    if (changed) {
        file.sync();
        if (file.status() != QSettings::NoError)
            qWarning() << "cipherKey: the key file could not be written:" << keyFilePath;
    }
    makePrivate(keyFilePath);
    keysLoaded = true;
}
}

quint64 cipherKey(CipherKey kind)
{
    QMutexLocker lock(&keyMutex);
    if (!keysLoaded)
        loadKeys();
    return keys[int(kind)];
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

bool looksEnciphered(const QString& stored)
{
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() >= 3 && decoded.decoded.at(0) == char(3);
}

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
        for (int i = 0; i < 4; ++i) {
            quint64 value = 0;
            const QString stored = file.value(keyName(i)).toString();
            if (!stored.isEmpty() && !validKey(stored, value))
                critical(title, QCoreApplication::translate("Main", "The key file %1 holds a damaged key (%2). "
                                                                    "Restore the file from a backup or another workstation.")
                                    .arg(path, QLatin1String(keyNames[i])));
        }
    }
    return true;
}

bool confirmNewKeys(KeyFileState stateAtStart, const QStringList& storedSecrets)
{
    if (stateAtStart != KeyFileState::Missing ||
        std::none_of(storedSecrets.cbegin(), storedSecrets.cend(), [](const QString& s) { return looksEnciphered(s); }))
        return true;
    return askYesNo(QCoreApplication::translate("Main", "Question"),
                    QCoreApplication::translate("Main", "The key file %1 is missing, but stored passwords or keys were "
                                                        "enciphered with its keys. Restore the file from a backup or from "
                                                        "another workstation, then start the program again.\n\nDo you want "
                                                        "to go on with new keys? The stored passwords and keys will then "
                                                        "have to be entered again.")
                        .arg(cipherKeyFile()),
                    Button::No);
}

QString encipherSecret(CipherKey kind, const QString& plain)
{
    SimpleCrypt crypt(cipherKey(kind));
    return crypt.encryptToBase64(plain);
}

QString decipherSecret(CipherKey kind, const QString& stored) { return SimpleCrypt::readStored(cipherKey(kind), stored); }

} // namespace TB
