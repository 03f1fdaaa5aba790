/*
 * Carries invoice reports to the tax authority and follows them there until their outcome is
 * stored, one row at most per call of step(). A step first writes an acceptance that an earlier
 * step could not store, then settles which services may be asked, then loads the next pending row
 * and sends, recovers or polls it according to its status. Requests go through a short-lived
 * client, and row changes go through ReportingQueue, whose Change result tells whether the write
 * was done, lost to another workstation or failed. Steps share the network client, the growing
 * pause and the acceptances not yet written. The calls that take a row from the caller, such as
 * annul and queryInvoiceData, build a queue of their own and use the same helpers.
 */
#include "TB/reporting/ReportingSender.h"

#include "TB/document/Document.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"
#include "TB/reporting/ProcessingState.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/reporting/TechnicalAnnulment.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QXmlStreamReader>
#include <QtDebug>

namespace TB {

namespace {

using Row = NAVOnlineInvoice;
using Change = ReportingQueue::Change;

// Errors that no retry mends: the registration, the signature, or a request the service
// refuses as malformed. Sending waits the longest pause at once.
bool isLasting(const QString& errorCode)
{
    // The list is built at the first call and kept. Codes are compared whole and with their case,
    // so a code with a suffix or stray blanks does not match and gets the ordinary growing pause.
    static const QStringList codes{QStringLiteral("INVALID_REQUEST_SIGNATURE"),
                                   QStringLiteral("INVALID_SECURITY_USER"),
                                   QStringLiteral("SCHEMA_VIOLATION"),
                                   QStringLiteral("INVALID_REQUEST"),
                                   QStringLiteral("EXCHANGE_TOKEN_ERROR"),
                                   QStringLiteral("NOT_REGISTERED_CUSTOMER"),
                                   QStringLiteral("INVALID_CUSTOMER"),
                                   QStringLiteral("INVALID_USER_RELATION"),
                                   QStringLiteral("FORBIDDEN")};
    return codes.contains(errorCode);
}

// A failure of the way to the service rather than of the request.
bool isOutage(const QString& errorCode)
{
    // Maintenance codes are matched by their beginning, so variants with a suffix count too. The
    // answer matters beyond the pause: poll and lookUp do not count an outage towards the limit of
    // unanswered questions, since it says nothing about the invoice.
    return NAVOnlineCommunicator::isTransportCode(errorCode) || errorCode == QLatin1String("OPERATION_FAILED") ||
           errorCode.startsWith(QLatin1String("MAINTENANCE"));
}

// Returns the trimmed text of the first invoiceNumber element in document order; name() is the
// local name, so a namespace prefix does not matter. Empty or malformed XML puts the reader at its
// end, and the result is then empty, which callers take as "no number here". A number found before
// a later XML error is still returned.
QString numberOfInvoiceData(const QString& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("invoiceNumber"))
            return reader.readElementText().trimmed();
    }
    return QString();
}

// A client on the sender's own network access that adds its waits for the authority to the
// step's figure (building, signing and reading the requests stay local work).
class TimedClient : public NAVOnlineCommunicator
{
public:
    TimedClient(const Settings* source, HttpClient* network, qint64& total) : NAVOnlineCommunicator(source, network), total(total)
    {
    }
    // The waiting time reaches the total at destruction and not before. Callers therefore keep the
    // client in a block of its own, so that the figure is complete when the step reads it, and
    // they take what they need from the client, such as answerArrived(), before the block ends.
    ~TimedClient() override { total += waitedNs(); }

private:
    // A reference to the sender's networkNs, which has to outlive the client. Several clients in
    // one step add up in it, for example a submission and the poll that follows it.
    qint64& total;
};

// Puts a failure found by the program into the shape of a service error, so that a caller reads
// both kinds the same way. The whole result is replaced; whatever is still needed from the earlier
// one has to be read first, as adoptFound does by building the message in the call's arguments.
void setResult(NAVAPI::GeneralErrorResponseType& answer, const QString& errorCode, const QString& message)
{
    NAVCOMMON::BasicResultType result;
    NAVCOMMON::FunctionCodeType funcCode;
    funcCode.setValue(QStringLiteral("ERROR"));
    result.setFuncCode(funcCode);
    NAVCOMMON::ErrorCode code;
    code.setValue(errorCode);
    result.setErrorCode(code);
    NAVCOMMON::Message text;
    text.setValue(message);
    result.setMessage(text);
    answer.setResult(result);
}

} // namespace

// ownsConnection decides who manages the connection's life: an owned one is opened by database()
// and closed by databaseFailed(), a borrowed one is left as its owner has it. The default builder
// is set here so that send() can call invoiceDataBuilder without testing it.
ReportingSender::ReportingSender(const QString& connectionName, bool ownsConnection, const QString& instanceId)
    : connectionName(connectionName), ownsConnection(ownsConnection), instance(instanceId)
{
    setInvoiceDataBuilder(InvoiceDataBuilder());
}

// An empty function brings the default builder back. A builder fills xml and returns 0 on success;
// send() takes another value as a failure and shows the text in error, if there is one, as the
// reason.
void ReportingSender::setInvoiceDataBuilder(InvoiceDataBuilder builder)
{
    // The program's own builder takes all it states from the document as it was issued.
    invoiceDataBuilder =
        builder ? std::move(builder) : [](const QString& fileName, Document& document, QString& xml, QString& error) {
            return NAVOnlineInvoiceXML().doExport(fileName, document, xml, error);
        };
}

ReportingSender::~ReportingSender() = default;

// The sender keeps ownership; the clients borrow the pointer and are gone before the sender is.
HttpClient* ReportingSender::networkAccess()
{
    // Made by the thread that sends, and kept for the sender's life: connections and TLS
    // sessions are reused from one request to the next. Without the network module each
    // request says why it could not be sent.
    if (!network)
        network = newHttpClient();
    return network.get();
}

// A non-empty error is the sign of failure, so callers test it before they use the returned
// object, which may be invalid or closed. The error is cleared first, which lets a caller pass in
// a string that still holds an older text.
QSqlDatabase ReportingSender::database(QString& error)
{
    error.clear();
    // The second argument keeps Qt from opening the connection by itself; whether it may be opened
    // is decided below by ownership.
    QSqlDatabase db = QSqlDatabase::database(connectionName, false);
    if (!db.isValid()) {
        error = tr("The database connection is missing.");
        return db;
    }
    // A closed connection that is not owned fails here without an attempt to open it. The driver
    // may give a blank text, and a blank error would read as success, so a fixed sentence stands
    // in.
    if (!db.isOpen() && (!ownsConnection || !db.open()))
        error = db.lastError().text().trimmed().isEmpty() ? tr("The database connection is not open.") : db.lastError().text();
    return db;
}

