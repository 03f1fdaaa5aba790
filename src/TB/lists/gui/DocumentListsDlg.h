#pragma once

#include "ui_DocumentListsDlg.h"

#include "TB/foundation/gui/GuardedWindow.h"
#include "TB/lists/DocumentListActions.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/DocumentSqlQueryModel.h"
#include "TB/mailing/InvoiceMails.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/reporting/ReportingQueue.h"

#include <QLocale>
#include <QMdiSubWindow>
#include <QModelIndex>
#include <QVariant>
#include <functional>

namespace KM {
class DocumentPainter;
class PrintPreview;
}
class QMdiArea;
class QCloseEvent;
class QSqlQuery;
class QTableView;

namespace TB {

class Document;
class NAVOnlineInvoice;

// The tabbed lists of the stored documents (closed and opened invoices, closed and opened
// business documents, patterns) with a filter bar, the totals of the clicked document and the
// actions on it. Every change an action makes is re-checked against the database, since another
// workstation may have changed the row since the list was read. While it mails (reminders or
// invoices) it shows the step and the count and takes no other action; closing it then asks, and
// it closes once the run has ended.
class DocumentListsDlg : public QMdiSubWindow, public Ui::DocumentListsDlg, public GuardedWindow
{
    Q_OBJECT

public:
    DocumentListsDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~DocumentListsDlg() override;

    // A stored document to open in an editor of the workspace: editor type and subtype, as a
    // copy or the document itself, and the type it is loaded as.
    struct EditorRequest
    {
        int documentId = -1;
        int editorType = 1;
        int editorSubtype = -1;
        bool asCopy = false;
        int loadType = 1;
        QString titleSuffix;
    };
    // Shows a stored document in the print preview (its id and the type whose formats apply);
    // each copy saved from it is counted, each printed once the user confirms it. The preview
    // shown, or none.
    static KM::PrintPreview* openPreview(QWidget* parent, int documentId, int documentType);

    // Writes the document's PDF and an invoice's invoice-data XML with the copy index, and the
    // hash of an electronic invoice, into the folder (the auto-save folder when empty; the
    // caller's string then holds it). Each file not written adds its reason to failures.
    bool saveDocumentFiles(QString& folder, const Document& document, int copyIndex, QStringList& failures);

    // What renders the invoices that the payment reminders and the mailed invoices attach: the
    // rendering with their formats' layouts unless a test sets another.
    void setReminderPdfMaker(InvoiceMailTemplate::PdfMaker maker) { reminderPdfMaker = std::move(maker); }

    QMdiArea* workspace = nullptr;
    QString selectedDocumentKind;
    int selectedDocumentType = 1;
    int selectedSubtype = 0;
    QVariant selectedNumber = QString();
    int selectedDocumentId = -1;
    QModelIndex selectedIndex;

    // The query of the current page with the filter bar's conditions, prepared and bound.
    bool buildWhere(QSqlQuery& query, int documentType, QString& error, const QString& tail);
    DocumentListQuery::Filter currentFilter() const;
    bool setupColumns(DocumentSqlQueryModel& model, int documentType, QString& error, const QString& tail);
    bool refreshClosedInvoices(QString& error);
    bool refreshOpenedInvoices(QString& error);
    bool refreshClosedBusinessDocs(QString& error);
    bool refreshOpenedBusinessDocs(QString& error);
    bool refreshPatterns(QString& error);

    DocumentSqlQueryModel& modelOf(int page);
    QTableView* viewOf(int page) const;
    bool hasSelection() const;

