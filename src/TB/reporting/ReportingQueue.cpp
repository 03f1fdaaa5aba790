/*
 * Moves the rows of TNAVONLINESZAMLA through the states of reporting so that several workstations
 * can share the table without overwriting each other's changes. The claim methods write this
 * instance and a lease into a row; freeze, accepted, release and park then work through
 * whileClaimed, while results for rows that need no claim go through asRead. All these changes end
 * in update, a single UPDATE whose WHERE repeats what was read. On Done the method also brings the
 * caller's row object up to date; on Lost or Failed the object stays as it was.
 */
#include "TB/reporting/ReportingQueue.h"

#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/reporting/ProcessingState.h"
#include "TB/shell/User.h"

#include <QSqlError>
#include <QtDebug>

namespace TB {

namespace {
using Row = NAVOnlineInvoice;

// The columns keep at most this much; the record keeps the whole texts.
QString cut(const QString& text, int length) { return text.left(length); }

// A null that still carries its type, so that the binding tells the driver what kind of column it
// is for.
QVariant nullText() { return QVariant(QMetaType(QMetaType::QString)); }
// An unknown service has to be stored as NULL and not as an empty text: countOfUnknownService and
// the sameService guard look for it with IS NULL.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? nullText() : QVariant(text); }
QVariant nullInteger() { return QVariant(QMetaType(QMetaType::Int)); }

// The states a sender settles by asking whether the authority holds the invoice; it claims them first.
bool isSettledByLookUp(const QString& status)
{
    // unanswered uses this to choose its guard: a row in one of these states must be owned by this
    // instance, a row in another state must still have the transactions that were read.
    return status == Row::statusSending || status == Row::statusNumberTaken || status == Row::statusAnnulSending ||
           status == Row::statusAnnulUnknown;
}
}

// The time given here is the one written to FIDO and compared with the leases, so the steps of one
// object agree on what "now" is.
ReportingQueue::ReportingQueue(const QSqlDatabase& db, const QString& instanceId, const QDateTime& now)
    : db(db), instance(instanceId), clock(now)
{
}

// Doubles the first wait once for each try after the first and stops at the maximum. With a first
// wait of 1 minute and a maximum of 10, tries 1 to 5 wait 1, 2, 4, 8 and 10 minutes. The loop ends
// as soon as the maximum is reached, so a large count cannot overflow the number. A count of 0
// gives the first wait too. ReportingAccess takes its waits from here as well.
qint64 ReportingQueue::backoffWaitMs(int tries)
{
    const ReportingTimings timings = reportingTimings();
    qint64 wait = timings.backoffFirstMs;
    for (int i = 1; i < tries && wait < timings.backoffMaxMs; ++i)
        wait *= 2;
    return qMin<qint64>(wait, timings.backoffMaxMs);
}

// The status alone answers this only for statusNumberTaken. An aborted row can have been refused
// for many reasons, so its stored answer is read again, at the row's own index and modification
// index; an answer that cannot be read counts as no.
bool ReportingQueue::authorityMayHoldNumber(const NAVOnlineInvoice& row)
{
    if (row.status() == Row::statusNumberTaken)
        return true;
    return row.status() == Row::statusAborted &&
           ProcessingState::fromStoredAnswer(row.xmlResponse(), row.batchIndex(), row.modificationIndex()).numberTaken;
}

// A limit of 0 or less switches the rule off. With a limit of 5, a row with 4 unanswered tries is
// still asked about and one with 5 is not; resume sets the count back to 0 and so lets the
// questions start again.
bool ReportingQueue::noLongerAsked(const NAVOnlineInvoice& row)
{
    const int limit = reportingTimings().unansweredLimit;
    return limit > 0 && row.unansweredTries() >= limit;
}

bool ReportingQueue::maySendToProduction(const NAVOnlineInvoice& row)
{
    // What the test service does with it means nothing to the production service, in any state.
    // A row of an earlier version names no service: the caller asked the production service
    // whether it knows the invoice before.
    return row.service() == Row::serviceTest || row.service().isEmpty();
}

// The count is written only when the query succeeds; after false the caller's variable holds what
// it held before. Rows without a service are not counted here, since NULL equals nothing;
// countOfUnknownService counts those.
bool ReportingQueue::countReportedToTestOnly(const QSqlDatabase& db, int& count, QString& error)
{
    // One still queued there is not reported yet: the question before the save counts it.
    Statement select(db, QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA WHERE FSZOLGALTATAS = :SZOLGALTATAS"
                                        " AND FSTATUSZ <> :CREATED"));
    select.bind(QStringLiteral(":SZOLGALTATAS"), Row::serviceTest).bind(QStringLiteral(":CREATED"), Row::statusCreated);
    if (!select.exec(error))
        return false;
    count = select.next() ? select.value(0).toInt() : 0;
    return true;
}

