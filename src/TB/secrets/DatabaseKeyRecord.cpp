/*
 * Turns the record of a database's key into its stored text and back, where a text without a whole
 * fingerprint counts as naming no key.
 */
#include "TB/secrets/DatabaseKeyRecord.h"

#include <QRegularExpression>

namespace TB {

DatabaseKeyRecord DatabaseKeyRecord::parse(const QString& stored)
{
    DatabaseKeyRecord record;
    const QString fingerprint = stored.section(QLatin1Char(';'), 0, 0).trimmed();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{16}$"));
    if (!hex.match(fingerprint).hasMatch())
        return record;
    record.fingerprint = fingerprint;
    record.made = stored.section(QLatin1Char(';'), 1, 1).trimmed();
    // Takes everything after the second semicolon, so "a;b" stays whole.
    record.workstation = stored.section(QLatin1Char(';'), 2).trimmed();
    return record;
}

QString DatabaseKeyRecord::text() const
{
    return named() ? fingerprint + QLatin1Char(';') + made + QLatin1Char(';') + workstation : QString();
}

} // namespace TB
