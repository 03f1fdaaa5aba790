#pragma once

#include "nav/api/GeneralErrorResponseType.h"

#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/NetworkAccess.h"
#include "TB/reporting/ReportingQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

namespace TB {

class Document;
class Settings;
struct SubmissionResult;

// Builds the invoice data of a stored invoice: the builder's doExport (file name, document, XML
// text out, error text out), 0 on success.
using InvoiceDataBuilder = std::function<int(const QString& fileName, Document& document, QString& xml, QString& error)>;

// What one step of the sender did.
struct SenderStep
{
    enum class Action {
        Idle,        // nothing was due
        NoDatabase,  // the database could not be reached
        Skipped,     // the row was taken by another workstation meanwhile
        Sent,        // a queued invoice was claimed and sent (or given back)
        Polled,      // the status of a sent invoice or annulment was asked
        Recovered,   // a send with an unknown outcome was settled by asking the authority
        Stored,      // an acceptance whose write had failed was written
        AccessTried, // the access of a paused service was tried
    };
    Action action = Action::Idle;
    int invoiceId = -1;
    QString status;       // the row's status after the step
    qint64 elapsedNs = 0; // the whole step
    qint64 networkNs = 0; // of it, waiting for the tax authority's answers
};

// The work of the reporting: one step of the background sender, and the status, invoice-data
// and annulment operations of the document lists. It works on the named connection, which must
// belong to the calling thread; it keeps no connection object between calls. Every change of a
// queue row is one guarded statement outside any transaction (ReportingQueue), and no request
// to the authority is made while the database waits for this side.
class ReportingSender
{
    Q_DECLARE_TR_FUNCTIONS(TB::ReportingSender)

public:
    // ownsConnection: the sender opens the connection when a step finds it closed, and closes it
    // when the database failed (the background sender's own connection).
    ReportingSender(const QString& connectionName, bool ownsConnection, const QString& instanceId = programInstanceId);
    ~ReportingSender();

    // Asked before every request to the authority: once it says stop, the step ends without
    // sending anything more. A row left claimed is settled by the lease rules.
    void setStopCheck(std::function<bool()> check) { stopCheck = std::move(check); }
    // The settings the requests read: a worker thread's snapshot (null: the program's settings).
    void setSettings(const Settings* source) { settingsSource = source; }
    // What builds the invoice data of a queued invoice: the program's own builder unless a test
    // sets another; an empty one restores it.
    void setInvoiceDataBuilder(InvoiceDataBuilder builder);

    // Works on at most one row: the due row that has waited longest.
    SenderStep step();

    // Asks for the status of the row's transaction (the annulment's in its annulment states) on
    // the service that took it, and stores it under the status and transaction ids read. False
    // when no status was stored: the reason is in error (a failed query's also in the row's
    // message).
    bool queryTransactionStatus(NAVOnlineInvoice& row, QString& error);
    // Looks the invoice up by its number on the service that took it; when the authority holds
    // it, the row takes over its transaction id and its index there and becomes "_SENT" (not in an
    // annulment's states). False, with the reason in the error answer, when the query failed,
    // found nothing or the row changed meanwhile.
    bool queryInvoiceData(NAVOnlineInvoice& row, const QString& invoiceNumber, NAVAPI::GeneralErrorResponseType& errorAnswer);

    // A row of a version before 1.20 names no service: whether the production service knows its
    // invoice. When it does, the row takes over its report there ("_SENT", followed there) and
    // known is true; when it does not, known is false and the row is as it was. False, with the
    // reason in the error answer, when the production service could not be asked.
    bool lookUpOnProduction(NAVOnlineInvoice& row, bool& known, NAVAPI::GeneralErrorResponseType& errorAnswer);

    // The user asks about an annulment whose outcome is not known ("_ANNUL_UNKNOWN"): the
    // authority is asked now, and the row's questions without an answer start again. False with
    // the reason when nothing was settled; the row's message says what the authority said.
    bool askAboutAnnulment(NAVOnlineInvoice& row, QString& error);

    // Why a row reported as another technical user than its service's now is not asked (empty:
    // it may be). A row is asked only as the user that reported it.
    QString waitingFor(const NAVOnlineInvoice& row) const;

    // The number under which the authority knows the row's invoice: the one in the invoice data
    // stored when it was sent, or before anything was sent the number the invoice was issued
    // with. Empty when neither can be read.
    QString reportedInvoiceNumber(const NAVOnlineInvoice& row);

    enum class AnnulmentOutcome {
        Accepted, // sent and accepted: "_ANNUL_SENT", then followed by its status
        Refused,  // not allowed in the row's state (or another workstation annuls it), or the
                  // logged-in user lacks the right "Documents": nothing sent
        Failed,   // certainly not taken: the row is as before, with the message
        Unknown,  // perhaps taken: "_ANNUL_UNKNOWN" until the authority has been asked
    };
    // Sends the technical annulment of a reported invoice ("DONE", or after a rejected annulment).
    // After an annulment whose outcome is unknown ("_ANNUL_UNKNOWN") another is sent only with
    // repeatConfirmed: the user was told that the first may have arrived and asked for it.
    AnnulmentOutcome annul(NAVOnlineInvoice& row, QString& message, bool repeatConfirmed = false);

