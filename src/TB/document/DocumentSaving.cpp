/*
 * Stores and deletes the header row of a document and changes its status and print count, while
 * other workstations may be changing the same row. A cheap test on what the object remembers of
 * the row comes first; the WHERE clause then repeats the conditions, so that test and write are
 * one statement. When that statement hits no row, the row is read again only to find out why. The
 * print counters go without these guards, since issued invoices are printed too.
 */
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QSqlError>

namespace TB {

namespace {
// The texts below are only marked for translation and pass through here at the moment of use, so a
// message comes in the language installed then.
QString trDocument(const char* source) { return QCoreApplication::translate("Document", source); }

// Why a write is refused.
const char* const issuedText = QT_TRANSLATE_NOOP("Document", "The invoice has been issued: it cannot be changed or "
                                                             "deleted, only cancelled by a storno invoice.");
const char* const readOnlyText = QT_TRANSLATE_NOOP("Document", "The document is invoiced or deleted: it cannot be changed.");
const char* const changedElsewhereText = QT_TRANSLATE_NOOP("Document", "The document was changed on another workstation "
                                                                       "meanwhile. Load it again and repeat your change.");
const char* const notFoundText = QT_TRANSLATE_NOOP("Document", "There are no document with the specified id");

// The row may be written only while it is as this object last saw it: not renumbered by
// another workstation, not an issued invoice, not invoiced or deleted.
const QString writableRow =
    QStringLiteral(" AND COALESCE(FSZSZAM, 0) = :STOREDSZSZAM AND NOT (COALESCE(FBIZTIP, 0) = 1 AND COALESCE(FSZSZAM, 0) > 0)"
                   " AND COALESCE(FSTATUS, 0) <> 4 AND COALESCE(FSTATUS, 0) <> 5");

// Must stay the same test as the one in writableRow. A NULL serial number reads as 0 and so counts
// as not issued.
bool isStoredRowIssued(int type, int serial) { return type == Document::Invoice && serial > 0; }

// The states 4 and 5 of the SQL conditions. A state added here has to be added there as well.
bool isReadOnlyState(int state) { return state == Document::Invoiced || state == Document::Deleted; }
}

// Looks only at the values last read from the row, not at the ones about to be written: a draft
// with stored serial number 0 that is just getting number 12 passes. A document without an id has
// no row yet and is not refused.
bool Document::refusedBeforeWrite(QString& error) const
{
    // Tested before the state, so that an issued invoice gets the advice about the storno invoice
    // even when its state is read-only too.
    if (getId() > 0 && isStoredRowIssued(d.type, d.storedSerialNumber)) {
        error = trDocument(issuedText);
        return true;
    }
    if (getId() > 0 && isReadOnlyState(d.storedState)) {
        error = trDocument(readOnlyText);
        return true;
    }
    return false;
}

// Explains why a guarded UPDATE hit no row. Changed is what remains when no other reason is found,
// for example when a business document now has serial number 7 but this object still remembers 0.
Document::StoredRow Document::storedRow(const QSqlDatabase& db, QString& error) const
{
    Statement select(db, QStringLiteral("SELECT FBIZTIP, FSZSZAM, FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), getId());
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

// False only when the row is gone, which lets the caller go on without it. An unreadable row
// counts as refused and keeps the error text of the failed SELECT.
bool Document::refusedByStoredState(const QSqlDatabase& db, QString& error) const
{
    switch (storedRow(db, error)) {
    case StoredRow::Missing:
        return false;
    case StoredRow::Unreadable:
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

// Tries the guarded UPDATE for a document with an id and falls through to the INSERT when there is
// no id or the row has vanished; in the second case the document gets a new id. Collided asks the
// caller to repeat the save, Failed comes with the reason in error.
Document::Outcome Document::writeHeader(bool numbered, const QSqlDatabase& db, QString& error)
{
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    // A number another workstation took meanwhile, or a row it changed at the same moment: the
    // whole save runs again.
    const auto failure = [&](const QSqlQuery& query) {
        const QSqlError reason = query.lastError();
        // A unique violation counts as a collision only when the save is a numbered one; an update
        // conflict counts either way. With a driver of unknown kind neither can be recognised, so
        // the outcome is Failed.
        const bool collided = kind && ((numbered && kind->isUniqueViolation(reason)) || kind->isUpdateConflict(reason));
        return collided ? Outcome::Collided : Outcome::Failed;
    };
    if (getId() > 0) {
        Statement update(db, table().updateStatement() + writableRow);
        bindValues(update, true);
        update.bind(QStringLiteral(":STOREDSZSZAM"), d.storedSerialNumber);
        if (!update.exec(error))
            return failure(update.sqlQuery());
        if (update.rowsAffected() > 0)
            return Outcome::Saved;
        update.finish();
        // No row was written: either the row is no longer writable, or it is gone and the
        // document is stored anew.
        if (refusedByStoredState(db, error))
            return Outcome::Failed;
    }
    Statement insert(db, table().insertStatement(kind));
    bindValues(insert, false);
    if (!insert.exec(error))
        return failure(insert.sqlQuery());
    const QVariant id = kind ? kind->newId(insert.sqlQuery()) : QVariant();
    // The id is taken over only after this test, so a failed insert leaves the object's id as it
    // was. Without a known database kind the id is invalid and the insert counts as failed.
    if (!id.isValid() || id.isNull() || id.toInt() <= 0) {
        error = trDocument(QT_TRANSLATE_NOOP("Document", "The database did not store the document."));
        return Outcome::Failed;
    }
    setId(id.toInt());
    return Outcome::Saved;
}

// Removes the lines and, unless itemsOnly is set, the header, all in one transaction. Each failure
// returns before the commit.
bool Document::deleteFromDB(bool itemsOnly, const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (refusedBeforeWrite(error))
        return false;
    DBConnection::Transaction transaction(db);
    if (!transaction.isActive()) {
        error = transaction.failure();
        return false;
    }
    // Takes the row first: the guard refuses it when it became issued, invoiced or deleted
    // on another workstation, and holds it until the transaction ends.
    Statement claim(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = FSTATUS WHERE FAZONOSITO = :AZONOSITO") + writableRow);
    claim.bind(QStringLiteral(":AZONOSITO"), getId()).bind(QStringLiteral(":STOREDSZSZAM"), d.storedSerialNumber);
    if (!claim.exec(error))
        return false;
    // A row that is already gone is no obstacle: the delete goes on and clears lines that may
    // still carry its id.
    if (claim.rowsAffected() <= 0) {
        claim.finish();
        if (refusedByStoredState(db, error))
            return false;
    }
    DocumentItemList lines(getId());
    if (!lines.deleteFromDB(db, error))
        return false;
    if (!itemsOnly) {
        Statement remove(db, QStringLiteral("DELETE FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
        remove.bind(QStringLiteral(":AZONOSITO"), getId());
        if (!remove.exec(error))
            return false;
    }
    if (!transaction.commit()) {
        error = transaction.failure();
        return false;
    }
    return true;
}

bool Document::saveStatus(bool, int state, QString& error, bool) { return saveStatus(mainDatabase(), state, error); }

// Sets the state only if the row still has the state this object knows, or has the wanted one
// already. With 2 stored and 3 wanted, a row at 2 or 3 is written and a row at 0 is refused as
// changed elsewhere. A row at 4 or 5 accepts only its own state again.
bool Document::saveStatus(const QSqlDatabase& db, int state, QString& error)
{
    error.clear();
    if (getId() <= 0) {
        error = trDocument(notFoundText);
        return false;
    }
    if (isReadOnlyState(d.storedState) && state != d.storedState) {
        error = trDocument(readOnlyText);
        return false;
    }
    // Changes the state the row had when this object read it (or finds it set already).
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = :STATUS, FIDO = :IDO, FUSER = :USERID"
                                        " WHERE FAZONOSITO = :AZONOSITO"
                                        " AND (COALESCE(FSTATUS, 0) = :EXPECTED OR COALESCE(FSTATUS, 0) = :WANTED)"
                                        " AND (COALESCE(FSTATUS, 0) NOT IN (4, 5) OR COALESCE(FSTATUS, 0) = :UNCHANGED)"));
    update.bind(QStringLiteral(":STATUS"), state)
        .bind(QStringLiteral(":IDO"), currentDateTime())
        .bind(QStringLiteral(":USERID"), d.userId)
        .bind(QStringLiteral(":AZONOSITO"), getId())
        .bind(QStringLiteral(":EXPECTED"), d.storedState)
        .bind(QStringLiteral(":WANTED"), state)
        .bind(QStringLiteral(":UNCHANGED"), state);
    // A failure with an empty error means that no row matched, so the row is read to choose the
    // message.
    if (!update.execChanging(error)) {
        if (error.isEmpty()) {
            update.finish();
            switch (storedRow(db, error)) {
            case StoredRow::Unreadable:
                break;
            case StoredRow::Missing:
                error = trDocument(notFoundText);
                break;
            case StoredRow::ReadOnly:
                error = trDocument(readOnlyText);
                break;
            // Being issued does not forbid a new status, as an invoice is paid after it was
            // issued. If such a row was missed, its state must have changed.
            case StoredRow::Issued:
            case StoredRow::Changed:
                error = trDocument(changedElsewhereText);
                break;
            }
        }
        return false;
    }
    d.state = state;
    d.storedState = state;
    return true;
}

// Counts a print of a numbered document; one without a serial number succeeds uncounted. The
// database does the adding, so prints from two workstations both count, and a NULL counter becomes
// 1.
bool Document::registerPrinting(const QSqlDatabase& db, QString& error)
{
    error.clear();
    if (d.serialNumber <= 0)
        return true;
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = COALESCE(FNYOMTATVA, 0) + 1"
                                        " WHERE FAZONOSITO = :AZONOSITO"));
    update.bind(QStringLiteral(":AZONOSITO"), getId());
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = trDocument(notFoundText);
        return false;
    }
    // The local step is the fallback if the read fails. With 1 here and 3 in the row, the count
    // goes to 2 and then, once read, to 4.
    ++d.printedCount;
    readPrintedCount(db);
    return true;
}

// A failed read is ignored and leaves the count alone, because the print is already registered by
// then.
void Document::readPrintedCount(const QSqlDatabase& db)
{
    Statement select(db, QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), getId());
    QString error;
    if (select.exec(error) && select.next())
        d.printedCount = select.value(0).toInt();
}

// Has no result to return, so a failure is shown to the user as a message.
void Document::registerPrinting(KM::DocumentPainter*)
{
    QString error;
    if (!registerPrinting(mainDatabase(), error))
        critical(QCoreApplication::translate("QApplication", "Critical error"), QStringLiteral("saveToDB:\n") + error);
}

bool Document::resetPrintedCount(const QSqlDatabase& db, QString& error)
{
    error.clear();
    Statement update(db, QStringLiteral("UPDATE TBIZONYLATFEJ SET FNYOMTATVA = 0 WHERE FAZONOSITO = :AZONOSITO"));
    update.bind(QStringLiteral(":AZONOSITO"), getId());
    if (!update.execChanging(error)) {
        if (error.isEmpty())
            error = trDocument(notFoundText);
        return false;
    }
    d.printedCount = 0;
    return true;
}

} // namespace TB