// Queued rows are left out because a row can wait in statusCreated without a service before
// anything was sent.
bool ReportingQueue::countOfUnknownService(const QSqlDatabase& db, int& count, QString& error)
{
    Statement select(db, QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA WHERE FSZOLGALTATAS IS NULL"
                                        " AND FSTATUSZ <> :CREATED"));
    select.bind(QStringLiteral(":CREATED"), Row::statusCreated);
    if (!select.exec(error))
        return false;
    count = select.next() ? select.value(0).toInt() : 0;
    return true;
}

// Under way is whatever is not in one of the five final states listed, so a status added later
// counts as under way until it is named here. An empty technicalUser means every user. With a user
// given, rows whose user is NULL drop out, for instance those that requeue has put back into the
// queue, even when withQueued is true.
bool ReportingQueue::countUnderWay(const QSqlDatabase& db, const QString& service, const QString& technicalUser, bool withQueued,
                                   int& count, QString& error)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA WHERE FSZOLGALTATAS = :SZOLGALTATAS"
                                 " AND FSTATUSZ <> :DONE AND FSTATUSZ <> :ABORTED AND FSTATUSZ <> :ANNULDONE"
                                 " AND FSTATUSZ <> :ANNULABORTED AND FSTATUSZ <> :DATAERROR");
    if (!withQueued)
        sql += QStringLiteral(" AND FSTATUSZ <> :CREATED");
    if (!technicalUser.isEmpty())
        sql += QStringLiteral(" AND FTECHNIKAIFELHASZNALO = :FELHASZNALO");
    Statement select(db, sql);
    select.bind(QStringLiteral(":SZOLGALTATAS"), service)
        .bind(QStringLiteral(":DONE"), Row::statusDone)
        .bind(QStringLiteral(":ABORTED"), Row::statusAborted)
        .bind(QStringLiteral(":ANNULDONE"), Row::statusAnnulDone)
        .bind(QStringLiteral(":ANNULABORTED"), Row::statusAnnulAborted)
        .bind(QStringLiteral(":DATAERROR"), Row::statusDataError);
    // Each optional value is bound under the same condition that put its marker into the text; the
    // two must be changed together.
    if (!withQueued)
        select.bind(QStringLiteral(":CREATED"), Row::statusCreated);
    if (!technicalUser.isEmpty())
        select.bind(QStringLiteral(":FELHASZNALO"), technicalUser);
    if (!select.exec(error))
        return false;
    count = select.next() ? select.value(0).toInt() : 0;
    return true;
}

// Only a row whose reporting has ended without a valid report may go out again, and not when the
// authority may hold the number already: it would then be refused as taken once more.
bool ReportingQueue::mayResend(const NAVOnlineInvoice& row)
{
    const QString status = row.status();
    if (status != Row::statusAborted && status != Row::statusAnnulDone && status != Row::statusDataError)
        return false;
    return !authorityMayHoldNumber(row);
}

// An annulment with an unknown outcome may have arrived, so a second one is allowed only when the
// caller has had the repeat confirmed.
bool ReportingQueue::mayAnnul(const QString& status, bool repeatConfirmed)
{
    return status == Row::statusDone || status == Row::statusAnnulAborted ||
           (repeatConfirmed && status == Row::statusAnnulUnknown);
}

