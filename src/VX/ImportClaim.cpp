/*
 * Keeps two workstations from importing the same order by holding a row for it in TVXIMPORT, and
 * settles orders whose import stopped midway. An import takes the row, links the saved invoice to
 * it, or releases it while no invoice is linked; link and release match the row by its token. The
 * clean-up goes through the orders marked as started and asks whether the holder still runs. It
 * then writes the invoice number back or gives the order back. The rows and the orders are reached
 * over two connections, so the order of the steps decides what a later run can still pick up.
 */
#include "VX/ImportClaim.h"

#include "TB/document/Document.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/User.h"
#include "VX/Order.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSysInfo>
#include <QtDebug>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

namespace VX {

namespace {
// The context must be the same "Order" that the QT_TRANSLATE_NOOP marks name, or the translation
// is not found and the source text is shown.
QString trClaim(const char* text) { return QCoreApplication::translate("Order", text); }

// The session of the connection on its server; for a file, this program's process.
bool claimSessionOf(const QSqlDatabase& db, qint64& session, QString& error)
{
    // A database without a server, or one whose kind has no statement for the session, is told
    // apart by process id. stillRuns then needs the host name as well, since a process id means
    // something on its own machine alone.
    const TB::DatabaseKind* kind = TB::DatabaseKind::of(db.driverName());
    if (!kind || !kind->server || kind->sessionIdStatement.isEmpty()) {
        session = QCoreApplication::applicationPid();
        return true;
    }
    TB::Statement select(db, kind->sessionIdStatement);
    if (!select.exec(error))
        return false;
    // A missing or NULL session is an error and not 0, because a claim stored with a made-up
    // session could not be checked later.
    if (!select.next() || select.value(0).isNull()) {
        error = trClaim(QT_TRANSLATE_NOOP("Order", "The database server did not tell the session of this workstation."));
        return false;
    }
    session = select.value(0).toLongLong();
    return true;
}

// Whether a process of this machine runs; where that cannot be asked, it is taken as running.
bool claimProcessRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    // Signal 0 delivers nothing and only tests whether the process exists; EPERM means it exists
    // but belongs to another user. Numbers of 0 or less would address process groups, and the cast
    // back and forth turns away a stored value that does not fit pid_t.
    return pid > 0 && pid == qint64(pid_t(pid)) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    Q_UNUSED(pid);
    return true;
#endif
}

// The left join returns the claim even when it has no invoice yet. The columns are read by
// position: 0 to 5 are the claim and 6 to 9 the parts of the invoice number, so a new column
// belongs at the end.
const QString claimColumns = QStringLiteral(
    "SELECT C.FJEGY, C.FMUNKAMENET, C.FGEP, C.FFIOK, C.FUSER, C.FBIZONYLAT, H.FSZSZAMSZOVEG, H.FSZSZAMELOTAG, H.FSZEV, "
    "H.FSZSZAM FROM TVXIMPORT C LEFT JOIN TBIZONYLATFEJ H ON H.FAZONOSITO = C.FBIZONYLAT WHERE C.FRENDELES = :RENDELES");

QString importedText() { return trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 is marked imported: its invoice is %2.")); }

QString readyAgainText()
{
    return trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 is ready to import again: its import stopped before its invoice was "
                                              "saved."));
}

QString notLookedForText()
{
    return trClaim(
        QT_TRANSLATE_NOOP("Order", "Order %1 is marked as being imported, and its invoice could not be looked for: %2"));
}

// Expects four neighbouring columns in the order of both queries, starting at first: 6 in read and
// 1 in resolveUnrecorded.
QString invoiceNumberOf(const QSqlQuery& row, int first)
{
    return TB::Document::issuedNumberText(row.value(first), row.value(first + 1).toString(), row.value(first + 2),
                                          row.value(first + 3));
}
}

