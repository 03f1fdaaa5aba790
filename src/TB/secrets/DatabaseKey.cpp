/*
 * Keeps the key under which a database's secrets are enciphered: the database holds a record
 * naming the key by fingerprint, while the key's bytes stay in memory and in a key file on the
 * workstation. Reading a secret goes from the key id in the stored text to the named key, then to
 * deciphering bound to the property key. A new key is first made in memory, then claimed in the
 * database by a guarded update, and its file is written inside that transaction, so a caller must
 * drop the file when the transaction fails. One mutex guards the keys in memory.
 */
#include "TB/secrets/DatabaseKey.h"

#include "TB/foundation/LoggedInRights.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/SystemProperty.h"
#include "TB/secrets/OwnerOnlyFile.h"
#include "TB/secrets/SecretCipher.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlError>
#include <QSysInfo>
#include <QtDebug>

namespace TB {

namespace {

// A check value of the key, never the key: its first four bytes are the key id its values carry.
QString fingerprintOf(const QByteArray& key)
{
    // The fixed prefix keeps this value apart from a plain hash of the key. Changing it would
    // change the fingerprints, so existing key files and database records would no longer match.
    const QByteArray hash = QCryptographicHash::hash(QByteArrayLiteral("tallowbridge key id") + key, QCryptographicHash::Sha256);
    // Eight bytes give 16 lower-case hex digits, the form DatabaseKeyRecord::parse insists on.
    return QString::fromLatin1(hash.left(8).toHex());
}

// Derived from the workstation's key file, so setCipherKeyFile moves the database key files along
// with it.
QString keyFolder() { return QFileInfo(cipherKeyFile()).absolutePath(); }

// Guards databaseKeys. It is not recursive: code that holds it must not call databaseKey,
// makeDatabaseKey, keepDatabaseKey or forgetDatabaseKeys, which lock it themselves.
QMutex databaseKeyMutex;
// The database keys found or made, by fingerprint: a key once read stays the same.
QHash<QString, QByteArray> databaseKeys;

// The key file of the fingerprint as this workstation finds it; key is set when it is usable.
OwnerOnlyFile readDatabaseKeyFile(const QString& fingerprint, QByteArray& key, bool& damaged)
{
    // Both outputs are reset first, so an early return leaves an empty key that is not called
    // damaged.
    key.clear();
    damaged = false;
    QByteArray content;
    const OwnerOnlyFile found = readOwnerOnlyFile(databaseKeyFile(fingerprint), 4096, content);
    if (found != OwnerOnlyFile::Read)
        return found;
    // Cut short, emptied, changed or renamed: not the key the database names.
    damaged = true;
    // The first line that starts with "Key=" decides; the "#" lines written by keepDatabaseKey are
    // passed over. Without such a line the file stays damaged.
    for (const QByteArray& line : content.split('\n')) {
        if (!line.startsWith("Key="))
            continue;
        const QByteArray hexKey = line.mid(4).trimmed();
        const QByteArray read = QByteArray::fromHex(hexKey);
        // fromHex skips characters that are not hex digits, so the bytes are turned back to hex
        // and compared: "0g1" would not come back as it was written. The fingerprint then ties the
        // content to the file's name, which catches a key file renamed for another key.
        if (read.size() == SecretCipher::kKeyLength && read.toHex() == hexKey.toLower() && fingerprintOf(read) == fingerprint) {
            key = read;
            damaged = false;
        }
        break;
    }
    // Read is returned for a damaged file too, so callers must look at damaged as well.
    return found;
}

// The semicolon separates the fields of the stored record. Removing it here also keeps this name
// comparable with the one a record made here carries.
QString thisWorkstation() { return QSysInfo::machineHostName().remove(QLatin1Char(';')); }

QString otherKeyTakenText()
{
    return QCoreApplication::translate("TB::Settings", "Another workstation has meanwhile chosen the key of the stored passwords "
                                                       "and keys of the database. Nothing was saved: enter the passwords and "
                                                       "keys again.");
}

// Told to a save that would replace or drop a key which the database already named when the save's
// object read it; otherKeyTakenText is for a key that appeared since.
QString keyNotBySaveText()
{
    return QCoreApplication::translate("TB::Settings", "The key of the stored passwords and keys is replaced only by an "
                                                       "administrator starting afresh with a new key. Nothing was saved.");
}
} // namespace

// A key made but not yet written by keepDatabaseKey is lost for good here; the others are read
// again from their files when next asked for.
void forgetDatabaseKeys()
{
    QMutexLocker lock(&databaseKeyMutex);
    databaseKeys.clear();
}

// The fingerprint goes into the path unchanged. In a record that came through parse it is 16 hex
// digits, so it holds no path separator.
QString databaseKeyFile(const QString& fingerprint)
{
    return keyFolder() + QStringLiteral("/databasekey-") + fingerprint + QStringLiteral(".key");
}

QByteArray databaseKey(const DatabaseKeyRecord& record)
{
    if (!record.named())
        return QByteArray();
    // Held while the file is read too, so two threads asking for the same key do not both read it.
    QMutexLocker lock(&databaseKeyMutex);
    const auto known = databaseKeys.constFind(record.fingerprint);
    if (known != databaseKeys.constEnd())
        return *known;
    QByteArray key;
    bool damaged = false;
    // A failure is not remembered: a key file copied into the folder while the program runs is
    // found at the next call.
    if (readDatabaseKeyFile(record.fingerprint, key, damaged) != OwnerOnlyFile::Read || damaged)
        return QByteArray();
    databaseKeys.insert(record.fingerprint, key);
    return key;
}

// The returned record carries no key, only its name. Until keepDatabaseKey succeeds, the key
// exists in memory alone, and nothing enciphered under it can be read after the run ends.
DatabaseKeyRecord makeDatabaseKey()
{
    const QByteArray key = SecretCipher::newKey();
    DatabaseKeyRecord made;
    made.fingerprint = fingerprintOf(key);
    made.made = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    made.workstation = thisWorkstation();
    QMutexLocker lock(&databaseKeyMutex);
    databaseKeys.insert(made.fingerprint, key);
    return made;
}

// Takes the key from memory and does not look in the folder, so the key must have been made or
// read in this run, by makeDatabaseKey or databaseKey.
bool keepDatabaseKey(const DatabaseKeyRecord& record, QString& errorText)
{
    QByteArray key;
    {
        // Locked just for the lookup; the file is written after the mutex is released.
        QMutexLocker lock(&databaseKeyMutex);
        key = databaseKeys.value(record.fingerprint);
    }
    const QString path = databaseKeyFile(record.fingerprint);
    const QByteArray content = "# The key of the secrets stored in a database, made on " + record.workstation.toUtf8() + " on " +
                               record.made.toUtf8() +
                               ".\n# Every workstation of that database needs a copy.\nKey=" + key.toHex() + "\n";
    QString why;
    // The empty key is tested before the write, so an unknown fingerprint never leaves a file with
    // an empty "Key=" line.
    if (key.isEmpty() || !writeOwnerOnlyFile(path, content, why)) {
        errorText = QCoreApplication::translate("TB::CipherKeys", "The key file %1 cannot be written: %2")
                        .arg(QDir::toNativeSeparators(path), why);
        return false;
    }
    return true;
}

// Removes the file but not the key in memory, which stays known until forgetDatabaseKeys.
void dropDatabaseKey(const DatabaseKeyRecord& record)
{
    if (record.named())
        QFile::remove(databaseKeyFile(record.fingerprint));
}

// Looks at the file anew to choose the sentence: open to others first, then a file that is there
// but unusable, and last a file that is not there, worded by which workstation made the key.
QString missingDatabaseKeyText(const DatabaseKeyRecord& record)
{
    const QString fileName = QStringLiteral("databasekey-") + record.fingerprint + QStringLiteral(".key");
    const QString path = databaseKeyFile(record.fingerprint);
    const QString folder = QDir::toNativeSeparators(keyFolder());
    QByteArray key;
    bool damaged = false;
    const OwnerOnlyFile found = readDatabaseKeyFile(record.fingerprint, key, damaged);
    // Returned without the advice to start afresh: the file exists, and its owner can make it
    // usable.
    if (found == OwnerOnlyFile::OthersMayRead)
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "The key file %1 of the stored passwords and keys of the database can be read by other users of this "
                   "computer, and this user cannot make it readable by its owner only, so it is not used. Have its owner "
                   "make it so (for example: chmod 600 %1), then try again.")
            .arg(QDir::toNativeSeparators(path));
    const QString afresh = QCoreApplication::translate(
        "TB::CipherKeys", "If no copy of the file is left anywhere, an administrator can start afresh with a new key in System > "
                          "Settings (\"Start afresh with a new key...\"); the stored passwords and keys are then entered again.");
    // The file is there, but not usable: said as what is wrong with it, never as missing.
    QString there;
    if (found == OwnerOnlyFile::Read && damaged)
        there = QCoreApplication::translate(
            "TB::CipherKeys",
            "The key file %1 of the stored passwords and keys of the database is in the folder %2, but it is damaged: it does "
            "not hold the database's key %3, so the stored passwords and keys cannot be used or stored anew here. Replace it "
            "with an undamaged copy: restore the file from a backup, or copy it from another workstation of this database "
            "(readable by its owner only), then try again.");
    else if (found == OwnerOnlyFile::NotAFile)
        there = QCoreApplication::translate(
            "TB::CipherKeys",
            "In the folder %2, in the place of the key file %1 of the stored passwords and keys of the database (its key %3), "
            "there is a folder or another entry that is not a file, so it is not used: the stored passwords and keys cannot "
            "be used or stored anew here. Remove it and put the key file there (restored from a backup, or copied from "
            "another workstation of this database, readable by its owner only), then try again.");
    else if (found == OwnerOnlyFile::Link)
        there = QCoreApplication::translate(
            "TB::CipherKeys",
            "In the folder %2 the key file %1 of the stored passwords and keys of the database (its key %3) is a link to "
            "another place; a key file is read only as a file of its own, never through a link, so it is not used: the "
            "stored passwords and keys cannot be used or stored anew here. Replace the link with the key file itself "
            "(readable by its owner only), then try again.");
    else if (found == OwnerOnlyFile::Unreadable)
        there = QCoreApplication::translate(
            "TB::CipherKeys",
            "In the folder %2 the key file %1 of the stored passwords and keys of the database (its key %3) cannot be read by "
            "this user of the computer, so it is not used: the stored passwords and keys cannot be used or stored anew here. "
            "Make it a file of this user, readable by its owner only, then try again.");
    // The texts above share one numbering, %1 file name, %2 folder, %3 fingerprint, whatever order
    // they use them in. The arguments are filled in together, so a "%1" within a folder's name is
    // not replaced in turn.
    if (!there.isEmpty())
        return there.arg(fileName, folder, record.fingerprint) + QLatin1Char(' ') + afresh;
    // The workstation that made the key is sent to its backup or to another copy; any other is
    // sent to the maker.
    if (record.workstation == thisWorkstation())
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "The stored passwords and keys of the database are enciphered with its key %1, made on this workstation "
                   "(\"%2\") on %3, but its key file %4 is no longer in the folder %5: they cannot be used or stored anew "
                   "here. Restore the file from a backup, or copy it from another workstation of this database (readable by "
                   "its owner only), then try again.")
                   .arg(record.fingerprint, record.workstation, record.made, fileName, folder) +
               QLatin1Char(' ') + afresh;
    return QCoreApplication::translate(
               "TB::CipherKeys",
               "The stored passwords and keys of the database are enciphered with its key %1, made on the workstation "
               "\"%2\" on %3, and this workstation does not hold it: they cannot be used or stored anew here. Copy the key "
               "file %4 from that workstation into the folder %5 of this one (readable by its owner only), then try again.")
               .arg(record.fingerprint, record.workstation, record.made, fileName, folder) +
           QLatin1Char(' ') + afresh;
}

