/*
 * Shows the stored documents in one tabbed window, a list per page, and runs the user's actions on
 * the selected row. A page change or refresh goes through changedTabWidgetDocumentLists, which
 * drops the selection, queries the page's model and shows its controls; a click then fills the
 * selected members the buttons work from. Cancelling, deleting and marking as paid read the
 * document anew before the question, because another workstation may have changed it. A mail run
 * lives in a local of sendMails that mailRun points to, shared by the progress callback, the stop
 * button and closing.
 */
#include "TB/lists/gui/DocumentListsDlg.h"

#include "KM/DocumentPainter.h"
#include "KM/PrintPreview.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentTexts.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/CurrentUserId.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/RecordUses.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/TableChanges.h"
#include "TB/foundation/gui/BusyWindow.h"
#include "TB/foundation/gui/FlowLayout.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/listframework/Numbers.h"
#include "TB/listframework/gui/FileExportDialog.h"
#include "TB/listframework/gui/ListboxDlg.h"
#include "TB/listframework/gui/WorkspaceWindows.h"
#include "TB/lists/DocumentListActions.h"
#include "TB/lists/ItemizedExport.h"
#include "TB/lists/PaymentReminders.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerChoices.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/printing/gui/PrintedCopies.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/shell/User.h"

#include <QAction>
#include <QDateEdit>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

namespace TB {

using namespace DocumentListQuery;

namespace {
// Columns shown per page; the rest are hidden (C, O, CB, OB, P).
const bool shownColumns[ColumnCount][PageCount] = {
    {false, true, false, true, false},   {true, false, true, false, true},    {true, true, false, false, false},
    {true, true, true, true, true},      {false, false, false, false, true},  {true, true, true, true, true},
    {true, true, true, true, true},      {true, true, true, true, true},      {true, false, true, false, false},
    {true, false, false, false, false},  {false, false, false, false, false}, {true, false, false, false, false},
    {true, false, true, false, false},   {true, false, true, false, false},   {true, true, true, true, true},
    {true, true, true, true, true},      {false, false, false, false, false}, {false, false, false, false, false},
    {false, false, false, false, false}, {false, false, false, false, false}, {false, false, false, false, false},
    {true, false, false, false, false},  {true, false, false, false, false},  {false, false, false, false, false},
    {false, false, false, false, false}, {false, false, false, false, false}, {false, false, false, false, false},
    {false, false, false, false, false},
};

// Indexed by page like shownColumns and viewOf, so the order has to follow the Page values. The
// names reach the log through showError, not the user.
const char* const refreshNames[PageCount] = {"refreshClosedInvoices", "refreshOpenedInvoices", "refreshClosedBusinessDocs",
                                             "refreshOpenedBusinessDocs", "refreshPatterns"};

// A stored format that no longer exists: the user chooses one of the formats of the document's
// type before the print; -1 when none was chosen.
int chooseFormat(QWidget* parent, int documentType)
{
    const QList<QPair<int, QString>> formats = DocumentFormats::choicesFor(documentType);
    // Without a format to offer the answer is -1, the same as for a dismissed dialog, so the
    // caller handles both alike.
    if (formats.isEmpty())
        return -1;
    ListboxDlg chooser(parent);
    chooser.setWindowModality(Qt::WindowModal);
    chooser.setWindowTitle(QCoreApplication::translate("QApplication", "Format of the document is invalid!"));
    // The format's id travels as the item's data, so the answer below is an id and does not depend
    // on the row's position.
    for (const auto& [id, name] : formats)
        chooser.addDataItem(name, id);
    if (chooser.run() != QDialog::Accepted)
        return -1;
    return chooser.currentData().toInt();
}

// The user reads the sentence; the step that failed goes to the log only.
void showError(const QString& step, const QString& error)
{
    qWarning().noquote() << "DocumentListsDlg:" << step << "failed:" << error;
    critical(DocumentListsDlg::tr("Critical error"), error);
}
}

// Where a run of mails of the window stands.
struct DocumentListsDlg::MailRun
{
    // The opening words of the status line; showMailRun appends the counts and the mail in hand to
    // them.
    QString text;
    // Replaced as a whole by each progress report; until the first one only total is set.
    InvoiceMails::Progress progress;
    // Read by the progress callback of sendMails, which answers the next report with false.
    // Setting it does not interrupt the mail being sent.
    bool stopAsked = false;
    // Set together with stopAsked once the user agreed to close; sendMails closes the window after
    // the summary was read.
    bool closeAfter = false;
};

// Returns null both when the document cannot be loaded, which is told here, and when no painter
// was found, which is not. The preview is shown without waiting for it and deletes itself on
// closing, so a caller may use the pointer to connect signals at once but must not keep it.
KM::PrintPreview* DocumentListsDlg::openPreview(QWidget* parent, int documentId, int documentType)
{
    Document document;
    QString error;
    if (!document.loadFromDB(documentId, false, false, mainDatabase(), error)) {
        showError(QStringLiteral("doc.loadFromDB"), error);
        return nullptr;
    }
    DocumentFormat format;
    format.setId(document.formatId());
    // The user is asked only when the stored format is no longer registered. A registered format
    // passes -1 on, and so does a choice the user declined. The formats offered are those of the
    // caller's documentType.
    const int chosen = DocumentFormats::isRegistered(format.getId()) ? -1 : chooseFormat(parent, documentType);
    KM::DocumentPainter* painter = format.resolvePainter(chosen);
    if (!painter)
        return nullptr;
    painter->setParameter(documentId);
    auto* preview = new KM::PrintPreview(painter, parent);
    preview->setDocName(document.printJobName(1));
    preview->setOutputFolder(settings.getDocumentAutoSaveDir());
    PrintedCopies::follow(preview);
    // Printing and PDF need the right to work on documents.
    const bool mayPrint = currentUser.hasRight(User::RIGHT_DOCUMENTS);
    preview->actionPrint->setEnabled(mayPrint);
    preview->actionSave->setEnabled(mayPrint);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::WindowModal);
    preview->show();
    return preview;
}