// Builds and runs the one UPDATE behind the row changes. The status read is compared in every case
// and each guard adds its condition; if the row no longer fits, nothing is written and the result
// is Lost. The row object is only read here, so the callers set its fields themselves after Done.
// The values are taken by copy because FUSER and FIDO are added: two values passed in become :V0
// and :V1, and the added ones :V2 and :V3.
ReportingQueue::Change ReportingQueue::update(const NAVOnlineInvoice& row, const Guard& guard, Values values, QString& error,
                                              const QString& extraAssignment)
{
    error.clear();
    values.append({QStringLiteral("FUSER"), currentUserId.value()});
    values.append({QStringLiteral("FIDO"), clock});
    QStringList assignments;
    for (int i = 0; i < values.size(); ++i)
        assignments << values.at(i).first + QStringLiteral(" = :V%1").arg(i);
    // This is SQL text and not a value, for a column that the database has to work out itself, as
    // in park.
    if (!extraAssignment.isEmpty())
        assignments << extraAssignment;
    QString sql = QStringLiteral("UPDATE TNAVONLINESZAMLA SET ") + assignments.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE FSZAMLA = :SZAMLA AND FSTATUSZ = :WASSTATUSZ");
    if (guard.owned)
        sql += QStringLiteral(" AND FPROGPELDANY = :OWNER1");
    // The comparison is strict: a lease that ends exactly now still holds. A row without a lease
    // is not matched either, because a comparison with NULL is not true.
    if (guard.leaseEnded)
        sql += QStringLiteral(" AND FERVENYESSEG < :NOW1");
    // Another run of this workstation owned it (a restart, or a second program at once): the
    // row is taken at once, and the status in the guard keeps two programs from both taking it.
    if (guard.ownedOrLeaseEnded)
        sql += QStringLiteral(" AND (FPROGPELDANY = :OWNER2 OR FPROGPELDANY LIKE :OWNROWS OR FERVENYESSEG < :NOW2)");
    if (guard.savedSinceRefusal)
        sql += QStringLiteral(" AND ") + Row::invoiceSavedSinceRefusal();
    // A transaction id that was read as empty may be stored as NULL or as an empty text, so both
    // are accepted. The annulment id is compared only if one was read.
    if (guard.sameTransactions) {
        sql += row.transactionId().isEmpty()
                   ? QStringLiteral(" AND (FNAVTRANACTIONID IS NULL OR FNAVTRANACTIONID = :WASTRANSACTION)")
                   : QStringLiteral(" AND FNAVTRANACTIONID = :WASTRANSACTION");
        if (!row.annulmentId().isEmpty())
            sql += QStringLiteral(" AND FNAVANNULMENTID = :WASANNULMENT");
    }
    // A NULL count reads as 0 and has to match as 0; a plain comparison with 0 would lose such
    // rows.
    if (guard.sameTries)
        sql += row.unansweredTries() == 0 ? QStringLiteral(" AND (FPROBALKOZAS IS NULL OR FPROBALKOZAS = 0)")
                                          : QStringLiteral(" AND FPROBALKOZAS = :WASTRIES");
    // An unknown service needs IS NULL here, since an equals sign would match no row at all.
    if (guard.sameService)
        sql += row.service().isEmpty() ? QStringLiteral(" AND FSZOLGALTATAS IS NULL")
                                       : QStringLiteral(" AND FSZOLGALTATAS = :WASSERVICE");
    Statement statement(db, sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(QStringLiteral(":V%1").arg(i), values.at(i).second);
    // Bound only if the extra SQL names it, because the statement has no such marker otherwise.
    if (extraAssignment.contains(QLatin1String(":INVOICE")))
        statement.bind(QStringLiteral(":INVOICE"), row.getId());
    statement.bind(QStringLiteral(":SZAMLA"), row.getId()).bind(QStringLiteral(":WASSTATUSZ"), guard.status);
    if (guard.owned)
        statement.bind(QStringLiteral(":OWNER1"), instance);
    if (guard.leaseEnded)
        statement.bind(QStringLiteral(":NOW1"), clock);
    if (guard.ownedOrLeaseEnded)
        statement.bind(QStringLiteral(":OWNER2"), instance)
            .bind(QStringLiteral(":OWNROWS"), workstationOf(instance) + QStringLiteral("/%"))
            .bind(QStringLiteral(":NOW2"), clock);
    if (guard.sameTransactions) {
        statement.bind(QStringLiteral(":WASTRANSACTION"), row.transactionId());
        if (!row.annulmentId().isEmpty())
            statement.bind(QStringLiteral(":WASANNULMENT"), row.annulmentId());
    }
    if (guard.sameTries && row.unansweredTries() != 0)
        statement.bind(QStringLiteral(":WASTRIES"), row.unansweredTries());
    if (guard.sameService && !row.service().isEmpty())
        statement.bind(QStringLiteral(":WASSERVICE"), row.service());
    if (!statement.exec(error)) {
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        // Another session changed the row at the same moment: it is no longer as it was read.
        if (kind && kind->isUpdateConflict(statement.sqlQuery().lastError()))
            return Change::Lost;
        return Change::Failed;
    }
    // No row hit is not a database error: the row was changed, claimed or deleted since it was
    // read, or its lease still runs. The caller must not go on as if it held the row.
    if (statement.rowsAffected() < 1) {
        qDebug().noquote() << QStringLiteral("Reporting queue: invoice %1 is no longer %2 as read; left as it is.")
                                  .arg(row.getId())
                                  .arg(guard.status);
        return Change::Lost;
    }
    return Change::Done;
}

// Checks the status and the owner but not the lease. An instance whose lease has run out may still
// write its result, as long as no other instance has claimed the row and so replaced FPROGPELDANY.
ReportingQueue::Change ReportingQueue::whileClaimed(const NAVOnlineInvoice& row, const Values& values, QString& error,
                                                    const QString& extraAssignment)
{
    Guard guard;
    guard.status = row.status();
    guard.owned = true;
    return update(row, guard, values, error, extraAssignment);
}

// For rows that this instance need not own. The status and the transaction ids take the place of
// the claim: an answer about an old transaction is not written to a row that has been sent again
// since.
ReportingQueue::Change ReportingQueue::asRead(const NAVOnlineInvoice& row, const Values& values, QString& error)
{
    Guard guard;
    guard.status = row.status();
    guard.sameTransactions = true;
    return update(row, guard, values, error);
}

// Must come before the request goes out. The row then stands in statusSending, so if the program
// stops halfway, claimForRecovery can find it once the lease has ended and ask before anything is
// sent twice. Batch index and tries start afresh, since they belong to the report now beginning.
ReportingQueue::Change ReportingQueue::claimForSending(NAVOnlineInvoice& row, QString& error, const QString& service,
                                                       const QString& technicalUser)
{
    // Lost with an empty error means that there is nothing to do here, not that something failed;
    // the other claims answer in the same way.
    if (row.status() != Row::statusCreated && row.status() != Row::statusDataError) {
        error.clear();
        return Change::Lost;
    }
    Guard guard;
    guard.status = row.status();
    // The two states need different guards because FERVENYESSEG means different things in them. In
    // a queued row it is a lease; in a row with a data error park has put the invoice's time of
    // saving there, which would look like a lease that ended long ago and let the same faulty
    // invoice be claimed again and again.
    if (row.status() == Row::statusCreated)
        guard.ownedOrLeaseEnded = true;
    else
        guard.savedSinceRefusal = true;
    const QDateTime lease = leaseEnd(reportingTimings().leaseMs);
    const Change change = update(row, guard,
                                 {{QStringLiteral("FSTATUSZ"), Row::statusSending},
                                  {QStringLiteral("FPROGPELDANY"), instance},
                                  {QStringLiteral("FERVENYESSEG"), lease},
                                  {QStringLiteral("FSZOLGALTATAS"), textOrNull(service)},
                                  {QStringLiteral("FTECHNIKAIFELHASZNALO"), textOrNull(cut(technicalUser, 50))},
                                  {QStringLiteral("FKOTEGINDEX"), 1},
                                  {QStringLiteral("FPROBALKOZAS"), 0}},
                                 error);
    if (change == Change::Done) {
        row.setStatus(Row::statusSending);
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
        row.setService(service);
        row.setTechnicalUser(technicalUser);
        row.setBatchIndex(1);
        row.setUnansweredTries(0);
    }
    return change;
}

// Takes over a row whose outcome is open. The status stays, since it tells what has to be asked,
// and the count of tries stays too, so that the waits go on growing.
ReportingQueue::Change ReportingQueue::claimForRecovery(NAVOnlineInvoice& row, QString& error)
{
    if (row.status() != Row::statusSending && row.status() != Row::statusAnnulSending && row.status() != Row::statusNumberTaken &&
        row.status() != Row::statusAnnulUnknown) {
        error.clear();
        return Change::Lost;
    }
    Guard guard;
    guard.status = row.status();
    // There is no exception for this instance's own rows, unlike in claimForSending: while the
    // lease runs, the request may still be on its way.
    guard.leaseEnded = true;
    const QDateTime lease = leaseEnd(reportingTimings().leaseMs);
    const Change change =
        update(row, guard, {{QStringLiteral("FPROGPELDANY"), instance}, {QStringLiteral("FERVENYESSEG"), lease}}, error);
    if (change == Change::Done) {
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
    }
    return change;
}

// The row keeps its own transaction id and loses the annulment id of an earlier attempt. The guard
// still compares that earlier id as read, so of two users who start from the same row only the
// first gets it: the status it writes no longer fits the second one's guard.
ReportingQueue::Change ReportingQueue::claimForAnnulment(NAVOnlineInvoice& row, QString& error, bool repeatConfirmed)
{
    if (!mayAnnul(row.status(), repeatConfirmed)) {
        error.clear();
        return Change::Lost;
    }
    Guard guard;
    guard.status = row.status();
    guard.sameTransactions = true;
    // The outcome of this annulment is asked under its own transaction id once it is accepted;
    // until then none, so that an earlier one's outcome is never taken for it.
    const QDateTime lease = leaseEnd(reportingTimings().leaseMs);
    const Change change = update(row, guard,
                                 {{QStringLiteral("FSTATUSZ"), Row::statusAnnulSending},
                                  {QStringLiteral("FNAVANNULMENTID"), QString()},
                                  {QStringLiteral("FPROGPELDANY"), instance},
                                  {QStringLiteral("FERVENYESSEG"), lease},
                                  {QStringLiteral("FPROBALKOZAS"), 0}},
                                 error);
    if (change == Change::Done) {
        row.setStatus(Row::statusAnnulSending);
        row.setAnnulmentId(QString());
        row.setUnansweredTries(0);
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
    }
    return change;
}

// Takes the row for a question without waiting for its lease to end, which claimForRecovery would
// do. The count of tries guards it instead: if it was read as 3 and another sender has stored a
// fourth unanswered try, the claim is Lost. The count then starts again at 0, and with it the
// waits.
ReportingQueue::Change ReportingQueue::claimForQuestion(NAVOnlineInvoice& row, QString& error)
{
    if (row.status() != Row::statusAnnulUnknown) {
        error.clear();
        return Change::Lost;
    }
    Guard guard;
    guard.status = row.status();
    guard.sameTransactions = true;
    guard.sameTries = true;
    const QDateTime lease = leaseEnd(reportingTimings().leaseMs);
    const Change change = update(row, guard,
                                 {{QStringLiteral("FPROGPELDANY"), instance},
                                  {QStringLiteral("FERVENYESSEG"), lease},
                                  {QStringLiteral("FPROBALKOZAS"), 0}},
                                 error);
    if (change == Change::Done) {
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
        row.setUnansweredTries(0);
    }
    return change;
}

// Stores the text and its hash in one statement, so that the two cannot come from different builds
// of the invoice. It changes neither status nor lease and works only while the claim is held;
// requeue empties both again.
ReportingQueue::Change ReportingQueue::freeze(NAVOnlineInvoice& row, const QString& invoiceXml, const QString& invoiceHash,
                                              QString& error)
{
    const Change change = whileClaimed(
        row, {{QStringLiteral("FXMLSZAMLA"), invoiceXml}, {QStringLiteral("FELEKTRONIKUSSZAMLAHASH"), invoiceHash}}, error);
    if (change == Change::Done) {
        row.setXmlInvoice(invoiceXml);
        row.setInvoiceHash(invoiceHash);
    }
    return change;
}

// Ends a claim with the transaction id the service gave. The row's status decides where it goes:
// statusAnnulSending fills FNAVANNULMENTID and leads to statusAnnulSent, another status fills
// FNAVTRANACTIONID and leads to statusSent. The invoice's own transaction id therefore survives
// its annulment.
ReportingQueue::Change ReportingQueue::accepted(NAVOnlineInvoice& row, const QString& transactionId, const QString& answerXml,
                                                QString& error, int batchIndex, const QString& reportedBy, int modificationIndex)
{
    const bool annulment = row.status() == Row::statusAnnulSending;
    const QString status = annulment ? Row::statusAnnulSent : Row::statusSent;
    const QString column = annulment ? QStringLiteral("FNAVANNULMENTID") : QStringLiteral("FNAVTRANACTIONID");
    Values values{{QStringLiteral("FSTATUSZ"), status},
                  {column, cut(transactionId, 50)},
                  {QStringLiteral("FXMLVALASZ"), answerXml},
                  {QStringLiteral("FPROBALKOZAS"), 0}};
    // An annulment is its own transaction of one: the invoice keeps its index.
    if (!annulment) {
        values.append({QStringLiteral("FKOTEGINDEX"), batchIndex});
        // 0 stands for a result that is not part of a batch of modifications and is stored as
        // NULL; an index of 3 is stored as 3.
        values.append({QStringLiteral("FKOTEGSORSZAM"), modificationIndex > 0 ? QVariant(modificationIndex) : nullInteger()});
    }
    // An empty name leaves the user written by the claim in place.
    if (!reportedBy.isEmpty())
        values.append({QStringLiteral("FTECHNIKAIFELHASZNALO"), cut(reportedBy, 50)});
    const Change change = whileClaimed(row, values, error);
    if (change == Change::Done) {
        row.setStatus(status);
        if (annulment) {
            row.setAnnulmentId(transactionId);
        } else {
            row.setTransactionId(transactionId);
            row.setBatchIndex(batchIndex);
            row.setModificationIndex(modificationIndex);
        }
        if (!reportedBy.isEmpty())
            row.setTechnicalUser(reportedBy);
        row.setXmlResponse(answerXml);
        row.setUnansweredTries(0);
    }
    return change;
}

// Ends a claim with the given status. Owner and lease stay in the row: if it goes back to
// statusCreated, this workstation can claim it again at once, while the others wait until the
// lease has ended.
ReportingQueue::Change ReportingQueue::release(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                               const QString& answerXml, QString& error)
{
    Values values{{QStringLiteral("FSTATUSZ"), cut(status, 50)},
                  {QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)},
                  {QStringLiteral("FPROBALKOZAS"), 0}};
    // A null answer keeps the stored one, whereas an empty but non-null text would replace it.
    // unknown and unanswered make the same difference.
    if (!answerXml.isNull())
        values.append({QStringLiteral("FXMLVALASZ"), answerXml});
    // Back in the queue it stays the service's it was issued for.
    const Change change = whileClaimed(row, values, error);
    if (change == Change::Done) {
        row.setStatus(status);
        row.setMessage(message);
        row.setUnansweredTries(0);
        if (!answerXml.isNull())
            row.setXmlResponse(answerXml);
    }
    return change;
}

