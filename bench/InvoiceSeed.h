#pragma once

// Invoices in bulk for the benchmarks that work on many: one saved invoice copied by statements
// that copy its rows, far faster than saving each.

#include "DocumentFixture.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>

namespace Bench {

// The columns of a table but its key and the named ones, joined for a copying INSERT.
inline QStringList columnsBut(const QString& table, const QStringList& excluded)
{
    QStringList columns;
    QSqlRecord record = TB::mainDatabase().record(table);
    if (record.isEmpty())
        record = TB::mainDatabase().record(table.toLower());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        if (name != QLatin1String("FAZONOSITO") && !excluded.contains(name))
            columns << name;
    }
    return columns;
}

inline bool runSeeding(QSqlQuery& query)
{
    if (query.exec())
        return true;
    std::fprintf(stderr, "seed: %s\n", qPrintable(query.lastError().text()));
    return false;
}

// Copies one saved invoice with 3 lines count times on the main connection: serial numbers 2..,
// issue dates spread over the last five months.
inline bool seedInvoices(int count)
{
    TB::Document model = Docs::invoice(3);
    if (!Docs::save(model))
        return false;
    const QStringList heads =
        columnsBut(QStringLiteral("TBIZONYLATFEJ"), {QStringLiteral("FSZSZAM"), QStringLiteral("FKIALLDATUM")});
    const QStringList lines = columnsBut(QStringLiteral("TBIZONYLATTETEL"), {QStringLiteral("FBIZONYLATFEJ")});
    TB::DBConnection::Transaction transaction(TB::mainDbConnection);
    QSqlQuery head(TB::mainDatabase());
    QSqlQuery line(TB::mainDatabase());
    const bool returning = TB::mainDbConnection.kind() && TB::mainDbConnection.kind()->driver == QLatin1String("QIBASE");
    if (!head.prepare(QStringLiteral("INSERT INTO TBIZONYLATFEJ (") + heads.join(QLatin1Char(',')) +
                      QStringLiteral(", FSZSZAM, FKIALLDATUM) SELECT ") + heads.join(QLatin1Char(',')) +
                      QStringLiteral(", ?, ? FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?") +
                      (returning ? QStringLiteral(" RETURNING FAZONOSITO") : QString())) ||
        !line.prepare(QStringLiteral("INSERT INTO TBIZONYLATTETEL (") + lines.join(QLatin1Char(',')) +
                      QStringLiteral(", FBIZONYLATFEJ) SELECT ") + lines.join(QLatin1Char(',')) +
                      QStringLiteral(", ? FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = ?"))) {
        std::fprintf(stderr, "seed: %s %s\n", qPrintable(head.lastError().text()), qPrintable(line.lastError().text()));
        return false;
    }
    const QDate today = TB::currentDateTime().date();
    for (int i = 0; i < count - 1; ++i) {
        head.addBindValue(i + 2);
        head.addBindValue(today.addDays(-(i % 150)));
        head.addBindValue(model.getId());
        if (!runSeeding(head))
            return false;
        const QVariant id = returning && head.next() ? head.value(0) : head.lastInsertId();
        line.addBindValue(id);
        line.addBindValue(model.getId());
        if (!runSeeding(line))
            return false;
    }
    return transaction.commit();
}

} // namespace Bench
