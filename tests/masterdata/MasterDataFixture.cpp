#include "MasterDataFixture.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

namespace MasterData {

namespace {
const char* const masterTables[] = {"TAFATIPUSOK", "TCSOPORTOK", "TTIPUSOK", "TKOLTSEGHELYEK",
                                    "TFIZMOD",     "TORSZAGOK",  "TVALUTAK"};
}

bool useDatabase(const QString& driver)
{
    if (!sharedCurrentDatabase(driver))
        return false;
    for (const char* table : masterTables)
        if (!exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    return true;
}

QSqlDatabase& db() { return TB::mainDatabase(); }

QDateTime stampTime() { return QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0)); }

void actAs(const QString& userId, const QString& rights)
{
    TB::currentUser = TB::User(userId, QString(), QString(), rights);
    TB::currentUserId = userId;
}

static bool run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!query.prepare(sql)) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (!query.exec()) {
        qWarning() << sql << query.lastError().text();
        return false;
    }
    return true;
}

bool exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    return run(query, sql, values);
}

QStringList rows(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    if (!run(query, sql, values))
        return {QStringLiteral("<error>")};
    QStringList result;
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.value(i).toString();
        result << columns.join(QLatin1Char('|'));
    }
    return result;
}

QVariant value(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    if (!run(query, sql, values) || !query.next())
        return QVariant();
    return query.value(0);
}

int idOf(const QString& table, const QString& nameColumn, const QString& name)
{
    const QStringList found = rows(QStringLiteral("SELECT MAX(FAZONOSITO) FROM %1 WHERE %2 = ?").arg(table, nameColumn), {name});
    return found.isEmpty() ? -1 : found.first().toInt();
}

} // namespace MasterData