ReportingQueue::Change ReportingQueue::keepUnknown(NAVOnlineInvoice& row, const QString& message, const QString& answerXml,
                                                   QString& error)
{
    // The empty status tells unknown to leave the row in the state it has.
    return unknown(row, QString(), message, answerXml, error);
}

ReportingQueue::Change ReportingQueue::annulmentUnknown(NAVOnlineInvoice& row, const QString& message, const QString& answerXml,
                                                        QString& error)
{
    return unknown(row, Row::statusAnnulUnknown, message, answerXml, error);
}

// Gives the row a new lease of graceMs instead of ending the claim. Until it ends claimForRecovery
// does not take the row, which leaves the authority time to show what it received. Unlike
// unanswered, it does not count a try.
ReportingQueue::Change ReportingQueue::unknown(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                               const QString& answerXml, QString& error)
{
    const QDateTime lease = leaseEnd(reportingTimings().graceMs);
    Values values{{QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)},
                  {QStringLiteral("FERVENYESSEG"), lease}};
    if (!status.isEmpty())
        values.append({QStringLiteral("FSTATUSZ"), status});
    if (!answerXml.isNull())
        values.append({QStringLiteral("FXMLVALASZ"), answerXml});
    const Change change = whileClaimed(row, values, error);
    if (change == Change::Done) {
        if (!status.isEmpty())
            row.setStatus(status);
        row.setMessage(message);
        row.setValidUntil(lease);
        if (!answerXml.isNull())
            row.setXmlResponse(answerXml);
    }
    return change;
}