// Logs the failure and closes an owned connection, which the next call of database() opens again.
// Copies of a QSqlDatabase share one connection, so the copy that a running step holds is closed
// with it.
void ReportingSender::databaseFailed(const QString& context, const QString& error)
{
    qWarning().noquote() << QStringLiteral("NAV reporting: %1: %2").arg(context, error);
    // A new connection at the next step, in case this one is broken.
    if (ownsConnection)
        QSqlDatabase::database(connectionName, false).close();
}

// On failure the queue keeps the time it had, and the callers go on with that one: the answer of
// the authority is already there and still has to be stored.
bool ReportingSender::refreshClock(ReportingQueue& queue)
{
    // Leases written after a wait for the authority start when the wait ended.
    QString error;
    QDateTime now;
    QSqlDatabase db = database(error);
    if (!error.isEmpty() || !databaseNow(db, now, error)) {
        databaseFailed(QStringLiteral("databaseNow"), error);
        return false;
    }
    queue.setNow(now);
    return true;
}

// The pause doubles with each failure up to the longest. With a first pause of 5 s and a longest
// of 60 s the failures in a row give 5, 10, 20, 40, 60 and 60 s. A lasting error goes to 60 s at
// once, and an ordinary one after it stays there, as the smaller of 120 and 60 is taken. An
// accepted invoice or a working access sets backoffMs back to 0, and the next failure begins with
// 5 s again.
void ReportingSender::backOff(const QString& errorCode)
{
    const ReportingTimings timings = reportingTimings();
    if (isLasting(errorCode))
        backoffMs = timings.backoffMaxMs;
    else
        backoffMs = backoffMs > 0 ? qMin<qint64>(backoffMs * 2, timings.backoffMaxMs) : timings.backoffFirstMs;
    backoffUntil = QDeadlineTimer(backoffMs);
    qDebug().noquote()
        << QStringLiteral("NAV reporting: sending pauses for %1 s after %2").arg(backoffMs / 1000.0).arg(errorCode);
}

// Settings given from outside take precedence over the sender's own. The clients are handed
// settingsSource itself, null included, and not the result of this method.
const Settings& ReportingSender::config() const { return settingsSource ? *settingsSource : settings; }

// The user set up at this moment, which can differ from the one a row was reported with;
// waitingFor compares the two. It is trimmed because that comparison is exact.
QString ReportingSender::technicalUserOf(const QString& service) const
{
    return config()
        .reportingCredential(NAVOnlineCommunicator::isTestService(service), Settings::CredentialPart::TechnicalUser)
        .trimmed();
}

// Tells whether a request to the service can be made at all: its access is set and the tax number
// gives a taxpayer id of the right form. It asks nobody, so credentials that the service would
// refuse still pass here.
bool ReportingSender::accessUsable(const QString& service) const
{
    QString taxNumber;
    {
        // The tax number is copied under the settings' mutex, because another thread may be
        // changing it. The lock ends with the block, and the checks below run without it.
        QMutexLocker lock(&config().mutex());
        taxNumber = config().taxNumber;
    }
    return ReportingAccess::accessSet(config(), service) &&
           NAVOnlineCommunicator::isTaxpayerId(Settings::getTaxpayerId(taxNumber.trimmed()));
}

// An empty result means that the row may be asked about now; otherwise the text is the reason to
// show, and the callers make no request. A row reported as user A while the settings name user B
// waits until A is set again. A row without a recorded user is not held back.
QString ReportingSender::waitingFor(const NAVOnlineInvoice& row) const
{
    // Not reported yet: it goes as the service's user of its claim.
    if (row.status() == Row::statusCreated || row.status() == Row::statusDataError || row.technicalUser().isEmpty())
        return QString();
    const QString service = serviceOf(row);
    if (row.technicalUser() == technicalUserOf(service))
        return QString();
    QString text = tr("%1 took the invoice from the technical user %2, and it is asked about only as that user: it %3 "
                      "(Settings, tab \"%4\").")
                       .arg(ReportingAccess::serviceName(service), row.technicalUser(),
                            ReportingAccess::waitingForUser(service, row.technicalUser()),
                            QCoreApplication::translate("TBSettingsDlg", "NAV Online Invoice"));
    // The service's name opens the sentence and may begin in lower case.
    text[0] = text.at(0).toUpper();
    return text;
}

// Records that a service refused the access and returns the sentence for the user. It pauses the
// service and leaves the row alone: what happens to the row is up to the caller, which puts it
// back or leaves it as it stood.
QString ReportingSender::accessRefused(ReportingQueue& queue, const QString& service, const QString& technicalUser,
                                       const QString& errorCode, const QString& message)
{
    ReportingAccess::Pause refusal;
    refusal.service = service;
    refusal.technicalUser = technicalUser;
    refusal.errorCode = errorCode;
    refusal.message = NAVOnlineCommunicator::maskSecrets(message);
    // The digest of the access in force is stored with the pause. settleAccess compares it with
    // the current one, and a difference is how it notices that the user has saved other
    // credentials.
    refusal.access = config().reportingAccessDigest(NAVOnlineCommunicator::isTestService(service));
    QString error;
    QSqlDatabase db = database(error);
    if (error.isEmpty() && ReportingAccess::pause(db, queue.now(), refusal, error) == Change::Failed)
        databaseFailed(QStringLiteral("pause"), error);
    else if (!error.isEmpty())
        databaseFailed(QStringLiteral("pause"), error);
    // Built also when the pause could not be stored, so the caller has a reason to show either
    // way.
    const QString sentence = ReportingAccess::sentence(refusal);
    qWarning().noquote() << QStringLiteral("NAV reporting: %1 paused: %2").arg(service, sentence);
    return sentence;
}

