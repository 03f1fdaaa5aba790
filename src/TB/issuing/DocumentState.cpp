/*
 * Deletes stored documents, changes their state and keeps their printed count, all on the header
 * table TBIZONYLATFEJ. remove() and setState() first test what the object read from its row, then
 * test the row again in the WHERE clause, since another workstation may have written it in
 * between. When such a write matches no row, storedRow() reads the row afresh to find the reason
 * to tell. Printed copies are added and taken back as differences in SQL, so that the counts of
 * several workstations add up. Failures come back through error; execChanging() failing with an
 * empty error means that no row matched.
 */
#include "TB/issuing/DocumentState.h"

#include "TB/document/DocumentTexts.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/User.h"

#include <QCoreApplication>

namespace TB {

namespace {
// Why a write is refused.
const char* const issuedText = QT_TRANSLATE_NOOP("Document", "The invoice has been issued: it cannot be changed or "
                                                             "deleted, only cancelled by a storno invoice.");
const char* const readOnlyText = QT_TRANSLATE_NOOP("Document", "The document is invoiced or deleted: it cannot be changed.");
const char* const changedElsewhereText = QT_TRANSLATE_NOOP("Document", "The document was changed on another workstation "
                                                                       "meanwhile. Load it again and repeat your change.");

// A number of zero or below does not make an invoice issued: with -7 it can still be deleted, with
// 7 it cannot.
bool isStoredRowIssued(int type, int serial) { return type == Document::Invoice && serial > 0; }

bool isReadOnlyState(int state) { return state == Document::Invoiced || state == Document::Deleted; }
} // namespace

// The condition for the WHERE clause of a guarded write; the caller must bind :STOREDSZSZAM to the
// number the object read. NULL columns count as 0. The literals repeat the rules of
// isStoredRowIssued() and isReadOnlyState(), so a change to either belongs here too.
QString DocumentState::writableRow()
{
    // Not renumbered by another workstation, not an issued invoice, not invoiced or deleted.
    return QStringLiteral("COALESCE(FSZSZAM, 0) = :STOREDSZSZAM AND NOT (COALESCE(FBIZTIP, 0) = 1 AND COALESCE(FSZSZAM, 0) > 0)"
                          " AND COALESCE(FSTATUS, 0) <> 4 AND COALESCE(FSTATUS, 0) <> 5");
}

// The early test, made without the database, from the number and state last read from the row. A
// document without an id has no row yet and passes. The row may have changed since, so a pass does
// not replace the guard in the statement.
bool DocumentState::refusedBeforeWrite(const Document& document, QString& error)
{
    if (document.getId() > 0 && isStoredRowIssued(document.d.type, document.d.storedSerialNumber)) {
        error = trDocument(issuedText);
        return true;
    }
    if (document.getId() > 0 && isReadOnlyState(document.d.storedState)) {
        error = trDocument(readOnlyText);
        return true;
    }
    return false;
}

// Classifies the row after a guarded write has missed it. Issued is tested before ReadOnly, so an
// issued invoice that is also in a read-only state is reported as issued. Changed is what remains:
// the row is there and writable by itself, but no longer as the object knew it.
DocumentState::StoredRow DocumentState::storedRow(const Document& document, const QSqlDatabase& db, QString& error)
{
    Statement select(db, QStringLiteral("SELECT FBIZTIP, FSZSZAM, FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), document.getId());
    if (!select.exec(error))
        return StoredRow::Unreadable;
    if (!select.next())
        return StoredRow::Missing;
    if (isStoredRowIssued(select.value(0).toInt(), select.value(1).toInt()))
        return StoredRow::Issued;
    if (isReadOnlyState(select.value(2).toInt()))
        return StoredRow::ReadOnly;
    return StoredRow::Changed;
}

bool DocumentState::refusedByStoredState(const Document& document, const QSqlDatabase& db, QString& error)
{
    switch (storedRow(document, db, error)) {
    case StoredRow::Missing:
        // A row that is already gone is no refusal: the deletion goes on and clears whatever lines
        // are left.
        return false;
    case StoredRow::Unreadable:
        // storedRow() has already put the database's message into error.
        break;
    case StoredRow::Issued:
        error = trDocument(issuedText);
        break;
    case StoredRow::ReadOnly:
        error = trDocument(readOnlyText);
        break;
    case StoredRow::Changed:
        error = trDocument(changedElsewhereText);
        break;
    }
    return true;
}

// Deletes the lines and, unless itemsOnly is set, the header row after them, in one transaction.
// Each early return leaves before the commit, so a failure halfway is not committed. The document
// object itself is not changed.
bool DocumentState::remove(Document& document, bool itemsOnly, const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (refusedBeforeWrite(document, error))
        return false;
    DBConnection::Transaction transaction(db);
    if (!transaction.isActive()) {
        error = transaction.failure();
        return false;
    }
    // Takes the row first: the guard refuses it when it became issued, invoiced or deleted
    // on another workstation, and holds it until the transaction ends.
    Statement claim(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = FSTATUS WHERE FAZONOSITO = :AZONOSITO AND ") +
                            writableRow());
    claim.bind(QStringLiteral(":AZONOSITO"), document.getId())
        .bind(QStringLiteral(":STOREDSZSZAM"), document.d.storedSerialNumber);
    if (!claim.exec(error))
        return false;
    if (claim.rowsAffected() <= 0) {
        // The claim is finished before the same row is read through another statement.
        claim.finish();
        if (refusedByStoredState(document, db, error))
            return false;
    }
    DocumentItemList lines(document.getId());
    if (!lines.deleteFromDB(db, error))
        return false;
    if (!itemsOnly) {
        Statement remove(db, Document::table().deleteStatement());
        remove.bind(QStringLiteral(":AZONOSITO"), document.getId());
        if (!remove.exec(error))
            return false;
    }
    if (!transaction.commit()) {
        error = transaction.failure();
        return false;
    }
    return true;
}

// Works from an id alone, so the row is claimed before it is loaded: the document then carries the
// number the claimed row has. With -7 stored, remove() compares -7 with -7 and goes on. Conflict
// means that the row is gone or no longer unfinished, Failed that error tells why.
DocumentState::Outcome DocumentState::removeUnfinished(const QSqlDatabase& db, int documentId, QString& error)
{
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return Outcome::Failed;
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
    if (!remove(document, false, db, error))
        return Outcome::Failed;
    if (!transaction.commit()) {
        error = transaction.failure();
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// Writes the new state, with the time and the document's user, and updates the object only after
// the row was changed. Invoiced and deleted are final, but setting the same state again is
// allowed.
bool DocumentState::setState(Document& document, const QSqlDatabase& db, int state, QString& error)
{
    error.clear();
    if (document.getId() <= 0) {
        error = documentNotFoundText();
        return false;
    }
    if (isReadOnlyState(document.d.storedState) && state != document.d.storedState) {
        error = trDocument(readOnlyText);
        return false;
    }
    // Changes the state the row had when the object read it (or finds it set already).
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :STATUS, FIDO = :IDO, FUSER = :USERID"
                                        " WHERE FAZONOSITO = :AZONOSITO"
                                        " AND (COALESCE(FSTATUS, 0) = :EXPECTED OR COALESCE(FSTATUS, 0) = :WANTED)"
                                        " AND (COALESCE(FSTATUS, 0) NOT IN (4, 5) OR COALESCE(FSTATUS, 0) = :UNCHANGED)"));
    update.bind(QStringLiteral(":STATUS"), state)
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), document.d.userId)
        .bind(QStringLiteral(":AZONOSITO"), document.getId())
        .bind(QStringLiteral(":EXPECTED"), document.d.storedState)
        .bind(QStringLiteral(":WANTED"), state)
        .bind(QStringLiteral(":UNCHANGED"), state);
    if (!update.execChanging(error)) {
        if (error.isEmpty()) {
            update.finish();
            switch (storedRow(document, db, error)) {
            case StoredRow::Unreadable:
                break;
            case StoredRow::Missing:
                error = documentNotFoundText();
                break;
            case StoredRow::ReadOnly:
                error = trDocument(readOnlyText);
                break;
            // An issued invoice may still change its state, so being issued is not the reason
            // here: the row's state differs from the one the object read.
            case StoredRow::Issued:
            case StoredRow::Changed:
                error = trDocument(changedElsewhereText);
                break;
            }
        }
        return false;
    }
    document.d.state = state;
    document.d.storedState = state;
    return true;
}

// Needs no loaded document: the WHERE clause alone admits only a normal, numbered invoice that is
// still unpaid. A second call for the same invoice therefore matches nothing and returns Conflict,
// without a text in error.
DocumentState::Outcome DocumentState::markPaid(const QSqlDatabase& db, int documentId, const QString& userId, QString& error)
{
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return Outcome::Failed;
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :STATUS, FIDO = :IDO, FUSER = :USERID"
                                        " WHERE FAZONOSITO = :AZONOSITO AND FBIZTIP = :BIZTIP AND FSZSZAM > 0"
                                        " AND FTIPUS = :TIPUS AND COALESCE(FSTATUS, 0) = :UNPAID"));
    update.bind(QStringLiteral(":STATUS"), int(Document::Payed))
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), userId)
        .bind(QStringLiteral(":AZONOSITO"), documentId)
        .bind(QStringLiteral(":BIZTIP"), int(Document::Invoice))
        .bind(QStringLiteral(":TIPUS"), int(Document::Normal))
        .bind(QStringLiteral(":UNPAID"), int(Document::NotPayed));
    if (!update.execChanging(error))
        return error.isEmpty() ? Outcome::Conflict : Outcome::Failed;
    return Outcome::Done;
}

