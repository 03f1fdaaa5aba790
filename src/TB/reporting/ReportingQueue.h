#pragma once

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Statement.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace TB {

// The intervals of the reporting as they are now (the registry's, which tests shorten).
inline ReportingTimings reportingTimings() { return seam(&Seams::reporting); }

// The state changes of the reporting queue (TNAVONLINESZAMLA). Each is one guarded UPDATE in
// autocommit that changes the row only while it is as the caller read it, and says whether it
// did; nothing here opens a transaction. The record passed in is what the caller read, and takes
// the new values when the row changed. One object serves one step or one action, with the clock
// read for it: every lease it writes ends at that time plus its interval.
class ReportingQueue
{
public:
    enum class Change {
        Done,   // the row was changed
        Lost,   // the row is no longer as it was read (another workstation changed it): nothing written
        Failed, // the database failed; the error text says why
    };

    ReportingQueue(const QSqlDatabase& db, const QString& instanceId, const QDateTime& now);

    // The wait before the next question after this many in a row without an answer (and before
    // the next try of a refused access): it doubles with each, from the first pause of sending
    // after a failure up to its longest.
    static qint64 backoffWaitMs(int tries);

    void setNow(const QDateTime& value) { clock = value; }
    QDateTime now() const { return clock; }
    QString instanceId() const { return instance; }

    // Claims: the row becomes this instance's with a fresh lease.
    // A queued row ("_CREATED") that this workstation owns or whose lease has ended, or a row with
    // refused data ("_DATA_ERROR") whose invoice was saved since -> "_SENDING", to be sent to the
    // given service as the given technical user: from now on the row is followed there.
    Change claimForSending(NAVOnlineInvoice& row, QString& error, const QString& service = QString(),
                           const QString& technicalUser = QString());
    // A row left "_SENDING" or "_ANNUL_SENDING", or "_ANNUL_UNKNOWN", whose lease has ended: its
    // outcome is to be settled; a "_NUMBER_TAKEN" row whose lease has ended: its earlier report is
    // to be found.
    Change claimForRecovery(NAVOnlineInvoice& row, QString& error);
    // "DONE", or "ANNUL_ABORTED" (a rejected annulment), as read -> "_ANNUL_SENDING", without the
    // transaction id of an earlier annulment. "_ANNUL_UNKNOWN" only with repeatConfirmed: the
    // user, told that the earlier annulment may have arrived, asks for another.
    Change claimForAnnulment(NAVOnlineInvoice& row, QString& error, bool repeatConfirmed = false);
    // The user asks about an annulment whose outcome is not known ("_ANNUL_UNKNOWN"), as read:
    // the row becomes this instance's to settle now, its questions in a row start again.
    Change claimForQuestion(NAVOnlineInvoice& row, QString& error);

    // Changes of a row this instance has claimed (its claimed status, this instance the owner).
    // The invoice data built for the row: from now on every attempt sends exactly these bytes.
    Change freeze(NAVOnlineInvoice& row, const QString& invoiceXml, const QString& invoiceHash, QString& error);
    // Accepted: "_SENDING" -> "_SENT" with the invoice's transaction id, "_ANNUL_SENDING" ->
    // "_ANNUL_SENT" with the annulment's. batchIndex: the invoice's index in the transaction (a
    // transaction found by the invoice's number may be another program's batch), reportedBy the
    // technical user that reported it when it is not the one the row names.
    Change accepted(NAVOnlineInvoice& row, const QString& transactionId, const QString& answerXml, QString& error,
                    int batchIndex = 1, const QString& reportedBy = QString(), int modificationIndex = 0);
    // Certainly not taken: the row gets the given status back (the state before the claim); back
    // in the queue ("_CREATED") it stays the service's it was issued for.
    Change release(NAVOnlineInvoice& row, const QString& status, const QString& message, const QString& answerXml,
                   QString& error);
    // Perhaps taken: the row stays claimed, and nobody touches it until the grace time has passed.
    Change keepUnknown(NAVOnlineInvoice& row, const QString& message, const QString& answerXml, QString& error);
    // An annulment perhaps taken: "_ANNUL_UNKNOWN", and the authority is asked again once the
    // grace time has passed.
    Change annulmentUnknown(NAVOnlineInvoice& row, const QString& message, const QString& answerXml, QString& error);
    // The invoice data cannot be built: "_DATA_ERROR" with the message, the row's lease end set to
    // the invoice's time of saving, so that it waits until the invoice is saved again (for the
    // service it was issued for).
    Change park(NAVOnlineInvoice& row, const QString& message, QString& error);
    // Changes under the status and transaction ids as the caller read them.
    // A status answer with a processing result: status, message, this instance the owner, a lease.
    // service: the one asked, recorded for a row of an earlier version that names none.
    Change evaluated(NAVOnlineInvoice& row, const QString& status, const QString& message, const QString& answerXml,
                     QString& error, const QString& service = QString());
    // A failed query (the service could not be reached): its message and error answer; status,
    // owner and lease stay.
    Change noted(NAVOnlineInvoice& row, const QString& message, const QString& answerXml, QString& error);
    // A question about the row brought no answer for it (an answer that cannot be read, none for
    // its index, a refusal): one more unanswered question, and the next comes only after a wait
    // that doubles with each, as sending does after failures (the lease end; for a row waiting
    // to be settled at least the grace time). At the limit of the timings the row is no longer
    // asked (NAVOnlineInvoice::PendingFilter). The status becomes the given one unless empty.
    Change unanswered(NAVOnlineInvoice& row, const QString& status, const QString& message, const QString& answerXml,
                      QString& error);
    // The user asks about a row that is no longer asked: it is asked again from now on.
    Change resume(NAVOnlineInvoice& row, QString& error);
    // Refused because the authority holds the invoice number from an earlier report:
    // "_NUMBER_TAKEN", this instance the owner, and the earlier report is asked for once the
    // grace time (which outlasts the authority's processing) has passed.
    Change numberTaken(NAVOnlineInvoice& row, const QString& message, const QString& answerXml, QString& error,
                       const QString& service = QString());
    // The authority holds the invoice under this transaction id, at this index of it, as reported
    // by that technical user (the one that asked when the answer names none): "_SENT" with them,
    // followed on the service that was asked.
    Change adopted(NAVOnlineInvoice& row, const QString& transactionId, const QString& answerXml, QString& error,
                   int batchIndex = 1, const QString& technicalUser = QString(), const QString& service = QString(),
                   int modificationIndex = 0);
    // Sent again as a new report ("ABORTED", after its annulment "ANNUL_DONE", or with refused
    // data "_DATA_ERROR") to the service it was reported to: "_CREATED", with the invoice data
    // cleared so that it is built anew. Owner and lease stay. Never while the authority may hold
    // the number (see below). Needs the logged-in user's right "Documents" (Failed with the
    // sentence otherwise).
    Change resend(NAVOnlineInvoice& row, QString& error);
    // An invoice that only the test service took, in whatever state there (or a row of an earlier
    // version, which names no service, that the production service was found not to know), is
    // reported to the production service: queued as for a re-send, with no transaction of the
    // test service left to follow. Needs the right "Documents".
    Change sendToProduction(NAVOnlineInvoice& row, QString& error);

    // Whether the rows as read allow these; the changes above check the same in their statements.
    static bool mayResend(const NAVOnlineInvoice& row);
    static bool maySendToProduction(const NAVOnlineInvoice& row);
    // The row is no longer asked: its questions in a row without an answer reached the limit.
    static bool noLongerAsked(const NAVOnlineInvoice& row);
    // The invoices that only the test service took, queued ones not counted (after the test mode
    // was left, the ones to send to the production service when the user chooses).
    static bool countReportedToTestOnly(const QSqlDatabase& db, int& count, QString& error);
    // The invoices sent by a version before 1.20, which does not say which service took them.
    static bool countOfUnknownService(const QSqlDatabase& db, int& count, QString& error);
    // The invoices under way at a service (not finished, nor waiting for their invoice to be
    // saved again), of one technical user unless it is empty, the queued ones too when asked.
    static bool countUnderWay(const QSqlDatabase& db, const QString& service, const QString& technicalUser, bool withQueued,
                              int& count, QString& error);
    static bool mayAnnul(const QString& status, bool repeatConfirmed = false);
    // The authority may hold the invoice under another report: its number was refused as taken
    // ("_NUMBER_TAKEN", or "ABORTED" for that reason by an older version). A new report would be
    // refused again; the earlier one is to be taken over instead.
    static bool authorityMayHoldNumber(const NAVOnlineInvoice& row);

    // Whether the invoice of the row is stored (its document row exists).
    bool invoiceExists(int invoiceId, bool& exists, QString& error);

private:
    using Values = QList<QPair<QString, QVariant>>;
    struct Guard
    {
        QString status;
        bool owned = false;      // this instance is the owner
        bool leaseEnded = false; // the lease has ended
        bool ownedOrLeaseEnded = false;
        bool sameTransactions = false;  // the transaction ids as read
        bool savedSinceRefusal = false; // "_DATA_ERROR" whose invoice was saved since
        bool sameTries = false;         // the unanswered questions as read
        bool sameService = false;       // the service as read
    };
    // The changes that put a row back in the queue to be reported anew.
    Change requeue(NAVOnlineInvoice& row, bool toProduction, QString& error);
    // extraAssignment: one more "COLUMN = expression" whose expression may use :INVOICE (the row's id).
    Change update(const NAVOnlineInvoice& row, const Guard& guard, Values values, QString& error,
                  const QString& extraAssignment = QString());
    // An answer of the authority stored under the row as read: status, message, answer, this
    // instance the owner until leaseMs from now.
    Change answered(NAVOnlineInvoice& row, const QString& status, const QString& message, const QString& answerXml, int leaseMs,
                    const QString& service, QString& error);
    // Perhaps taken: the message, a lease of the grace time, and the status when one is given.
    Change unknown(NAVOnlineInvoice& row, const QString& status, const QString& message, const QString& answerXml,
                   QString& error);
    Change whileClaimed(const NAVOnlineInvoice& row, const Values& values, QString& error,
                        const QString& extraAssignment = QString());
    Change asRead(const NAVOnlineInvoice& row, const Values& values, QString& error);
    QDateTime leaseEnd(int ms) const { return clock.addMSecs(ms); }

    QSqlDatabase db;
    QString instance;
    QDateTime clock;
};

} // namespace TB
