/*
 * Holds the keys that protect stored passwords, and enciphers, reads and explains those secrets. A
 * workstation has one key for each kind of secret, all in one INI file that is loaded on first
 * use; a database has its own key, in a file named by the key's fingerprint in the same folder.
 * readDatabaseSecret tries the database's key and hands older forms to readSecret. Both return a
 * StoredSecret, whose state unreadableSecretText turns into a message. For a new database key,
 * makeDatabaseKey comes first and keepDatabaseKey then writes it to disk.
 */
#include "TB/foundation/CipherKeys.h"

#include "KM/SimpleCrypt.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/SecretCipher.h"
#include "TB/foundation/Settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QSysInfo>
#include <QtDebug>
#include <algorithm>

namespace TB {

namespace {

// What deciphering a stored secret gave, as the secret's state.
void takeDeciphered(SecretCipher::Result result, const QString& plain, StoredSecret& secret)
{
    // Only Read sets the value; in the other cases the state alone tells the caller why there is
    // none.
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

// int(CipherKey) is the index into these names and into the arrays of InstalledKeys, so their
// order has to follow the enum. The names are also the entries of the key file: a renamed one no
// longer finds its key.
constexpr int kKinds = 4;
const char* const keyNames[kKinds] = {"ConnectionPassword", "LoginPassword", "SmtpPassword", "TechnicalUser"};

struct InstalledKeys
{
    // The former cipher's keys, when the file holds them.
    quint64 former[kKinds] = {0, 0, 0, 0};
    // A flag apart from the value, since sixteen zeros are a valid former key and parse to 0.
    bool formerPresent[kKinds] = {false, false, false, false};
    // Empty both for a missing and for a damaged key; keyForStoring looks into the file again to
    // tell them apart.
    QByteArray current[kKinds];
    // The file existed before the keys were loaded from it: it was not made in this run.
    bool fileFound = false;
};

// Guards the three variables below. It is not recursive, so cipherKeyFile and keyFolder, which
// lock it themselves, must not be called while it is held.
QMutex keyMutex;
QString keyFilePath;
bool keysLoaded = false;
InstalledKeys installedKeys;

QString formerKeyName(int i) { return QStringLiteral("Keys/") + QLatin1String(keyNames[i]); }
QString currentKeyName(int i) { return QStringLiteral("Aes256/") + QLatin1String(keyNames[i]); }

// The length is checked because a shortened key would still parse: "1f" gives 31 with ok set. The
// value is written even when the answer is false, so look at the answer first.
bool validFormerKey(const QString& stored, quint64& value)
{
    bool ok = false;
    value = stored.toULongLong(&ok, 16);
    return ok && stored.size() == 16;
}

bool validCurrentKey(const QString& stored, QByteArray& value)
{
    // fromHex skips characters that are not hex digits, so a damaged text can still give bytes.
    // Both lengths and the way back to hex have to agree. The value is untouched on failure, which
    // is why loadKeys clears it beforehand.
    const QByteArray bytes = QByteArray::fromHex(stored.toLatin1());
    if (stored.size() != 2 * SecretCipher::kKeyLength || bytes.size() != SecretCipher::kKeyLength ||
        bytes.toHex() != stored.toLatin1().toLower())
        return false;
    value = bytes;
    return true;
}

QByteArray randomKey()
{
    QByteArray key(SecretCipher::kKeyLength, Qt::Uninitialized);
    // The generator of the operating system, fit for keys, fills the whole array, which was left
    // uninitialized. It writes in steps of four bytes, so the key length has to be a multiple of
    // four.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(key.data()),
                                         reinterpret_cast<quint32*>(key.data() + key.size()));
    return key;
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
    // Set before the file is looked into, so that a missing file is remembered too: one that
    // appears later is not read until setCipherKeyFile is called.
    keysLoaded = true;
    if (!installedKeys.fileFound)
        return;
    QSettings file(keyFilePath, QSettings::IniFormat);
    for (int i = 0; i < kKinds; ++i) {
        installedKeys.formerPresent[i] = validFormerKey(file.value(formerKeyName(i)).toString(), installedKeys.former[i]);
        const QString stored = file.value(currentKeyName(i)).toString();
        // The log gets the name of the kind only, never the stored text. An empty entry is simply
        // a kind without a key yet.
        if (!validCurrentKey(stored, installedKeys.current[i]) && !stored.isEmpty())
            qWarning() << "cipherKey: damaged key in" << keyFilePath << keyNames[i];
    }
}

// Call it under keyMutex. The reference is to the shared keys, so copy what is needed before
// unlocking.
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
    // No usable key was loaded, yet the entry has a text: it is left alone, and the empty result
    // tells the caller to store nothing.
    if (!file.value(currentKeyName(i)).toString().isEmpty())
        return QByteArray();
    const QByteArray key = randomKey();
    file.setValue(currentKeyName(i), QString::fromLatin1(key.toHex()));
    // setValue only notes the change; sync writes it now, so that status() below can tell whether
    // the key reached the disk.
    file.sync();
    makePrivate(keyFilePath);
    if (file.status() != QSettings::NoError) {
        qWarning() << "cipherKey: the key file could not be written:" << keyFilePath;
        return QByteArray();
    }
    // Taken into use only after it was written: a value enciphered with a key that exists in
    // memory alone would be unreadable after the next start.
    installedKeys.current[i] = key;
    return key;
}

// A check value of the key, never the key: its first four bytes are the key id its values carry.
QString fingerprintOf(const QByteArray& key)
{
    // Eight bytes of the hash give the 16 hex digits that DatabaseKeyRecord::parse expects.
    // Another prefix or length would make databaseKey refuse the key files that exist.
    const QByteArray hash = QCryptographicHash::hash(QByteArrayLiteral("tallowbridge key id") + key, QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(8).toHex());
}

QString keyFolder() { return QFileInfo(cipherKeyFile()).absolutePath(); }

// Guards databaseKeys. databaseKey takes keyMutex while holding this one, through databaseKeyFile,
// so the two must never be locked in the opposite order.
QMutex databaseKeyMutex;
// The database keys found or made, by fingerprint: a key once read stays the same.
QHash<QString, QByteArray> databaseKeys;

constexpr QFile::Permissions kNotOwnerOnly =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Any right of the group or of others counts, writing and executing too.
bool othersMayRead(const QString& path) { return (QFile::permissions(path) & kNotOwnerOnly) != QFile::Permissions(); }

// A key file copied with loose permissions is made its owner's only before it is used; false
// when that cannot be done (another user owns it).
bool keyFileMadePrivate(const QString& path)
{
    if (!othersMayRead(path))
        return true;
    // The permissions are read back after the change, so success rests on what the file system now
    // reports and not on the call's answer alone.
    if (!makePrivate(path) || othersMayRead(path))
        return false;
    qInfo().noquote() << "cipherKey: the key file" << path << "was readable by others: now by its owner only";
    return true;
}

// The semicolon parts the fields of a DatabaseKeyRecord's text, so it is taken out of the name.
QString thisWorkstation() { return QSysInfo::machineHostName().remove(QLatin1Char(';')); }

bool looksFormerCipher(const QString& stored)
{
    // Decoding stops at the first character that is not Base64, where the default would skip it,
    // so most texts kept in clear fail here. "AwIB" decodes to the bytes 3, 2, 1 and passes;
    // "AQIB" begins with 1 and does not.
    const auto decoded = QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() >= 3 && decoded.decoded.at(0) == char(3);
}
}