// Sets a row aside until its invoice is corrected. The time of saving is copied from TBIZONYLATFEJ
// within the same UPDATE, so no separate read can come between; claimForSending then takes the row
// only if the savedSinceRefusal condition holds. If the invoice no longer exists, the column
// becomes NULL.
ReportingQueue::Change ReportingQueue::park(NAVOnlineInvoice& row, const QString& message, QString& error)
{
    const Change change = whileClaimed(row,
                                       {{QStringLiteral("FSTATUSZ"), Row::statusDataError},
                                        {QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)},
                                        {QStringLiteral("FPROBALKOZAS"), 0}},
                                       error,
                                       QStringLiteral("FERVENYESSEG = (SELECT TBIZONYLATFEJ.FIDO FROM TBIZONYLATFEJ"
                                                      " WHERE TBIZONYLATFEJ.FAZONOSITO = :INVOICE)"));
    if (change == Change::Done) {
        row.setStatus(Row::statusDataError);
        row.setMessage(message);
        row.setUnansweredTries(0);
        // No lease any more: the column holds the invoice's time of saving.
        row.setValidUntil(QDateTime());
    }
    return change;
}

// Uses the grace time as the lease, so claimForRecovery begins the search for the invoice under
// its number only after that time.
ReportingQueue::Change ReportingQueue::numberTaken(NAVOnlineInvoice& row, const QString& message, const QString& answerXml,
                                                   QString& error, const QString& service)
{
    return answered(row, Row::statusNumberTaken, message, answerXml, reportingTimings().graceMs, service, error);
}