DocumentListsDlg::DocumentListsDlg(QWidget* parent, Qt::WindowFlags flags) : QMdiSubWindow(parent, flags)
{
    // A QMdiSubWindow holds one content widget, so the form is built on an inner widget; its title
    // has to be copied to the subwindow, which is what the user sees.
    auto* inner = new QWidget;
    setWidget(inner);
    setupUi(inner);
    setWindowTitle(inner->windowTitle());
    setWindowIcon(QIcon(QStringLiteral(":/icons/fileopen.png")));

    for (QDateEdit* date : {edFilterDocCreated1, edFilterDocCreated2})
        date->setDisplayFormat(shownDateFormat());

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(twDocumentLists, &QTabWidget::currentChanged, this, &DocumentListsDlg::changedTabWidgetDocumentLists);
    connect(btnCancelInv, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnCancelInv);

    auto* copyMenu = new QMenu(toolBtnCopy);
    copyMenu->addAction(QIcon(QStringLiteral(":/icons/newdoc.png")), tr("Invoice"), this,
                        &DocumentListsDlg::clickOnBtnCopyAsInvoice);
    copyMenu->addAction(tr("Business document"), this, &DocumentListsDlg::clickOnBtnCopyAsBusinessDocument);
    copyMenu->addAction(QIcon(QStringLiteral(":/icons/make-invoice.png")), tr("Pattern"), this,
                        &DocumentListsDlg::clickOnBtnCopyAsPattern);
    toolBtnCopy->setMenu(copyMenu);
    auto* exportMenu = new QMenu(toolBtnExport);
    exportMenu->addAction(QIcon(QStringLiteral(":/icons/filesave.png")), tr("Itemized export of invoices"), this,
                          &DocumentListsDlg::clickOnBtnExportItemizedInvoices);
    toolBtnExport->setMenu(exportMenu);
    // A click on the button itself does the same as the one entry of its menu.
    connect(toolBtnExport, &QToolButton::clicked, this, &DocumentListsDlg::clickOnBtnExportItemizedInvoices);
    auto* reportingMenu = new QMenu(toolBtnOnlineInvoice);
    reportingMenu->addAction(tr("Manual send invoice to NAV"), this, &DocumentListsDlg::clickOnBtnNAVOnlineManualSendInvoice);
    reportingMenu->addAction(tr("Resend invoice to NAV"), this, &DocumentListsDlg::clickOnBtnNAVOnlineResendInvoice);
    reportingMenu->addAction(tr("Send invoice to the production service of NAV"), this,
                             &DocumentListsDlg::clickOnBtnNAVOnlineSendToProduction);
    reportingMenu->addSeparator();
    reportingMenu->addAction(tr("Query data of invoice from NAV"), this,
                             &DocumentListsDlg::clickOnBtnNAVOnlineQueryInvoiceStatus);
    reportingMenu->addSeparator();
    reportingMenu->addAction(tr("Send Technical Annulment"), this, &DocumentListsDlg::clickOnBtnNAVOnlineSendTechnicalAnnulment);
    reportingMenu->addSeparator();
    reportingMenu->addAction(tr("Export e-invoice documents (PDF, stored XML, digital HASH)"), this,
                             &DocumentListsDlg::clickOnBtnNAVOnlineInvoiceEInvoiceExport);
    reportingMenu->addAction(tr("Export invoice as XML (regenerate)"), this,
                             &DocumentListsDlg::clickOnBtnNAVOnlineInvoiceXMLExport);
    toolBtnOnlineInvoice->setMenu(reportingMenu);

    connect(btnDelete, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnDelete);
    connect(btnLoad, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnLoad);
    connect(btnPaid, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnPaid);
    connect(btnPreviewPrint, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnPreviewPrint);
    connect(btnRefresh, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnRefresh);
    // Coming back to the window reads the list again, so changes made meanwhile in other windows
    // show up. The first activation also does the first read.
    connect(this, &QMdiSubWindow::aboutToActivate, this, &DocumentListsDlg::scheduleRefresh);
    connect(btn_SendPaymenReminder, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnSendPaymenReminder);
    connect(btnMailInvoices, &QPushButton::clicked, this, &DocumentListsDlg::clickOnBtnMailInvoices);
    // Does nothing without a run, since the program's stop signal also reaches windows that are
    // sending nothing. Otherwise it only raises the flag and disables the button; the run itself
    // ends in sendMails.
    const auto stopMailRun = [this]() {
        if (!mailRun)
            return;
        mailRun->stopAsked = true;
        btnStopMailRun->setEnabled(false);
        showMailRun();
    };
    connect(btnStopMailRun, &QPushButton::clicked, this, stopMailRun);
    // The quit of the program stops the run as the stop does: the window says so at once.
    connect(&MailActivity::instance(), &MailActivity::stopRequestedNow, this, stopMailRun);
    frameMailRun->hide();
    // A narrow window (1024 wide) shows every button: the row goes on in a second one.
    FlowLayout::replace(layout_frameControls);
    // The form's member is cleared so that nothing can reach the replaced layout through it.
    layout_frameControls = nullptr;

    for (int page = 0; page < PageCount; ++page) {
        // A click selects the row and loads its totals; the double click that follows relies on
        // that selection being set already.
        QTableView* view = viewOf(page);
        connect(view, &QTableView::activated, this, &DocumentListsDlg::clickOnTableView);
        connect(view, &QTableView::clicked, this, &DocumentListsDlg::clickOnTableView);
        connect(view, &QTableView::doubleClicked, this, &DocumentListsDlg::doubleClickOnTableView);
    }

    // The range starts as the last six months up to today. addMonths keeps to the month's end:
    // from 31 August it gives 28 February, or 29 in a leap year.
    const QDate today = currentDateTime().date();
    edFilterDocCreated1->setDate(today.addMonths(-6));
    edFilterDocCreated2->setDate(today);

    fillCustomerFilter();
    // The customers offered follow what is stored, here or on another workstation.
    connect(&TableChanges::instance(), &TableChanges::changed, this, [this](const QString& table) {
        // The signal names the changed table; changes to other tables leave the customer list
        // alone.
        if (table == Partner::table().name())
            fillCustomerFilter();
    });

    // Only the controls are set here. The rows are read when the window is activated, through
    // scheduleRefresh.
    showPageControls(twDocumentLists->currentIndex());
}

DocumentListsDlg::~DocumentListsDlg() = default;

void DocumentListsDlg::fillCustomerFilter()
{
    PartnerChoices::List buyers;
    QString error;
    // On failure the list stays as it was and the log gets the reason; no message box interrupts
    // the user, because this also runs on changes made elsewhere.
    if (!PartnerChoices::current(mainDatabase(), {Partner::Both, Partner::Buyer}, buyers, error)) {
        qWarning().noquote() << "DocumentListsDlg: the customers could not be read:" << error;
        return;
    }
    // The chosen customer stays chosen while it is there; the list is not filtered anew.
    const int chosen = cbFilterCustomer->currentData().toInt();
    // Clearing and refilling would otherwise signal a changed index several times while the list
    // is half built.
    const QSignalBlocker block(cbFilterCustomer);
    cbFilterCustomer->clear();
    cbFilterCustomer->addItem(QString(), -1);
    for (const PartnerChoice& buyer : std::as_const(buyers.rows))
        cbFilterCustomer->addItem(buyer.name, buyer.id);
    // findData gives -1 when the chosen customer is gone, and qMax turns that into row 0, the
    // blank entry that means no customer filter. The first fill ends there too: without a current
    // item the chosen id reads as 0, which is looked up like any other id.
    cbFilterCustomer->setCurrentIndex(qMax(0, cbFilterCustomer->findData(chosen)));
}