// False means the query failed. An order without a row is a success with found = false, and claim
// is then empty but for the order.
bool ImportClaim::read(const QSqlDatabase& db, int orderId, ImportClaim& claim, bool& found, QString& error)
{
    found = false;
    TB::Statement select(db, claimColumns);
    select.bind(QStringLiteral(":RENDELES"), orderId);
    if (!select.exec(error))
        return false;
    claim = ImportClaim(orderId);
    if (!select.next())
        return true;
    found = true;
    const QSqlQuery& row = select.sqlQuery();
    claim.token = row.value(0).toLongLong();
    claim.session = row.value(1).toLongLong();
    claim.host = row.value(2).toString();
    claim.account = row.value(3).toString();
    claim.userId = row.value(4).toString();
    // A NULL reads as 0, which stands for no invoice throughout this class.
    claim.invoice = row.value(5).toInt();
    if (claim.invoice > 0)
        claim.number = invoiceNumberOf(row, 6);
    return true;
}

bool ImportClaim::insert(const QSqlDatabase& db, QString& error) const
{
    TB::Statement insert(db,
                         QStringLiteral("INSERT INTO TVXIMPORT (FRENDELES, FJEGY, FMUNKAMENET, FGEP, FFIOK, FBIZONYLAT, FUSER, "
                                        "FIDO) VALUES (:RENDELES, :JEGY, :MUNKAMENET, :GEP, :FIOK, :BIZONYLAT, :USERID, :IDO)"));
    // No invoice is stored as a typed NULL and not as 0, because link and release look for rows
    // where FBIZONYLAT IS NULL and would never match a 0.
    insert.bind(QStringLiteral(":RENDELES"), order)
        .bind(QStringLiteral(":JEGY"), token)
        .bind(QStringLiteral(":MUNKAMENET"), session)
        .bind(QStringLiteral(":GEP"), host)
        .bind(QStringLiteral(":FIOK"), account)
        .bind(QStringLiteral(":BIZONYLAT"), invoice > 0 ? QVariant(invoice) : QVariant(QMetaType::fromType<int>()))
        .bind(QStringLiteral(":USERID"), userId)
        .bind(QStringLiteral(":IDO"), TB::currentDateTime());
    return insert.exec(error);
}

// Must run before insert, as it fills in who holds the claim. Shifting the 64 random bits right by
// 2 and adding 1 gives a token from 1 to 2^62, which fits the signed column value and is never 0.
bool ImportClaim::stamp(const QSqlDatabase& db, QString& error)
{
    // A token that no other import draws: it tells this import's row from a later one's.
    token = qint64(QRandomGenerator::system()->generate64() >> 2) + 1;
    host = QSysInfo::machineHostName();
    account = db.userName();
    userId = TB::currentUserId.value();
    return claimSessionOf(db, session, error);
}

bool ImportClaim::take(const QSqlDatabase& db, const QString& reference, QString& error)
{
    error.clear();
    invoice = 0;
    number.clear();
    if (!stamp(db, error))
        return false;
    QString failure;
    // An insert can fail because the order is held or for another reason, and the row read
    // afterwards tells which. Each further attempt follows a row that has gone; after three the
    // last insert's error is reported, so the loop cannot go on for ever.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The key lets one import in; the row of another tells why.
        if (insert(db, failure))
            return true;
        ImportClaim held;
        bool found = false;
        if (!read(db, order, held, found, error))
            return false;
        // The holder may have released the row between the insert and the read, so the insert is
        // worth another try.
        if (!found)
            continue;
        if (held.invoice > 0) {
            error = trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 was imported already: its invoice is %2."))
                        .arg(reference, held.number);
            return false;
        }
        // Starts as true so that a holder of unknown state is never pushed aside.
        bool runs = true;
        if (!held.stillRuns(db, runs, error))
            return false;
        if (runs) {
            error = trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 is being imported on the workstation %2 (user %3)."))
                        .arg(reference, held.host, held.userId);
            return false;
        }
        // Its import died before it saved an invoice: the row goes, and the insert tries again.
        bool released = false;
        // Whether the row was really deleted is not asked: if another workstation replaced it
        // meanwhile, the token does not match, and the next attempt meets the new row.
        if (!held.release(db, released, error))
            return false;
    }
    error = failure;
    return false;
}

