#include "MasterDataFixture.h"

#include "SharedDatabases.h"

namespace MasterData {

bool useDatabase(const QString& driver)
{
    static const QStringList masterTables{
        QStringLiteral("TAFATIPUSOK"), QStringLiteral("TCSOPORTOK"), QStringLiteral("TTIPUSOK"), QStringLiteral("TKOLTSEGHELYEK"),
        QStringLiteral("TFIZMOD"),     QStringLiteral("TORSZAGOK"),  QStringLiteral("TVALUTAK")};
    return SharedDatabases::use(driver, masterTables);
}

QSqlDatabase& db() { return SharedDatabases::db(); }

QDateTime stampTime() { return SharedDatabases::stampTime(); }

void actAs(const QString& userId, const QString& rights) { SharedDatabases::actAs(userId, rights); }

bool exec(const QString& sql, const QVariantList& values) { return SharedDatabases::exec(sql, values); }

QStringList rows(const QString& sql, const QVariantList& values) { return SharedDatabases::rows(sql, values); }

QVariant value(const QString& sql, const QVariantList& values) { return SharedDatabases::value(sql, values); }

int idOf(const QString& table, const QString& nameColumn, const QString& name)
{
    const QStringList found = rows(QStringLiteral("SELECT MAX(FAZONOSITO) FROM %1 WHERE %2 = ?").arg(table, nameColumn), {name});
    return found.isEmpty() ? -1 : found.first().toInt();
}

} // namespace MasterData