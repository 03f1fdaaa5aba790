/*
 * Lists which system properties are secrets, reads and compares their stored texts, and moves
 * those in older forms to the current one in the database. Renewal first picks the older secrets
 * that can be read, then finds or makes the key, and writes all of them in one transaction that
 * may be tried several times. The caller's texts are changed only after the transaction is done,
 * or when the database has been read again. If another workstation names its key first, the work
 * starts over with that key.
 */
#include "TB/secrets/StoredSecrets.h"

#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/SystemProperty.h"
#include "TB/secrets/DatabaseKey.h"

#include <QPair>
#include <QSqlError>

namespace TB {

const QList<SecretProperty>& secretProperties()
{
    // Built once and never changed, so pointers to its elements stay valid while the program runs;
    // secretPropertyOf() and the renewal below hand them around. The names are only marked for
    // translation here and are translated when shown.
    static const QList<SecretProperty> secrets{
        {SMTP_PASWORD, CipherKey::SmtpPassword, QT_TRANSLATE_NOOP("TB::Settings", "SMTP password")},
        {NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, CipherKey::TechnicalUser,
         QT_TRANSLATE_NOOP("TB::Settings", "Password of the technical user")},
        {NAV_ONLINE_INVOICE_XML_SIGNING_KEY, CipherKey::TechnicalUser, QT_TRANSLATE_NOOP("TB::Settings", "XML signing key")},
        {NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY, CipherKey::TechnicalUser, QT_TRANSLATE_NOOP("TB::Settings", "XML exchange key")},
        {NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2, CipherKey::TechnicalUser,
         QT_TRANSLATE_NOOP("TB::Settings", "Password of the technical user")},
        {NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2, CipherKey::TechnicalUser, QT_TRANSLATE_NOOP("TB::Settings", "XML signing key")},
        {NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2, CipherKey::TechnicalUser, QT_TRANSLATE_NOOP("TB::Settings", "XML exchange key")},
    };
    return secrets;
}

const SecretProperty* secretPropertyOf(const QString& key)
{
    for (const SecretProperty& secret : secretProperties())
        if (secret.key == key)
            return &secret;
    return nullptr;
}

StoredSecret readSecretProperty(const QString& key, const QString& stored, const DatabaseKeyRecord& record)
{
    const SecretProperty* secret = secretPropertyOf(key);
    if (!secret || stored.trimmed().isEmpty())
        return StoredSecret();
    return readDatabaseSecret(secret->kind, key, stored, record);
}

// Two different texts that both read as "abc" are the same value. A secret that cannot be read
// equals only the identical text, as nothing else can be said of it.
bool sameStoredValue(const QString& key, const QVariant& one, const QVariant& other, const DatabaseKeyRecord& record)
{
    if (one == other)
        return true;
    const SecretProperty* secret = secretPropertyOf(key);
    if (!secret)
        return false;
    // Returns whether the value is known. A blank text is known and empty, so "" and " " compare
    // as the same.
    const auto plain = [secret, &key, &record](const QVariant& stored, QString& value) {
        if (stored.toString().trimmed().isEmpty())
            return true;
        const StoredSecret read = readDatabaseSecret(secret->kind, key, stored.toString(), record);
        value = read.value;
        return read.state == StoredSecret::State::Read;
    };
    QString first, second;
    return plain(one, first) && plain(other, second) && first == second;
}

bool renewStoredSecrets(QSqlDatabase db, QHash<QString, QString>& texts, QStringList& changed, int& renewed, QString& errorText)
{
    // These two start anew, but changed is only added to: the call of itself further down relies
    // on keeping the keys gathered before it.
    renewed = 0;
    errorText.clear();
    const auto secretOf = [&texts](const QString& key) {
        return readSecretProperty(key, texts.value(key), DatabaseKeyRecord::parse(texts.value(SECRETS_KEY)));
    };
    QList<const SecretProperty*> older;
    for (const SecretProperty& secret : secretProperties()) {
        const StoredSecret stored = secretOf(secret.key);
        if (stored.oldForm && stored.state == StoredSecret::State::Read)
            older << &secret;
    }
    // Nothing to do, and no key to make, while no secret is kept in a former form.
    if (older.isEmpty())
        return true;
    DatabaseKeyRecord record = DatabaseKeyRecord::parse(texts.value(SECRETS_KEY));
    // The first workstation to store a secret of this database makes its key.
    const bool madeHere = !record.named();
    if (madeHere)
        record = makeDatabaseKey();
    // A workstation without the database's key renews nothing: what it wrote nobody could read.
    const QByteArray cipherKey = databaseKey(record);
    // This counts as success with nothing renewed, since the older forms stay readable as they
    // are.
    if (cipherKey.isEmpty())
        return true;
    QList<QPair<QString, QString>> written;
    bool lost = false;
    bool keyKept = false;
    const RetryOutcome outcome = runRetriedTransaction(
        db, defaultRetryLimitMs,
        [&](QString& error) {
            // The function may run again after a failed attempt, whose writes do not stand, so
            // what it noted must go as well. keyKept is not reset: a key taken in an earlier
            // attempt must still be dropped if the last one fails.
            written.clear();
            lost = false;
            if (madeHere) {
                bool taken = false;
                // The key is claimed before any secret is written under it, in the same
                // transaction, so the database cannot end up with values under a key it does not
                // name.
                const AttemptResult claimed = claimDatabaseKey(db, QString(), record, taken, error);
                keyKept = keyKept || taken;
                if (claimed != AttemptResult::Done)
                    return claimed;
                if (!taken) {
                    // Sets this outcome apart from a real database error, as both end the attempt
                    // as Failed.
                    lost = true;
                    return AttemptResult::Failed;
                }
            }
            for (const SecretProperty* secret : std::as_const(older)) {
                const QString former = texts.value(secret->key);
                const QString current = encipherDatabaseSecret(cipherKey, secret->key, secretOf(secret->key).value);
                // A secret that could not be enciphered keeps its older text, and the others are
                // still renewed.
                if (current.isEmpty())
                    continue;
                Statement renew(db, QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = :SZOVEG"
                                                   " WHERE FKOD = :KOD AND FSZOVEG = :FORMER"));
                renew.bind(QStringLiteral(":SZOVEG"), current)
                    .bind(QStringLiteral(":KOD"), secret->key)
                    .bind(QStringLiteral(":FORMER"), former);
                if (!renew.exec(error))
                    return attemptOfWrite(db, false, renew.sqlQuery().lastError());
                // None: another workstation renewed or changed it since this object read it.
                if (renew.rowsAffected() > 0)
                    written.append({secret->key, current});
            }
            return AttemptResult::Done;
        },
        errorText);
    // A key this call made and the database did not take leaves no file behind.
    if (keyKept && outcome.last != AttemptResult::Done)
        dropDatabaseKey(record);
    if (lost) {
        // Another workstation named its key first: the database's is used from now on when this
        // workstation holds it.
        errorText.clear();
        QHash<QString, QString> stored;
        const auto secretOrKey = [](const QString& key, const QString&) { return key == SECRETS_KEY || secretPropertyOf(key); };
        if (!SystemProperty::readStoredTexts(db, secretOrKey, stored, errorText))
            return false;
        // What was read before the other workstation's change is replaced, so that the next round
        // compares and guards with the texts stored now.
        for (auto it = stored.constBegin(); it != stored.constEnd(); ++it) {
            texts.insert(it.key(), it.value());
            changed << it.key();
        }
        // Without the other workstation's key there is nothing more to do here, and that is
        // success. With it, the record is named in the second round, so no key is made and this
        // branch is not entered again.
        return databaseKey(DatabaseKeyRecord::parse(texts.value(SECRETS_KEY))).isEmpty() ||
               renewStoredSecrets(db, texts, changed, renewed, errorText);
    }
    if (outcome.last != AttemptResult::Done)
        return false;
    if (madeHere) {
        texts.insert(SECRETS_KEY, record.text());
        changed << SECRETS_KEY;
    }
    // Only secrets whose row was really changed are reported. Of three older ones with one changed
    // elsewhere meanwhile, written holds two, renewed becomes 2, and the third keeps its former
    // text in texts. A key named here is added to changed but not counted in renewed.
    for (const auto& [key, value] : std::as_const(written)) {
        texts.insert(key, value);
        changed << key;
    }
    renewed = int(written.size());
    return true;
}

} // namespace TB
