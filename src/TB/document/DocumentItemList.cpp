#include "TB/document/DocumentItemList.h"

#include "TB/document/IdListQuery.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace TB {

namespace {

// One statement per chunk: the lines with their remark rows joined (a line without remarks
// comes once, with a null remark key), the ids bound one by one.
bool loadChunk(const QSqlDatabase& db, const QList<int>& ids, QHash<int, DocumentItemList>& lines, QString& error, bool asNew,
               DocumentFields fields)
{
    const SqlTable<DocumentItem>& table = DocumentItem::tableOf(fields);
    // Qualified by the alias L: the joined remark rows have columns of the same names.
    const QStringList names = table.columnNames();
    const QString columns = QStringLiteral("L.") + names.join(QStringLiteral(",L."));
    const bool remarks = fields != DocumentFields::Amounts;
    QSqlQuery select(db);
    const QString head = QStringLiteral("SELECT ") + columns +
                         (remarks ? QStringLiteral(",M.FAZONOSITO,M.FSOR FROM TBIZONYLATTETEL L LEFT JOIN TBIZTETELMEGJEGYZ M"
                                                   " ON M.FBIZONYLATTETEL = L.FAZONOSITO")
                                  : QStringLiteral(" FROM TBIZONYLATTETEL L")) +
                         QStringLiteral(" WHERE L.FBIZONYLATFEJ >= ? AND L.FBIZONYLATFEJ <= ? AND L.FBIZONYLATFEJ IN");
    const QString tail = remarks ? QStringLiteral(" ORDER BY L.FAFA DESC, L.FAZONOSITO ASC, M.FAZONOSITO ASC")
                                 : QStringLiteral(" ORDER BY L.FAFA DESC, L.FAZONOSITO ASC");
    // The bounds select nothing the list does not; they keep PostgreSQL on the index where a
    // freshly filled table has no statistics yet and a long list alone is planned as a full scan.
    const auto [lowest, highest] = std::minmax_element(ids.cbegin(), ids.cend());
    if (!execForIds(db, select, head, ids, tail, {*lowest, *highest})) {
        error = QCoreApplication::translate("DocumentItemList", "There are no document item with for the specified header") +
                QLatin1Char('\n') + Statement::describe(select.lastError(), db);
        return false;
    }
    for (int id : ids)
        lines.insert(id, DocumentItemList(id));
    const int remarkKey = int(names.size());
    DocumentItem* line = nullptr;
    int lineId = 0;
    int header = 0;
    DocumentItemList* list = nullptr;
    // The rows of one line come together: the order puts the line key before the remark key.
    while (select.next()) {
        const int id = select.value(0).toInt();
        if (!line || id != lineId) {
            const int headerId = select.value(1).toInt();
            if (!list || headerId != header) {
                list = &lines[headerId];
                header = headerId;
                // Most documents have a few lines: room for them at once rather than a new
                // array (and a copy of the lines read) for each of the first ones.
                list->reserve(4);
            }
            line = &list->emplaceBack();
            table.readRow(select, *line);
            lineId = id;
        }
        if (remarks && !select.isNull(remarkKey))
            line->remarkLines().append(select.value(remarkKey + 1).toString());
    }
    if (asNew)
        for (int id : ids)
            for (DocumentItem& item : lines[id])
                item.setId(0);
    return true;
}
}

DocumentItemList::DocumentItemList(int headerId) : header(headerId) {}

bool DocumentItemList::loadFromDB(const QSqlDatabase& db, QString& error, bool asNew)
{
    clear();
    error.clear();
    QHash<int, DocumentItemList> lines;
    if (!loadForHeaders(db, {header}, lines, error, asNew))
        return false;
    *this = lines.value(header, DocumentItemList(header));
    return true;
}

bool DocumentItemList::loadForHeaders(const QSqlDatabase& db, const QList<int>& headerIds, QHash<int, DocumentItemList>& lines,
                                      QString& error, bool asNew, DocumentFields fields)
{
    error.clear();
    for (int start = 0; start < headerIds.size(); start += maxIdsPerStatement)
        if (!loadChunk(db, headerIds.mid(start, maxIdsPerStatement), lines, error, asNew, fields))
            return false;
    return true;
}

bool DocumentItemList::insertToDB(const QSqlDatabase& db, const QString& user, QString& error)
{
    error.clear();
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    Statement insert(db, DocumentItem::table().insertStatement(kind));
    Statement remarks(db, DocumentItem::remarkInsertStatement());
    for (DocumentItem& line : *this) {
        line.setHeaderId(header);
        if (!line.insertRow(insert, kind, user, error) || !line.insertRemarks(remarks, user, error))
            return false;
    }
    return true;
}

bool DocumentItemList::deleteFromDB(const QSqlDatabase& db, QString& error) const
{
    error.clear();
    // The range of the lines' ids lets every kind find the remarks through their index: MariaDB
    // and Firebird would otherwise read every remark of every document to test it against the
    // lines. The header row is held by the save, so no line comes or goes meanwhile.
    Statement range(db, QStringLiteral("SELECT MIN(FAZONOSITO), MAX(FAZONOSITO) FROM TBIZONYLATTETEL"
                                       " WHERE FBIZONYLATFEJ = :BIZONYLATFEJ"));
    range.bind(QStringLiteral(":BIZONYLATFEJ"), header);
    if (!range.exec(error))
        return false;
    if (!range.next() || range.value(0).isNull())
        return true;
    const QVariant lowest = range.value(0);
    const QVariant highest = range.value(1);
    range.finish();
    Statement remarks(db, QStringLiteral("DELETE FROM TBIZTETELMEGJEGYZ WHERE FBIZONYLATTETEL >= :LOWEST"
                                         " AND FBIZONYLATTETEL <= :HIGHEST AND FBIZONYLATTETEL IN"
                                         " (SELECT FAZONOSITO FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = :BIZONYLATFEJ)"));
    remarks.bind(QStringLiteral(":LOWEST"), lowest)
        .bind(QStringLiteral(":HIGHEST"), highest)
        .bind(QStringLiteral(":BIZONYLATFEJ"), header);
    if (!remarks.exec(error))
        return false;
    Statement lines(db, QStringLiteral("DELETE FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = :BIZONYLATFEJ"));
    lines.bind(QStringLiteral(":BIZONYLATFEJ"), header);
    return lines.exec(error);
}

} // namespace TB