// Out of range pages are clamped, so there is always a model to return: -1 gives the first page's,
// a too large index the last one's. viewOf returns null instead.
DocumentSqlQueryModel& DocumentListsDlg::modelOf(int page) { return models[qBound(0, page, PageCount - 1)]; }

QTableView* DocumentListsDlg::viewOf(int page) const
{
    // The order must follow the Page values, as the models, the column table and the refresh names
    // are indexed by the same number.
    QTableView* const views[PageCount] = {tvClosedInvoices, tvOpenedInvoices, tvClosedBusinessDocs, tvOpenedBusinessDocs,
                                          tvPatterns};
    return page >= 0 && page < PageCount ? views[page] : nullptr;
}

Filter DocumentListsDlg::currentFilter() const
{
    Filter filter;
    const int page = twDocumentLists->currentIndex();
    // A tab widget without a current tab reports -1; the filter then falls back to the closed
    // invoices instead of casting an invalid number to Page.
    filter.page = page >= 0 && page < PageCount ? Page(page) : ClosedInvoices;
    filter.createdFrom = edFilterDocCreated1->date();
    filter.createdTo = edFilterDocCreated2->date();
    // The blank entry carries -1, so only a real customer's id gets into the filter; otherwise the
    // id and the name keep their defaults.
    if (cbFilterCustomer->currentIndex() >= 0 && cbFilterCustomer->currentData().toInt() > 0) {
        filter.customerId = cbFilterCustomer->currentData().toInt();
        filter.customerName = cbFilterCustomer->currentText();
    }
    // The check box keeps its state while it is hidden on the other pages, so the page has to be
    // asked as well; otherwise a forgotten tick would narrow their lists.
    filter.overdueOnly = filter.page == ClosedInvoices && cb_PaymentDelays->isChecked();
    filter.today = currentDateTime().date();
    return filter;
}

bool DocumentListsDlg::buildWhere(QSqlQuery& query, int documentType, QString& error, const QString& tail)
{
    // Dates, customer and the overdue choice come from the window as it stands. Only the page may
    // be replaced below, when the type asked for is not the shown page's: type 1 asked for while
    // the patterns are shown gives the closed invoices.
    Filter filter = currentFilter();
    // The itemized export asks for the closed invoices whatever page is shown.
    if (documentType != documentTypeOf(filter.page))
        filter.page = documentType == 1 ? ClosedInvoices : documentType == 2 ? ClosedBusinessDocs : Patterns;
    return DocumentListQuery::buildWhere(query, filter, error, tail);
}

bool DocumentListsDlg::setupColumns(DocumentSqlQueryModel& model, int documentType, QString& error, const QString& tail)
{
    // The query is prepared and run on the side first. A failure returns before the model is
    // touched, so the rows it had stay in place.
    QSqlQuery query(mainDatabase());
    DBConnection::BoundedWait wait(mainDatabase());
    if (!buildWhere(query, documentType, error, tail))
        return false;
    const bool listed = query.exec();
    wait.end();
    if (!listed) {
        error = Statement::describe(query.lastError(), mainDatabase());
        return false;
    }
    // The model takes the query over, so it must not be used after this line. The query's error
    // therefore has to be read above.
    model.setQuery(std::move(query));
    model.setHeaders(documentType);
    return true;
}

namespace {
// What the reporting states shown depend on besides their rows, as stored and as this
// workstation's settings say now.
DocumentSqlQueryModel::ReportingContext reportingContext()
{
    DocumentSqlQueryModel::ReportingContext context;
    QString error;
    // Pauses that cannot be read are logged and the list is still shown, with the context as far
    // as it could be filled.
    if (!ReportingAccess::read(mainDatabase(), context.pauses, error))
        qWarning().noquote() << "DocumentListsDlg: the reporting pauses cannot be read:" << error;
    context.modeService = NAVOnlineCommunicator::currentService();
    // Both services are filled in under their own keys, whichever one is in use now, so a lookup
    // by service finds an entry for either.
    for (const QString& service : {NAVOnlineInvoice::serviceProduction, NAVOnlineInvoice::serviceTest}) {
        const bool test = service == NAVOnlineInvoice::serviceTest;
        // Trimmed so that blanks typed around the user name in the settings do not make it a
        // different user.
        context.technicalUsers.insert(service,
                                      settings.reportingCredential(test, Settings::CredentialPart::TechnicalUser).trimmed());
        context.accessSet.insert(service, ReportingAccess::accessSet(settings, service));
    }
    return context;
}
}

bool DocumentListsDlg::refreshPage(int page, QString& error)
{
    const Page shown = Page(page);
    // Given before the query runs, so the new rows are shown with the pauses and settings of now.
    // Only the closed invoices need it.
    if (page == ClosedInvoices)
        models[page].setReportingContext(reportingContext());
    if (!setupColumns(models[page], documentTypeOf(shown), error, tailOf(shown)))
        return false;
    QTableView* view = viewOf(page);
    // Detaching the model first makes the view start afresh: setting the same model again would
    // keep its old selection and header. The view therefore has no current cell after this.
    view->setModel(nullptr);
    view->setModel(&models[page]);
    // Must follow setModel, because a view without a model has no columns to hide. The table is
    // read by column first and page second: column 1 is shown on pages 0, 2 and 4 and hidden on 1
    // and 3.
    for (int column = 0; column < ColumnCount; ++column)
        view->setColumnHidden(column, !shownColumns[column][page]);
    view->resizeColumnsToContents();
    view->show();
    return true;
}

// This and the four functions after it name the page for refreshPage. They show no message: the
// error goes back to the caller.
bool DocumentListsDlg::refreshClosedInvoices(QString& error) { return refreshPage(ClosedInvoices, error); }

bool DocumentListsDlg::refreshOpenedInvoices(QString& error) { return refreshPage(OpenedInvoices, error); }

bool DocumentListsDlg::refreshClosedBusinessDocs(QString& error) { return refreshPage(ClosedBusinessDocs, error); }

bool DocumentListsDlg::refreshOpenedBusinessDocs(QString& error) { return refreshPage(OpenedBusinessDocs, error); }

