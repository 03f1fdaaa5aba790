#include "TB/foundation/CipherKeys.h"

#include "KM/SimpleCrypt.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QSettings>
#include <QtDebug>

namespace TB {

namespace {
QMutex keyMutex;
QString keyFilePath;
bool keysLoaded = false;
quint64 keys[4] = {0, 0, 0, 0};
const char* const keyNames[4] = {"ConnectionPassword", "LoginPassword", "SmtpPassword", "TechnicalUser"};

void loadKeys()
{
    if (keyFilePath.isEmpty())
        keyFilePath = Settings::getSettingsDir() + QStringLiteral("cipherkeys.ini");
    QSettings file(keyFilePath, QSettings::IniFormat);
    bool changed = false;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("Keys/") + QLatin1String(keyNames[i]);
        const QString stored = file.value(name).toString();
        bool ok = false;
        const quint64 value = stored.toULongLong(&ok, 16);
        if (ok && stored.size() == 16) {
            keys[i] = value;
            continue;
        }
        if (!stored.isEmpty()) {
            // Never replace a damaged key silently: values enciphered with it would be lost.
            critical(QCoreApplication::translate("Main", "Error"),
                     QCoreApplication::translate("Main", "The key file %1 holds a damaged key (%2). "
                                                         "Restore the file from a backup or another workstation.")
                         .arg(keyFilePath, QLatin1String(keyNames[i])));
            keys[i] = QRandomGenerator::system()->generate64();
            continue;
        }
        keys[i] = QRandomGenerator::system()->generate64();
        file.setValue(name, QStringLiteral("%1").arg(keys[i], 16, 16, QLatin1Char('0')));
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
        keyFilePath = Settings::getSettingsDir() + QStringLiteral("cipherkeys.ini");
    return keyFilePath;
}

QString encipherSecret(CipherKey kind, const QString& plain)
{
    SimpleCrypt crypt(cipherKey(kind));
    return crypt.encryptToBase64(plain);
}

QString decipherSecret(CipherKey kind, const QString& stored)
{
    return SimpleCrypt::readStored(cipherKey(kind), stored);
}

} // namespace TB
