#pragma once

#include "TB/foundation/DBConnection.h"

#include <QLatin1String>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

namespace TB {

// Runs "head (?,?,...) tail" forward-only with one placeholder per id, the ids bound one by one
// (never SQL text) after the leading values, as the bulk loads of documents and their lines read
// a chunk of ids, on the database the query was made on. False when the database refused it; the
// query holds the error.
inline bool execForIds(const QSqlDatabase& database, QSqlQuery& query, const QString& head, const QList<int>& ids,
                       const QString& tail, const QVariantList& leading = {})
{
    QString marks;
    marks.reserve(2 * ids.size());
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks += i ? QLatin1String(",?") : QLatin1String("?");
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    DBConnection::BoundedWait wait(database);
    if (!query.prepare(head + QLatin1String(" (") + marks + QLatin1Char(')') + tail))
        return false;
    for (const QVariant& value : leading)
        query.addBindValue(value);
    for (int id : ids)
        query.addBindValue(id);
    return query.exec();
}

} // namespace TB
