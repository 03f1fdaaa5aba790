#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace VX {

class Order;

// An order of the partner system as an import holds it in the program's own database (the row of
// TVXIMPORT): taken by one import at a time and, in the transaction that saves its invoice,
// naming that invoice. The partner system's import state only mirrors it, so that an import that
// died (the program killed, the machine switched off, the connection lost) leaves nothing that
// cannot be told afterwards: an order whose row names an invoice is marked imported, one whose
// import no longer runs and made none is given back as ready to import.
//
// Whether the import that holds a row still runs is asked of the database server: the row keeps
// the session it was taken in, which the server ends when the program dies or its connection is
// lost. A SQLite file keeps the program's process and workstation instead.
class ImportClaim
{
public:
    explicit ImportClaim(int orderId = 0) : order(orderId) {}

    // The order's row; found is false when there is none.
    static bool read(const QSqlDatabase& db, int orderId, ImportClaim& claim, bool& found, QString& error);

    // Takes the order for this import: a row of its own, or the row of an import that died
    // without an invoice. False with a sentence naming the order (reference) when another import
    // that still runs holds it, or its invoice was made already.
    bool take(const QSqlDatabase& db, const QString& reference, QString& error);
    // In the transaction that saves the invoice: the row names it. False with a sentence when the
    // row is no longer this import's (it was given back meanwhile), so that the save is undone.
    bool link(const QSqlDatabase& db, int invoiceId, QString& error) const;
    // Lets the order go, as long as the row is still this one and names no invoice; released
    // tells whether it did.
    bool release(const QSqlDatabase& db, bool& released, QString& error) const;
    // Whether the import that took the row may still be running, asked on the database of the
    // row (this program's connection to it).
    bool stillRuns(const QSqlDatabase& db, bool& runs, QString& error) const;

    // The orders the partner system shows as being imported whose import no longer runs: marked
    // imported with their invoice's number where it exists, otherwise given back as ready to
    // import. Needs the logged-in user's right "Documents". resolved receives a sentence per
    // order resolved; false with a sentence per order that could not be (the others are done).
    static bool resolveInterrupted(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, QStringList& resolved,
                                   QString& error);

    int orderId() const { return order; }
    // The invoice the row names (0: none) and its number.
    int invoiceId() const { return invoice; }
    QString invoiceNumber() const { return number; }
    QString workstation() const { return host; }
    QString user() const { return userId; }

private:
    // One order the partner system shows as being imported; false with a sentence.
    static bool resolveOrder(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, const Order& order, QStringList& resolved,
                             QString& error);
    // An order left marked as being imported without a row: by a version that kept none, which
    // saved the order number and the customer with the invoice.
    static bool resolveUnrecorded(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, const Order& order,
                                  QStringList& resolved, QString& error);
    // A new token, and this workstation, account, user and session.
    bool stamp(const QSqlDatabase& db, QString& error);
    bool insert(const QSqlDatabase& db, QString& error) const;

    int order = 0;
    qint64 token = 0;
    qint64 session = 0;
    QString host;
    QString account;
    QString userId;
    int invoice = 0;
    QString number;
};

} // namespace VX