bool DocumentListsDlg::refreshPatterns(QString& error) { return refreshPage(Patterns, error); }

void DocumentListsDlg::showPageControls(int page)
{
    // Which controls each page offers: 0 closed invoices ... 4 patterns.
    struct Row
    {
        QWidget* control;
        bool shown[PageCount];
    };
    // The columns are the pages in order. Cancelling and deleting exclude each other: btnCancelInv
    // is shown on pages 0 and 2, btnDelete on 1, 3 and 4, as finished documents are cancelled and
    // unfinished ones and patterns are deleted. A new button needs a row here, or it stays visible
    // on each page.
    const Row rows[] = {
        {btnPreviewPrint, {true, true, true, true, true}},
        {btnLoad, {false, true, false, true, true}},
        {btnPaid, {true, false, false, false, false}},
        {toolBtnCopy, {true, true, true, true, true}},
        {btnDelete, {false, true, false, true, true}},
        {btnCancelInv, {true, false, true, false, false}},
        {toolBtnOnlineInvoice, {true, false, false, false, false}},
        {toolBtnExport, {true, false, false, false, false}},
        {btn_SendPaymenReminder, {true, false, false, false, false}},
        {btnMailInvoices, {true, false, false, false, false}},
        {cb_PaymentDelays, {true, false, false, false, false}},
        {btnRefresh, {true, true, true, true, true}},
        {btnClose, {true, true, true, true, true}},
    };
    // Without a valid page the controls stay as they are; this also guards the index into shown.
    if (page < 0 || page >= PageCount)
        return;
    for (const Row& row : rows)
        row.control->setVisible(row.shown[page]);
}

void DocumentListsDlg::scheduleRefresh()
{
    // Showing a window activates it more than once; the list is read once for all of them.
    if (refreshPending)
        return;
    // Stays set until the queued refresh starts, so further activations in between add nothing.
    refreshPending = true;
    // A zero timer fires once control is back in the event loop, after the activation was handled.
    // With this as its context the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, [this]() {
        // Cleared before the refresh, not after it, so an activation that arrives while the list
        // is being read, such as after an error box, still gets a refresh of its own.
        refreshPending = false;
        clickOnBtnRefresh();
    });
}

void DocumentListsDlg::changedTabWidgetDocumentLists(int page)
{
    frameFilterDocs->setVisible(page != Patterns);
    // Dropped before the list is read, so a button cannot act on a row of the previous page or on
    // one that has left the list. The user has to select again after a refresh.
    selectedDocumentId = -1;
    selectedIndex = QModelIndex();
    if (page >= 0 && page < PageCount) {
        QString error;
        // A failed read is told, but the page's controls are still set, so the user can change the
        // filter and press refresh.
        if (!refreshPage(page, error))
            showError(QLatin1String(refreshNames[page]), error);
        showPageControls(page);
        // Returns at once when the view has no current cell.
        clickOnTableView(viewOf(page)->currentIndex());
    }
    editNetto->clear();
    editVAT->clear();
    editBrutto->clear();
}

void DocumentListsDlg::clickOnBtnRefresh() { changedTabWidgetDocumentLists(twDocumentLists->currentIndex()); }

// A plain QModelIndex does not notice that its model was reset and stays valid, so
// changedTabWidgetDocumentLists clears it by hand. The id is checked too: -1 stands for no
// document, and a value that is not a number reads as 0.
bool DocumentListsDlg::hasSelection() const { return selectedIndex.isValid() && selectedDocumentId > 0; }

void DocumentListsDlg::clickOnTableView(const QModelIndex& index)
{
    // Also called with a view's current index, which is invalid when nothing is selected; the
    // earlier selection then stays as it is.
    if (!index.isValid() || !index.model())
        return;
    const int page = twDocumentLists->currentIndex();
    if (page < 0 || page >= PageCount)
        return;
    // QT_TR_NOOP only marks the texts for translation; tr translates the chosen one below, in the
    // language of the moment.
    const char* const kinds[PageCount] = {QT_TR_NOOP("Invoice"), QT_TR_NOOP("Opened invoice"),
                                          QT_TR_NOOP("Finished business documents"), QT_TR_NOOP("Opened business documents"),
                                          QT_TR_NOOP("Document patterns")};
    const DocumentSqlQueryModel& model = models[page];
    selectedDocumentKind = tr(kinds[page]);
    selectedDocumentType = documentTypeOf(Page(page));
    selectedSubtype = model.stored(index.row(), StoredSubtype).toInt();
    selectedIndex = index;
    // Taken as the list shows it, since it is quoted in questions and window titles; the id and
    // the subtype are read as stored.
    selectedNumber = model.data(model.index(index.row(), Number));
    selectedDocumentId = model.stored(index.row(), Id).toInt();

    Document document;
    QString error;
    // The selection is complete by now, so a document that cannot be loaded costs the totals but
    // leaves the buttons their target.
    if (!document.loadFromDB(selectedDocumentId, true, true, mainDatabase(), error)) {
        showError(QStringLiteral("doc.loadFromDB"), error);
        return;
    }
    // As the document is printed, as the search and the editor show it.
    const Document::PrintedTotals totals = document.printedTotals();
    editNetto->setText(moneyText(totals.net));
    editVAT->setText(moneyText(totals.vat));
    editBrutto->setText(moneyText(totals.gross));
}

void DocumentListsDlg::reportConflict()
{
    // The message comes first and the refresh after it, so the outdated row disappears and the
    // selection with it once the user has read why.
    warning(tr("Information"), DocumentListActions::conflictText());
    clickOnBtnRefresh();
}

void DocumentListsDlg::showLoadError(const QString& error)
{
    // A missing document is recognised by its text alone, so this comparison holds only while the
    // load reports exactly documentNotFoundText. Such a document was removed meanwhile, which is a
    // conflict and not a program error.
    if (error == documentNotFoundText())
        reportConflict();
    else
        showError(QStringLiteral("doc.loadFromDB"), error);
}

void DocumentListsDlg::finishAction(DocumentListActions::Outcome outcome, const QString& step, const QString& error)
{
    // Done and Conflict both read the list again, because the stored data is no longer what is
    // shown. After Failed the list and the selection stay, so the user can try again without
    // selecting anew.
    switch (outcome) {
    case DocumentListActions::Outcome::Done:
        clickOnBtnRefresh();
        break;
    case DocumentListActions::Outcome::Conflict:
        reportConflict();
        break;
    case DocumentListActions::Outcome::Failed:
        showError(step, error);
        break;
    }
}

QString DocumentListsDlg::numberOfSelection() const
{
    return selectedDocumentKind + QStringLiteral(": ") + selectedNumber.toString();
}

