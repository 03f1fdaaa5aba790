/*
 * Gives the settings object its secrets in readable form while its properties hold only the stored
 * texts. Reading takes a property's text and the key record kept in SECRETS_KEY and has them
 * deciphered; writing enciphers first and sets the property after. A value that cannot be
 * enciphered leaves the property alone and puts the reason into unstoredSecrets, which
 * unstoredSecretError() turns into a message. Work on the database itself is passed to free
 * functions, and the object then adopts the texts they report as stored.
 */
#include "TB/foundation/Settings.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/secrets/StoredSecrets.h"

#include <QCoreApplication>
#include <QMutexLocker>

// The settings' stored secrets, kept with the key custody so that the settings object stays free
// of it.
namespace TB {

QList<StoredSecretOfKind> Settings::secretsOutsideDatabaseKey() const
{
    const DatabaseKeyRecord record = secretsKey();
    QList<StoredSecretOfKind> secrets;
    for (const SecretProperty& secret : secretProperties()) {
        const QString stored = getProperty(secret.key).toString();
        if (!isUnderDatabaseKey(stored, record))
            secrets.append({secret.kind, stored});
    }
    return secrets;
}

// Parsed from the property at each call, so a key named by keyForStoringSecrets() counts from the
// next read on.
DatabaseKeyRecord Settings::secretsKey() const { return DatabaseKeyRecord::parse(getProperty(SECRETS_KEY).toString()); }

StoredSecret Settings::storedSecret(const QString& key) const
{
    return readSecretProperty(key, getProperty(key).toString(), secretsKey());
}

// Only the value comes back, with no sign of whether reading failed; secretError() and
// isSecretUndecipherable() tell that.
QString Settings::secretProperty(const QString& key) const { return storedSecret(key).value; }

// A key that is not among the secret properties is ignored, so nothing meant to be secret lands in
// an ordinary property in clear.
void Settings::setSecretProperty(const QString& key, const QString& value)
{
    const SecretProperty* secret = secretPropertyOf(key);
    if (!secret)
        return;
    QMutexLocker lock(objectMutex.get());
    // A reason left by an earlier try is dropped first, so that it cannot block a save after a
    // good value or an emptied one.
    unstoredSecrets.remove(key);
    // A value of blanks only empties the secret, which needs no key and makes none. Any other
    // value is enciphered as given, with the spaces around it.
    if (value.trimmed().isEmpty()) {
        setProperty(key, QString());
        return;
    }
    QString why;
    const QByteArray cipherKey = keyForStoringSecrets(why);
    const QString stored = cipherKey.isEmpty() ? QString() : encipherDatabaseSecret(cipherKey, key, value);
    // Never under another key than the database's, nor in clear: the value stays as it was, and
    // a save refuses, saying why.
    if (stored.isEmpty()) {
        // A reason from the key lookup goes first; without one, the fault is taken to be in the
        // enciphering.
        unstoredSecrets.insert(key, !why.isEmpty()
                                        ? why
                                        : QCoreApplication::translate("TB::Settings", "The OpenSSL library (libcrypto) cannot be "
                                                                                      "loaded, so nothing can be enciphered."));
        return;
    }
    setProperty(key, stored);
}

// A named key that this workstation lacks gives an empty key and the reason, and never a new key:
// secrets under two keys could not be read with the one record. When no key is named, the first
// secret makes one and puts it into SECRETS_KEY, so the second secret finds it named and uses the
// same.
QByteArray Settings::keyForStoringSecrets(QString& errorText)
{
    errorText.clear();
    DatabaseKeyRecord record = secretsKey();
    if (record.named()) {
        const QByteArray key = databaseKey(record);
        if (key.isEmpty())
            errorText = missingDatabaseKeyText(record);
        return key;
    }
    // The database names no key yet: this object names one made here, and the save that stores
    // the first secret names it in the database (and writes its file), unless another
    // workstation did first.
    record = makeDatabaseKey();
    setProperty(SECRETS_KEY, record.text());
    return databaseKey(record);
}

// A database that names no key yet is not an error; only a named key that cannot be had here is.
QString Settings::secretsKeyError() const
{
    const DatabaseKeyRecord record = secretsKey();
    return record.named() && databaseKey(record).isEmpty() ? missingDatabaseKeyText(record) : QString();
}

QString Settings::secretError(const QString& key) const
{
    const QString name = secretName(key);
    return name.isEmpty() ? QString() : unreadableSecretText(storedSecret(key), name);
}

QString Settings::secretName(const QString& key) const
{
    const SecretProperty* secret = secretPropertyOf(key);
    if (!secret)
        return QString();
    const QString name = QCoreApplication::translate("TB::Settings", secret->name);
    // The two services' sets have the same names: the service tells them apart.
    for (const bool testService : {false, true})
        for (const CredentialPart part : {CredentialPart::Password, CredentialPart::SigningKey, CredentialPart::ExchangeKey})
            if (credentialKey(testService, part) == key)
                return testService ? QCoreApplication::translate("TB::Settings", "%1 of the test service").arg(name)
                                   : QCoreApplication::translate("TB::Settings", "%1 of the production service").arg(name);
    return name;
}

bool Settings::isSecretUndecipherable(const QString& key) const { return !storedSecret(key).readable(); }

// Works on this object's properties only, while renewStoredSecretForms() writes to the database.
// When no key is named yet, the first secret in an older form makes one through
// setSecretProperty().
void Settings::renewSecretForms()
{
    // Without the database's key they stay in the form they are, still read.
    if (!secretsKeyError().isEmpty())
        return;
    for (const SecretProperty& secret : secretProperties()) {
        const StoredSecret stored = storedSecret(secret.key);
        // A secret that could not be read is left as it is: storing its value would overwrite the
        // text that the right key may still open.
        if (stored.oldForm && stored.state == StoredSecret::State::Read)
            setSecretProperty(secret.key, stored.value);
    }
}

bool Settings::renewStoredSecretForms(QSqlDatabase db, int& renewed, QString& errorText)
{
    QHash<QString, QString> texts;
    texts.insert(SECRETS_KEY, getProperty(SECRETS_KEY).toString());
    for (const SecretProperty& secret : secretProperties())
        texts.insert(secret.key, getProperty(secret.key).toString());
    QStringList changed;
    const bool renewedAll = renewStoredSecrets(db, texts, changed, renewed, errorText);
    // Adopted even when the call failed, since changed names only texts known to be in the
    // database, such as those read again after another workstation named its key.
    for (const QString& key : std::as_const(changed))
        adoptStored(key, texts.value(key));
    return renewedAll;
}

QStringList Settings::secretsUnderMissingKey() const
{
    QStringList names;
    for (const SecretProperty& secret : secretProperties())
        if (storedSecret(secret.key).missingKey.named())
            names << secretName(secret.key);
    return names;
}

bool Settings::startAfreshWithNewKey(QSqlDatabase db, QString& errorText, bool* changedElsewhere)
{
    DatabaseKeyRecord made;
    QStringList emptied;
    if (!replaceLostDatabaseKey(db, getProperty(SECRETS_KEY).toString(), made, emptied, errorText, changedElsewhere))
        return false;
    // The object changes only after the database did, so a failed call leaves the former record
    // and texts in it.
    adoptStored(SECRETS_KEY, made.text());
    for (const QString& key : std::as_const(emptied))
        adoptStored(key, QString());
    return true;
}

// Gives the first reason in the order of secretProperties(), not all of them. A null onlyKeys asks
// about every secret; otherwise a secret outside the list does not hold up the save.
QString Settings::unstoredSecretError(const QStringList* onlyKeys) const
{
    for (const SecretProperty& secret : secretProperties()) {
        const QString why = unstoredSecrets.value(secret.key);
        if (!why.isEmpty() && (!onlyKeys || onlyKeys->contains(secret.key)))
            return QCoreApplication::translate("TB::Settings", "%1: the value entered cannot be stored, so nothing was saved. %2")
                .arg(secretName(secret.key), why);
    }
    return QString();
}

bool Settings::isSameStoredValue(const QString& key, const QVariant& one, const QVariant& other) const
{
    return sameStoredValue(key, one, other, secretsKey());
}

// The record of stored is the database's side and this object's own is the one to be named. A null
// asRead counts as not knowing that the database named no key when it was read.
AttemptResult Settings::nameSecretsKeyInSave(const QSqlDatabase& db, const Settings& stored, const Settings* asRead,
                                             const QStringList& keys, bool& kept, bool& clashed, QString& error) const
{
    QStringList savedTexts;
    for (const QString& key : keys)
        savedTexts << getProperty(key).toString();
    return nameDatabaseKeyInSave(db, stored.secretsKey(), secretsKey(), keys.contains(SECRETS_KEY),
                                 asRead && !asRead->secretsKey().named(), savedTexts, kept, clashed, error);
}

void Settings::dropSecretsKeyFile() const { dropDatabaseKey(secretsKey()); }

} // namespace TB