// The result tells whether the question could be answered, and exists holds the answer. After
// false, exists is unchanged and must not be taken for a missing invoice.
bool ReportingQueue::invoiceExists(int invoiceId, bool& exists, QString& error)
{
    Statement select(db, QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), invoiceId);
    if (!select.exec(error) || !select.next())
        return false;
    exists = select.value(0).toInt() > 0;
    return true;
}

// Uses the full lease, where numberTaken uses the grace time; otherwise the two store an answer
// alike.
ReportingQueue::Change ReportingQueue::evaluated(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                                 const QString& answerXml, QString& error, const QString& service)
{
    return answered(row, status, message, answerXml, reportingTimings().leaseMs, service, error);
}

// Stores a result the service has given. No claim is needed before it: asRead compares the status
// and transactions, and the same UPDATE makes this instance the owner. An answered question also
// sets the count of unanswered tries back to 0.
ReportingQueue::Change ReportingQueue::answered(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                                const QString& answerXml, int leaseMs, const QString& service, QString& error)
{
    const QDateTime lease = leaseEnd(leaseMs);
    Values values{
        {QStringLiteral("FSTATUSZ"), cut(status, 50)}, {QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)},
        {QStringLiteral("FXMLVALASZ"), answerXml},     {QStringLiteral("FPROGPELDANY"), instance},
        {QStringLiteral("FERVENYESSEG"), lease},       {QStringLiteral("FPROBALKOZAS"), 0}};
    // The service is filled in only where the row names none; one already stored is not replaced.
    const bool recordService = row.service().isEmpty() && !service.isEmpty();
    if (recordService)
        values.append({QStringLiteral("FSZOLGALTATAS"), service});
    const Change change = asRead(row, values, error);
    if (change == Change::Done) {
        row.setStatus(status);
        row.setMessage(message);
        row.setXmlResponse(answerXml);
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
        row.setUnansweredTries(0);
        if (recordService)
            row.setService(service);
    }
    return change;
}