void DocumentListsDlg::openEditor(const EditorRequest& request)
{
    auto* editor = DocumentEditorDlg::open(request.editorType, request.editorSubtype, nullptr, this, true);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->workspace = workspace;
    // Loaded before it is shown, so a failure never flashes an empty editor.
    if (!editor->loadDocument(request.documentId, request.asCopy, request.loadType)) {
        // Copied before the delete, since the editor that holds the text is gone on the next line.
        // The editor was not shown yet, so it is deleted directly and not by closing it.
        const QString reason = editor->lastError();
        delete editor;
        showError(QStringLiteral("doc.loadFromDB"), reason);
        return;
    }
    editor->setWindowTitle(editor->windowTitle() + request.titleSuffix);
    // Inside a workspace the editor becomes one of its windows; without one it stands alone.
    if (workspace)
        openInWorkspace(workspace, editor);
    else
        editor->show();
}

void DocumentListsDlg::clickOnBtnLoad()
{
    if (!hasSelection())
        return;
    // Another workstation may have given the document its final number since the list was read.
    Statement check(mainDatabase(), QStringLiteral("SELECT FSZSZAM, FBIZTIP FROM TBIZONYLATFEJ WHERE FAZONOSITO = :AZONOSITO"));
    check.bind(QStringLiteral(":AZONOSITO"), selectedDocumentId);
    QString error;
    if (!check.exec(error)) {
        showError(QStringLiteral("doc.loadFromDB"), error);
        return;
    }
    // A row that is gone or has its final number can no longer be edited. A number of 0 or NULL
    // reads as unfinished and opens, while 152 is a conflict. Patterns are exempt: a number does
    // not make them final.
    if (!check.next() || (check.value(1).toInt() != Document::Pattern && check.value(0).toInt() > 0)) {
        check.finish();
        reportConflict();
        return;
    }
    // Ended before the editor opens and reads the document with queries of its own.
    check.finish();
    EditorRequest request;
    request.documentId = selectedDocumentId;
    request.editorType = selectedDocumentType;
    request.editorSubtype = selectedSubtype;
    request.asCopy = false;
    // The same type as the editor's, so the document is opened as what it is; openCopy may pass a
    // type other than the source's.
    request.loadType = selectedDocumentType;
    request.titleSuffix = sourceTitleSuffix();
    openEditor(request);
}

QString DocumentListsDlg::sourceTitleSuffix() const
{
    // The source's number in the title: a second document opens a second editor.
    return QStringLiteral(" [") + windowTitle() + QStringLiteral(": ") + selectedNumber.toString() + QLatin1Char(']');
}

// Common path of the copy and create actions. The selected document is only read here; the editor
// gets its id and the new type and loads the contents itself.
void DocumentListsDlg::openCopy(int documentType, int editorSubtype)
{
    if (!hasSelection())
        return;
    Document document;
    QString error;
    // Loaded just to see that it still exists and what its subtype is; the object is not handed to
    // the editor.
    if (!document.loadFromDB(selectedDocumentId, false, false, mainDatabase(), error)) {
        if (error == documentNotFoundText())
            reportConflict();
        else
            critical(tr("Error"), tr("Unable to retrive document:\n%1").arg(error));
        return;
    }
    // Only the storno itself is refused. The invoice it cancelled has another subtype and may be
    // copied, as the message advises.
    if (document.subtype() == Document::StornoInvoice) {
        warning(tr("Not allowed"), tr("The storno documents cannot copied!\n\nPlease copy the original document!"));
        return;
    }
    EditorRequest request;
    request.documentId = selectedDocumentId;
    // Built and loaded as the type it is saved as: its title, date captions and offered formats
    // are that type's, so a new invoice never keeps a business document's layout.
    request.editorType = documentType;
    request.editorSubtype = editorSubtype;
    request.asCopy = true;
    request.loadType = documentType;
    request.titleSuffix = sourceTitleSuffix();
    openEditor(request);
}

void DocumentListsDlg::copyAs(int documentType) { openCopy(documentType, -1); }

void DocumentListsDlg::clickOnBtnCopyAsInvoice() { copyAs(Document::Invoice); }

void DocumentListsDlg::clickOnBtnCopyAsBusinessDocument() { copyAs(Document::BusinessDocument); }

void DocumentListsDlg::clickOnBtnCopyAsPattern() { copyAs(Document::Pattern); }

// A new invoice, or business document, from the selected document's contents.
void DocumentListsDlg::clickOnBtnCreateInvoice() { openCopy(Document::Invoice, 0); }

// Takes the same path as copying as a business document, with the same subtype of -1. For invoices
// the two actions differ: creating passes 0, copying -1.
void DocumentListsDlg::clickOnBtnCreateBusinessDocument() { openCopy(Document::BusinessDocument, -1); }

