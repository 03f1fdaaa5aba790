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
}

ReportingQueue::ReportingQueue(const QSqlDatabase& db, const QString& instanceId, const QDateTime& now)
    : db(db), instance(instanceId), clock(now)
{
}

bool ReportingQueue::authorityMayHoldNumber(const NAVOnlineInvoice& row)
{
    if (row.status() == Row::statusNumberTaken)
        return true;
    return row.status() == Row::statusAborted && ProcessingState::fromStoredAnswer(row.xmlResponse()).numberTaken;
}

bool ReportingQueue::mayResend(const NAVOnlineInvoice& row)
{
    const QString status = row.status();
    if (status != Row::statusAborted && status != Row::statusAnnulDone && status != Row::statusDataError)
        return false;
    return !authorityMayHoldNumber(row);
}

bool ReportingQueue::mayAnnul(const QString& status, bool repeatConfirmed)
{
    return status == Row::statusDone || status == Row::statusAnnulAborted ||
           (repeatConfirmed && status == Row::statusAnnulUnknown);
}

ReportingQueue::Change ReportingQueue::update(const NAVOnlineInvoice& row, const Guard& guard, Values values, QString& error,
                                              const QString& extraAssignment)
{
    error.clear();
    values.append({QStringLiteral("FUSER"), currentUserId.value()});
    values.append({QStringLiteral("FIDO"), clock});
    QStringList assignments;
    for (int i = 0; i < values.size(); ++i)
        assignments << values.at(i).first + QStringLiteral(" = :V%1").arg(i);
    if (!extraAssignment.isEmpty())
        assignments << extraAssignment;
    QString sql = QStringLiteral("UPDATE TNAVONLINESZAMLA SET ") + assignments.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE FSZAMLA = :SZAMLA AND FSTATUSZ = :WASSTATUSZ");
    if (guard.owned)
        sql += QStringLiteral(" AND FPROGPELDANY = :OWNER1");
    if (guard.leaseEnded)
        sql += QStringLiteral(" AND FERVENYESSEG < :NOW1");
    // Another run of this workstation owned it (a restart, or a second program at once): the
    // row is taken at once, and the status in the guard keeps two programs from both taking it.
    if (guard.ownedOrLeaseEnded)
        sql += QStringLiteral(" AND (FPROGPELDANY = :OWNER2 OR FPROGPELDANY LIKE :OWNROWS OR FERVENYESSEG < :NOW2)");
    if (guard.savedSinceRefusal)
        sql += QStringLiteral(" AND ") + Row::invoiceSavedSinceRefusal();
    if (guard.sameTransactions) {
        sql += row.transactionId().isEmpty()
                   ? QStringLiteral(" AND (FNAVTRANACTIONID IS NULL OR FNAVTRANACTIONID = :WASTRANSACTION)")
                   : QStringLiteral(" AND FNAVTRANACTIONID = :WASTRANSACTION");
        if (!row.annulmentId().isEmpty())
            sql += QStringLiteral(" AND FNAVANNULMENTID = :WASANNULMENT");
    }
    Statement statement(db, sql);
    for (int i = 0; i < values.size(); ++i)
        statement.bind(QStringLiteral(":V%1").arg(i), values.at(i).second);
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
    if (!statement.exec(error)) {
        const DatabaseKind* kind = DatabaseKind::of(db.driverName());
        // Another session changed the row at the same moment: it is no longer as it was read.
        if (kind && kind->isUpdateConflict(statement.sqlQuery().lastError()))
            return Change::Lost;
        return Change::Failed;
    }
    if (statement.rowsAffected() < 1) {
        qDebug().noquote() << QStringLiteral("Reporting queue: invoice %1 is no longer %2 as read; left as it is.")
                                  .arg(row.getId())
                                  .arg(guard.status);
        return Change::Lost;
    }
    return Change::Done;
}

ReportingQueue::Change ReportingQueue::whileClaimed(const NAVOnlineInvoice& row, const Values& values, QString& error,
                                                    const QString& extraAssignment)
{
    Guard guard;
    guard.status = row.status();
    guard.owned = true;
    return update(row, guard, values, error, extraAssignment);
}