void setCipherKeyFile(const QString& path)
{
    // Only marks the keys as not loaded; the next use reads the new file, or the default one if
    // the path is empty. Database keys already read stay known until forgetDatabaseKeys.
    QMutexLocker lock(&keyMutex);
    keyFilePath = path;
    keysLoaded = false;
}

void forgetDatabaseKeys()
{
    // Keys are read from their files again afterwards. One made by makeDatabaseKey but not yet
    // kept is lost for good.
    QMutexLocker lock(&databaseKeyMutex);
    databaseKeys.clear();
}

DatabaseKeyRecord DatabaseKeyRecord::parse(const QString& stored)
{
    // An unnamed record is returned unless the first field is 16 lower-case hex digits. That field
    // becomes part of a file name in databaseKeyFile, so no other character may pass.
    DatabaseKeyRecord record;
    const QString fingerprint = stored.section(QLatin1Char(';'), 0, 0).trimmed();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    if (!hex.match(fingerprint).hasMatch())
        return record;
    record.fingerprint = fingerprint;
    record.made = stored.section(QLatin1Char(';'), 1, 1).trimmed();
    // Without an end the section runs to the end of the text, so further semicolons stay in the
    // name: "0123456789abcdef;made;desk;2" gives the workstation "desk;2".
    record.workstation = stored.section(QLatin1Char(';'), 2).trimmed();
    return record;
}

