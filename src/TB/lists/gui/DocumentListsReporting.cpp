// The reporting actions of the document lists: manual send, re-send, status query and technical
// annulment of the selected invoice. Every change of the reporting row goes through the
// reporting engine's guarded changes; no request to the tax authority runs inside a transaction.
#include "nav/api/GeneralErrorResponseType.h"

#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/StoredCompany.h"
#include "TB/lists/DocumentListActions.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/reporting/ReportingSender.h"

#include <QCloseEvent>

namespace TB {

// While the tax authority is asked, the client waits in a nested event loop: the window takes
// no input meanwhile and cannot be closed.
class DocumentListsDlg::RequestInFlight
{
public:
    explicit RequestInFlight(DocumentListsDlg* window) : window(window)
    {
        window->requestInFlight = true;
        window->widget()->setEnabled(false);
    }
    ~RequestInFlight()
    {
        window->requestInFlight = false;
        window->widget()->setEnabled(true);
    }
    RequestInFlight(const RequestInFlight&) = delete;
    RequestInFlight& operator=(const RequestInFlight&) = delete;

private:
    DocumentListsDlg* window;
};

namespace {

void errorBox(const QString& step, const QString& error)
{
    critical(DocumentListsDlg::tr("Critical error"), step + QStringLiteral(":\n") + error);
}

void refusal(const QString& text) { warning(DocumentListsDlg::tr("Warning"), text); }

// The company as stored now: another workstation may have changed the mode or the access since
// this one read them. False after the error box.
bool companyStored(StoredCompany& company)
{
    QString error;
    if (StoredCompany::read(mainDatabase(), company, error))
        return true;
    errorBox(QStringLiteral("StoredCompany::read"), error);
    return false;
}

// Whether the company reports to the production service, as stored now. False after the error box.
bool productionModeStored(bool& production)
{
    StoredCompany company;
    if (!companyStored(company))
        return false;
    production = NAVOnlineCommunicator::isProductionMode(company.reportingTestMode());
    return true;
}

}

void DocumentListsDlg::closeEvent(QCloseEvent* event)
{
    if (requestInFlight || !mayCloseDuringMailRun()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

bool DocumentListsDlg::reportingTarget(ReportingTarget& target) const
{
    if (!hasSelection() || requestInFlight)
        return false;
    target.documentId = selectedDocumentId;
    target.suffix = QStringLiteral("\n") + numberOfSelection();
    return true;
}

bool DocumentListsDlg::loadReportingRow(ReportingTarget& target, NAVOnlineInvoice& row)
{
    if (!reportingTarget(target))
        return false;
    QString error;
    NAVOnlineInvoice stored;
    stored.setId(target.documentId);
    if (NAVOnlineInvoice::table().load(mainDatabase(), stored, error)) {
        row = stored;
        return true;
    }
    // No reporting row is no fault: the invoice was issued while nothing was reported.
    if (error.isEmpty()) {
        refusal(tr("This invoice was never queued for the tax authority: it was issued while invoices were not reported "
                   "(for example in test mode without the test service's access). \"%1\" in this menu queues it.")
                    .arg(tr("Manual send invoice to NAV")) +
                target.suffix);
        return false;
    }
    errorBox(QStringLiteral("navOnlineInvoice.loadFromDB"), error);
    return false;
}

bool DocumentListsDlg::changeReportingRow(
    const std::function<ReportingQueue::Change(ReportingQueue& queue, QString& error)>& change)
{
    QDateTime now;
    QString error;
    if (!databaseNow(mainDatabase(), now, error)) {
        errorBox(QStringLiteral("navOnlineInvoice.saveToDB"), error);
        return false;
    }
    ReportingQueue queue(mainDatabase(), programInstanceId, now);
    switch (change(queue, error)) {
    case ReportingQueue::Change::Done:
        return true;
    case ReportingQueue::Change::Lost:
        reportConflict();
        return false;
    case ReportingQueue::Change::Failed:
        errorBox(QStringLiteral("navOnlineInvoice.saveToDB"), error);
        return false;
    }
    return false;
}

void DocumentListsDlg::clickOnBtnNAVOnlineManualSendInvoice()
{
    ReportingTarget target;
    if (!reportingTarget(target))
        return;
    // The queueing writes nothing in a test mode without the test service's access: the user is
    // told instead of seeing nothing happen.
    StoredCompany company;
    if (!companyStored(company))
        return;
    if (company.testModeReportsNothing()) {
        information(tr("Information"), tr("In test mode invoices are reported to the tax authority's test service, and its "
                                          "access is not entered, so nothing is queued. An administrator enters it in the "
                                          "settings (tab \"NAV Online Invoice\", column \"Test service\") or turns the test "
                                          "mode off."));
        return;
    }
    if (!askYesNo(tr("Question"),
                  tr("Dou you really want to send this invoice to NAV? Woks only if it was not send at all earlier!"),
                  Button::No))
        return;
    Document document;
    QString error;
    if (!document.loadFromDB(target.documentId, true, true, mainDatabase(), error)) {
        errorBox(QStringLiteral("doc.loadFromDB"), error);
        return;
    }
    // Queueing only ever inserts: an invoice that has a row keeps its transaction id and data.
    NAVOnlineInvoice existing;
    QString missing;
    if (existing.loadFromDB(target.documentId, mainDatabase(), missing)) {
        refusal(tr("This invoice is already in the reporting queue with the status %1; it is not queued again.")
                    .arg(NAVOnlineInvoice::statusName(existing.status())));
        return;
    }
    if (!Issuer::queueNAVOnlineInvoice(document, mainDatabase(), error))
        errorBox(QStringLiteral("doc.saveNAVInvoice"), error);
}

void DocumentListsDlg::clickOnBtnNAVOnlineResendInvoice()
{
    ReportingTarget target;
    NAVOnlineInvoice row;
    if (!loadReportingRow(target, row))
        return;
    const QString state = NAVOnlineInvoice::statusName(row.status());
    if (row.status() == NAVOnlineInvoice::statusDone) {
        // A processed invoice sent again would be refused as a duplicate: annul it first.
        refusal(tr("The tax authority has processed this invoice (its reporting state is \"%1\"). It is sent again only "
                   "after its technical annulment has been accepted.")
                    .arg(state));
        return;
    }
    if (ReportingQueue::authorityMayHoldNumber(row)) {
        // A new report of the number would only be refused again; the earlier one counts.
        refusal(tr("The tax authority already holds the number of this invoice from an earlier report, so it is not "
                   "sent again. Use \"Query data of invoice from NAV\" to take over that report."));
        return;
    }
    if (!ReportingQueue::mayResend(row)) {
        refusal(tr("An invoice is sent again only when the tax authority rejected it, when its technical annulment was "
                   "accepted, or when its invoice data could not be made; this invoice's reporting state is \"%1\".")
                    .arg(state));
        return;
    }
    if (!askYesNo(tr("Question"), tr("Do you really want to send again this invoice to Hungarian Tax Authority?") + target.suffix,
                  Button::No))
        return;
    changeReportingRow([&row](ReportingQueue& queue, QString& error) { return queue.resend(row, error); });
}

void DocumentListsDlg::clickOnBtnNAVOnlineSendToProduction()
{
    ReportingTarget target;
    NAVOnlineInvoice row;
    if (!loadReportingRow(target, row))
        return;
    bool production = false;
    if (!productionModeStored(production))
        return;
    if (!production) {
        // Invoices issued in production mode go to the production service in test mode too: only
        // this way to it waits for the production mode.
        refusal(tr("The program is in test mode: an invoice that only the tax authority's test service took is sent to "
                   "its production service once an administrator has turned the test mode off in the settings (tab "
                   "\"NAV Online Invoice\"). Invoices issued in production mode are reported to the production service "
                   "in test mode too."));
        return;
    }
    if (!ReportingQueue::maySendToProduction(row)) {
        refusal(tr("Only an invoice that was reported to the tax authority's test service alone is sent to its production "
                   "service this way."));
        return;
    }
    // A row of a version before 1.20 does not say which service took it: the production service
    // is asked first, and one that holds it is followed there instead.
    if (row.service().isEmpty()) {
        if (!askYesNo(tr("Question"),
                      tr("An earlier version reported this invoice and did not record to which service. The production "
                         "service is asked whether it holds the invoice; if it does not, the invoice is reported to it.") +
                          target.suffix,
                      Button::No))
            return;
        ReportingSender sender(mainDatabase().connectionName(), false);
        NAVAPI::GeneralErrorResponseType answer;
        bool known = false;
        bool asked = false;
        {
            RequestInFlight busy(this);
            asked = sender.lookUpOnProduction(row, known, answer);
        }
        if (!asked) {
            critical(tr("Critical error"), NAVOnlineCommunicator::errorText(answer));
            return;
        }
        if (known) {
            information(tr("Information"), tr("The tax authority's production service holds this invoice already "
                                              "(transaction id %1): it is followed there, and not sent again.")
                                               .arg(row.transactionId()));
            clickOnBtnRefresh();
            return;
        }
    } else if (!askYesNo(tr("Question"),
                         tr("This invoice was reported only to the tax authority's test service. Do you really want to "
                            "report it to the production service?") +
                             target.suffix,
                         Button::No)) {
        return;
    }
    if (changeReportingRow([&row](ReportingQueue& queue, QString& error) { return queue.sendToProduction(row, error); }))
        clickOnBtnRefresh();
}

void DocumentListsDlg::clickOnBtnNAVOnlineQueryInvoiceStatus()
{
    ReportingTarget target;
    NAVOnlineInvoice row;
    if (!loadReportingRow(target, row))
        return;
    if (row.status() == NAVOnlineInvoice::statusDone || row.status() == NAVOnlineInvoice::statusAnnulDone) {
        refusal(tr("The tax authority has finished with this invoice (its reporting state is \"%1\"): its state no longer "
                   "changes there.")
                    .arg(NAVOnlineInvoice::statusName(row.status())));
        return;
    }
    // An annulment whose answer was lost has no transaction to ask about: the authority is asked
    // whether it still lists the invoice, now.
    if (row.status() == NAVOnlineInvoice::statusAnnulUnknown) {
        ReportingSender sender(mainDatabase().connectionName(), false);
        QString error;
        bool settled = false;
        {
            RequestInFlight busy(this);
            settled = sender.askAboutAnnulment(row, error);
        }
        clickOnBtnRefresh();
        if (settled)
            information(tr("Information"), tr("The tax authority no longer lists the invoice: its technical annulment took "
                                              "effect."));
        else
            warning(tr("Information"), error);
        return;
    }
    // Being sent now: nothing to ask about yet.
    if (row.status() == NAVOnlineInvoice::statusAnnulSending ||
        (NAVOnlineInvoice::isAnnulmentState(row.status()) && NAVOnlineInvoice::isPlaceholderTransactionId(row.annulmentId()))) {
        refusal(tr("The technical annulment of this invoice is being sent; its outcome is asked for by the program."));
        return;
    }
    // A row the program no longer asks about is asked again from now on, whatever this finds.
    if (ReportingQueue::noLongerAsked(row) &&
        !changeReportingRow([&row](ReportingQueue& queue, QString& error) { return queue.resume(row, error); }))
        return;
    Document document;
    QString error;
    if (!document.loadFromDB(target.documentId, true, true, mainDatabase(), error)) {
        errorBox(QStringLiteral("doc.loadFromDB"), error);
        return;
    }
    ReportingSender sender(mainDatabase().connectionName(), false);
    QString transactionId = row.annulmentId();
    // An annulment follows its own transaction; otherwise the authority is asked which
    // transaction holds the invoice, and the row takes it over.
    if (!NAVOnlineInvoice::isAnnulmentState(row.status())) {
        NAVAPI::GeneralErrorResponseType answer;
        bool found = false;
        {
            RequestInFlight busy(this);
            // Asked by the number it was reported under, not as this workstation writes it today.
            found = sender.queryInvoiceData(row, sender.reportedInvoiceNumber(row), answer);
        }
        if (!found) {
            critical(tr("Critical error"), NAVOnlineCommunicator::errorText(answer));
            return;
        }
        transactionId = row.transactionId();
    }
    if (!askYesNo(tr("Question"),
                  tr("Do you really want to update status of this invoice from Hungarian Tax Authority?") + target.suffix +
                      QStringLiteral("\n\n") + tr("Transaction id") + QStringLiteral(": ") + transactionId,
                  Button::No))
        return;
    bool stored = false;
    {
        RequestInFlight busy(this);
        stored = sender.queryTransactionStatus(row, error);
    }
    clickOnBtnRefresh();
    if (!stored)
        errorBox(QStringLiteral("navOnlineInvoice.queryTransactionStatus"), error);
}

void DocumentListsDlg::clickOnBtnNAVOnlineSendTechnicalAnnulment()
{
    ReportingTarget target;
    NAVOnlineInvoice row;
    if (!loadReportingRow(target, row))
        return;
    // After an annulment whose answer was lost, another is sent only when the user, told so, asks.
    const bool repeat = row.status() == NAVOnlineInvoice::statusAnnulUnknown;
    if (!ReportingQueue::mayAnnul(row.status(), repeat)) {
        refusal(tr("A technical annulment is sent only for an invoice that the tax authority has processed, or whose "
                   "earlier technical annulment it rejected; this invoice's reporting state is \"%1\".")
                    .arg(NAVOnlineInvoice::statusName(row.status())));
        return;
    }
    Document document;
    QString error;
    if (!document.loadFromDB(target.documentId, false, false, mainDatabase(), error)) {
        errorBox(QStringLiteral("doc.loadFromDB"), error);
        return;
    }
    const QString question =
        repeat ? tr("A technical annulment of this invoice was sent, but its answer was lost: it may have reached the tax "
                    "authority and may be waiting there for approval. If it did, the tax authority refuses a second one.") +
                     QStringLiteral("\n\n") + tr("Do you want to send the technical annulment again?")
               : tr("Do you really want to send technical annulment of this invoice to Hungarian Tax Authority?");
    if (!askYesNo(tr("Question"), question + target.suffix, Button::No))
        return;
    ReportingSender sender(mainDatabase().connectionName(), false);
    QString message;
    ReportingSender::AnnulmentOutcome outcome;
    {
        RequestInFlight busy(this);
        outcome = sender.annul(row, message, repeat);
    }
    switch (outcome) {
    case ReportingSender::AnnulmentOutcome::Accepted:
        break;
    case ReportingSender::AnnulmentOutcome::Refused:
        refusal(message);
        clickOnBtnRefresh();
        break;
    case ReportingSender::AnnulmentOutcome::Failed:
        // A refusal of the service comes as its error code and message: read as a sentence.
        errorBox(QStringLiteral("navOnlineThread.sendTechnicalAnnulment"), NAVOnlineCommunicator::readableMessage(message));
        break;
    case ReportingSender::AnnulmentOutcome::Unknown:
        warning(tr("Information"), message);
        break;
    }
}

} // namespace TB