// Compares key ids without needing the key. With the fingerprint 0123456789abcdef the id is its
// first four bytes, 01 23 45 67. A match tells which key the text claims, not that it can be
// deciphered.
bool isUnderDatabaseKey(const QString& stored, const DatabaseKeyRecord& record)
{
    return record.named() && SecretCipher::isOwnForm(stored) &&
           SecretCipher::storedKeyId(stored) == QByteArray::fromHex(record.fingerprint.toLatin1()).left(4);
}

// The property key is bound in as associated data, and readDatabaseSecret must pass the same
// bytes. Renaming a property therefore makes its stored value unreadable.
QString encipherDatabaseSecret(const QByteArray& key, const QString& propertyKey, const QString& plain)
{
    return SecretCipher::encipher(key, plain, propertyKey.toUtf8());
}

StoredSecret readDatabaseSecret(CipherKey kind, const QString& propertyKey, const QString& stored,
                                const DatabaseKeyRecord& record)
{
    if (isUnderDatabaseKey(stored, record)) {
        StoredSecret secret;
        const QByteArray key = databaseKey(record);
        if (key.isEmpty()) {
            // The missing key goes along with the state, which lets unreadableSecretText name the
            // database's key file instead of the workstation's.
            secret.state = StoredSecret::State::OtherKeyFile;
            secret.missingKey = record;
            return secret;
        }
        // Damaged also when the value of another secret was put in its place.
        return readUnderKey(key, stored, propertyKey.toUtf8());
    }
    // The former forms: in clear, the former cipher, or this cipher under a workstation's own key.
    StoredSecret secret = readSecret(kind, stored);
    // Marked even when readSecret found the current cipher, since a workstation's own key is a
    // former form for a database secret. Empty and unreadable values are left as readSecret
    // returned them.
    if (secret.state == StoredSecret::State::Read)
        secret.oldForm = true;
    return secret;
}