ReportingQueue::Change ReportingQueue::asRead(const NAVOnlineInvoice& row, const Values& values, QString& error)
{
    Guard guard;
    guard.status = row.status();
    guard.sameTransactions = true;
    return update(row, guard, values, error);
}

ReportingQueue::Change ReportingQueue::claimForSending(NAVOnlineInvoice& row, QString& error)
{
    if (row.status() != Row::statusCreated && row.status() != Row::statusDataError) {
        error.clear();
        return Change::Lost;
    }
    Guard guard;
    guard.status = row.status();
    if (row.status() == Row::statusCreated)
        guard.ownedOrLeaseEnded = true;
    else
        guard.savedSinceRefusal = true;
    const QDateTime lease = leaseEnd(reportingTimings().leaseMs);
    const Change change = update(row, guard,
                                 {{QStringLiteral("FSTATUSZ"), Row::statusSending},
                                  {QStringLiteral("FPROGPELDANY"), instance},
                                  {QStringLiteral("FERVENYESSEG"), lease}},
                                 error);
    if (change == Change::Done) {
        row.setStatus(Row::statusSending);
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
    }
    return change;
}

ReportingQueue::Change ReportingQueue::claimForRecovery(NAVOnlineInvoice& row, QString& error)
{
    if (row.status() != Row::statusSending && row.status() != Row::statusAnnulSending && row.status() != Row::statusNumberTaken &&
        row.status() != Row::statusAnnulUnknown) {
        error.clear();
        return Change::Lost;
    }
    Guard guard;
    guard.status = row.status();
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
                                  {QStringLiteral("FERVENYESSEG"), lease}},
                                 error);
    if (change == Change::Done) {
        row.setStatus(Row::statusAnnulSending);
        row.setAnnulmentId(QString());
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
    }
    return change;
}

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

ReportingQueue::Change ReportingQueue::accepted(NAVOnlineInvoice& row, const QString& transactionId, const QString& answerXml,
                                                QString& error)
{
    const bool annulment = row.status() == Row::statusAnnulSending;
    const QString status = annulment ? Row::statusAnnulSent : Row::statusSent;
    const QString column = annulment ? QStringLiteral("FNAVANNULMENTID") : QStringLiteral("FNAVTRANACTIONID");
    const Change change = whileClaimed(
        row, {{QStringLiteral("FSTATUSZ"), status}, {column, cut(transactionId, 50)}, {QStringLiteral("FXMLVALASZ"), answerXml}},
        error);
    if (change == Change::Done) {
        row.setStatus(status);
        if (annulment)
            row.setAnnulmentId(transactionId);
        else
            row.setTransactionId(transactionId);
        row.setXmlResponse(answerXml);
    }
    return change;
}

ReportingQueue::Change ReportingQueue::release(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                               const QString& answerXml, QString& error)
{
    Values values{{QStringLiteral("FSTATUSZ"), cut(status, 50)},
                  {QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)}};
    if (!answerXml.isNull())
        values.append({QStringLiteral("FXMLVALASZ"), answerXml});
    const Change change = whileClaimed(row, values, error);
    if (change == Change::Done) {
        row.setStatus(status);
        row.setMessage(message);
        if (!answerXml.isNull())
            row.setXmlResponse(answerXml);
    }
    return change;
}

ReportingQueue::Change ReportingQueue::keepUnknown(NAVOnlineInvoice& row, const QString& message, const QString& answerXml,
                                                   QString& error)
{
    return unknown(row, QString(), message, answerXml, error);
}

ReportingQueue::Change ReportingQueue::annulmentUnknown(NAVOnlineInvoice& row, const QString& message, const QString& answerXml,
                                                        QString& error)
{
    return unknown(row, Row::statusAnnulUnknown, message, answerXml, error);
}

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

