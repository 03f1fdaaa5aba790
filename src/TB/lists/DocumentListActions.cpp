#include "TB/lists/DocumentListActions.h"

#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QSqlError>

namespace TB {
namespace DocumentListActions {

QString conflictText()
{
    return QCoreApplication::translate("TB::DocumentListActions",
                                       "The document was changed on another workstation. The list is refreshed.");
}

Outcome deleteUnfinished(const QSqlDatabase& db, int documentId, QString& error)
{
    DBConnection::Transaction transaction(db);
    if (!transaction.isActive()) {
        error = transaction.failure();
        return Outcome::Failed;
    }
    // Holds the row while it is still unfinished; a number given meanwhile leaves it alone.
    Statement claim(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = FSTATUS WHERE FAZONOSITO = :AZONOSITO"
                                       " AND (FSZSZAM < 0 OR FBIZTIP = 99)"));
    claim.bind(QStringLiteral(":AZONOSITO"), documentId);
    if (!claim.execChanging(error))
        return error.isEmpty() ? Outcome::Conflict : Outcome::Failed;
    Document document;
    if (!document.loadFromDB(documentId, false, false, db, error))
        return Outcome::Failed;
    if (!document.deleteFromDB(false, db, error))
        return Outcome::Failed;
    if (!transaction.commit()) {
        error = transaction.failure();
        return Outcome::Failed;
    }
    return Outcome::Done;
}

Outcome setPaid(const QSqlDatabase& db, int documentId, const QString& userId, QString& error)
{
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :STATUS, FIDO = :IDO, FUSER = :USERID"
                                        " WHERE FAZONOSITO = :AZONOSITO AND FBIZTIP = :BIZTIP AND FSZSZAM > 0"
                                        " AND FTIPUS = :TIPUS AND COALESCE(FSTATUS, 0) = :UNPAID"));
    update.bind(QStringLiteral(":STATUS"), int(Document::Payed))
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), userId)
        .bind(QStringLiteral(":AZONOSITO"), documentId)
        .bind(QStringLiteral(":BIZTIP"), int(Document::Invoice))
        .bind(QStringLiteral(":TIPUS"), int(Document::Normal))
        .bind(QStringLiteral(":UNPAID"), 0);
    if (!update.execChanging(error))
        return error.isEmpty() ? Outcome::Conflict : Outcome::Failed;
    return Outcome::Done;
}

} // namespace DocumentListActions
} // namespace TB