QString DatabaseKeyRecord::text() const
{
    // parse reads this text back; an unnamed record gives an empty one.
    return named() ? fingerprint + QLatin1Char(';') + made + QLatin1Char(';') + workstation : QString();
}

QString databaseKeyFile(const QString& fingerprint)
{
    return keyFolder() + QStringLiteral("/databasekey-") + fingerprint + QStringLiteral(".key");
}

QByteArray databaseKey(const DatabaseKeyRecord& record)
{
    if (!record.named())
        return QByteArray();
    QMutexLocker lock(&databaseKeyMutex);
    const auto known = databaseKeys.constFind(record.fingerprint);
    if (known != databaseKeys.constEnd())
        return *known;
    QFile file(databaseKeyFile(record.fingerprint));
    // A failure is not remembered, so a key file copied into the folder later is found on the next
    // call without a restart.
    if (!file.exists() || !keyFileMadePrivate(file.fileName()) || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    // A key file is short, so 4096 bytes are enough and a large file put in its place is not read
    // whole. The first line that starts with "Key=" decides; the lines before it are skipped.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("Key="))
            continue;
        // trimmed also drops the carriage return left when the file was saved with Windows line
        // ends.
        const QByteArray hexKey = line.mid(4).trimmed();
        const QByteArray key = QByteArray::fromHex(hexKey);
        // A file renamed or changed is not the key the database names.
        if (key.size() != SecretCipher::kKeyLength || key.toHex() != hexKey.toLower() || fingerprintOf(key) != record.fingerprint)
            return QByteArray();
        databaseKeys.insert(record.fingerprint, key);
        return key;
    }
    return QByteArray();
}

DatabaseKeyRecord makeDatabaseKey()
{
    // The key lives only in memory until keepDatabaseKey has written it, so that has to succeed
    // before anything enciphered with this key is stored.
    const QByteArray key = randomKey();
    DatabaseKeyRecord made;
    made.fingerprint = fingerprintOf(key);
    made.made = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    made.workstation = thisWorkstation();
    QMutexLocker lock(&databaseKeyMutex);
    databaseKeys.insert(made.fingerprint, key);
    return made;
}

