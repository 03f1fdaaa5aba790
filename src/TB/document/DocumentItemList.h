#pragma once

#include "TB/document/DocumentItem.h"
#include "TB/foundation/AbstractList.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TB {

// The lines of one document, in the order they are loaded: highest VAT rate first, then by id.
// The print layouts rely on that order to close one subtotal per rate.
class DocumentItemList : public AbstractList<DocumentItem>
{
public:
    explicit DocumentItemList(int headerId = -1);

    int headerId() const { return header; }
    void setHeaderId(int id) { header = id; }

    // Replaces the lines by the stored lines of headerId with their remark lines. asNew gives
    // every line id 0, so that the next save inserts them.
    bool loadFromDB(const QSqlDatabase& db, QString& error, bool asNew = false);

    // The stored lines of many documents at once, grouped by header id: one statement (lines
    // with their remark rows) per chunk of at most maxIdsPerStatement headers, with the order
    // and values of loadFromDB.
    // Less than All reads the columns of DocumentItem::tableOf (every extent reads the line's own
    // VAT treatment); Amounts reads no remark lines either.
    static bool loadForHeaders(const QSqlDatabase& db, const QList<int>& headerIds, QHash<int, DocumentItemList>& lines,
                               QString& error, bool asNew = false, DocumentFields fields = DocumentFields::All);

    // Writes every line as a new row of headerId with its remark rows (the document's save
    // has deleted the old ones). Each line takes the id of its new row.
    bool insertToDB(const QSqlDatabase& db, const QString& user, QString& error);
    // Deletes the remark rows and the line rows stored for headerId.
    bool deleteFromDB(const QSqlDatabase& db, QString& error) const;

    static constexpr int maxIdsPerStatement = 500;

private:
    int header;
};

} // namespace TB