// Returns true when the step has been used up, by a database failure or by a trial request, and
// false when the filter is filled and a row may be loaded. After a true the filter may lack the
// second service, so it must not be used for loading.
bool ReportingSender::settleAccess(ReportingQueue& queue, NAVOnlineInvoice::PendingFilter& filter, SenderStep& report)
{
    QString error;
    QSqlDatabase db = database(error);
    QList<ReportingAccess::Pause> pauses;
    if (!error.isEmpty() || !ReportingAccess::read(db, pauses, error)) {
        databaseFailed(QStringLiteral("access"), error);
        report.action = SenderStep::Action::NoDatabase;
        return true;
    }
    filter.modeService = NAVOnlineCommunicator::currentService();
    for (const QString& service : {Row::serviceProduction, Row::serviceTest}) {
        const bool test = NAVOnlineCommunicator::isTestService(service);
        filter.technicalUsers.append({service, technicalUserOf(service)});
        // Without its access nothing can be asked there from this workstation: its rows wait (a
        // queued one is taken as far as its invoice data, and given back with the reason).
        if (!accessUsable(service)) {
            filter.unaskableServices << service;
            continue;
        }
        auto found = std::find_if(pauses.begin(), pauses.end(),
                                  [&service](const ReportingAccess::Pause& pause) { return pause.service == service; });
        if (found == pauses.end())
            continue;
        ReportingAccess::Pause pause = *found;
        if (pause.access != config().reportingAccessDigest(test)) {
            // Saved changed since it was refused: its invoices go on at once, from where they stood.
            if (ReportingAccess::resume(db, pause, error) == Change::Failed)
                databaseFailed(QStringLiteral("resume"), error);
            // The pause that grew under the old access does not carry over; the next failure
            // starts with the first pause again.
            backoffMs = 0;
            qDebug().noquote() << QStringLiteral("NAV reporting: the access of %1 was changed; its invoices go on").arg(service);
            continue;
        }
        // The service stays paused for the rest of this step, whatever the trial below gives; a
        // success shows at the next step, when the pauses are read again.
        filter.pausedServices << service;
        // A pause without a valid time for the next try is due at once. One whose time lies ahead
        // leaves the loop free to look at the other service.
        if (pause.nextTry.isValid() && pause.nextTry > queue.now())
            continue;
        // One workstation tries it, then waits longer for the next try.
        const Change claim = ReportingAccess::claimTry(db, queue.now(), pause, error);
        if (claim == Change::Failed)
            databaseFailed(QStringLiteral("claimTry"), error);
        // Without a claim won there is no request, since another workstation may be making it. A
        // stop that came meanwhile has the same effect.
        if (claim != Change::Done || stopRequested())
            continue;
        report.action = SenderStep::Action::AccessTried;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        bool taken = false;
        {
            TimedClient communicator(settingsSource, networkAccess(), networkNs);
            communicator.setService(service);
            taken = communicator.checkAccess(errorAnswer);
        }
        // A renewed refusal is stamped with queue.now(), so the clock is read again after the wait
        // and before accessRefused runs.
        refreshClock(queue);
        const QString code = errorAnswer.result().errorCode().value().trimmed();
        // Three ways lead on from the trial. Success lifts the pause, a refusal of the account
        // renews it with the new reason, and another failure, such as an outage, leaves the stored
        // pause as claimTry wrote it.
        if (taken) {
            if (ReportingAccess::resume(db, pause, error) == Change::Failed)
                databaseFailed(QStringLiteral("resume"), error);
            backoffMs = 0;
        } else if (ReportingAccess::isAccountRefusal(code)) {
            accessRefused(queue, service, technicalUserOf(service), code, errorAnswer.result().message().value());
        }
        // The trial was this step's request. Rows are loaded at the next step, with the pauses as
        // they stand then.
        return true;
    }
    return false;
}

// A row that names its service keeps it when the mode changes. One without a service follows the
// mode, so its answer can differ from one call to the next; send() therefore takes the value once
// and hands it to the claim.
QString ReportingSender::serviceOf(const NAVOnlineInvoice& row)
{
    return row.service().isEmpty() ? NAVOnlineCommunicator::currentService() : row.service();
}

// Stores an answer that brought no result for the row and says so when this was the last question
// the program asks by itself. The caller must hold outages and account refusals back, as they
// would use up the tries without telling anything about the invoice.
ReportingQueue::Change ReportingSender::unanswered(ReportingQueue& queue, NAVOnlineInvoice& row, const QString& status,
                                                   const QString& reason, const QString& answerXml, QString& error,
                                                   const QString& meanwhile)
{
    const int limit = reportingTimings().unansweredLimit;
    // Why first, then what follows from it, each a sentence of its own: the stored message keeps
    // both whole.
    QString follows = meanwhile;
    // The try being recorded now is counted in. With a limit of 10 a row that has 9 tries gets the
    // closing sentence, one with 8 does not. A limit of 0 or less switches it off. The sentence
    // takes the place of meanwhile, which may promise another question.
    if (limit > 0 && row.unansweredTries() + 1 >= limit) {
        // arg() fills the lowest marker still open, so the limit goes to %1 although %2 stands
        // first in the text; the service's name and the user follow as %2 and %3. Filling those
        // two in one call keeps a percent sign in the name from being taken for a marker.
        follows = tr("%2 said nothing about this invoice to %1 questions in a row (asked as its technical user %3), so the "
                     "program no longer asks; \"Query data of invoice from NAV\" in the document lists asks again.")
                      .arg(limit)
                      .arg(ReportingAccess::serviceName(serviceOf(row)),
                           row.technicalUser().isEmpty() ? technicalUserOf(serviceOf(row)) : row.technicalUser());
        follows[0] = follows.at(0).toUpper();
    }
    const QString message = follows.isEmpty() ? reason : reason + QLatin1Char(' ') + follows;
    return queue.unanswered(row, status, message, answerXml, error);
}

// The order matters: an acceptance not yet stored exists in memory alone, so it comes before other
// work, and the access is settled before a row is loaded because loading is filtered by it. The
// caller gets the times also when nothing was done.
SenderStep ReportingSender::step()
{
    QElapsedTimer timer;
    timer.start();
    networkNs = 0;
    SenderStep report;
    // Called where no client is alive any more, so networkNs already holds their waits. The report
    // is captured by reference and returned as a copy with the figures of that moment.
    const auto finish = [&report, &timer, this] {
        report.elapsedNs = timer.nsecsElapsed();
        report.networkNs = networkNs;
        return report;
    };
    QString error;
    QSqlDatabase db = database(error);
    QDateTime now;
    if (!error.isEmpty() || !databaseNow(db, now, error)) {
        qWarning().noquote() << QStringLiteral("Connection to DB is failed: ") + error;
        databaseFailed(QStringLiteral("databaseNow"), error);
        report.action = SenderStep::Action::NoDatabase;
        return finish();
    }
    // The queue is given the database's time rather than the workstation's, so that the leases of
    // several workstations are measured by one clock.
    ReportingQueue queue(db, instance, now);
    if (writeAcceptances(queue, report))
        return finish();

    NAVOnlineInvoice::PendingFilter filter;
    filter.now = now;
    filter.sendingAllowed = !sendingPaused();
    // With a pollMs of 60000 and a database time of 10:00:00 the mark is 09:59:00. It is taken
    // from the same now as the rest of the filter, so that the conditions fit together.
    filter.polledBefore = now.addMSecs(-reportingTimings().pollMs);
    filter.unansweredLimit = reportingTimings().unansweredLimit;
    if (settleAccess(queue, filter, report))
        return finish();
    NAVOnlineInvoice row;
    if (!row.loadNextPending(instance, filter, db, error)) {
        // A false without an error text means an empty queue and is a normal end of the step; with
        // a text it is a database failure.
        if (error.isEmpty()) {
            qDebug() << "NAV Invoice -> No invoice to process!";
        } else {
            databaseFailed(QStringLiteral("loadNextPending"), error);
            report.action = SenderStep::Action::NoDatabase;
        }
        return finish();
    }
    report.invoiceId = row.getId();
    // The status alone decides the way. Rows that were not taken by the authority are sent, those
    // whose request may or may not have arrived are looked up first, and the remaining ones have a
    // transaction to ask about.
    if (row.status() == Row::statusCreated || row.status() == Row::statusDataError)
        send(queue, row, report);
    else if (row.status() == Row::statusSending || row.status() == Row::statusNumberTaken)
        recoverInvoice(queue, row, report);
    else if (row.status() == Row::statusAnnulSending || row.status() == Row::statusAnnulUnknown)
        recoverAnnulment(queue, row, report);
    else
        poll(queue, row, report, error);
    // Read after the handling, since the queue changes the row that is passed by reference; the
    // report shows where the row stands now.
    report.status = row.status();
    return finish();
}