bool keepDatabaseKey(const DatabaseKeyRecord& record, QString& errorText)
{
    QByteArray key;
    {
        QMutexLocker lock(&databaseKeyMutex);
        // An unknown fingerprint gives an empty key, which is refused below. The lock ends with
        // this block, before the slower work on files.
        key = databaseKeys.value(record.fingerprint);
    }
    const QString path = databaseKeyFile(record.fingerprint);
    QDir().mkpath(keyFolder());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failure
    // leaves an existing key file whole.
    QSaveFile file(path);
    // databaseKey reads this back: the key's line has to start with "Key=", and the lines of
    // explanation must not.
    const QByteArray content = "# The key of the secrets stored in a database, made on " + record.workstation.toUtf8() + " on " +
                               record.made.toUtf8() +
                               ".\n# Every workstation of that database needs a copy.\nKey=" + key.toHex() + "\n";
    // The order matters: the permissions are narrowed before the content is written, so the key is
    // never in a file that others can read.
    if (key.isEmpty() || !file.open(QIODevice::WriteOnly) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || file.write(content) != content.size() ||
        !file.commit()) {
        errorText = QCoreApplication::translate("TB::CipherKeys", "The key file %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    makePrivate(path);
    return true;
}

void dropDatabaseKey(const DatabaseKeyRecord& record)
{
    // Removes the file only. The key stays in memory, and databaseKey goes on returning it until
    // forgetDatabaseKeys.
    if (record.named())
        QFile::remove(databaseKeyFile(record.fingerprint));
}

QString missingDatabaseKeyText(const DatabaseKeyRecord& record)
{
    const QString fileName = QStringLiteral("databasekey-") + record.fingerprint + QStringLiteral(".key");
    const QString path = databaseKeyFile(record.fingerprint);
    // The file is there but keyFileMadePrivate could not narrow its permissions. Copying or
    // restoring it would not help, so this case has a text of its own, without the advice to start
    // afresh.
    if (QFileInfo::exists(path) && othersMayRead(path))
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "The key file %1 of the stored passwords and keys of the database can be read by other users of this "
                   "computer, and this user cannot make it readable by its owner only, so it is not used. Have its owner "
                   "make it so (for example: chmod 600 %1), then try again.")
            .arg(QDir::toNativeSeparators(path));
    const QString afresh = QCoreApplication::translate(
        "TB::CipherKeys", "If no copy of the file is left anywhere, an administrator can start afresh with a new key in System > "
                          "Settings (\"Start afresh with a new key...\"); the stored passwords and keys are then entered again.");
    // The host name picks the advice: restore the file where the key was made, copy it from there
    // elsewhere. A renamed computer counts as another one.
    if (record.workstation == thisWorkstation())
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "The stored passwords and keys of the database are enciphered with its key %1, made on this workstation "
                   "(\"%2\") on %3, but its key file %4 is no longer in the folder %5: they cannot be used or stored anew "
                   "here. Restore the file from a backup, or copy it from another workstation of this database (readable by "
                   "its owner only), then try again.")
                   .arg(record.fingerprint, record.workstation, record.made, fileName, QDir::toNativeSeparators(keyFolder())) +
               QLatin1Char(' ') + afresh;
    return QCoreApplication::translate(
               "TB::CipherKeys",
               "The stored passwords and keys of the database are enciphered with its key %1, made on the workstation "
               "\"%2\" on %3, and this workstation does not hold it: they cannot be used or stored anew here. Copy the key "
               "file %4 from that workstation into the folder %5 of this one (readable by its owner only), then try again.")
               .arg(record.fingerprint, record.workstation, record.made, fileName, QDir::toNativeSeparators(keyFolder())) +
           QLatin1Char(' ') + afresh;
}

QString encipherDatabaseSecret(const QByteArray& key, const QString& propertyKey, const QString& plain)
{
    // The property's key is bound to the value, and readDatabaseSecret has to pass the same one: a
    // value stored under a renamed property no longer deciphers.
    return SecretCipher::encipher(key, plain, propertyKey.toUtf8());
}

bool isUnderDatabaseKey(const QString& stored, const DatabaseKeyRecord& record)
{
    // Compares key ids only, so it also answers when the key itself is not on this workstation. Of
    // the fingerprint "0123456789abcdef" the first four bytes count, 01 23 45 67.
    return record.named() && SecretCipher::isOwnForm(stored) &&
           SecretCipher::storedKeyId(stored) == QByteArray::fromHex(record.fingerprint.toLatin1()).left(4);
}

StoredSecret readDatabaseSecret(CipherKey kind, const QString& propertyKey, const QString& stored,
                                const DatabaseKeyRecord& record)
{
    if (isUnderDatabaseKey(stored, record)) {
        StoredSecret secret;
        const QByteArray key = databaseKey(record);
        if (key.isEmpty()) {
            secret.state = StoredSecret::State::OtherKeyFile;
            // With the record at hand, unreadableSecretText can name the missing file and the
            // workstation that made it.
            secret.missingKey = record;
            return secret;
        }
        // takeDeciphered gets this by reference, so it sees the text that decipher writes in the
        // same call.
        QString plain;
        // Damaged also when the value of another secret was put in its place.
        takeDeciphered(SecretCipher::decipher(key, stored, plain, propertyKey.toUtf8()), plain, secret);
        return secret;
    }
    // The former forms: in clear, the former cipher, or this cipher under a workstation's own key.
    StoredSecret secret = readSecret(kind, stored);
    // readSecret does not mark a value in this cipher's form as old, but in a database one under a
    // workstation's own key is: other workstations cannot read it.
    if (secret.state == StoredSecret::State::Read)
        secret.oldForm = true;
    return secret;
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
    // An empty result means that nothing was enciphered; a caller must not store it as if it were
    // the secret.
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
        // The keys are copied under the lock and the deciphering is done outside it.
        QMutexLocker lock(&keyMutex);
        const InstalledKeys& loaded = loadedKeys();
        key = loaded.current[int(kind)];
        formerKey = loaded.former[int(kind)];
        formerPresent = loaded.formerPresent[int(kind)];
    }
    if (SecretCipher::isOwnForm(stored)) {
        QString plain;
        takeDeciphered(SecretCipher::decipher(key, stored, plain), plain, secret);
        return secret;
    }
    secret.oldForm = true;
    // Assumed for both older forms, and taken back below when the former cipher cannot read the
    // value.
    secret.state = StoredSecret::State::Read;
    // A value kept in clear by older data is used as it is.
    if (!looksFormerCipher(stored)) {
        secret.value = stored;
        return secret;
    }
    // Without a former key this runs with 0, and formerPresent then keeps its output from being
    // used.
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