void DocumentListsDlg::clickOnBtnCancelInv()
{
    if (!hasSelection())
        return;
    Document document;
    QString error;
    if (!document.loadFromDB(selectedDocumentId, true, true, mainDatabase(), error)) {
        showLoadError(error);
        return;
    }
    // A document cancelled or deleted already, perhaps elsewhere, or a pattern a recurring invoice
    // is made of, is refused before the question.
    QString refused = Issuer::cancelRefusal(document);
    // Asked only when the issuer has no objection, so the user reads one reason, the issuer's
    // first.
    if (refused.isEmpty() && document.type() == Document::Pattern)
        refused = RecordUses::of(RecordUses::Pattern).whyNotDeleted(mainDatabase(), document.getId());
    if (!refused.isEmpty()) {
        warning(tr("Not allowed"), refused);
        // The refusal often means that the list is out of date, so it is read again.
        clickOnBtnRefresh();
        return;
    }
    // No is the default button, so a hasty Enter cancels nothing.
    if (!askYesNo(tr("Question"),
                  tr("Do you really want to cancel the selected document?") + QLatin1Char('\n') + numberOfSelection(),
                  Button::No))
        return;
    QString stornoNumber;
    int stornoId = -1;
    // The model's storno claim lets one workstation cancel the document, once.
    bool cancelled = false;
    {
        // The braces end the busy state before any message box opens below; the result has to be
        // declared outside them.
        BusyWindow busy(this);
        busy.showNow();
        cancelled = Issuer::cancel(document, mainDatabase(), stornoNumber, stornoId, error);
    }
    if (!cancelled) {
        // Cancelled or deleted elsewhere since it was read: a refusal, as the stored row tells.
        Document stored;
        // A separate text, so that reading the document again does not overwrite the reason the
        // cancelling gave.
        QString readError;
        // The second read decides only how the failure is told. If the stored document would now
        // be refused, someone else was faster and a warning is enough; if it could still be
        // cancelled, or cannot be read, it is an error. The text shown is the cancelling's own in
        // both cases.
        if (stored.loadFromDB(selectedDocumentId, false, false, mainDatabase(), readError) &&
            (!Issuer::cancelRefusal(stored).isEmpty() ||
             (stored.type() == Document::Pattern &&
              !RecordUses::of(RecordUses::Pattern).whyNotDeleted(mainDatabase(), stored.getId()).isEmpty())))
            warning(tr("Not allowed"), error);
        else
            showError(QStringLiteral("doc.cancelDocument"), error);
        clickOnBtnRefresh();
        return;
    }
    if (document.type() == Document::Invoice) {
        // The files of both invoices, after the commit: the cancelled one as copy 99, the storno as 1.
        if (settings.isDocumentAutoSaveEnabled()) {
            // Failures are collected instead of ending the loop, so a problem with one invoice's
            // files does not keep the other's from being written.
            QStringList failures;
            QString folder;
            // Each invoice is loaded again by id: document was read before the cancelling, and the
            // storno has not been loaded here yet.
            for (const auto& [id, copyIndex] : {std::pair<int, int>{document.getId(), 99}, std::pair<int, int>{stornoId, 1}}) {
                Document written;
                if (!written.loadFromDB(id, true, true, mainDatabase(), error))
                    failures << error;
                else
                    saveDocumentFiles(folder, written, copyIndex, failures);
            }
            // A warning only: the cancelling is stored already and stands, whatever became of the
            // files.
            if (!failures.isEmpty())
                warning(tr("Warning"),
                        tr("These files were not written:") + QLatin1Char('\n') + failures.join(QLatin1Char('\n')));
        }
        // The storno's number is told for invoices alone; other documents just end with the
        // refresh.
        information(tr("Information"), tr("Invoice To refit: ") + stornoNumber);
    }
    clickOnBtnRefresh();
}

void DocumentListsDlg::clickOnBtnDelete()
{
    if (!hasSelection())
        return;
    Document document;
    QString error;
    // Read again so that the question quotes the number as stored now, and so that a document
    // deleted elsewhere is noticed before the user is asked.
    if (!document.loadFromDB(selectedDocumentId, false, false, mainDatabase(), error)) {
        showLoadError(error);
        return;
    }
    if (!askYesNo(tr("Question"),
                  tr("Do you really want to delete the selected document?") + QLatin1Char('\n') + selectedDocumentKind +
                      QStringLiteral(": ") + document.numberText(),
                  Button::No))
        return;
    // The action runs while the arguments are built. finishAction takes error by reference, so it
    // sees the text the action wrote, in whatever order the arguments are evaluated.
    finishAction(DocumentState::removeUnfinished(mainDatabase(), selectedDocumentId, error), QStringLiteral("doc.deletFromDB"),
                 error);
}

void DocumentListsDlg::clickOnBtnPaid()
{
    if (!hasSelection())
        return;
    Document document;
    QString error;
    if (!document.loadFromDB(selectedDocumentId, false, false, mainDatabase(), error)) {
        showLoadError(error);
        return;
    }
    // The first check that applies gives the message, so a paid document that is not an invoice is
    // told to be paid already. Each refusal returns before the question and changes nothing.
    if (document.state() == Document::Payed) {
        warning(tr("Information"), tr("This document is already payed!"));
        return;
    }
    if (document.type() != Document::Invoice) {
        warning(tr("Information"), tr("This document is not an invoice!"));
        return;
    }
    if (document.subtype() == Document::Cancelled) {
        warning(tr("Information"), tr("This document is cancelled!"));
        return;
    }
    if (document.subtype() == Document::StornoInvoice) {
        warning(tr("Information"), tr("This document is created to refit!"));
        return;
    }
    if (!askYesNo(tr("Question"),
                  tr("Do you really want to set invoice to paid?") + QLatin1Char('\n') + selectedDocumentKind +
                      QStringLiteral(": ") + document.numberText(),
                  Button::No))
        return;
    // The checks above are older than the user's answer. If the state changed meanwhile, a
    // Conflict outcome makes finishAction warn and read the list again.
    finishAction(DocumentState::markPaid(mainDatabase(), selectedDocumentId, currentUserId.value(), error),
                 QStringLiteral("doc.clickOnBtnPaid"), error);
}

void DocumentListsDlg::clickOnBtnPreviewPrint()
{
    if (!hasSelection())
        return;
    // The preview may be null when it could not be opened; followPrints accepts that.
    followPrints(openPreview(this, selectedDocumentId, selectedDocumentType));
}

// Uses scheduleRefresh rather than a direct refresh, so the list is read after the preview's
// signal was handled, and once for several signals in a row.
void DocumentListsDlg::followPrints(KM::PrintPreview* preview)
{
    // A copy printed or saved from the preview was counted: the list shows the count.
    if (preview)
        connect(preview, &KM::PrintPreview::AfterPrint, this, &DocumentListsDlg::scheduleRefresh);
}

void DocumentListsDlg::doubleClickOnTableView(const QModelIndex& index)
{
    if (!index.isValid() || !hasSelection())
        return;
    // The type comes from the row itself, not from the page as the preview button takes it. It
    // matters only when the stored format is gone, as it picks the formats offered.
    const int storedType =
        models[qBound(0, twDocumentLists->currentIndex(), PageCount - 1)].stored(index.row(), DocumentType).toInt();
    followPrints(openPreview(this, selectedDocumentId, storedType));
}