// Tries one kept acceptance per step and returns true whenever there was one, which ends the step.
// While the write keeps failing no other row is handled, so nothing is sent or polled on top of a
// state that the database does not know yet.
bool ReportingSender::writeAcceptances(ReportingQueue& queue, SenderStep& report)
{
    if (unwritten.isEmpty())
        return false;
    const int id = unwritten.constBegin().key();
    const Acceptance acceptance = unwritten.constBegin().value();
    NAVOnlineInvoice row;
    row.setId(id);
    // The row is rebuilt with the id and the status it had at the claim. The rest of the
    // acceptance comes from the kept entry, and the document is not loaded again.
    row.setStatus(acceptance.claimedStatus);
    QString error;
    const Change change = queue.accepted(row, acceptance.transactionId, acceptance.answerXml, error, acceptance.batchIndex,
                                         acceptance.technicalUser, acceptance.modificationIndex);
    report.action = SenderStep::Action::Stored;
    report.invoiceId = id;
    report.status = row.status();
    if (change == Change::Failed) {
        databaseFailed(QStringLiteral("accepted"), error);
        return true;
    }
    // A lost row is not tried again: the other workstation's change stands, and the entry is
    // dropped. The log line keeps the transaction id.
    if (change == Change::Lost)
        qWarning().noquote() << QStringLiteral("NAV reporting: invoice %1 was accepted under transaction id %2, but its "
                                               "row was changed by another workstation meanwhile.")
                                    .arg(id)
                                    .arg(acceptance.transactionId);
    unwritten.remove(id);
    return true;
}

// Writes the transaction id to the claimed row. The callers learn from row.status() whether it was
// stored, and poll at once only then. After a failed write the entry stays in this object until
// writeAcceptances gets it into the database.
void ReportingSender::storeAcceptance(ReportingQueue& queue, NAVOnlineInvoice& row, const QString& transactionId,
                                      const QString& answerXml, int batchIndex, const QString& reportedBy, int modificationIndex)
{
    // Taken before accepted() runs, because that call may change the row's status, and the later
    // attempt needs the status of the claim.
    const QString claimedStatus = row.status();
    QString error;
    switch (queue.accepted(row, transactionId, answerXml, error, batchIndex, reportedBy, modificationIndex)) {
    case Change::Done:
        return;
    case Change::Failed:
        // The authority has it: the transaction id must reach the row, at the next step then.
        databaseFailed(QStringLiteral("accepted"), error);
        unwritten.insert(row.getId(), {claimedStatus, transactionId, answerXml, batchIndex, reportedBy, modificationIndex});
        return;
    case Change::Lost:
        qWarning().noquote() << QStringLiteral("NAV reporting: invoice %1 was accepted under transaction id %2, but its "
                                               "row was changed by another workstation meanwhile.")
                                    .arg(row.getId())
                                    .arg(transactionId);
        return;
    }
}

// Turns the result of a claim into "go on or not". A lost claim is no error: another workstation
// has the row, and the step counts as skipped. Only a failed one closes the connection.
bool ReportingSender::claimed(ReportingQueue::Change change, const QString& context, const QString& error, SenderStep& report)
{
    switch (change) {
    case Change::Done:
        return true;
    case Change::Lost:
        report.action = SenderStep::Action::Skipped;
        return false;
    case Change::Failed:
        databaseFailed(context, error);
        report.action = SenderStep::Action::NoDatabase;
        return false;
    }
    return false;
}

// Runs in a fixed order: claim, load the document, build and store the invoice data, submit, store
// the outcome. After the claim the row must not simply be left, so the exits put it back, park it
// or record what happened; the exceptions are a freeze that did not succeed and a write that
// failed.
void ReportingSender::send(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report)
{
    // Checked before the claim, so that a stop leaves the row untouched.
    if (stopRequested())
        return;
    QString error;
    // Sent to the service it was issued for (a row of an earlier version: the mode's), as that
    // service's technical user, and followed there as that user until it ends.
    const QString service = serviceOf(row);
    // The steps below read the service and the technical user back from the row, and rely on the
    // claim to have written them there.
    if (!claimed(queue.claimForSending(row, error, service, technicalUserOf(service)), QStringLiteral("claimForSending"), error,
                 report))
        return;
    report.action = SenderStep::Action::Sent;
    // Nothing was sent yet: the row goes back to the queue, behind the others.
    const auto giveBack = [&](const QString& message) {
        qDebug().noquote() << message;
        QString releaseError;
        if (queue.release(row, Row::statusCreated, message, QString(), releaseError) == Change::Failed)
            databaseFailed(QStringLiteral("release"), releaseError);
    };
    // Nothing can be sent before the invoice changes: the row waits, with the reason, until the
    // invoice is saved again or the user sends it again; no retry at every step meanwhile.
    const auto park = [&](const QString& reason) {
        const QString message = tr("%1 It is not sent until the invoice is saved again or it is sent again from the "
                                   "document lists.")
                                    .arg(reason);
        qDebug().noquote() << message;
        QString parkError;
        if (queue.park(row, message, parkError) == Change::Failed)
            databaseFailed(QStringLiteral("park"), parkError);
    };
    QSqlDatabase db = database(error);
    Document document;
    if (!error.isEmpty() || !document.loadFromDB(row.getId(), true, true, db, error)) {
        // Starts as true, and a failure of the check itself counts as existing. In doubt the row
        // goes back for another attempt instead of being parked, which would need the user to act.
        bool exists = true;
        QString existsError;
        // Only a document that is gone waits; anything else (the database) is tried again.
        if (!queue.invoiceExists(row.getId(), exists, existsError) || exists)
            giveBack(QStringLiteral("doc.loadFromDB: ") + error);
        else
            park(tr("The invoice of this report (record id %1) no longer exists.").arg(row.getId()));
        return;
    }
    if (document.type() != Document::Invoice) {
        park(tr("The document is no longer an invoice, so it is not reported."));
        return;
    }
    // The invoice data are built once; every later attempt sends the stored bytes unchanged.
    QString xml = row.xmlInvoice();
    if (xml.isEmpty()) {
        error.clear();
        // A failure here lies in the document, and another attempt would meet it again, so the row
        // is parked with the reason and not put back.
        if (invoiceDataBuilder(QString(), document, xml, error) != 0) {
            park(error.trimmed().isEmpty() ? tr("The invoice data cannot be built.") : error.trimmed());
            return;
        }
        // The data have to be stored before the request leaves. If the program ends in between,
        // recoverInvoice tells from empty data that nothing was sent; with the order reversed it
        // would send an invoice again that the authority may have. The hash is taken over the
        // UTF-8 bytes, the form that is submitted below.
        const Change frozen = queue.freeze(row, xml, NAVOnlineCommunicator::electronicInvoiceHash(xml.toUtf8()), error);
        // After a lost freeze the row belongs to someone else's change, so it is not released
        // here; a release could overwrite that change.
        if (frozen != Change::Done) {
            if (frozen == Change::Failed)
                databaseFailed(QStringLiteral("freeze"), error);
            return;
        }
    }
    // Loading and building can take a while, so the stop is asked for once more. This is the last
    // point where the row can go back without a request having been made. Its message is passed on
    // unchanged, so that an earlier reason is kept.
    if (stopRequested()) {
        giveBack(row.message());
        return;
    }
    const QString operation = document.subtype() == Document::StornoInvoice ? QStringLiteral("STORNO") : QStringLiteral("CREATE");
    SubmissionResult result;
    {
        TimedClient communicator(settingsSource, networkAccess(), networkNs);
        communicator.setService(row.service());
        result = communicator.submitInvoice(xml.toUtf8(), operation, document.electronicInvoice());
    }
    refreshClock(queue);
    switch (result.outcome) {
    case SubmissionOutcome::Accepted:
        backoffMs = 0;
        storeAcceptance(queue, row, result.transactionId, result.answerXml);
        // The status is statusSent just when the acceptance was stored. If the write failed or was
        // lost there is no row to poll for yet, and the kept entry is written by a later step.
        if (row.status() == Row::statusSent) {
            QString pollError;
            poll(queue, row, report, pollError);
        }
        // poll has set the action to Polled; what this step did for the row is the sending.
        report.action = SenderStep::Action::Sent;
        return;
    // Failed means that the authority did not take the invoice, so the row can safely return to
    // the queue and the same data are sent later. A refused access pauses one service, while
    // backOff holds up sending as a whole, which is why just one of the two is used.
    case SubmissionOutcome::Failed: {
        QString message = result.message;
        // A refusal of the access is no failure of the invoice: the service pauses instead.
        if (ReportingAccess::isAccountRefusal(result.errorCode))
            message = accessRefused(queue, row.service(), row.technicalUser(), result.errorCode, result.serviceMessage);
        else
            backOff(result.errorCode);
        if (queue.release(row, Row::statusCreated, message, result.answerXml, error) == Change::Failed)
            databaseFailed(QStringLiteral("release"), error);
        return;
    }
    case SubmissionOutcome::Unknown:
        // Without a code of its own the outcome gets one that isLasting does not list, so the
        // pause grows step by step and does not jump to the longest.
        backOff(result.errorCode.isEmpty() ? QStringLiteral("NETWOR_OR_PROXY_ERROR") : result.errorCode);
        // Never sent again blindly: after the grace time the authority is asked whether it has it.
        if (queue.keepUnknown(row,
                              tr("Whether the tax authority received the invoice is not known; it will be asked "
                                 "before the invoice is sent again. %1")
                                  .arg(result.message),
                              result.answerXml, error) == Change::Failed)
            databaseFailed(QStringLiteral("keepUnknown"), error);
        return;
    }
}