    // Sending pauses after failures (status queries go on).
    bool sendingPaused() const { return backoffMs > 0 && !backoffUntil.hasExpired(); }

private:
    struct Acceptance
    {
        QString claimedStatus;
        QString transactionId;
        QString answerXml;
        int batchIndex = 1;
        QString technicalUser;
        int modificationIndex = 0;
    };
    // What a look-up of an invoice by its number found.
    struct LookUp
    {
        bool answered = false;
        QString transactionId; // empty: the service holds no processed invoice of that number
        int batchIndex = 1;
        QString technicalUser; // who reported it, as the service names them
        QString answerXml;
        QString message; // why it was not answered
        // The service answered, but nothing for the invoice: an answer that cannot be read, or a
        // refusal. Otherwise the way to it failed (or the request could not be made).
        bool unanswered = false;
        // The service refused the company's access: nothing was said of the invoice.
        bool accessRefused = false;
        int modificationIndex = 0;
    };

    QSqlDatabase database(QString& error);
    // The HTTP client of the thread that uses this sender; null without the network module.
    HttpClient* networkAccess();
    void databaseFailed(const QString& context, const QString& error);
    bool stopRequested() const { return stopCheck && stopCheck(); }
    bool refreshClock(ReportingQueue& queue);
    void backOff(const QString& errorCode);
    const Settings& config() const;
    // The technical user the settings name for the service.
    QString technicalUserOf(const QString& service) const;
    // Whether this workstation can ask the service at all: its access complete and readable, and
    // the company's tax number one the requests can name.
    bool accessUsable(const QString& service) const;
    // The access of each service before the step takes a row: a pause whose access was changed
    // ends, a pause whose next try has come is tried (the step then ends: true). The services
    // whose rows wait, and each service's technical user, go into the filter.
    bool settleAccess(ReportingQueue& queue, NAVOnlineInvoice::PendingFilter& filter, SenderStep& report);
    // The service refused the company's access: the service pauses (for every workstation), and
    // nothing is written to the row asked about. The sentence says what to check and where.
    QString accessRefused(ReportingQueue& queue, const QString& service, const QString& technicalUser, const QString& errorCode,
                          const QString& message);
    // The service a row is followed on: the one that took it (the current mode's for a row that
    // names none).
    static QString serviceOf(const NAVOnlineInvoice& row);
    // A question about the row brought no answer for it; at the limit, the message says that it
    // is no longer asked and how to ask again, below it what meanwhile says (that it is asked
    // again).
    ReportingQueue::Change unanswered(ReportingQueue& queue, NAVOnlineInvoice& row, const QString& status, const QString& reason,
                                      const QString& answerXml, QString& error, const QString& meanwhile = QString());

    // Whether a claim made the row this sender's; otherwise the report says why not.
    bool claimed(ReportingQueue::Change change, const QString& context, const QString& error, SenderStep& report);
    bool writeAcceptances(ReportingQueue& queue, SenderStep& report);
    void send(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report);
    // True when a status answer was evaluated and stored; otherwise error says why not.
    bool poll(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report, QString& error);
    // A send with an unknown outcome, or a number the authority holds: its report is asked for
    // by the number and taken over once it is found.
    void recoverInvoice(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report);
    void recoverAnnulment(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report);
    // Asks whether the annulment of a row claimed for it took effect, and stores the outcome.
    // False when nothing was settled (why in error).
    bool settleAnnulment(ReportingQueue& queue, NAVOnlineInvoice& row, QString& error);
    void storeAcceptance(ReportingQueue& queue, NAVOnlineInvoice& row, const QString& transactionId, const QString& answerXml,
                         int batchIndex = 1, const QString& reportedBy = QString(), int modificationIndex = 0);
    // Looks the invoice up on the service and, when the service holds it (found), the row takes
    // over that report there. False, with the reason in the error answer, when the service could
    // not be asked or the row was not written.
    bool adoptFound(NAVOnlineInvoice& row, const QString& invoiceNumber, const QString& service, bool& found,
                    NAVAPI::GeneralErrorResponseType& errorAnswer);
    // Asks the service for the transaction under which it holds the invoice; a failure's reason
    // also in the error answer.
    LookUp lookUp(const QString& invoiceNumber, const QString& service, NAVAPI::GeneralErrorResponseType& errorAnswer);

    QString connectionName;
    bool ownsConnection;
    QString instance;
    std::function<bool()> stopCheck;
    const Settings* settingsSource = nullptr;
    InvoiceDataBuilder invoiceDataBuilder;
    QDeadlineTimer backoffUntil;
    qint64 backoffMs = 0;
    qint64 networkNs = 0;
    std::unique_ptr<HttpClient> network;
    // Acceptances whose write failed (the database was away): written before anything else.
    QHash<int, Acceptance> unwritten;
};

} // namespace TB
