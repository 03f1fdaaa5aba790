#pragma once

#include "TB/document/Document.h"

#include <QSqlDatabase>
#include <QString>

namespace TB {

// The writes to a stored document besides its save: its state, its printed count and its
// deletion. Each is one guarded statement whose affected rows are checked, so that what another
// workstation changed meanwhile is never overwritten.
class DocumentState
{
public:
    enum class Outcome { Done, Conflict, Failed };

    // Stores a new state (such as Payed) by itself; refused when the stored state was changed on
    // another workstation meanwhile or is Invoiced or Deleted.
    static bool setState(Document& document, const QSqlDatabase& db, int state, QString& error);
    // Marks an issued, normal, unpaid invoice paid; Conflict when the row is no longer one.
    // Needs the logged-in user's right "Documents", as removeUnfinished does.
    static Outcome markPaid(const QSqlDatabase& db, int documentId, const QString& userId, QString& error);

    // Counts printed copies of a numbered document in the database (atomically, whatever other
    // workstations count) and takes the new count.
    static bool countPrinted(Document& document, const QSqlDatabase& db, QString& error, int copies = 1);
    // The same on the main connection; a failure is shown to the user.
    static void countPrinted(Document& document, int copies = 1);
    // Takes back the copies of a print run that the user reports as failed, leaving the count
    // as it was before the run whatever other workstations counted meanwhile; never below 0.
    static bool withdrawPrinted(Document& document, const QSqlDatabase& db, int copies, QString& error);
    // Stores a printed count of 0, when the user says the printing was not correct.
    static bool resetPrinted(Document& document, const QSqlDatabase& db, QString& error);

    // Deletes the remark lines and lines and, unless itemsOnly, the header, in one transaction
    // (nested in the caller's). Refused for an issued invoice and for an invoiced or deleted
    // document.
    static bool remove(Document& document, bool itemsOnly, const QSqlDatabase& db, QString& error);
    // Deletes a document saved for continuation (negative number) or a pattern with its lines;
    // Conflict when it was numbered or is gone.
    static Outcome removeUnfinished(const QSqlDatabase& db, int documentId, QString& error);

private:
    // The save writes the header under the same guards.
    friend class Issuer;
    // The condition of an UPDATE of the row: it may be written only while it is as the object
    // last saw it (its number bound as :STOREDSZSZAM).
    static QString writableRow();
    // True with the reason when the row the object last read is an issued invoice or is
    // invoiced or deleted: nothing may be written over it.
    static bool refusedBeforeWrite(const Document& document, QString& error);
    enum class StoredRow { Missing, Unreadable, Issued, ReadOnly, Changed };
    static StoredRow storedRow(const Document& document, const QSqlDatabase& db, QString& error);
    // True with the reason in error when the stored row refuses a write; false when it is gone.
    static bool refusedByStoredState(const Document& document, const QSqlDatabase& db, QString& error);
    // Takes the stored print count, which other workstations may have changed too.
    static void readPrintedCount(Document& document, const QSqlDatabase& db);
};

} // namespace TB