// The state is dropped here: an unreadable secret looks like an empty one. Use readSecret where
// the difference matters.
QString decipherSecret(CipherKey kind, const QString& stored) { return readSecret(kind, stored).value; }

bool keyFileFound()
{
    QMutexLocker lock(&keyMutex);
    // Tells how things stood when the keys were loaded: a file that keyForStoring creates later in
    // the run does not change the answer. keyFileState looks at the disk each time.
    return loadedKeys().fileFound;
}

QString unreadableSecretText(const StoredSecret& secret, const QString& what)
{
    // An empty text means that there is nothing to report.
    switch (secret.state) {
    case StoredSecret::State::Empty:
    case StoredSecret::State::Read:
        return QString();
    case StoredSecret::State::OtherKeyFile:
        // Only readDatabaseSecret names a missing key; otherwise the workstation's own key file is
        // the one to copy.
        if (secret.missingKey.named())
            return what + QStringLiteral(": ") + missingDatabaseKeyText(secret.missingKey);
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "%1: the stored value cannot be read on this workstation, because it was saved with another key "
                   "file. Copy the key file %2 from the workstation that saved it, or enter the value again.")
            .arg(what, QDir::toNativeSeparators(cipherKeyFile()));
    case StoredSecret::State::Damaged:
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "%1: the stored value was changed after it was saved, so it is not used. Enter the value again.")
            .arg(what);
    case StoredSecret::State::NoCipher:
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "%1: the stored value cannot be read, because the OpenSSL library (libcrypto) cannot be loaded.")
            .arg(what);
    }
    return QString();
}

KeyFileState keyFileState()
{
    const QFileInfo info(cipherKeyFile());
    if (!info.exists())
        return KeyFileState::Missing;
    QFile file(info.filePath());
    // Opening the file is the test, so whatever keeps this user from reading it counts. A folder
    // of that name is Unreadable too, not Missing.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return KeyFileState::Unreadable;
    return KeyFileState::Ready;
}

// Judges by the form alone, so it needs no key and does not tell whether the value can be read.
bool looksEnciphered(const QString& stored) { return SecretCipher::isOwnForm(stored) || looksFormerCipher(stored); }

bool keyFileUsable()
{
    const QString path = cipherKeyFile();
    const QString title = QCoreApplication::translate("Main", "Error");
    // Only an unreadable file stops the program. A missing one is left to confirmNewKeys, and a
    // damaged key is reported, one message for each, while the other keys stay usable.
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
            // An empty entry is a key not made yet; only a text that fails its check is damaged.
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
    // Asks only when there was no key file at start. The state is the caller's and is changed
    // below.
    if (stateAtStart != KeyFileState::Missing)
        return true;
    // Keys made in this run (by the connection dialog on a first start) read what was enciphered
    // since; without a key file nothing enciphered can be read. Reading never makes the file.
    const bool keysNow = keyFileState() == KeyFileState::Ready;
    // A secret is orphaned when it looks enciphered and no key here reads it. Values in clear
    // never count, and without a key file the reading is not even tried.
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
    // The question is answered: a later call with the same state returns true at once.
    stateAtStart = KeyFileState::Ready;
    return true;
}

} // namespace TB