// Returns true when a processing state was evaluated and stored, also if that state is not final.
// Otherwise error holds the reason, except after a requested stop, where it stays empty. The
// method works for invoices and technical annulments, and it makes no claim first: a change by
// another workstation shows as Lost when the answer is written.
bool ReportingSender::poll(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report, QString& error)
{
    report.action = SenderStep::Action::Polled;
    error.clear();
    // The row keeps two ids side by side. While it is in an annulment state the annulment's own
    // transaction is asked about, not the one that reported the invoice.
    const bool annulment = Row::isAnnulmentState(row.status());
    const QString transactionId = annulment ? row.annulmentId() : row.transactionId();
    // The service that took it is asked, whatever the mode is now.
    const QString service = serviceOf(row);
    Change change = Change::Done;
    bool evaluated = false;
    if (const QString waiting = waitingFor(row); !waiting.isEmpty()) {
        // Asked only as the technical user that reported it: nothing is asked, nothing counted.
        error = waiting;
        return false;
    }
    if (Row::isPlaceholderTransactionId(transactionId)) {
        // Nothing to ask about: the row goes behind the others with the reason.
        const QString reason = tr("There is no transaction id to ask the tax authority about.");
        change = queue.noted(row, reason, row.xmlResponse(), error);
        // After a failed write error already holds the database's text, which is logged at the
        // end; replacing it with the reason would hide that. The branches below follow the same
        // rule.
        if (change != Change::Failed)
            error = reason;
    } else {
        if (stopRequested())
            return false;
        NAVAPI::QueryTransactionStatusResponse answer;
        NAVAPI::GeneralErrorResponseType errorAnswer;
        bool answered = false;
        bool arrived = false;
        {
            TimedClient communicator(settingsSource, networkAccess(), networkNs);
            communicator.setService(service);
            answered = communicator.queryTransactionStatus(answer, errorAnswer, transactionId);
            arrived = communicator.answerArrived();
        }
        refreshClock(queue);
        const QString refusedCode = errorAnswer.result().errorCode().value().trimmed();
        // Tested before the general failure, because that branch would write to the row and could
        // count the answer as one of its tries.
        if (!answered && ReportingAccess::isAccountRefusal(refusedCode)) {
            // The company's access, not the invoice: the row stays as it stood.
            error = accessRefused(queue, service, technicalUserOf(service), refusedCode, errorAnswer.result().message().value());
            return false;
        }
        if (!answered) {
            const QString errorCode = errorAnswer.result().errorCode().value();
            const QString message = NAVOnlineCommunicator::maskSecrets(NAVOnlineCommunicator::errorText(errorAnswer));
            const QString answerXml = NAVOnlineCommunicator::storableText(errorAnswer);
            // Sending uses the same way to the service, so an outage met while polling delays it
            // as well.
            if (isOutage(errorCode))
                backOff(errorCode);
            // An answer that cannot be read, or a refusal: asked again after a growing wait. A
            // way to the service that failed is asked again as before.
            if (arrived && !isOutage(errorCode))
                change = unanswered(queue, row, QString(), message, answerXml, error);
            else
                change = queue.noted(row, message, answerXml, error);
            if (change != Change::Failed)
                error = message;
        } else {
            // An annulment is a transaction of its own, of one item.
            const int index = annulment ? 1 : row.batchIndex();
            // Together the two numbers name one result of the transaction. A row with batchIndex 1
            // and modificationIndex 3 is looked for at index 1, batch index 3; 0 stands for "no
            // batch index". For an annulment the pair is fixed at 1 and 0, whatever the row holds
            // for its invoice.
            const int modificationIndex = annulment ? 0 : row.modificationIndex();
            const ProcessingState state = ProcessingState::fromAnswer(answer, index, modificationIndex);
            if (!state.known) {
                // No result for the invoice's index: its state is not known, and another
                // invoice's result is never taken for it.
                const QString reason =
                    modificationIndex > 0
                        ? tr("The answer of the tax authority holds no processing result for the invoice (index %1, batch "
                             "index %2 of the transaction %3).")
                              .arg(index)
                              .arg(modificationIndex)
                              .arg(transactionId)
                        : tr("The answer of the tax authority holds no processing result for the invoice (index %1 of the "
                             "transaction %2).")
                              .arg(index)
                              .arg(transactionId);
                change = unanswered(queue, row, QString(), reason, NAVOnlineCommunicator::storableText(answer), error);
                if (change != Change::Failed)
                    error = reason;
            } else if (!annulment && state.numberTaken && state.status == NAVAPI::InvoiceStatus::Aborted) {
                // Not a rejection of the invoice: the authority holds its number from an earlier
                // report (one whose acceptance was lost), which is to be found and taken over.
                change = queue.numberTaken(row,
                                           tr("The tax authority already holds the invoice number %1 from an earlier "
                                              "report; that report is looked up and taken over (%2).")
                                               .arg(reportedInvoiceNumber(row), state.message),
                                           NAVOnlineCommunicator::storableText(answer), error, service);
                // Counts as evaluated although the invoice is not finished: the answer was
                // understood and stored, and recoverInvoice goes on from there.
                evaluated = change == Change::Done;
            } else {
                // The prefix keeps the outcome of an annulment apart from the same outcome of the
                // invoice; without it a rejected annulment would read as a rejected invoice.
                const QString status = annulment ? Row::annulPrefix + state.status : state.status;
                change = queue.evaluated(row, status, state.message, NAVOnlineCommunicator::storableText(answer), error, service);
                evaluated = change == Change::Done;
            }
        }
    }
    // Where the branches meet. A lost write replaces the text that a branch has set, since the
    // caller must know that the answer is not in the row.
    if (change == Change::Failed)
        databaseFailed(QStringLiteral("status"), error);
    else if (change == Change::Lost)
        error = tr("The reporting state of the invoice changed meanwhile; the answer was not stored.");
    return evaluated;
}

