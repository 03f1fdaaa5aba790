#include "TB/secrets/CipherKeys.h"

#include "KM/SimpleCrypt.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/secrets/OwnerOnlyFile.h"
#include "TB/secrets/SecretCipher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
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
    // What was found in the file's place; only a Ready file's keys are used.
    KeyFileState state = KeyFileState::Missing;
    bool empty = false;
};

QMutex keyMutex;
QString keyFilePath;
bool keysLoaded = false;
InstalledKeys installedKeys;

const QString formerGroup = QStringLiteral("Keys");
const QString currentGroup = QStringLiteral("Aes256");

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

// The key file's groups of names and values, in the INI form earlier versions wrote with
// QSettings, which follows links: read and written here on the file itself.
struct KeyList
{
    QMap<QString, QMap<QString, QString>> groups;

    bool has(const QString& group, int kind) const { return groups.value(group).contains(QLatin1String(keyNames[kind])); }
    QString value(const QString& group, int kind) const { return groups.value(group).value(QLatin1String(keyNames[kind])); }
    QByteArray text() const
    {
        QByteArray text;
        for (auto group = groups.cbegin(); group != groups.cend(); ++group) {
            text += (text.isEmpty() ? "[" : "\n[") + group.key().toUtf8() + "]\n";
            for (auto entry = group->cbegin(); entry != group->cend(); ++entry)
                text += entry.key().toUtf8() + '=' + entry.value().toUtf8() + '\n';
        }
        return text;
    }
};

// The key file as reading finds it: Damaged when it holds no key (empty) or a line or a key that
// is not whole (cut short or changed).
struct FoundKeys
{
    KeyFileState state = KeyFileState::Missing;
    bool empty = false;
    KeyList list;
};

KeyFileState stateOf(OwnerOnlyFile found)
{
    switch (found) {
    case OwnerOnlyFile::Read:
        return KeyFileState::Ready;
    case OwnerOnlyFile::Missing:
        return KeyFileState::Missing;
    case OwnerOnlyFile::Link:
        return KeyFileState::Link;
    case OwnerOnlyFile::NotAFile:
        return KeyFileState::NotAFile;
    case OwnerOnlyFile::OthersMayRead:
        return KeyFileState::OthersMayRead;
    case OwnerOnlyFile::Unreadable:
        break;
    }
    return KeyFileState::Unreadable;
}

FoundKeys readKeyList(const QString& path)
{
    FoundKeys found;
    QByteArray content;
    found.state = stateOf(readOwnerOnlyFile(path, 64 * 1024, content));
    if (found.state != KeyFileState::Ready)
        return found;
    bool whole = true;
    QString group = QStringLiteral("General");
    for (const QByteArray& raw : content.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        const int equals = int(line.indexOf(QLatin1Char('=')));
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() > 2)
            group = line.mid(1, line.size() - 2);
        else if (equals > 0)
            found.list.groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        else
            whole = false;
    }
    int keys = 0;
    for (int i = 0; i < kKinds; ++i) {
        quint64 former = 0;
        QByteArray current;
        const bool formerRead = validFormerKey(found.list.value(formerGroup, i), former);
        const bool currentRead = validCurrentKey(found.list.value(currentGroup, i), current);
        keys += int(formerRead) + int(currentRead);
        // A key that is there but not whole was cut short or changed.
        whole = whole && (formerRead || !found.list.has(formerGroup, i)) && (currentRead || !found.list.has(currentGroup, i));
    }
    // Written only with a key in it: a file without one lost its keys.
    found.empty = whole && keys == 0;
    found.state = whole && keys > 0 ? KeyFileState::Ready : KeyFileState::Damaged;
    return found;
}

// Called under keyMutex: shows nothing (start-up has reported what is wrong with the file).
// Reading never writes: a kind without a key gets one when a secret of it is first stored.
void loadKeys()
{
    if (keyFilePath.isEmpty())
        keyFilePath = defaultKeyFile();
    const FoundKeys found = readKeyList(keyFilePath);
    installedKeys.fileFound = found.state != KeyFileState::Missing;
    installedKeys.state = found.state;
    installedKeys.empty = found.empty;
    for (int i = 0; i < kKinds; ++i) {
        installedKeys.formerPresent[i] = false;
        installedKeys.current[i].clear();
    }
    keysLoaded = true;
    if (found.state != KeyFileState::Ready)
        return;
    for (int i = 0; i < kKinds; ++i) {
        installedKeys.formerPresent[i] = validFormerKey(found.list.value(formerGroup, i), installedKeys.former[i]);
        validCurrentKey(found.list.value(currentGroup, i), installedKeys.current[i]);
    }
}

const InstalledKeys& loadedKeys()
{
    if (!keysLoaded)
        loadKeys();
    return installedKeys;
}

