#pragma once

#include "TB/secrets/CipherKeys.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace TB {

// The secrets among the system properties: the SMTP password, and of each service of the tax
// authority the technical user's password, the signing and the exchange key. Each is stored
// enciphered under the key the database names (DatabaseKey.h), bound to its property; the forms
// older data kept (in clear, the former cipher, a workstation's own key of its kind) are read and
// stored anew in the current form.
struct SecretProperty
{
    const QString& key;
    // The workstation key its older forms were kept under.
    CipherKey kind;
    // The name the user knows it by, translated in the context "TB::Settings".
    const char* name;
};
const QList<SecretProperty>& secretProperties();
// The secret stored in the property of the key; null when the property holds no secret.
const SecretProperty* secretPropertyOf(const QString& key);

// The secret as read from the property's stored text, the database naming the record's key: an
// empty secret when nothing is stored or the property holds no secret.
StoredSecret readSecretProperty(const QString& key, const QString& stored, const DatabaseKeyRecord& record);
// Whether two stored values of the property are one value: a secret enciphered anew (with a
// fresh nonce) is the same while it reads the same.
bool sameStoredValue(const QString& key, const QVariant& one, const QVariant& other, const DatabaseKeyRecord& record);

// Stores anew in the database the secrets held in an older form that can be read here: each is
// written once, by an UPDATE guarded by the stored text it replaces, so that workstations doing it
// at once write it once between them. They go under the key the database names; while it names
// none, this workstation makes one and names it in the same transaction, unless another
// workstation named its own first. A workstation that lacks the named key writes nothing.
// texts: the stored texts as this workstation read them, by property key (every secret and
// SECRETS_KEY); each this call wrote, or read again, is replaced by what is stored now, and its
// key added to changed. renewed receives how many this call wrote.
bool renewStoredSecrets(QSqlDatabase db, QHash<QString, QString>& texts, QStringList& changed, int& renewed, QString& errorText);

} // namespace TB
