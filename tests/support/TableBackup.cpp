/*
 * Copies whole tables into memory and later writes them back to the database. take() records
 * column names and rows for each table, and restore() deletes and reinserts them in two
 * transactions, in the order restoreTurn() sets. Tables of the same turn keep the order in which
 * take() was given them.
 */
#include "TableBackup.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace {

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values = {})
{
    if (!query.prepare(sql)) {
        qWarning().noquote() << sql << query.lastError().text();
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    if (query.exec())
        return true;
    qWarning().noquote() << sql << query.lastError().text();
    return false;
}

// When the table goes back: the tables that hold data first (0), then what the database keeps
// of their writes: the partners' log (1) before the counters (2), since a counter's row made anew
// counts on from the log.
int restoreTurn(const QString& table)
{
    if (table.compare(QLatin1String("TPARTNERVALTOZASOK"), Qt::CaseInsensitive) == 0)
        return 1;
    return table.compare(QLatin1String("TVALTOZASOK"), Qt::CaseInsensitive) == 0 ? 2 : 0;
}

} // namespace

bool TableBackup::take(const QSqlDatabase& db, const QStringList& names)
{
    // A new backup replaces the earlier one instead of adding to it.
    tables.clear();
    for (const QString& name : names) {
        QSqlQuery query(db);
        if (!run(query, QStringLiteral("SELECT * FROM ") + name))
            return false;
        Table table{name, {}, {}};
        // The names come from the result itself, so they stand in the same order as the values of
        // each row.
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            table.columns << record.fieldName(i);
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < record.count(); ++i)
                row << query.value(i);
            table.rows << row;
        }
        tables << table;
    }
    return true;
}

bool TableBackup::restore(const QSqlDatabase& db) const
{
    // The copy refers to the same connection; it is needed because transaction() and commit() are
    // not const.
    QSqlDatabase writing = db;
    // The data in a transaction of its own, whose triggers fire; then the rest.
    for (const QList<int>& turns : {QList<int>{0}, QList<int>{1, 2}}) {
        if (!writing.transaction())
            return false;
        QSqlQuery query(writing);
        bool good = true;
        for (const int turn : turns) {
            // The first failed statement ends the loop through good, and later turns do nothing
            // either.
            for (auto table = tables.cbegin(); good && table != tables.cend(); ++table) {
                if (restoreTurn(table->name) != turn)
                    continue;
                good = run(query, QStringLiteral("DELETE FROM ") + table->name);
                QStringList marks;
                for (qsizetype i = 0; i < table->columns.size(); ++i)
                    marks << QStringLiteral("?");
                const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(table->name, table->columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
                for (const QVariantList& row : table->rows)
                    good = good && run(query, insert, row);
            }
        }
        // Releases the statement first, as an active one can keep some drivers from ending the
        // transaction.
        query.finish();
        if (!good) {
            // Undoes the current pass only: if the second fails, the data of the first stays
            // restored.
            writing.rollback();
            return false;
        }
        if (!writing.commit())
            return false;
    }
    return true;
}
