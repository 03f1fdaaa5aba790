#include "TB/foundation/ConnectionParameters.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/secrets/DatabaseKey.h"

#include <QCoreApplication>

// The connection's password, kept with the key custody so that the connection's parameters stay
// free of it.
namespace TB {

QString ConnectionParameters::password() const { return decipherSecret(CipherKey::ConnectionPassword, enciphered); }

QString ConnectionParameters::passwordError() const
{
    return unreadableSecretText(readSecret(CipherKey::ConnectionPassword, enciphered),
                                QCoreApplication::translate("Main", "Database password"));
}

void ConnectionParameters::setPassword(const QString& plain)
{
    enciphered = plain.isEmpty() ? QString() : encipherSecret(CipherKey::ConnectionPassword, plain);
}

} // namespace TB
