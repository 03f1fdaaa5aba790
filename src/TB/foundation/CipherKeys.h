#pragma once

#include <QString>
#include <QtGlobal>

namespace TB {

// The installation's keys of the string cipher, one per kind of stored secret. They live in a
// key file of the settings folder ("cipherkeys.ini", readable by its owner only), created with
// random keys on first use. Workstations that share a database must share the SMTP and
// technical-user keys: copy the file.
enum class CipherKey { ConnectionPassword, LoginPassword, SmtpPassword, TechnicalUser };

quint64 cipherKey(CipherKey kind);

// The key file in use; tests point it elsewhere. Changing it forgets the keys already read.
void setCipherKeyFile(const QString& path);
QString cipherKeyFile();

// Enciphers a secret for storage, and reads a stored one back (an older plain value is
// returned unchanged).
QString encipherSecret(CipherKey kind, const QString& plain);
QString decipherSecret(CipherKey kind, const QString& stored);

// The key file as start-up finds it, before anything has made keys.
enum class KeyFileState { Ready, Missing, Unreadable };
KeyFileState keyFileState();
// Whether a stored text was made by the cipher (an older plain value was not).
bool looksEnciphered(const QString& stored);
// Start-up's checks before stored secrets are read. A key file that cannot be read is reported
// and stops the start (false); damaged keys are reported. A key file that was missing at start
// while enciphered secrets exist is reported, and the user decides whether to go on with new
// keys (false: stop).
bool keyFileUsable();
bool confirmNewKeys(KeyFileState stateAtStart, const QStringList& storedSecrets);

} // namespace TB
