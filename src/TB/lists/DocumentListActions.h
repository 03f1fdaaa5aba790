#pragma once

#include <QSqlDatabase>
#include <QString>

namespace TB {

// The changes the document lists make, each re-checked against the database by one guarded
// statement: the row the user clicked may have changed on another workstation since the list
// was read.
namespace DocumentListActions {

enum class Outcome { Done, Conflict, Failed };

// "The document was changed on another workstation. The list is refreshed."
QString conflictText();

// Deletes a document saved for continuation (negative number) or a pattern with its lines.
Outcome deleteUnfinished(const QSqlDatabase& db, int documentId, QString& error);
// Marks an issued, normal, unpaid invoice paid.
Outcome setPaid(const QSqlDatabase& db, int documentId, const QString& userId, QString& error);

} // namespace DocumentListActions
} // namespace TB