// The number in the stored invoice data comes first, because that is the one the authority was
// given; the document is loaded as a fallback. An empty result means that neither source gave a
// number.
QString ReportingSender::reportedInvoiceNumber(const NAVOnlineInvoice& row)
{
    const QString number = numberOfInvoiceData(row.xmlInvoice());
    if (!number.isEmpty())
        return number;
    // Nothing was sent yet: the number as the document is numbered.
    QString error;
    QSqlDatabase db = database(error);
    Document document;
    if (!error.isEmpty() || !document.loadFromDB(row.getId(), false, false, db, error))
        return QString();
    return document.numberText();
}

// Asks one service for an invoice number and sorts the answer without touching a row. Answered
// with a transaction id means found; answered without one means that no processed invoice is
// listed. Not answered splits into a refused access, an answer that was of no use (unanswered) and
// an outage, and the callers treat these three differently.
ReportingSender::LookUp ReportingSender::lookUp(const QString& invoiceNumber, const QString& service,
                                                NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    LookUp found;
    NAVAPI::QueryInvoiceDataResponseType answer;
    {
        TimedClient communicator(settingsSource, networkAccess(), networkNs);
        communicator.setService(service);
        found.answered = communicator.queryInvoiceData(answer, errorAnswer, invoiceNumber);
        // Found as this user: asked about as this user from now on.
        found.technicalUser = communicator.technicalUser();
        // First set for whatever arrived without a usable result; the checks below take outages
        // and account refusals out again, so that they do not count towards the limit.
        found.unanswered = !found.answered && communicator.answerArrived();
    }
    if (!found.answered) {
        const QString errorCode = errorAnswer.result().errorCode().value();
        if (isOutage(errorCode)) {
            backOff(errorCode);
            found.unanswered = false;
        }
        if (ReportingAccess::isAccountRefusal(errorCode)) {
            found.accessRefused = true;
            found.unanswered = false;
        }
        found.message = NAVOnlineCommunicator::maskSecrets(NAVOnlineCommunicator::errorText(errorAnswer));
        found.answerXml = NAVOnlineCommunicator::storableText(errorAnswer);
        return found;
    }
    const NAVAPI::AuditDataType audit = answer.invoiceDataResult().auditData();
    found.transactionId = audit.transactionId().value().trimmed();
    // The invoice's place in that transaction: an earlier report may have been a batch.
    if (audit.index().isSet() && audit.index().intValue() > 0)
        found.batchIndex = audit.index().intValue();
    // The names cross here: the authority's index becomes batchIndex, and its batchIndex becomes
    // modificationIndex. An audit with index 1 and batchIndex 3 gives batchIndex 1 and
    // modificationIndex 3, the pair that poll later hands to ProcessingState. A missing value or 0
    // leaves the default of LookUp in place.
    if (audit.batchIndex().isSet() && audit.batchIndex().intValue() > 0)
        found.modificationIndex = audit.batchIndex().intValue();
    found.answerXml = NAVOnlineCommunicator::storableText(answer);
    return found;
}

// Settles a row whose request may have reached the authority, or whose number the authority
// already holds. Depending on the look-up the earlier report is taken over, the invoice goes back
// for sending, or the row waits to be asked about again.
void ReportingSender::recoverInvoice(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report)
{
    if (stopRequested())
        return;
    QString error;
    if (!claimed(queue.claimForRecovery(row, error), QStringLiteral("claimForRecovery"), error, report))
        return;
    report.action = SenderStep::Action::Recovered;
    // The authority refused the number as reported before: its earlier report is to be found,
    // and the invoice is never sent again meanwhile (the number would be refused once more).
    const bool numberTaken = row.status() == Row::statusNumberTaken;
    Change change = Change::Done;
    const QString number = reportedInvoiceNumber(row);
    if (!numberTaken && row.xmlInvoice().isEmpty()) {
        // Its invoice data were never stored, so nothing of it was ever sent.
        change = queue.release(row, Row::statusCreated, row.message(), QString(), error);
    } else {
        // Asked where it was sent: the other service knows nothing of it.
        NAVAPI::GeneralErrorResponseType errorAnswer;
        const QString service = serviceOf(row);
        const LookUp found = lookUp(number, service, errorAnswer);
        refreshClock(queue);
        if (found.accessRefused) {
            // The row stays as it stood; it is looked up once the access works again.
            accessRefused(queue, service, found.technicalUser, errorAnswer.result().errorCode().value(),
                          errorAnswer.result().message().value());
            return;
        }
        if (!found.answered) {
            const QString message =
                numberTaken ? tr("The tax authority cannot be asked for the earlier report of the invoice number %1. %2")
                                  .arg(number, found.message)
                            : tr("The tax authority cannot be asked whether it received the invoice. %1").arg(found.message);
            // An answer that arrived but could not be used counts as a try and ends at the limit.
            // When the way to the service failed, nothing is counted and the row simply stays
            // unknown.
            if (found.unanswered)
                change = unanswered(queue, row, QString(), message, found.answerXml, error);
            else
                change = queue.keepUnknown(row, message, found.answerXml, error);
        } else if (found.transactionId.isEmpty()) {
            // It finds only processed invoices, so the grace time outlasts the processing.
            if (numberTaken)
                change = queue.keepUnknown(row,
                                           tr("The tax authority holds the invoice number %1 from an earlier report that it "
                                              "has not finished processing; it is asked again later.")
                                               .arg(number),
                                           found.answerXml, error);
            else
                change = queue.release(row, Row::statusCreated,
                                       tr("The tax authority has not received the invoice: it is sent again."), found.answerXml,
                                       error);
        } else {
            // The position and the user found are stored with the id. Without the position poll
            // could look at another invoice's result in a batch, and without the user waitingFor
            // could not tell whose question it has to be.
            storeAcceptance(queue, row, found.transactionId, found.answerXml, found.batchIndex, found.technicalUser,
                            found.modificationIndex);
            if (row.status() == Row::statusSent) {
                QString pollError;
                poll(queue, row, report, pollError);
            }
            report.action = SenderStep::Action::Recovered;
            return;
        }
    }
    if (change == Change::Failed)
        databaseFailed(QStringLiteral("recover"), error);
}