QString unreadableSecretText(const StoredSecret& secret, const QString& what)
{
    switch (secret.state) {
    case StoredSecret::State::Empty:
    case StoredSecret::State::Read:
        return QString();
    case StoredSecret::State::OtherKeyFile:
        // This state has two causes: with a named missingKey the database's key is lacking,
        // otherwise the value was saved under another workstation's key file.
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
    case StoredSecret::State::KeyFileUnusable:
        return what + QStringLiteral(": ") + keyFileProblem();
    case StoredSecret::State::NoCipher:
        return QCoreApplication::translate(
                   "TB::CipherKeys",
                   "%1: the stored value cannot be read, because the OpenSSL library (libcrypto) cannot be loaded.")
            .arg(what);
    }
    return QString();
}

AttemptResult claimDatabaseKey(const QSqlDatabase& db, const QString& expected, const DatabaseKeyRecord& record, bool& taken,
                               QString& error)
{
    taken = false;
    // NULL never equals anything in SQL, so "no key named" needs a statement of its own that
    // accepts both NULL and an empty text. Testing the old value within the update leaves no gap
    // between check and change.
    Statement claim(db, expected.isEmpty() ? QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = :SZOVEG"
                                                            " WHERE FKOD = :KOD AND (FSZOVEG IS NULL OR FSZOVEG = '')")
                                           : QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = :SZOVEG"
                                                            " WHERE FKOD = :KOD AND FSZOVEG = :EXPECTED"));
    claim.bind(QStringLiteral(":SZOVEG"), record.text()).bind(QStringLiteral(":KOD"), SECRETS_KEY);
    if (!expected.isEmpty())
        claim.bind(QStringLiteral(":EXPECTED"), expected);
    if (!claim.exec(error))
        return attemptOfWrite(db, false, claim.sqlQuery().lastError());
    // No changed row means that the database names something else than expected, or has no such
    // row. That is no error: the result is Done with taken false, and the caller must look at
    // both.
    taken = claim.rowsAffected() == 1;
    // Written before the caller can commit, so a key whose file cannot be written is not left
    // named. taken is already true when this returns Failed.
    if (taken && !keepDatabaseKey(record, error))
        return AttemptResult::Failed;
    return AttemptResult::Done;
}