// Records the words and the answer only. Status, lease, owner and tries stay, so the time of the
// next question does not move.
ReportingQueue::Change ReportingQueue::noted(NAVOnlineInvoice& row, const QString& message, const QString& answerXml,
                                             QString& error)
{
    const Change change = asRead(
        row, {{QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)}, {QStringLiteral("FXMLVALASZ"), answerXml}},
        error);
    if (change == Change::Done) {
        row.setMessage(message);
        row.setXmlResponse(answerXml);
    }
    return change;
}

// Counts a question that brought no answer and puts the next one off. Because the count as read is
// part of the guard, two workstations that both failed at 2 tries store one 3 between them: the
// second is Lost and the failure is not counted twice.
ReportingQueue::Change ReportingQueue::unanswered(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                                  const QString& answerXml, QString& error)
{
    const int tries = row.unansweredTries() + 1;
    qint64 waitMs = backoffWaitMs(tries);
    Guard guard;
    guard.status = row.status();
    guard.sameTries = true;
    // A claimed row is this instance's to settle; an asked-for row changes under what was read.
    if (isSettledByLookUp(row.status())) {
        guard.owned = true;
        // A row that may be under way waits at least the grace time. With a grace of 5 minutes and
        // waits of 1, 2, 4 and 8, it waits 5, 5, 5 and 8 minutes.
        waitMs = qMax<qint64>(waitMs, reportingTimings().graceMs);
    } else {
        guard.sameTransactions = true;
    }
    const QDateTime lease = clock.addMSecs(waitMs);
    Values values{{QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)},
                  {QStringLiteral("FERVENYESSEG"), lease},
                  {QStringLiteral("FPROBALKOZAS"), tries}};
    if (!status.isEmpty())
        values.append({QStringLiteral("FSTATUSZ"), cut(status, 50)});
    if (!answerXml.isNull())
        values.append({QStringLiteral("FXMLVALASZ"), answerXml});
    const Change change = update(row, guard, values, error);
    if (change == Change::Done) {
        if (!status.isEmpty())
            row.setStatus(status);
        row.setMessage(message);
        row.setValidUntil(lease);
        row.setUnansweredTries(tries);
        if (!answerXml.isNull())
            row.setXmlResponse(answerXml);
    }
    return change;
}

// Sets the count to 0, so that noLongerAsked lets the row be asked about again. The count is
// guarded as well: a try counted by another workstation since the row was read makes this Lost.
ReportingQueue::Change ReportingQueue::resume(NAVOnlineInvoice& row, QString& error)
{
    Guard guard;
    guard.status = row.status();
    guard.sameTransactions = true;
    guard.sameTries = true;
    // Due at once, for whichever workstation comes first.
    const Change change =
        update(row, guard, {{QStringLiteral("FPROBALKOZAS"), 0}, {QStringLiteral("FERVENYESSEG"), clock}}, error);
    if (change == Change::Done) {
        row.setUnansweredTries(0);
        row.setValidUntil(clock);
    }
    return change;
}

