#pragma once

#include "TB/foundation/RetriedTransaction.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/secrets/DatabaseKeyRecord.h"

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

// The secrets a database holds (the SMTP password, the technical user's password, the signing and
// exchange keys) are enciphered under one key of that database, whatever workstation stores them.
// The database names it (DatabaseKeyRecord); the key itself is kept only in a key file of its own
// ("databasekey-<fingerprint>.key") in the settings folder of each workstation that uses the
// database, beside the workstation's key list.

// ---- the key files ----

// The key the record names, from this workstation's key folder; empty when the folder lacks it.
// Reading never makes a file. A key file that others may read is made its owner's only first,
// and not used when that cannot be done.
QByteArray databaseKey(const DatabaseKeyRecord& record);
QString databaseKeyFile(const QString& fingerprint);
// Makes a new key, known to this run only: its file is written by keepDatabaseKey once a
// database names it, so that no key file is left for a key that no database names.
DatabaseKeyRecord makeDatabaseKey();
// Keeps a key made here in a key file of its own (readable by its owner only); false with a
// sentence when the file cannot be written.
bool keepDatabaseKey(const DatabaseKeyRecord& record, QString& errorText);
// Removes the file of a key made here that the database did not take.
void dropDatabaseKey(const DatabaseKeyRecord& record);
// What a workstation that cannot use the database's key is told: which key file to copy or
// restore, and where, or why the file there is not used; and that an administrator can start
// afresh when no copy is left.
QString missingDatabaseKeyText(const DatabaseKeyRecord& record);
// The database keys read or made stay known to the run until this.
void forgetDatabaseKeys();
// Whether a stored text is enciphered under the key the record names.
bool isUnderDatabaseKey(const QString& stored, const DatabaseKeyRecord& record);

// ---- the secrets under it ----

// A secret of the database, stored under the property key it is bound to: values under the named
// key are read with the property key as associated data; the former forms (in clear, the former
// cipher, this cipher under a workstation's own key) are read as before and marked oldForm.
StoredSecret readDatabaseSecret(CipherKey kind, const QString& propertyKey, const QString& stored,
                                const DatabaseKeyRecord& record);
QString encipherDatabaseSecret(const QByteArray& key, const QString& propertyKey, const QString& plain);

// Why a stored secret cannot be used, as a sentence that begins with what names it (which key
// file to copy or restore, and where); empty when it can be.
QString unreadableSecretText(const StoredSecret& secret, const QString& what);

// ---- the key the database names ----

// Names the database's key of its secrets: one guarded statement, which changes the row only
// while the database names what was read (expected; empty: none). taken tells whether this
// workstation's key is the one named now; its file is then kept, in the same transaction, so
// that a key file exists only for a key a database names.
AttemptResult claimDatabaseKey(const QSqlDatabase& db, const QString& expected, const DatabaseKeyRecord& record, bool& taken,
                               QString& error);

// The key in a save of the settings, inside its transaction: a save names the key its secrets
// were enciphered under (saved; savesKey: the save writes the key's property) only while the
// database names none (named), and never replaces or drops the key named, nor stores a secret
// (savedTexts: the stored texts it writes) under a key the database does not name after it.
// readNamedNone: the save's object read the database while it named no key. kept tells that
// this call kept the key's file, which the caller drops when its transaction does not commit;
// clashed that another workstation named a key meanwhile.
AttemptResult nameDatabaseKeyInSave(const QSqlDatabase& db, const DatabaseKeyRecord& named, const DatabaseKeyRecord& saved,
                                    bool savesKey, bool readNamedNone, const QStringList& savedTexts, bool& kept, bool& clashed,
                                    QString& error);

// Starting afresh when the key the database names (expected: its text as read) is lost: the
// database names a new key made here (made), and every stored secret under the lost key is
// emptied (emptied: their property keys), to be entered again; the key file is written only for
// the key named. An administrator's action, refused with a sentence to anyone else, and when this
// workstation holds the named key. The key is replaced only if the database still names the
// expected one (changedElsewhere tells it did not).
bool replaceLostDatabaseKey(QSqlDatabase db, const QString& expected, DatabaseKeyRecord& made, QStringList& emptied,
                            QString& errorText, bool* changedElsewhere);

} // namespace TB