AttemptResult nameDatabaseKeyInSave(const QSqlDatabase& db, const DatabaseKeyRecord& named, const DatabaseKeyRecord& saved,
                                    bool savesKey, bool readNamedNone, const QStringList& savedTexts, bool& kept, bool& clashed,
                                    QString& error)
{
    // True when the save would change the key named. From none to A it names a key; from A to B,
    // or from A to none, it is refused below; from A to A there is nothing to do.
    const bool naming = savesKey && saved.fingerprint != named.fingerprint;
    if (naming && (named.named() || !saved.named())) {
        // A key named meanwhile by another workstation's first secret, or a save that would
        // replace or drop the key named.
        error = readNamedNone ? otherKeyTakenText() : keyNotBySaveText();
        clashed = readNamedNone;
        return AttemptResult::Failed;
    }
    // A secret enciphered under a key the database no longer names would be lost.
    const QString namedAfter = naming ? saved.fingerprint : named.fingerprint;
    for (const QString& text : savedTexts) {
        // Applies to a save that does not write the key's property: if its secrets were enciphered
        // under A while the database names B, storing them would leave texts that B cannot read.
        if (saved.fingerprint != namedAfter && isUnderDatabaseKey(text, saved)) {
            error = otherKeyTakenText();
            clashed = true;
            return AttemptResult::Failed;
        }
    }
    if (!naming)
        return AttemptResult::Done;
    // Named only while the database names none: two workstations storing their first secret at
    // once do not both win.
    if (databaseKey(saved).isEmpty()) {
        error = missingDatabaseKeyText(saved);
        return AttemptResult::Failed;
    }
    bool taken = false;
    const AttemptResult claimed = claimDatabaseKey(db, QString(), saved, taken, error);
    if (claimed != AttemptResult::Done)
        return claimed;
    // Set but never reset here, so a file kept in an earlier attempt is still known to the caller;
    // it must start as false.
    kept = kept || taken;
    // Another workstation named its key after named was read; the guarded update then changed no
    // row.
    if (!taken) {
        error = otherKeyTakenText();
        clashed = true;
        return AttemptResult::Failed;
    }
    return AttemptResult::Done;
}