// Succeeds only while this import's own row is there without an invoice. On false the caller must
// not keep the invoice, since the message tells the user that it was not saved.
bool ImportClaim::link(const QSqlDatabase& db, int invoiceId, QString& error) const
{
    TB::Statement update(db, QStringLiteral("UPDATE TVXIMPORT SET FBIZONYLAT = :BIZONYLAT WHERE FRENDELES = :RENDELES "
                                            "AND FJEGY = :JEGY AND FBIZONYLAT IS NULL"));
    update.bind(QStringLiteral(":BIZONYLAT"), invoiceId)
        .bind(QStringLiteral(":RENDELES"), order)
        .bind(QStringLiteral(":JEGY"), token);
    if (update.execChanging(error))
        return true;
    // No error text means the statement ran but changed no row: the claim was released by another
    // workstation or taken anew under a different token.
    if (error.isEmpty())
        error = trClaim(QT_TRANSLATE_NOOP("Order", "The order was given back while this workstation imported it (the database "
                                                   "server had lost this workstation's session), so its invoice was not "
                                                   "saved. Import it again."));
    return false;
}

// Returns true even when nothing was deleted; released tells whether this call removed the row. A
// row with an invoice is never deleted here, since it is the record that the order was imported.
bool ImportClaim::release(const QSqlDatabase& db, bool& released, QString& error) const
{
    released = false;
    TB::Statement remove(db, QStringLiteral("DELETE FROM TVXIMPORT WHERE FRENDELES = :RENDELES AND FJEGY = :JEGY "
                                            "AND FBIZONYLAT IS NULL"));
    remove.bind(QStringLiteral(":RENDELES"), order).bind(QStringLiteral(":JEGY"), token);
    if (!remove.exec(error))
        return false;
    released = remove.rowsAffected() == 1;
    return true;
}

bool ImportClaim::stillRuns(const QSqlDatabase& db, bool& runs, QString& error) const
{
    // Every case that cannot be decided keeps this value. A wrong true leaves the order waiting,
    // while a wrong false would let it be imported twice.
    runs = true;
    const TB::DatabaseKind* kind = TB::DatabaseKind::of(db.driverName());
    if (kind && kind->server && !kind->sessionExistsStatement.isEmpty()) {
        // The own session is compared first, because the server would report it as existing and
        // the claim would then look alive for as long as this program is connected.
        qint64 own = 0;
        if (!claimSessionOf(db, own, error))
            return false;
        // This program imports one order at a time, and not while this is asked.
        if (session == own) {
            runs = false;
            return true;
        }
        // The server would not show the session of another account: it may still run.
        if (!kind->sessionsOfOtherAccountsShown && account != db.userName())
            return true;
        TB::Statement exists(db, kind->sessionExistsStatement);
        exists.bind(QStringLiteral(":SESSION"), session);
        if (!exists.exec(error))
            return false;
        // One row from the server is enough to show that the session is still there.
        runs = exists.next();
        return true;
    }
    // A file: the process of the workstation that took it, where it is this one.
    if (host != QSysInfo::machineHostName())
        return true;
    // A claim with this program's own process id counts as stopped, as the own session does on a
    // server; another process of this machine is looked up.
    runs = session != QCoreApplication::applicationPid() && claimProcessRuns(session);
    return true;
}

bool ImportClaim::resolveInterrupted(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, QStringList& resolved,
                                     QString& error)
{
    resolved.clear();
    error.clear();
    if (!TB::currentUserHas(TB::User::RIGHT_DOCUMENTS, error))
        return false;
    OrderList started;
    if (!started.loadInState(partnerDb, ImportStarted, error))
        return false;
    QStringList failures;
    // A failing order does not stop the others. The messages are collected one to a line, and
    // resolved holds what was settled even when the result is false.
    for (const Order& order : std::as_const(started)) {
        QString failure;
        if (!resolveOrder(mainDb, partnerDb, order, resolved, failure))
            failures << failure;
    }
    for (const QString& sentence : std::as_const(resolved))
        qInfo().noquote() << "ImportClaim:" << sentence;
    error = failures.join(QLatin1Char('\n'));
    return failures.isEmpty();
}