// Adds copies to the stored count instead of writing the object's own: with 3 stored, runs of 2
// and 1 on two workstations give 6. A document without a positive number, or a run of no copies,
// is not counted and succeeds.
bool DocumentState::countPrinted(Document& document, const QSqlDatabase& db, QString& error, int copies)
{
    error.clear();
    if (document.d.serialNumber <= 0 || copies <= 0)
        return true;
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = COALESCE(FNYOMTATVA, 0) + :COPIES"
                                        " WHERE FAZONOSITO = :AZONOSITO"));
    update.bind(QStringLiteral(":COPIES"), copies).bind(QStringLiteral(":AZONOSITO"), document.getId());
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = documentNotFoundText();
        return false;
    }
    // Holds if the reading that follows fails; otherwise the stored count, with other
    // workstations' copies, replaces it.
    document.d.printedCount += copies;
    readPrintedCount(document, db);
    return true;
}

// For callers that cannot handle a failure: it uses the main database and reports the error in a
// message.
void DocumentState::countPrinted(Document& document, int copies)
{
    QString error;
    if (!countPrinted(document, mainDatabase(), error, copies))
        critical(QCoreApplication::translate("QApplication", "Critical error"), QStringLiteral("saveToDB:\n") + error);
}

bool DocumentState::withdrawPrinted(Document& document, const QSqlDatabase& db, int copies, QString& error)
{
    error.clear();
    if (copies <= 0 || document.d.serialNumber <= 0)
        return true;
    // Only the run's own copies are taken back: copies that another workstation counted
    // meanwhile stay counted.
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = FNYOMTATVA - :COPIES"
                                        " WHERE FAZONOSITO = :AZONOSITO AND FNYOMTATVA >= :ATLEAST"));
    update.bind(QStringLiteral(":COPIES"), copies)
        .bind(QStringLiteral(":AZONOSITO"), document.getId())
        .bind(QStringLiteral(":ATLEAST"), copies);
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = trDocument(QT_TRANSLATE_NOOP(
                "Document", "The printed count of the document could not be taken back: it was changed meanwhile."));
        return false;
    }
    readPrintedCount(document, db);
    return true;
}

// Sets the count to zero whatever it was, so copies counted by other workstations are dropped as
// well.
bool DocumentState::resetPrinted(Document& document, const QSqlDatabase& db, QString& error)
{
    error.clear();
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = 0 WHERE FAZONOSITO = :AZONOSITO"));
    update.bind(QStringLiteral(":AZONOSITO"), document.getId());
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = documentNotFoundText();
        return false;
    }
    document.d.printedCount = 0;
    return true;
}

// A failed reading is not reported: the count in the object stays as it was, because the write
// before it has already succeeded.
void DocumentState::readPrintedCount(Document& document, const QSqlDatabase& db)
{
    Statement select(db, QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), document.getId());
    QString error;
    if (select.exec(error) && select.next())
        document.d.printedCount = select.value(0).toInt();
}

} // namespace TB