// Gives up the secrets under the lost key for good. After the checks, one transaction names the
// new key and empties those secrets, so both happen or neither does. made is of use only when this
// returns true.
bool replaceLostDatabaseKey(QSqlDatabase db, const QString& expected, DatabaseKeyRecord& made, QStringList& emptied,
                            QString& errorText, bool* changedElsewhere)
{
    errorText.clear();
    emptied.clear();
    if (changedElsewhere)
        *changedElsewhere = false;
    // The right is the logged-in user's, whoever calls.
    if (!loggedInUserHolds(QStringLiteral("Admin"))) {
        errorText = QCoreApplication::translate("TB::Settings", "Only an administrator may start afresh with a new key of the "
                                                                "stored passwords and keys. Nothing was changed.");
        return false;
    }
    const DatabaseKeyRecord lost = DatabaseKeyRecord::parse(expected);
    if (!lost.named()) {
        errorText = QCoreApplication::translate("TB::Settings", "The database names no key of stored passwords and keys yet: "
                                                                "the first one stored names it. Nothing was changed.");
        return false;
    }
    // This also looks in the key folder, so a key file restored in the meantime stops the
    // replacement.
    if (!databaseKey(lost).isEmpty()) {
        errorText =
            QCoreApplication::translate("TB::Settings", "This workstation holds the key of the stored passwords and "
                                                        "keys of the database: nothing is lost, and nothing was changed.");
        return false;
    }
    // Made once, outside the transaction, so repeated attempts claim the same key and write the
    // same file.
    made = makeDatabaseKey();
    bool replaced = false;
    bool keyKept = false;
    const RetryOutcome outcome = runRetriedTransaction(
        db, defaultRetryLimitMs,
        [&](QString& error) {
            // The attempt may run again after a rollback, so the names gathered by the one before
            // are discarded.
            emptied.clear();
            // Every save of the settings takes the company row first: none of them stores a
            // secret under the lost key while it is replaced.
            Statement lock(db, QStringLiteral("UPDATE TBEALLIT SET FUSER = FUSER"));
            if (!lock.exec(error))
                return attemptOfWrite(db, false, lock.sqlQuery().lastError());
            const AttemptResult claimed = claimDatabaseKey(db, expected, made, replaced, error);
            // replaced tells of the latest attempt, keyKept of all of them: a file written in an
            // attempt that was rolled back must still be dropped at the end.
            keyKept = keyKept || replaced;
            // A claim that was not taken becomes Failed with no error text, and this pair is what
            // the end of the method recognizes as a change made elsewhere.
            if (claimed != AttemptResult::Done || !replaced)
                return claimed == AttemptResult::Done ? AttemptResult::Failed : claimed;
            // Whatever is stored under the lost key, among them secrets a later version keeps.
            QHash<QString, QString> underLostKey;
            // Picks by the key id in the text, not by a list of properties; values in clear or
            // under another key are left alone.
            const auto enciphered = [&lost](const QString&, const QString& text) { return isUnderDatabaseKey(text, lost); };
            if (!SystemProperty::readStoredTexts(db, enciphered, underLostKey, error))
                return AttemptResult::Failed;
            for (auto it = underLostKey.constBegin(); it != underLostKey.constEnd(); ++it) {
                // The old text is tested again, so a value that changed since it was read is not
                // emptied.
                Statement empty(
                    db, QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = '' WHERE FKOD = :KOD AND FSZOVEG = :LOST"));
                empty.bind(QStringLiteral(":KOD"), it.key()).bind(QStringLiteral(":LOST"), it.value());
                if (!empty.exec(error))
                    return attemptOfWrite(db, false, empty.sqlQuery().lastError());
                emptied << it.key();
            }
            return AttemptResult::Done;
        },
        errorText);
    if (outcome.last == AttemptResult::Done)
        return true;
    // The database did not take the key, so its file would belong to no database.
    if (keyKept)
        dropDatabaseKey(made);
    if (!replaced && errorText.isEmpty()) {
        errorText = QCoreApplication::translate("TB::Settings", "Another workstation has meanwhile changed the key of the "
                                                                "stored passwords and keys of the database. Nothing was "
                                                                "changed here.");
        if (changedElsewhere)
            *changedElsewhere = true;
    }
    return false;
}

} // namespace TB