// Takes over a transaction under which the authority already holds the invoice, so that the row
// goes on as if it had been accepted here. It goes through asRead and needs no claim. Both indexes
// come along, since ProcessingState finds the invoice's result within a larger transaction by
// them.
ReportingQueue::Change ReportingQueue::adopted(NAVOnlineInvoice& row, const QString& transactionId, const QString& answerXml,
                                               QString& error, int batchIndex, const QString& technicalUser,
                                               const QString& service, int modificationIndex)
{
    // An annulment under way follows its own transaction: the invoice's is not taken over then.
    if (Row::isAnnulmentState(row.status())) {
        error.clear();
        return Change::Lost;
    }
    Values values{{QStringLiteral("FSTATUSZ"), Row::statusSent},
                  {QStringLiteral("FNAVTRANACTIONID"), cut(transactionId, 50)},
                  {QStringLiteral("FXMLVALASZ"), answerXml},
                  {QStringLiteral("FKOTEGINDEX"), batchIndex},
                  {QStringLiteral("FKOTEGSORSZAM"), modificationIndex > 0 ? QVariant(modificationIndex) : nullInteger()},
                  {QStringLiteral("FPROBALKOZAS"), 0}};
    // An empty user or service means that the caller does not know it; what the row holds then
    // stays.
    if (!technicalUser.isEmpty())
        values.append({QStringLiteral("FTECHNIKAIFELHASZNALO"), cut(technicalUser, 50)});
    if (!service.isEmpty())
        values.append({QStringLiteral("FSZOLGALTATAS"), service});
    const Change change = asRead(row, values, error);
    if (change == Change::Done) {
        row.setStatus(Row::statusSent);
        row.setTransactionId(transactionId);
        row.setXmlResponse(answerXml);
        row.setBatchIndex(batchIndex);
        row.setModificationIndex(modificationIndex);
        row.setUnansweredTries(0);
        if (!technicalUser.isEmpty())
            row.setTechnicalUser(technicalUser);
        if (!service.isEmpty())
            row.setService(service);
    }
    return change;
}

ReportingQueue::Change ReportingQueue::resend(NAVOnlineInvoice& row, QString& error) { return requeue(row, false, error); }

ReportingQueue::Change ReportingQueue::sendToProduction(NAVOnlineInvoice& row, QString& error)
{
    return requeue(row, true, error);
}

// Puts a row back into the queue as if it had not been sent. The user's right is tested first, and
// its lack is Failed with a reason; a row in the wrong state is Lost without one. Owner and lease
// are not touched, so claimForSending treats them as it finds them.
ReportingQueue::Change ReportingQueue::requeue(NAVOnlineInvoice& row, bool toProduction, QString& error)
{
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return Change::Failed;
    // The two ways have different rules: for production the service decides and the status does
    // not matter, while for sending again the status and the number decide.
    if (toProduction ? !maySendToProduction(row) : !mayResend(row)) {
        error.clear();
        return Change::Lost;
    }
    const QString none = QStringLiteral("-");
    Guard guard;
    guard.status = row.status();
    guard.sameTransactions = true;
    // Going to production changes the service itself, so a row that someone else has already moved
    // there must not be reset a second time. Sending again keeps the service and needs no such
    // check.
    guard.sameService = toProduction;
    // Sent again to the service it was reported to (the next claim names the technical user),
    // or to the production service.
    Values values{{QStringLiteral("FSTATUSZ"), Row::statusCreated},
                  {QStringLiteral("FUZENET"), none},
                  {QStringLiteral("FXMLVALASZ"), none},
                  {QStringLiteral("FXMLSZAMLA"), QString()},
                  {QStringLiteral("FELEKTRONIKUSSZAMLAHASH"), QString()},
                  {QStringLiteral("FTECHNIKAIFELHASZNALO"), nullText()},
                  {QStringLiteral("FKOTEGINDEX"), 1},
                  {QStringLiteral("FKOTEGSORSZAM"), nullInteger()},
                  {QStringLiteral("FPROBALKOZAS"), 0}};
    // The test service's transactions mean nothing to the production service.
    const Row fresh;
    // Takes the transaction id from a newly made row object, so that the stored value is the one a
    // row has before it is first sent. When sending again, the old transaction id stays until
    // accepted or adopted replaces it.
    if (toProduction)
        values << qMakePair(QStringLiteral("FSZOLGALTATAS"), QVariant(Row::serviceProduction))
               << qMakePair(QStringLiteral("FNAVTRANACTIONID"), QVariant(fresh.transactionId()))
               << qMakePair(QStringLiteral("FNAVANNULMENTID"), nullText());
    const Change change = update(row, guard, values, error);
    if (change == Change::Done) {
        row.setStatus(Row::statusCreated);
        row.setMessage(none);
        row.setXmlResponse(none);
        row.setXmlInvoice(QString());
        row.setInvoiceHash(QString());
        if (toProduction)
            row.setService(Row::serviceProduction);
        row.setTechnicalUser(QString());
        row.setBatchIndex(1);
        row.setModificationIndex(0);
        row.setUnansweredTries(0);
        // Mirrors the condition above: the ids are cleared in the object only when they were
        // cleared in the table, or the next guard on the transactions would fail.
        if (toProduction) {
            row.setTransactionId(fresh.transactionId());
            row.setAnnulmentId(QString());
        }
    }
    return change;
}

} // namespace TB
