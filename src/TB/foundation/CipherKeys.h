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

} // namespace TB