// True means that nothing went wrong, also when the order was left alone because its import runs
// or another workstation took it. Only orders that were settled add a sentence to resolved.
bool ImportClaim::resolveOrder(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, const Order& order,
                               QStringList& resolved, QString& error)
{
    const auto failed = [&](const QString& failure) {
        error = trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 is marked as being imported, and whether its import still runs "
                                                   "could not be told: %2"))
                    .arg(order.reference(), failure);
        return false;
    };
    ImportClaim claim;
    bool found = false;
    QString failure;
    if (!read(mainDb, order.getId(), claim, found, failure))
        return failed(failure);
    // The order is marked as started but has no row, so the invoice has to be looked for by its
    // contents.
    if (!found)
        return resolveUnrecorded(mainDb, partnerDb, order, resolved, error);
    // An import that still runs writes back, or gives back, itself.
    bool runs = true;
    if (!claim.stillRuns(mainDb, runs, failure))
        return failed(failure);
    if (runs)
        return true;
    if (claim.invoice > 0) {
        // The invoice is saved; its number and state did not reach the partner system.
        QStringList notWritten;
        // The claim row is kept, so if the write-back fails, a later run can find the invoice
        // again. The result and the list are read separately: sentences in notWritten make this
        // call fail even if the order was reported as imported.
        if (order.writeBack(partnerDb, claim.number, notWritten))
            resolved << importedText().arg(order.reference(), claim.number);
        error = notWritten.join(QLatin1Char('\n'));
        return notWritten.isEmpty();
    }
    bool released = false;
    // The row goes before the order is given back, because the delete decides which workstation
    // may settle it. If the give-back then fails, the order is left without a row and the next run
    // handles it in resolveUnrecorded.
    if (!claim.release(mainDb, released, failure))
        return failed(failure);
    // Taken up by another workstation meanwhile: not this one's to resolve.
    if (!released)
        return true;
    bool given = false;
    if (!order.giveBack(partnerDb, given, error))
        return false;
    if (given)
        resolved << readyAgainText().arg(order.reference());
    return true;
}