// The step's way to settleAnnulment, with a claim first. The result and the text are not passed
// on, since the row itself holds the state and the message.
void ReportingSender::recoverAnnulment(ReportingQueue& queue, NAVOnlineInvoice& row, SenderStep& report)
{
    if (stopRequested())
        return;
    QString error;
    if (!claimed(queue.claimForRecovery(row, error), QStringLiteral("claimForRecovery"), error, report))
        return;
    report.action = SenderStep::Action::Recovered;
    settleAnnulment(queue, row, error);
}

// Finds out indirectly whether an annulment took effect, by asking for the invoice: no longer
// listed means done, still listed means open. The row must have been claimed by the caller, as
// recoverAnnulment and askAboutAnnulment do. Returns true when the finished state has been stored,
// which needs both the answer and the write.
bool ReportingSender::settleAnnulment(ReportingQueue& queue, NAVOnlineInvoice& row, QString& error)
{
    error.clear();
    NAVAPI::GeneralErrorResponseType errorAnswer;
    const QString service = serviceOf(row);
    const LookUp found = lookUp(reportedInvoiceNumber(row), service, errorAnswer);
    refreshClock(queue);
    Change change = Change::Done;
    bool settled = false;
    if (found.accessRefused) {
        error = accessRefused(queue, service, found.technicalUser, errorAnswer.result().errorCode().value(),
                              errorAnswer.result().message().value());
        return false;
    }
    QString message;
    if (!found.answered) {
        message = tr("The tax authority cannot be asked whether the technical annulment took effect. %1").arg(found.message);
        // Both ways keep the annulment unknown; the difference is whether the try counts towards
        // the limit.
        if (found.unanswered)
            change = unanswered(queue, row, Row::statusAnnulUnknown, message, found.answerXml, error);
        else
            change = queue.annulmentUnknown(row, message, found.answerXml, error);
    } else if (found.transactionId.isEmpty()) {
        // The authority lists no processed invoice of that number any more: the annulment took effect.
        change = queue.release(row, Row::statusAnnulDone,
                               tr("The tax authority no longer lists the invoice: its technical annulment took effect."),
                               found.answerXml, error);
        settled = change == Change::Done;
    } else {
        // Listed still: the annulment may not have arrived, or it waits for approval, while the
        // authority keeps listing the invoice. Only the authority's listing can settle it, asked
        // again after a wait that grows, up to the limit after which the user asks.
        message = tr("The answer to the technical annulment was lost; the tax authority still lists the invoice, as it does "
                     "while an annulment waits for approval.");
        // The last argument is dropped by unanswered() when the limit is reached, because the
        // promise to ask again would then be untrue.
        change = unanswered(queue, row, Row::statusAnnulUnknown, message, found.answerXml, error, tr("It is asked again later."));
    }
    if (change == Change::Failed)
        databaseFailed(QStringLiteral("recover"), error);
    else if (!settled)
        error = message;
    return settled;
}

// The same question asked on the user's behalf, outside step(), with a queue and a database time
// of its own. It claims with claimForQuestion and hands the result and the reason back, so that
// the caller can show them.
bool ReportingSender::askAboutAnnulment(NAVOnlineInvoice& row, QString& error)
{
    QSqlDatabase db = database(error);
    QDateTime now;
    if (!error.isEmpty() || !databaseNow(db, now, error))
        return false;
    ReportingQueue queue(db, instance, now);
    switch (queue.claimForQuestion(row, error)) {
    case Change::Done:
        break;
    case Change::Lost:
        error = tr("The reporting state of the invoice changed meanwhile; load the invoice again.");
        return false;
    case Change::Failed:
        return false;
    }
    return settleAnnulment(queue, row, error);
}

// The production service is asked here whatever the row or the present mode says, which is the
// difference from queryInvoiceData.
bool ReportingSender::lookUpOnProduction(NAVOnlineInvoice& row, bool& known, NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    return adoptFound(row, reportedInvoiceNumber(row), Row::serviceProduction, known, errorAnswer);
}

// The return value and found answer two questions. False means that the look-up or the write did
// not succeed, with the reason in errorAnswer. True with found false means that the authority
// answered and lists no such invoice. True with found true means that its transaction was taken
// over into the row.
bool ReportingSender::adoptFound(NAVOnlineInvoice& row, const QString& invoiceNumber, const QString& service, bool& found,
                                 NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    found = false;
    // The request comes before the database time is read, so the queue starts with a time after
    // the wait and needs no refreshClock.
    const LookUp lookedUp = lookUp(invoiceNumber, service, errorAnswer);
    QString error;
    QSqlDatabase db = database(error);
    QDateTime now;
    if (!error.isEmpty() || !databaseNow(db, now, error)) {
        setResult(errorAnswer, QStringLiteral("DATABASE_ERROR"), error);
        return false;
    }
    ReportingQueue queue(db, instance, now);
    if (lookedUp.accessRefused) {
        setResult(errorAnswer, QStringLiteral("ACCESS_REFUSED"),
                  accessRefused(queue, service, lookedUp.technicalUser, errorAnswer.result().errorCode().value(),
                                errorAnswer.result().message().value()));
        return false;
    }
    // errorAnswer already holds the service's own error, so nothing is added.
    if (!lookedUp.answered)
        return false;
    if (lookedUp.transactionId.isEmpty())
        return true;
    found = true;
    switch (queue.adopted(row, lookedUp.transactionId, lookedUp.answerXml, error, lookedUp.batchIndex, lookedUp.technicalUser,
                          service, lookedUp.modificationIndex)) {
    case Change::Done:
        return true;
    case Change::Lost:
        setResult(errorAnswer, QStringLiteral("ROW_CHANGED"),
                  tr("The reporting state of the invoice changed meanwhile, so the transaction id %1 was not taken "
                     "over. Load the invoice again.")
                      .arg(lookedUp.transactionId));
        return false;
    case Change::Failed:
        setResult(errorAnswer, QStringLiteral("DATABASE_ERROR"), error);
        return false;
    }
    return false;
}