    // Nothing typed here is lost by closing; a run of mails asks in closeEvent.
    bool hasUnsavedWork() override { return false; }
    bool askToDropUnsavedWork() override { return true; }
    // A request to the tax authority waiting for its answer.
    QString busyWith() const override;
    bool isMailing() const { return mailRun != nullptr; }

public Q_SLOTS:
    void changedTabWidgetDocumentLists(int page);
    void clickOnBtnCancelInv();
    void clickOnBtnCopyAsInvoice();
    void clickOnBtnCopyAsBusinessDocument();
    void clickOnBtnCopyAsPattern();
    void clickOnBtnCreateBusinessDocument();
    void clickOnBtnCreateInvoice();
    void clickOnBtnDelete();
    void clickOnBtnLoad();
    void clickOnBtnPaid();
    void clickOnBtnPreviewPrint();
    void clickOnBtnRefresh();
    void clickOnTableView(const QModelIndex& index);
    void doubleClickOnTableView(const QModelIndex& index);
    void clickOnBtnExportItemizedInvoices();
    void clickOnBtnSendPaymenReminder();
    // Mails the invoices selected on the closed invoices page to their customers, each as a
    // copy, as the mail of a new invoice goes: for a mail that could not be sent at the time.
    void clickOnBtnMailInvoices();
    void clickOnBtnNAVOnlineManualSendInvoice();
    void clickOnBtnNAVOnlineResendInvoice();
    // An invoice that only the test service took, reported to the production service.
    void clickOnBtnNAVOnlineSendToProduction();
    void clickOnBtnNAVOnlineQueryInvoiceStatus();
    void clickOnBtnNAVOnlineSendTechnicalAnnulment();
    void clickOnBtnNAVOnlineInvoiceXMLExport();
    void clickOnBtnNAVOnlineInvoiceEInvoiceExport();

protected:
    // Refused while a request to the tax authority is waiting for its answer; during a run of
    // mails it asks, and the window closes once the run has ended.
    void closeEvent(QCloseEvent* event) override;
    // Opens the editor in the workspace, titled with the source's number so that a second one
    // opens beside the first; virtual so that a test can take the request instead.
    virtual void openEditor(const EditorRequest& request);

private:
    // The selected invoice as the reporting actions take it before anything can change it.
    struct ReportingTarget
    {
        int documentId = -1;
        QString suffix; // "\n" + kind + ": " + number, the end of the questions
    };
    bool reportingTarget(ReportingTarget& target) const;
    // The selected invoice and its reporting row; false when none is selected or after the error box.
    bool loadReportingRow(ReportingTarget& target, NAVOnlineInvoice& row);
    // Makes one guarded change of a reporting row, on the main connection with the queue at the
    // database's time: true when it was made, otherwise after telling the user why not.
    bool changeReportingRow(const std::function<ReportingQueue::Change(ReportingQueue& queue, QString& error)>& change);
    // Blocks the window's input while the tax authority is asked.
    class RequestInFlight;
    friend class RequestInFlight;
    bool requestInFlight = false;

    bool refreshPage(int page, QString& error);
    void scheduleRefresh();
    // Reads the list again after each copy printed or saved from the preview.
    void followPrints(KM::PrintPreview* preview);
    void copyAs(int documentType);
    // Opens a copy of the selected document, read again from the database, in an editor of the
    // type it will be saved as; a storno invoice is not copied.
    void openCopy(int documentType, int editorSubtype);
    // " [lists title: source number]": the editor of another document opens beside this one.
    QString sourceTitleSuffix() const;
    void showPageControls(int page);
    void reportConflict();
    // The selected document could not be read: gone meanwhile (deleted elsewhere), which is told
    // as a conflict, or a failure.
    void showLoadError(const QString& error);
    // Refreshes after a change, or tells the user why there was none.
    void finishAction(DocumentListActions::Outcome outcome, const QString& step, const QString& error);
    QString numberOfSelection() const;
    // The customer filter's choices as stored, the chosen one kept.
    void fillCustomerFilter();
    // Says so when mail sending is switched off.
    bool mailSendingRefused();
    // The ids of the selected rows of the closed invoices page, in the list's order.
    QList<int> selectedInvoiceIds() const;
    // Reads which invoices get the mail (makePlan); false after telling the user when none can
    // be sent or the plan could not be read.
    bool planMails(const std::function<bool(InvoiceMails::Plan& plan, QString& error)>& makePlan, InvoiceMails::Plan& plan);
    // Runs send with the window busy, showing the step and the count and offering the stop, then
    // tells its outcome.
    using MailRunner = std::function<InvoiceMails::Outcome(const InvoiceMails::ProgressReport& progress)>;
    void sendMails(const QString& runText, int total, const MailRunner& send);
    struct MailRun;
    void showMailRun();
    // During a run of mails: asks whether to stop after the mail in hand and close once the run
    // has ended; false while the run goes on.
    bool mayCloseDuringMailRun();
    MailRun* mailRun = nullptr;

    DocumentSqlQueryModel models[DocumentListQuery::PageCount];
    InvoiceMailTemplate::PdfMaker reminderPdfMaker;
    bool refreshPending = false;
};

} // namespace TB
