#pragma once

#include "TB/secrets/DatabaseKeyRecord.h"

#include <QList>
#include <QString>

namespace TB {

// The installation's keys of the secrets kept at rest, one per kind of stored secret. They live
// in a key file of the settings folder ("cipherkeys.ini", readable by its owner only): a 256-bit
// key per kind, made at random on first use, and the 64-bit keys of the former cipher, kept only
// to read values stored before. Workstations that share a database must share the SMTP and
// technical-user keys: copy the file. It is read and written on the file itself, never through
// a link in its place (as the database's key files, OwnerOnlyFile.h).
enum class CipherKey { ConnectionPassword, LoginPassword, SmtpPassword, TechnicalUser };

// The key file in use; tests point it elsewhere. Changing it forgets the workstation's keys
// already read; the database keys read or made stay known until forgetDatabaseKeys.
void setCipherKeyFile(const QString& path);
QString cipherKeyFile();

// A stored secret as it is read back.
struct StoredSecret
{
    // KeyFileUnusable: enciphered, while the key file is not used (keyFileProblem says why).
    enum class State { Empty, Read, OtherKeyFile, Damaged, NoCipher, KeyFileUnusable };
    State state = State::Empty;
    // The secret when read; empty otherwise.
    QString value;
    // Kept in clear or under the former cipher: stored anew at the next save.
    bool oldForm = false;
    // Enciphered under the database's key, which this workstation lacks.
    DatabaseKeyRecord missingKey;

    bool readable() const { return state == State::Empty || state == State::Read; }
};

// Enciphers a secret for storage (empty when the cipher cannot be used, which the log says). The
// workstation's key of the kind is made and kept in the key file when it has none.
QString encipherSecret(CipherKey kind, const QString& plain);
StoredSecret readSecret(CipherKey kind, const QString& stored);
// The secret, or an empty text when it cannot be read.
QString decipherSecret(CipherKey kind, const QString& stored);
// A stored text of the current cipher's form read under the key, bound to the associated data.
StoredSecret readUnderKey(const QByteArray& key, const QString& stored, const QByteArray& associated = QByteArray());
// Whether the workstation's key file existed when its keys were read (reading never makes it).
bool keyFileFound();

// The key file as start-up finds it, before anything has made keys. Damaged: it holds no key
// (empty), or a line or a key that is not whole (cut short or changed). Only a Ready file's keys
// are used, and only a Ready or a Missing one is written.
enum class KeyFileState { Ready, Missing, Unreadable, Link, NotAFile, OthersMayRead, Damaged };
KeyFileState keyFileState();
// What is wrong with the key file whose keys are in use, as a sentence naming it and saying what
// to do; empty when it is Ready or Missing.
QString keyFileProblem();
// Whether a stored text was made by a cipher, this one or the former (an older plain value was
// not).
bool looksEnciphered(const QString& stored);
// Start-up's checks before stored secrets are read. A key file that cannot be used (a link, a
// folder, unreadable, open to others) is reported and stops the start (false). A damaged one is
// reported, and the user decides whether to go on with new keys (the damaged file is then
// renamed aside, never written over) or to stop (false).
bool keyFileUsable();
// A key file that was missing at start while enciphered secrets exist that the keys now in use
// cannot read is reported, and the user decides whether to go on with new keys (false: stop).
// Secrets enciphered in this run, under keys made in it, are no reason to ask. Once the user
// chose new keys, the state becomes Ready and nothing is asked again.
struct StoredSecretOfKind
{
    CipherKey kind;
    QString stored;
};
bool confirmNewKeys(KeyFileState& stateAtStart, const QList<StoredSecretOfKind>& storedSecrets);

} // namespace TB