void DocumentListsDlg::clickOnBtnExportItemizedInvoices()
{
    QString selectedFilter;
    const QString chosen =
        FileExportDialog::askSaveFileName(this, tr("CSV Files (*.csv)"), selectedFilter, tr("Itemized invoices"));
    if (chosen.trimmed().isEmpty())
        return;
    // The invoices the closed invoices page lists under the current filters.
    QSqlQuery query(mainDatabase());
    // Has to be set before the query is run. The rows are read once from first to last, so the
    // result need not be kept for moving back.
    query.setForwardOnly(true);
    QString error;
    DBConnection::BoundedWait wait(mainDatabase());
    // The list's own model is not used: it may have fetched only part of its rows, while the
    // export needs the whole result.
    if (!buildWhere(query, Document::Invoice, error, tailOf(ClosedInvoices))) {
        showError(QStringLiteral("prepareQuery"), error);
        return;
    }
    const bool listed = query.exec();
    wait.end();
    if (!listed) {
        showError(QStringLiteral("Execute query"), Statement::describe(query.lastError(), mainDatabase()));
        return;
    }
    const QString fileName = withDefaultSuffix(chosen, selectedFilter);
    // Compared in lower case, so LIST.CSV passes. It is checked after the suffix was completed, so
    // a name typed without one gets its chance first.
    if (QFileInfo(fileName).suffix().toLower() != QLatin1String("csv")) {
        warning(tr("Warning"), tr("Invalid file extension"));
        return;
    }
    // With 0 as both minimum and maximum the bar only shows that work is going on; the real total
    // arrives with the first report.
    QProgressDialog progress(tr("Exporting invoices..."), tr("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    QElapsedTimer shown;
    shown.start();
    const bool written =
        ItemizedExport::write(mainDatabase(), query, fileName, QLatin1Char(';'), error, [&](int done, int total) {
            // At most ten updates a second.
            if (shown.elapsed() >= 100 || done == total) {
                // The maximum is set before the value, because the value is measured against it.
                // The last report is let through whatever the time, so the bar reaches its end and
                // the dialog closes.
                progress.setMaximum(total);
                // For a modal dialog setValue also processes events, which is how a click on
                // Cancel gets through while the export keeps the thread busy.
                progress.setValue(done);
                shown.restart();
            }
            // False asks the export to stop; it then fails with an empty error.
            return !progress.wasCanceled();
        });
    // A cancelled export has an empty error, so no message appears for what the user asked for.
    if (!written && !error.isEmpty())
        showError(QStringLiteral("Export"), error);
}

// True means that the user has already been told why nothing can be sent, so callers just return.
bool DocumentListsDlg::mailSendingRefused()
{
    if (!settings.isSmtpEnableAutoSending()) {
        warning(tr("Warning"),
                tr("Sending mail is switched off in the settings (tab \"E-mail\", \"Enable\"): no mail was sent."));
        return true;
    }
    // Said before anything is asked: no mail of the run could go.
    const QString senderProblem = senderAddressProblem(settings.email.trimmed());
    // An empty problem text means that the sender address can be used, the same convention as the
    // refusal texts.
    if (senderProblem.isEmpty())
        return false;
    warning(tr("Warning"), senderProblem);
    return true;
}

void DocumentListsDlg::showMailRun()
{
    if (!mailRun)
        return;
    const InvoiceMails::Progress& at = mailRun->progress;
    // Built from the stored state each time, so it may be called after any change to the run. With
    // 3 of 10 mails done it reads "Sending reminders... 3 of 10 done.", followed by the invoice in
    // hand and its step.
    QString text = mailRun->text + QLatin1Char(' ') + tr("%1 of %2 done.").arg(at.done).arg(at.total);
    // The number is empty until a report names an invoice, so the second sentence is left out at
    // the start.
    if (!at.number.isEmpty())
        text += QLatin1Char(' ') + tr("%1: %2.").arg(at.number, at.step);
    if (mailRun->stopAsked)
        text += QLatin1Char(' ') + tr("Stopping after the mail in hand.");
    labelMailRun->setText(text);
}

// True means that there is at least one mail to send. False covers a failed plan and an empty one,
// and both have been told to the user by then.
bool DocumentListsDlg::planMails(const std::function<bool(InvoiceMails::Plan&, QString&)>& makePlan, InvoiceMails::Plan& plan)
{
    QString error;
    bool planned = false;
    {
        // Ends with its block, so the messages below are not shown from a window that is still
        // busy.
        BusyWindow busy(this);
        busy.showNow();
        planned = makePlan(plan, error);
    }
    if (!planned) {
        showError(QStringLiteral("InvoiceMails::plan"), error);
        return false;
    }
    // Nothing to ask about: the user learns why before anything else.
    if (plan.mailed.isEmpty()) {
        warning(tr("Warning"), InvoiceMails::nothingToSendText(plan));
        return false;
    }
    return true;
}

void DocumentListsDlg::sendMails(const QString& runText, int total, const MailRunner& send)
{
    // Held until the outcome was told: a quit meanwhile waits for it.
    const MailActivity::Scope sending;
    MailRun run;
    run.text = runText;
    run.progress.total = total;
    // Points to the local run, so it is valid only inside this function and has to be cleared
    // before the function returns. While it is set, the mail actions refuse to start another run.
    mailRun = &run;
    InvoiceMails::Outcome outcome;
    {
        // Busy as the settings' test mail is: no action of the window can start another run while
        // the server is waited for; the stop stays, and closing asks (closeEvent).
        BusyWindow busy(widget());
        // Remembers whether each part was enabled, so that afterwards the earlier state comes back
        // and a part that was disabled before is not switched on.
        QList<QPair<QWidget*, bool>> held;
        for (QWidget* part : {static_cast<QWidget*>(twDocumentLists), static_cast<QWidget*>(frameFilterDocs)}) {
            held.append({part, part->isEnabled()});
            part->setEnabled(false);
        }
        // Close asks, as the stop does not.
        btnStopMailRun->setEnabled(true);
        btnClose->setEnabled(true);
        frameMailRun->show();
        showMailRun();
        busy.showNow();
        // Runs the whole sending and returns when it is over, so the local state may be captured
        // by reference. Each report is stored and shown, and its answer tells the sender whether
        // to go on.
        outcome = send([this, &run](const InvoiceMails::Progress& progress) {
            run.progress = progress;
            showMailRun();
            return !run.stopAsked;
        });
        frameMailRun->hide();
        for (const auto& [part, enabled] : std::as_const(held))
            part->setEnabled(enabled);
    }
    // Cleared before the summary is shown: the sending is over, so closing the window no longer
    // needs the question, and the pointer must not outlive run.
    mailRun = nullptr;
    // A mail that failed is no fault of the program: the summary says why and how to send it again.
    if (!outcome.error.isEmpty() || !outcome.failed.isEmpty())
        warning(outcome.sent.isEmpty() ? tr("Mail not sent") : tr("Some mails not sent"), InvoiceMails::summary(outcome));
    else
        information(tr("Information"), InvoiceMails::summary(outcome));
    // Closing is queued, not done here, so this function and its caller return before the window
    // goes. The list is not read again for a window about to close.
    if (run.closeAfter) {
        // The run is over and its outcome told: the close the user asked for.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    clickOnBtnRefresh();
}

// True lets the window close at once. False refuses this attempt; if the user agreed to stop,
// sendMails closes the window later.
bool DocumentListsDlg::mayCloseDuringMailRun()
{
    if (!mailRun)
        return true;
    // The close is promised already, so a further attempt is refused without asking again.
    if (mailRun->closeAfter)
        return false;
    // The wait is told in whole seconds and at least one: 15000 ms reads as 15, while 400 ms would
    // divide to 0 and is raised to 1.
    if (!askYesNo(tr("Question"),
                  tr("Mail is being sent from this window; its server is waited for at most %n second(s) a step. Stop "
                     "sending after the mail in hand and close the window once its outcome is shown?",
                     nullptr, qMax(1, seam(&Seams::mailWaitMs) / 1000)),
                  Button::No))
        return false;
    // Asked while the run waited: it may have ended meanwhile.
    if (!mailRun)
        return true;
    mailRun->stopAsked = true;
    // With both flags set the run ends at the next report, and sendMails closes the window after
    // its summary. The caller gets false, as the run still needs the window.
    mailRun->closeAfter = true;
    btnStopMailRun->setEnabled(false);
    showMailRun();
    return false;
}

// An empty text means not busy. A mail run is not reported here; mayCloseDuringMailRun deals with
// that.
QString DocumentListsDlg::busyWith() const
{
    return requestInFlight ? tr("it is waiting for the tax authority's answer") : QString();
}

QList<int> DocumentListsDlg::selectedInvoiceIds() const
{
    QList<int> rows;
    // The view has no selection model before its first list was set. selectedRows counts only rows
    // selected across their whole width.
    if (QItemSelectionModel* selection = tvClosedInvoices->selectionModel())
        for (const QModelIndex& index : selection->selectedRows())
            rows << index.row();
    // A selection comes in no promised order, so the rows are sorted to handle the invoices in the
    // order of the list: rows 7, 2 and 5 become 2, 5 and 7.
    std::sort(rows.begin(), rows.end());
    QList<int> ids;
    for (int row : std::as_const(rows))
        ids << models[ClosedInvoices].stored(row, Id).toInt();
    // When no whole row is selected, the invoice last clicked counts as the selection, provided
    // the closed invoices are the page shown.
    if (ids.isEmpty() && hasSelection() && twDocumentLists->currentIndex() == ClosedInvoices)
        ids << selectedDocumentId;
    return ids;
}

void DocumentListsDlg::clickOnBtnMailInvoices()
{
    if (mailRun || twDocumentLists->currentIndex() != ClosedInvoices)
        return;
    const QList<int> ids = selectedInvoiceIds();
    if (ids.isEmpty()) {
        warning(tr("Warning"), tr("Select the invoices to send in the list first."));
        return;
    }
    if (mailSendingRefused())
        return;
    // The same check goes to the plan and to the sending, so both apply one rule. A serial number
    // of 0 or less means that the invoice has no final number yet.
    const InvoiceMails::Check issuedOnly = [](const Document& invoice) {
        return invoice.type() == Document::Invoice && invoice.serialNumber() > 0 ? QString() : tr("it is not an issued invoice");
    };
    InvoiceMails::Plan plan;
    if (!planMails(
            [&](InvoiceMails::Plan& made, QString& error) {
                return InvoiceMails::plan(mainDatabase(), ids, InvoiceMailTemplate::NewInvoice, issuedOnly, made, error);
            },
            plan))
        return;
    // Counts the selected invoices, including those the plan skips; the text added below tells
    // which ones are left out.
    QString question =
        tr("Do you really want to mail the %n selected invoice(s) to their customers, as a copy?", nullptr, int(ids.size()));
    if (const QString skipped = InvoiceMails::planText(plan); !skipped.isEmpty())
        question += QStringLiteral("\n\n") + skipped;
    if (!askYesNo(tr("Question"), question, Button::No))
        return;
    // The total is the number of selected ids, not of planned mails. The lambda may hold plan and
    // issuedOnly by reference because sendMails returns only after the run.
    sendMails(tr("Sending invoices..."), int(ids.size()), [&](const InvoiceMails::ProgressReport& progress) {
        return InvoiceMails::send(mainDatabase(), plan, InvoiceMailTemplate::NewInvoice, issuedOnly, this, progress,
                                  reminderPdfMaker);
    });
}

void DocumentListsDlg::clickOnBtnSendPaymenReminder()
{
    // A running mail run is tested first, so the button then does nothing instead of warning about
    // the settings.
    if (mailRun || mailSendingRefused())
        return;
    // The box and the page are set before the refresh, because currentFilter takes the overdue
    // choice only when the closed invoices are shown. The user also sees the list the reminders
    // are about.
    cb_PaymentDelays->setChecked(true);
    twDocumentLists->setCurrentIndex(ClosedInvoices);
    // Needed although changing the page reads the list too: if the closed invoices were shown
    // already, no page change is signalled.
    clickOnBtnRefresh();
    // Every overdue invoice of the filter, not only the rows the list model has fetched so far.
    QSqlQuery query(mainDatabase());
    query.setForwardOnly(true);
    QString error;
    DBConnection::BoundedWait wait(mainDatabase());
    // The query runs only if it could be prepared. A failed preparation leaves its text in error,
    // a failed run leaves error empty, and that is how the message below chooses its source.
    const bool listed = buildWhere(query, Document::Invoice, error, tailOf(ClosedInvoices)) && query.exec();
    wait.end();
    if (!listed) {
        showError(QStringLiteral("prepareQuery"),
                  error.isEmpty() ? Statement::describe(query.lastError(), mainDatabase()) : error);
        return;
    }
    QList<int> ids;
    while (query.next())
        ids << query.value(Id).toInt();
    // The ids are copied by now, so the result is released before the plan reads the invoices and
    // the user is kept waiting at a question.
    query.finish();
    if (ids.isEmpty()) {
        warning(tr("Warning"), tr("No invoice of the list is overdue: no reminder was sent."));
        return;
    }
    // The plan judges each invoice by PaymentReminders::refusal, so the overdue filter above and
    // that rule both have to let it through.
    InvoiceMails::Plan plan;
    if (!planMails([&](InvoiceMails::Plan& made,
                       QString& planError) { return PaymentReminders::plan(mainDatabase(), ids, made, planError); },
                   plan))
        return;
    QString question = tr("Do you really want to send reminders to your customers?");
    if (const QString skipped = InvoiceMails::planText(plan); !skipped.isEmpty())
        question += QStringLiteral("\n\n") + skipped;
    if (!askYesNo(tr("Question"), question, Button::No))
        return;
    // The plan the user agreed to is passed on unchanged. No check is given here as for the
    // invoice mails, because PaymentReminders::send adds its own.
    sendMails(tr("Sending reminders..."), int(ids.size()), [&](const InvoiceMails::ProgressReport& progress) {
        return PaymentReminders::send(mainDatabase(), plan, this, progress, reminderPdfMaker);
    });
}

} // namespace TB