ReportingQueue::Change ReportingQueue::park(NAVOnlineInvoice& row, const QString& message, QString& error)
{
    const Change change = whileClaimed(row,
                                       {{QStringLiteral("FSTATUSZ"), Row::statusDataError},
                                        {QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)}},
                                       error,
                                       QStringLiteral("FERVENYESSEG = (SELECT TBIZONYLATFEJ.FIDO FROM TBIZONYLATFEJ"
                                                      " WHERE TBIZONYLATFEJ.FAZONOSITO = :INVOICE)"));
    if (change == Change::Done) {
        row.setStatus(Row::statusDataError);
        row.setMessage(message);
        // No lease any more: the column holds the invoice's time of saving.
        row.setValidUntil(QDateTime());
    }
    return change;
}

ReportingQueue::Change ReportingQueue::numberTaken(NAVOnlineInvoice& row, const QString& message, const QString& answerXml,
                                                   QString& error)
{
    return answered(row, Row::statusNumberTaken, message, answerXml, reportingTimings().graceMs, error);
}

bool ReportingQueue::invoiceExists(int invoiceId, bool& exists, QString& error)
{
    Statement select(db, QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    select.bind(QStringLiteral(":AZONOSITO"), invoiceId);
    if (!select.exec(error) || !select.next())
        return false;
    exists = select.value(0).toInt() > 0;
    return true;
}

ReportingQueue::Change ReportingQueue::evaluated(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                                 const QString& answerXml, QString& error)
{
    return answered(row, status, message, answerXml, reportingTimings().leaseMs, error);
}

ReportingQueue::Change ReportingQueue::answered(NAVOnlineInvoice& row, const QString& status, const QString& message,
                                                const QString& answerXml, int leaseMs, QString& error)
{
    const QDateTime lease = leaseEnd(leaseMs);
    const Change change = asRead(row,
                                 {{QStringLiteral("FSTATUSZ"), cut(status, 50)},
                                  {QStringLiteral("FUZENET"), NAVOnlineInvoice::storableMessage(message)},
                                  {QStringLiteral("FXMLVALASZ"), answerXml},
                                  {QStringLiteral("FPROGPELDANY"), instance},
                                  {QStringLiteral("FERVENYESSEG"), lease}},
                                 error);
    if (change == Change::Done) {
        row.setStatus(status);
        row.setMessage(message);
        row.setXmlResponse(answerXml);
        row.setProgramInstance(instance);
        row.setValidUntil(lease);
    }
    return change;
}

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

ReportingQueue::Change ReportingQueue::stamped(NAVOnlineInvoice& row, QString& error) { return asRead(row, {}, error); }

ReportingQueue::Change ReportingQueue::adopted(NAVOnlineInvoice& row, const QString& transactionId, const QString& answerXml,
                                               QString& error)
{
    // An annulment under way follows its own transaction: the invoice's is not taken over then.
    if (Row::isAnnulmentState(row.status())) {
        error.clear();
        return Change::Lost;
    }
    const Change change = asRead(row,
                                 {{QStringLiteral("FSTATUSZ"), Row::statusSent},
                                  {QStringLiteral("FNAVTRANACTIONID"), cut(transactionId, 50)},
                                  {QStringLiteral("FXMLVALASZ"), answerXml}},
                                 error);
    if (change == Change::Done) {
        row.setStatus(Row::statusSent);
        row.setTransactionId(transactionId);
        row.setXmlResponse(answerXml);
    }
    return change;
}

ReportingQueue::Change ReportingQueue::resend(NAVOnlineInvoice& row, QString& error)
{
    if (!currentUserHas(User::RIGHT_DOCUMENTS, error))
        return Change::Failed;
    if (!mayResend(row)) {
        error.clear();
        return Change::Lost;
    }
    const QString none = QStringLiteral("-");
    const Change change = asRead(row,
                                 {{QStringLiteral("FSTATUSZ"), Row::statusCreated},
                                  {QStringLiteral("FUZENET"), none},
                                  {QStringLiteral("FXMLVALASZ"), none},
                                  {QStringLiteral("FXMLSZAMLA"), QString()},
                                  {QStringLiteral("FELEKTRONIKUSSZAMLAHASH"), QString()}},
                                 error);
    if (change == Change::Done) {
        row.setStatus(Row::statusCreated);
        row.setMessage(none);
        row.setXmlResponse(none);
        row.setXmlInvoice(QString());
        row.setInvoiceHash(QString());
    }
    return change;
}

} // namespace TB