bool ImportClaim::resolveUnrecorded(const QSqlDatabase& mainDb, const QSqlDatabase& partnerDb, const Order& order,
                                    QStringList& resolved, QString& error)
{
    // Its invoice, if it was saved, carries the order number and the customer and is named by no
    // order: neither in this table nor as the invoice number written back to another order.
    // (A give-back cut short after its row went leaves no invoice: none is found.)
    const QString reference = order.reference();
    // Without an order number the reference is a different text and there is nothing to search by.
    // The candidates then stay empty, the give-back is skipped too, and the order ends in the
    // second message below.
    const bool numbered = reference == order.orderNumber();
    QList<ImportClaim> candidates;
    if (numbered) {
        // Takes numbered normal invoices of the same order number and customer that no claim row
        // names yet.
        TB::Statement select(mainDb, QStringLiteral("SELECT FAZONOSITO, FSZSZAMSZOVEG, FSZSZAMELOTAG, FSZEV, FSZSZAM FROM "
                                                    "TBIZONYLATFEJ WHERE FBIZTIP = :BIZTIP AND FTIPUS = :TIPUS AND FSZSZAM > 0 "
                                                    "AND FMEGRENDELES = :MEGRENDELES AND FVEVOAZONOSITO = :VEVO AND NOT EXISTS "
                                                    "(SELECT FRENDELES FROM TVXIMPORT WHERE TVXIMPORT.FBIZONYLAT = "
                                                    "TBIZONYLATFEJ.FAZONOSITO) ORDER BY FAZONOSITO"));
        select.bind(QStringLiteral(":BIZTIP"), int(TB::Document::Invoice))
            .bind(QStringLiteral(":TIPUS"), int(TB::Document::Normal))
            .bind(QStringLiteral(":MEGRENDELES"), order.orderNumber())
            .bind(QStringLiteral(":VEVO"), order.customerId());
        QString failure;
        if (!select.exec(failure) || !select.fetchAll(
                                         [&candidates, &order](const QSqlQuery& row) {
                                             // The candidate carries this order's id, so the one
                                             // that remains can be stamped and inserted as its
                                             // claim without further changes.
                                             ImportClaim found(order.getId());
                                             found.invoice = row.value(0).toInt();
                                             found.number = invoiceNumberOf(row, 1);
                                             candidates << found;
                                         },
                                         failure)) {
            error = notLookedForText().arg(reference, failure);
            return false;
        }
        // Runs from the end so that removeAt does not shift the entries still to be checked. The
        // check is a query for each candidate because the orders are read over the partner
        // connection, not the one that holds the invoices.
        for (qsizetype i = candidates.size() - 1; i >= 0; --i) {
            TB::Statement named(partnerDb, QStringLiteral("SELECT fid FROM tpreinvhead WHERE finvoicenum = :invoicenum AND "
                                                          "fid <> :id"));
            named.bind(QStringLiteral(":invoicenum"), candidates.at(i).number).bind(QStringLiteral(":id"), order.getId());
            // An unchecked candidate can neither be kept nor dropped without the risk of choosing
            // the wrong invoice, so the search ends here and the order stays as it is.
            if (!named.exec(failure)) {
                error = notLookedForText().arg(reference, failure);
                return false;
            }
            if (named.next())
                candidates.removeAt(i);
        }
    }
    // A search that ran and found nothing means that no invoice was saved, so the order can be
    // imported again.
    if (numbered && candidates.isEmpty()) {
        bool given = false;
        if (!order.giveBack(partnerDb, given, error))
            return false;
        if (given)
            resolved << readyAgainText().arg(reference);
        return true;
    }
    // Here either several candidates remain or no search was possible; exactly one is needed to go
    // on.
    if (candidates.size() != 1) {
        QStringList numbers;
        for (const ImportClaim& candidate : std::as_const(candidates))
            numbers << candidate.number;
        error = numbered ? trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 has been marked as being imported since an earlier "
                                                              "version of the program, and several invoices of its order "
                                                              "number and customer were made of no other order (%2): the "
                                                              "program cannot tell which one is its own, so it leaves the "
                                                              "order as it is."))
                               .arg(reference, numbers.join(QStringLiteral(", ")))
                         : trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 has been marked as being imported since an earlier "
                                                              "version of the program, and without an order number its "
                                                              "invoice cannot be looked for, so the program leaves the order "
                                                              "as it is."))
                               .arg(reference);
        return false;
    }
    // The row records the invoice first: the key lets one workstation do so.
    ImportClaim found = candidates.first();
    // The row is inserted with its invoice already set, so release cannot delete it. If another
    // workstation recorded the order first, the insert fails and nothing is written back from
    // here. The cause in error is read into the new message before error is overwritten.
    if (!found.stamp(mainDb, error) || !found.insert(mainDb, error)) {
        error = trClaim(QT_TRANSLATE_NOOP("Order", "Order %1 is marked as being imported, and its invoice %2 could not be "
                                                   "recorded: %3"))
                    .arg(reference, found.number, error);
        return false;
    }
    QStringList notWritten;
    // Comes after the insert, so that a failed write-back leaves a row naming the invoice and a
    // later run can go straight to writing it back without searching.
    if (order.writeBack(partnerDb, found.number, notWritten))
        resolved << importedText().arg(reference, found.number);
    error = notWritten.join(QLatin1Char('\n'));
    return notWritten.isEmpty();
}

} // namespace VX
