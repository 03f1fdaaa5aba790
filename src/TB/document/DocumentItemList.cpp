#include "TB/document/DocumentItemList.h"

#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/masterdata/Vat.h"

#include <QCoreApplication>
#include <QStringList>

namespace TB {

namespace {
// ":H0,:H1,..." for a chunk of ids, bound one by one: the values never become SQL text.
QString placeholders(int count)
{
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i)
        names << QStringLiteral(":H%1").arg(i);
    return names.join(QLatin1Char(','));
}

void bindIds(Statement& statement, const QList<int>& ids)
{
    for (int i = 0; i < ids.size(); ++i)
        statement.bind(QStringLiteral(":H%1").arg(i), ids.at(i));
}

// The exemption code is not stored with a line: it comes from the rate of the VAT list. A rate
// the list no longer holds keeps the line's stored name and percentage, with a negative id
// made from the percentage and no exemption.
void takeExemption(DocumentItem& line, const VatList& vats)
{
    for (const Vat& rate : vats) {
        if (rate.getId() == line.vat().getId()) {
            line.vat().setExemption(rate.exemption());
            return;
        }
    }
    line.vat().setId(-int(line.vat().percentage()));
    line.vat().setExemption(0);
}

bool loadChunk(const QSqlDatabase& db, const QList<int>& ids, const VatList& vats,
               QHash<int, DocumentItemList>& lines, QString& error, bool asNew)
{
    const QString in = placeholders(ids.size());
    Statement select(db, DocumentItem::table().selectStatement(QStringLiteral("WHERE FBIZONYLATFEJ IN (") + in
                                                               + QStringLiteral(") ORDER BY FAFA DESC, FAZONOSITO ASC")));
    select.sqlQuery().setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    bindIds(select, ids);
    if (!select.exec(error)) {
        error = QCoreApplication::translate("DocumentItemList", "There are no document item with for the specified header")
                + QLatin1Char('\n') + error;
        return false;
    }
    for (int id : ids)
        lines.insert(id, DocumentItemList(id));
    QHash<int, QPair<DocumentItemList*, int>> positions; // line id -> its list and index
    while (select.next()) {
        const int header = select.value(1).toInt();
        DocumentItemList& list = lines[header];
        list.append(DocumentItem());
        DocumentItem& line = list.last();
        DocumentItem::table().readRow(select.sqlQuery(), line);
        takeExemption(line, vats);
        positions.insert(line.getId(), qMakePair(&list, int(list.size()) - 1));
    }
    select.finish();

    Statement remarks(db, QStringLiteral("SELECT FBIZONYLATTETEL, FSOR FROM TBIZTETELMEGJEGYZ WHERE FBIZONYLATTETEL IN"
                                         " (SELECT FAZONOSITO FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ IN (")
                                  + in + QStringLiteral(")) ORDER BY FAZONOSITO"));
    bindIds(remarks, ids);
    if (!remarks.exec(error))
        return false;
    while (remarks.next()) {
        const auto position = positions.constFind(remarks.value(0).toInt());
        if (position != positions.constEnd())
            (*position->first)[position->second].remarkLines().append(remarks.value(1).toString());
    }
    if (asNew)
        for (int id : ids)
            for (DocumentItem& line : lines[id])
                line.setId(0);
    return true;
}
}

DocumentItemList::DocumentItemList(int headerId) : header(headerId), vats(vatListSnapshot())
{
}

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

bool DocumentItemList::loadForHeaders(const QSqlDatabase& db, const QList<int>& headerIds,
                                      QHash<int, DocumentItemList>& lines, QString& error, bool asNew)
{
    error.clear();
    const std::shared_ptr<const VatList> vats = vatListSnapshot();
    for (int start = 0; start < headerIds.size(); start += maxIdsPerStatement)
        if (!loadChunk(db, headerIds.mid(start, maxIdsPerStatement), *vats, lines, error, asNew))
            return false;
    for (DocumentItemList& list : lines)
        list.vats = vats;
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
    Statement remarks(db, QStringLiteral("DELETE FROM TBIZTETELMEGJEGYZ WHERE FBIZONYLATTETEL IN"
                                         " (SELECT FAZONOSITO FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = :BIZONYLATFEJ)"));
    remarks.bind(QStringLiteral(":BIZONYLATFEJ"), header);
    if (!remarks.exec(error))
        return false;
    Statement lines(db, QStringLiteral("DELETE FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = :BIZONYLATFEJ"));
    lines.bind(QStringLiteral(":BIZONYLATFEJ"), header);
    return lines.exec(error);
}

} // namespace TB