// Called under keyMutex, before a secret of the kind is stored: a kind without a key gets one,
// kept in the key file. A file that is not whole is never written over (the keys it held would
// be lost), nor a link or a folder in its place: nothing is enciphered then.
QByteArray keyForStoring(int i)
{
    const InstalledKeys& loaded = loadedKeys();
    if (!loaded.current[i].isEmpty())
        return loaded.current[i];
    // Read again just before it is written whole: another run may have added a key since.
    FoundKeys found = readKeyList(keyFilePath);
    if (found.state != KeyFileState::Ready && found.state != KeyFileState::Missing) {
        qWarning() << "cipherKey: the key file is not used:" << keyFilePath;
        return QByteArray();
    }
    QByteArray key;
    if (!validCurrentKey(found.list.value(currentGroup, i), key)) {
        key = SecretCipher::newKey();
        found.list.groups[currentGroup].insert(QLatin1String(keyNames[i]), QString::fromLatin1(key.toHex()));
        QString why;
        if (!writeOwnerOnlyFile(keyFilePath, found.list.text(), why)) {
            qWarning() << "cipherKey: the key file could not be written:" << keyFilePath << why;
            return QByteArray();
        }
    }
    installedKeys.current[i] = key;
    installedKeys.state = KeyFileState::Ready;
    return key;
}

// What is wrong with the key file in its place, and what to do, as a sentence; empty when it is
// Ready or Missing.
QString problemText(KeyFileState state, bool empty, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (state) {
    case KeyFileState::Ready:
    case KeyFileState::Missing:
        return QString();
    case KeyFileState::Unreadable:
        return QCoreApplication::translate("Main", "The key file %1 cannot be read. Make it a file that you can read, "
                                                   "or restore it from a backup, then start the program again.")
            .arg(file);
    case KeyFileState::Link:
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "The key file %1 is a link to another place; a key file is read and written only as a file of its own, "
                   "never through a link, so it is not used. Replace the link with the key file itself (readable by its "
                   "owner only), then start the program again.")
            .arg(file);
    case KeyFileState::NotAFile:
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "In the place of the key file %1 there is a folder or another entry that is not a file, so it is not "
                   "used. Remove it and put the key file there (restored from a backup, readable by its owner only), then "
                   "start the program again.")
            .arg(file);
    case KeyFileState::OthersMayRead:
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "The key file %1 can be read by other users of this computer, and this user cannot make it readable by "
                   "its owner only, so it is not used. Have its owner make it so (for example: chmod 600 %1), then start "
                   "the program again.")
            .arg(file);
    case KeyFileState::Damaged:
        return (empty ? QCoreApplication::translate("TB::CipherKeys",
                                                    "The key file %1 is damaged: it is empty, so the keys of the stored "
                                                    "passwords and keys are not in it. Restore the file from a backup, then "
                                                    "start the program again.")
                      : QCoreApplication::translate("TB::CipherKeys",
                                                    "The key file %1 is damaged: it is cut short or changed, so the keys of "
                                                    "the stored passwords and keys cannot all be read from it. Restore the "
                                                    "file from a backup, then start the program again."))
            .arg(file);
    }
    return QString();
}

// A name beside the damaged file that nothing has yet.
QString damagedAside(const QString& path)
{
    const QString stamped = path + QStringLiteral(".damaged-") + currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = stamped;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stamped + QLatin1Char('-') + QString::number(n);
    return name;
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
    bool keysUsable = true;
    {
        QMutexLocker lock(&keyMutex);
        const InstalledKeys& loaded = loadedKeys();
        key = loaded.current[int(kind)];
        formerKey = loaded.former[int(kind)];
        formerPresent = loaded.formerPresent[int(kind)];
        keysUsable = loaded.state == KeyFileState::Ready || loaded.state == KeyFileState::Missing;
    }
    // Said as what is wrong with the key file, never as another key file's value.
    if (!keysUsable && looksEnciphered(stored)) {
        secret.state = StoredSecret::State::KeyFileUnusable;
        return secret;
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

KeyFileState keyFileState() { return readKeyList(cipherKeyFile()).state; }

QString keyFileProblem()
{
    QMutexLocker lock(&keyMutex);
    const InstalledKeys& loaded = loadedKeys();
    return problemText(loaded.state, loaded.empty, keyFilePath);
}

bool looksEnciphered(const QString& stored) { return SecretCipher::isOwnForm(stored) || looksFormerCipher(stored); }

bool keyFileUsable()
{
    const QString path = cipherKeyFile();
    const FoundKeys found = readKeyList(path);
    const QString problem = problemText(found.state, found.empty, path);
    if (problem.isEmpty())
        return true;
    if (found.state != KeyFileState::Damaged) {
        critical(QCoreApplication::translate("Main", "Error"), problem);
        return false;
    }
    // Replaced only with the user's word, and kept aside for whoever can still read it.
    const QString aside = damagedAside(path);
    if (!askYesNo(QCoreApplication::translate("Main", "Question"),
                  problem + QStringLiteral("\n\n") +
                      QCoreApplication::translate("TB::CipherKeys",
                                                  "Do you want to go on with new keys? The damaged file is kept as %1; the "
                                                  "stored passwords and keys enciphered with its keys will then have to be "
                                                  "entered again.")
                          .arg(QDir::toNativeSeparators(aside)),
                  Button::No))
        return false;
    if (!QFile::rename(path, aside)) {
        critical(QCoreApplication::translate("Main", "Error"),
                 QCoreApplication::translate("TB::CipherKeys", "The key file %1 could not be set aside as %2, so no new keys "
                                                               "are made. Rename or remove it yourself, then start the "
                                                               "program again.")
                     .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(aside)));
        return false;
    }
    setCipherKeyFile(path);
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