// One row polled at the caller's wish, without the step's filter: neither the waiting time between
// polls nor a paused service is looked at. The report that poll fills is not needed here and is
// dropped.
bool ReportingSender::queryTransactionStatus(NAVOnlineInvoice& row, QString& error)
{
    QSqlDatabase db = database(error);
    QDateTime now;
    if (!error.isEmpty() || !databaseNow(db, now, error))
        return false;
    ReportingQueue queue(db, instance, now);
    SenderStep report;
    return poll(queue, row, report, error);
}

// Takes the look-up's transaction id over into the row. Unlike adoptFound it treats "not listed"
// as an error, so true means that the row has been updated.
bool ReportingSender::queryInvoiceData(NAVOnlineInvoice& row, const QString& invoiceNumber,
                                       NAVAPI::GeneralErrorResponseType& errorAnswer)
{
    // Checked before the request: asking as another technical user would give an answer that says
    // nothing about this row.
    if (const QString waiting = waitingFor(row); !waiting.isEmpty()) {
        setResult(errorAnswer, QStringLiteral("ACCESS_REFUSED"), waiting);
        return false;
    }
    bool found = false;
    if (!adoptFound(row, invoiceNumber, serviceOf(row), found, errorAnswer))
        return false;
    // An answer without a result must not wipe out the transaction id the row has.
    if (!found)
        setResult(errorAnswer, QStringLiteral("INVOICE_NOT_FOUND"),
                  tr("The tax authority holds no processed invoice with the number %1.").arg(invoiceNumber));
    return found;
}

// Sends a technical annulment at the user's wish. Refused means that a rule or the row's state
// forbade it and no request was made; Failed means that it could not be prepared or was not taken;
// Unknown means that it may have arrived, and the row is then settled later by settleAnnulment.
// The checks that need no claim come first, so that a refusal leaves the row as it was.
ReportingSender::AnnulmentOutcome ReportingSender::annul(NAVOnlineInvoice& row, QString& message, bool repeatConfirmed)
{
    message.clear();
    if (!currentUserHas(User::RIGHT_DOCUMENTS, message))
        return AnnulmentOutcome::Refused;
    QString error;
    QSqlDatabase db = database(error);
    QDateTime now;
    if (!error.isEmpty() || !databaseNow(db, now, error)) {
        message = error;
        return AnnulmentOutcome::Failed;
    }
    // The document before the claim: nothing is claimed that cannot be sent.
    Document document;
    if (!document.loadFromDB(row.getId(), false, false, db, error)) {
        message = QStringLiteral("doc.loadFromDB: ") + error;
        return AnnulmentOutcome::Failed;
    }
    if (document.type() != Document::Invoice) {
        message = QCoreApplication::translate("Document", "This document is not an invoice!");
        return AnnulmentOutcome::Refused;
    }
    if (const QString waiting = waitingFor(row); !waiting.isEmpty()) {
        message = waiting;
        return AnnulmentOutcome::Refused;
    }
    // Kept from before the claim, which changes the status. A failed request puts the row back to
    // exactly this state: a repeated annulment that is refused returns to statusAnnulUnknown and
    // not to the state of a processed invoice.
    const QString previousStatus = row.status();
    if (previousStatus == Row::statusAnnulUnknown && !repeatConfirmed) {
        message = tr("A technical annulment of this invoice may have reached the tax authority already; another one is "
                     "sent only when you confirm it.");
        return AnnulmentOutcome::Refused;
    }
    ReportingQueue queue(db, instance, now);
    // The confirmation is passed on as well, because the stored row may have become unknown since
    // this copy was read, and the queue decides by what is stored.
    switch (queue.claimForAnnulment(row, error, repeatConfirmed)) {
    case Change::Done:
        break;
    case Change::Lost: {
        // Read again: another workstation may have annulled it or changed it otherwise.
        NAVOnlineInvoice current;
        QString loadError;
        // The caller's row is replaced so that it shows the present state, which the message
        // names. If it cannot be read again, the caller's copy stays and the message names the
        // status in that copy.
        if (current.loadFromDB(row.getId(), db, loadError))
            row = current;
        message = tr("A technical annulment is sent only for an invoice that the tax authority has processed, or whose "
                     "earlier technical annulment it rejected; this invoice's reporting state is \"%1\".")
                      .arg(NAVOnlineInvoice::statusName(row.status()));
        return AnnulmentOutcome::Refused;
    }
    case Change::Failed:
        message = error;
        return AnnulmentOutcome::Failed;
    }
    // The number as it was reported: the frozen invoice data's.
    const QByteArray annulment = TechnicalAnnulment::document(reportedInvoiceNumber(row), currentDateTime());
    qDebug().noquote() << QString::fromUtf8(annulment);
    SubmissionResult result;
    {
        TimedClient communicator(settingsSource, networkAccess(), networkNs);
        // Annulled where the invoice is.
        communicator.setService(serviceOf(row));
        result = communicator.submitAnnulment(annulment);
    }
    refreshClock(queue);
    Change change = Change::Done;
    AnnulmentOutcome outcome = AnnulmentOutcome::Failed;
    switch (result.outcome) {
    case SubmissionOutcome::Accepted:
        // Accepted is returned below even if this write fails: the authority has the annulment,
        // and the transaction id waits in this object for the next step.
        storeAcceptance(queue, row, result.transactionId, result.answerXml);
        if (row.status() == Row::statusAnnulSent) {
            SenderStep report;
            QString pollError;
            // The first question follows at once, so that a quick result is already in the row on
            // return. Its error does not change the outcome, hence the separate string.
            poll(queue, row, report, pollError);
        }
        return AnnulmentOutcome::Accepted;
    case SubmissionOutcome::Failed:
        message = result.message;
        // The refusal pauses the service for the queue too, and the user gets the sentence about
        // the access in place of the service's bare message.
        if (ReportingAccess::isAccountRefusal(result.errorCode))
            message =
                accessRefused(queue, serviceOf(row), technicalUserOf(serviceOf(row)), result.errorCode, result.serviceMessage);
        change = queue.release(row, previousStatus, message, result.answerXml, error);
        outcome = AnnulmentOutcome::Failed;
        break;
    case SubmissionOutcome::Unknown:
        message = tr("Whether the tax authority received the technical annulment is not known; it will be asked later. %1")
                      .arg(result.message);
        change = queue.annulmentUnknown(row, message, result.answerXml, error);
        outcome = AnnulmentOutcome::Unknown;
        break;
    }
    // The outcome still tells what happened at the authority; the failed write is added to the
    // message on a line of its own, so the user learns both.
    if (change == Change::Failed) {
        databaseFailed(QStringLiteral("annul"), error);
        message += QLatin1Char('\n') + error;
    }
    return outcome;
}

} // namespace TB
