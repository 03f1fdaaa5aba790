#include "TB/editor/gui/DocumentEditorDlg.h"

#include "KM/DocumentPainter.h"
#include "KM/PrintPreview.h"
#include "KM/StringValidator.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentItemCompletingDelegate.h"
#include "TB/editor/gui/DocumentItemEditorDlg.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/TableChanges.h"
#include "TB/foundation/gui/BusyWindow.h"
#include "TB/listframework/Numbers.h"
#include "TB/listframework/gui/WorkspaceWindows.h"
#include "TB/mailing/InvoiceMails.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Vat.h"
#include "TB/masterdata/gui/PaymentMethodWindows.h"
#include "TB/numbers/gui/NumberFields.h"
#include "TB/partners/PartnerChoiceModel.h"
#include "TB/partners/PartnerChoices.h"
#include "TB/partners/PartnerList.h"
#include "TB/partners/gui/AddressFixDialog.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/printing/gui/PrintedCopies.h"
#include "TB/shell/User.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTextDocument>
#include <QTimer>
#include <QtDebug>
#include <QtMath>
#include <utility>

namespace TB {

namespace {
QString trEditor(const char* text) { return QCoreApplication::translate("TB::DocumentEditorDlg", text); }

// The painter of the document's format, told which document to load; null with a message when
// the format has no layout.
KM::DocumentPainter* painterOf(const Document& document, QString& error)
{
    for (const DocumentFormat& format : std::as_const(documentFormats)) {
        if (format.getId() == document.formatId() && format.painter) {
            format.painter->setParameter(document.getId());
            return format.painter;
        }
    }
    error = trEditor(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Format of the document is invalid!"));
    return nullptr;
}

// Shows the saved document's preview.
void showPreview(const Document& document, QWidget* parent)
{
    QString error;
    KM::DocumentPainter* painter = painterOf(document, error);
    if (!painter) {
        information(trEditor(QT_TRANSLATE_NOOP("TB::DocumentEditorDlg", "Error")), error);
        return;
    }
    auto* preview = new KM::PrintPreview(painter, parent);
    preview->setDocName(document.printJobName(1));
    preview->setOutputFolder(settings.getDocumentAutoSaveDir());
    PrintedCopies::follow(preview);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::WindowModal);
    preview->show();
}

// The printer of the copies of the saved document; empty, with the reason, when its format has
// no layout.
DocumentEditing::PrintCopy copyPrinter(const Document& document, QWidget* parent, QString& error)
{
    KM::DocumentPainter* painter = painterOf(document, error);
    if (!painter)
        return {};
    // The preview lives as long as the printer of the copies: the last holder releases it
    // once its paint device is free.
    std::shared_ptr<KM::PrintPreview> preview(new KM::PrintPreview(painter, parent), [](KM::PrintPreview* p) {
        p->waitForPaintDevice(200, 200);
        p->deleteLater();
    });
    // Printed to a file, the copies go where the program keeps the documents' files.
    preview->setOutputFolder(settings.getDocumentAutoSaveDir());
    return [preview](const QString& name, bool showDialog) {
        preview->setDocName(name);
        if (preview->printToDevice(showDialog))
            return DocumentEditing::CopyPrinted(preview->lastOutputIsFile() ? DocumentEditing::CopyOutput::File
                                                                            : DocumentEditing::CopyOutput::Paper,
                                                preview->lastCopies());
        // The run says why, with what came out before.
        return DocumentEditing::CopyPrinted::failed(preview->errorText());
    };
}

// The modal line editor dialog.
bool runLineEditor(DocumentItem& line, bool isNew, QWidget*)
{
    DocumentItemEditorDlg dialog(vatListSnapshot(), nullptr);
    QString title = DocumentEditorDlg::tr("Document item editor");
    if (!isNew)
        title += QStringLiteral(" - ") + line.getName();
    dialog.setWindowTitle(title);
    dialog.editLine(&line, isNew);
    return dialog.exec() == QDialog::Accepted;
}

// The year question has its own buttons; the answer is the year chosen, -1 for "Abort".
int askBookingYear(QWidget* parent, int fulfilmentYear, int issueYear)
{
    QMessageBox box(QMessageBox::Question, DocumentEditorDlg::tr("Click on the required button!"),
                    DocumentEditorDlg::tr("Select booking year"), QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* abort = box.addButton(DocumentEditorDlg::tr("Abort"), QMessageBox::RejectRole);
    QPushButton* fulfilment = box.addButton(QString::number(fulfilmentYear), QMessageBox::AcceptRole);
    QPushButton* issue = box.addButton(QString::number(issueYear), QMessageBox::AcceptRole);
    box.setDefaultButton(abort);
    box.setEscapeButton(abort);
    box.exec();
    if (box.clickedButton() == fulfilment)
        return fulfilmentYear;
    if (box.clickedButton() == issue)
        return issueYear;
    return -1;
}
}

void DocumentEditorDlg::setLineEditor(LineEditor editor) { lineEditor = editor ? std::move(editor) : runLineEditor; }

namespace {
// The next editor's widgets, built ahead while the program is idle; empty until then.
DocumentEditorDlg* spareEditor = nullptr;
}

DocumentEditorDlg::DocumentEditorDlg(int type, int subtype, AddressFixDialog* addressDialog, QWidget* parent,
                                     Qt::WindowFlags flags)
    : DocumentEditorDlg(Unbound{}, parent, flags)
{
    bind(type, subtype, addressDialog, false);
}

DocumentEditorDlg::DocumentEditorDlg(Unbound, QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags), partnerList(std::make_unique<PartnerList>()),
      paymentMethodList(std::make_unique<PaymentMethodList>()), currencyList(std::make_unique<CurrencyList>()),
      lineEditor(runLineEditor)
{
    // Widgets only: nothing here reads the database, the settings or the user, so that a window
    // built ahead is the same as one built when it is asked for.
    auto* central = new QWidget(this);
    setupUi(central);
    setWidget(central);
    setWindowIcon(QIcon(QStringLiteral(":/icons/newdoc.png")));
    resize(800, 652);

    for (QDateEdit* date : {edDateExec, edCreated, edPrompt, edPeriodStart, edPeriodEnd})
        date->setDisplayFormat(shownDateFormat());
    // Alone in their row a caption is only as high as the font, which cuts the accents of
    // capitals ("Összesen", "ÁFA").
    for (QLabel* caption : {lbNetPrise, lbVatValue, lbTotal})
        caption->setContentsMargins(0, 3, 0, 0);
    // Numbers are kept as typed or refused as they are typed, the field saying why.
    edPreference->setRule(NumberRules::discount().named(lbPreference->text()));
    edCopy->setField(lbCopy->text());
    // The two amounts of the rate are told apart in their refusals.
    edRatioDefCur->setRule(NumberRules::exchangeRateAmount().named(tr("Exchange rate, home currency")));
    edRatioSelCur->setRule(NumberRules::exchangeRateAmount().named(tr("Exchange rate, document's currency")));
    prepareRefusalLine(tableItems);

    deleteTableItem = new QAction(tr("&Delete item"), this);
    deleteTableItem->setObjectName(QStringLiteral("deleteTableItem"));
    tableItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    tableItems->addAction(deleteTableItem);
    tableItems->setSelectionMode(QAbstractItemView::NoSelection);

    customerChoices = new PartnerChoiceModel(this);
    cboCustomer->setModel(customerChoices);
    // Sized for a name, not for the longest of thousands of names.
    cboCustomer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboCustomer->setMinimumContentsLength(30);
    // The box offers buyers only.
    partnerList->clearFilter();
    partnerList->addFilter(Partner::Both);
    partnerList->addFilter(Partner::Buyer);

    // Whether the grid is typed into is the workstation's setting, read when the data is.
    itemModel = new DocumentItemListTableModel(&document.items(), &mainDbConnection, false);
    tableItems->setModel(itemModel);
    initColumnMenu();

    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(btnSave, &QPushButton::clicked, this, &DocumentEditorDlg::onClickBtnSave);
    connect(btnSaveToContinue, &QPushButton::clicked, this, &DocumentEditorDlg::onClickBtnSaveToContinue);
    connect(btnPreview, &QPushButton::clicked, this, &DocumentEditorDlg::onClickBtnPreview);
    connect(btnPrint, &QPushButton::clicked, this, &DocumentEditorDlg::onClickBtnPrint);
    connect(btnCustomers, &QPushButton::clicked, this, &DocumentEditorDlg::onClickCustomers);
    connect(btnPaymentMethods, &QPushButton::clicked, this, &DocumentEditorDlg::onClickPaymentMethods);
    connect(btnNewItem, &QPushButton::clicked, this, &DocumentEditorDlg::onClickBtnNewItem);
    connect(btnDeleteItem, &QPushButton::clicked, this, &DocumentEditorDlg::onTriggeredDeleteTableItem);
    connect(toolButtonExecDate, &QToolButton::clicked, this,
            [this] { showCalendar(toolButtonExecDate, edDateExec, 1, tr("Execution date!")); });
    connect(toolButtonCreatedDate, &QToolButton::clicked, this,
            [this] { showCalendar(toolButtonCreatedDate, edCreated, 2, tr("Created date")); });
    connect(toolButtonPromptDate, &QToolButton::clicked, this,
            [this] { showCalendar(toolButtonPromptDate, edPrompt, 3, tr("Prompt date")); });
    connect(deleteTableItem, &QAction::triggered, this, &DocumentEditorDlg::onTriggeredDeleteTableItem);
    connect(tableItems, &QAbstractItemView::clicked, this, &DocumentEditorDlg::onItemClickedTableItems);
    connect(tableItems, &QAbstractItemView::doubleClicked, this, &DocumentEditorDlg::onDoubleClickTableItems);
    connect(itemModel, &DocumentItemListTableModel::refreshTotals, this, &DocumentEditorDlg::refreshCalcValues);
    connect(itemModel, &DocumentItemListTableModel::itemEdited, tableItems, &DocumentItemListTableView::modelDataSet);
    tableItems->setItemDelegate(new DocumentItemCompletingDelegate(tableItems));
    // A text a cell did not take is said under the grid while it stands.
    const auto showGridRefusal = [this] { showRefusal(tableItems, itemModel->refusal(), Tint::None); };
    connect(itemModel, &QAbstractItemModel::dataChanged, this, showGridRefusal);
    connect(itemModel, &QAbstractItemModel::modelReset, this, showGridRefusal);
    connect(itemModel, &QAbstractItemModel::rowsRemoved, this, showGridRefusal);

    connect(cboCustomer, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DocumentEditorDlg::onCurrentIndexChangedCboCustomer);
    connect(cboPaymentMethod, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DocumentEditorDlg::onCurrentIndexChangedCboPaymentMethod);
    connect(cboCurrency, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DocumentEditorDlg::onCurrentIndexChangedCboCurrency);
    connect(cboDocFormat, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &DocumentEditorDlg::onCurrentIndexChangedCboDocFormat);
    connect(edRatioDefCur, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { setRatesToGrid(); });
    connect(edRatioSelCur, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this] { setRatesToGrid(); });
    // Also when code ticks the box (a loaded period): fields and comment height follow the state.
    connect(cbContinousDelivery, &QCheckBox::toggled, this, &DocumentEditorDlg::on_cbContinousDelivery_clicked);
    connect(edComment, &QTextEdit::textChanged, this, &DocumentEditorDlg::on_edComment_textChanged);
    connect(&TableChanges::instance(), &TableChanges::changed, this, &DocumentEditorDlg::followChange);
}

void DocumentEditorDlg::bind(int type, int subtype, AddressFixDialog* addressDialog, bool storedNext)
{
    this->addressDialog = addressDialog;
    masterDataPending = storedNext;
    if (!storedNext) {
        ChangeCounters counters;
        loadMasterData(counters);
    }

    document.setType(type);
    document.setSubtype(subtype);
    document.setUserId(currentUserId);
    // The grid is typed into only where the workstation's setting allows it; otherwise lines are
    // entered in the line editor.
    const bool gridEditable = settings.isDocumentEditorTableViewEditable();
    itemModel->setEditable(gridEditable);

    // A stored document's load readies the form itself.
    if (!storedNext)
        initForm();
    const bool mayWrite = currentUser.hasRight(User::RIGHT_DOCUMENTS);
    btnSave->setEnabled(mayWrite && btnSave->isEnabled());
    btnSaveToContinue->setEnabled(mayWrite && btnSaveToContinue->isEnabled());
    btnNewItem->setEnabled(mayWrite);
    if (gridEditable) {
        tableItems->setNavigationEnabled(true);
        connect(tableItems, &DocumentItemListTableView::newItemRequested, this, &DocumentEditorDlg::addNewItem);
        if (!storedNext)
            addNewItem();
    }
    markClean();
}

DocumentEditorDlg* DocumentEditorDlg::open(int type, int subtype, AddressFixDialog* addressDialog, QWidget* parent,
                                           bool storedNext)
{
    DocumentEditorDlg* editor = std::exchange(spareEditor, nullptr);
    if (editor)
        editor->setParent(parent, Qt::SubWindow);
    else
        editor = new DocumentEditorDlg(Unbound{}, parent, Qt::SubWindow);
    editor->bind(type, subtype, addressDialog, storedNext);
    prepareSpareLater();
    return editor;
}

void DocumentEditorDlg::prepareSpare()
{
    if (spareEditor)
        return;
    // Gone before the application's widgets are.
    static const bool droppedAtExit = (qAddPostRoutine(dropSpare), true);
    Q_UNUSED(droppedAtExit)
    spareEditor = new DocumentEditorDlg(Unbound{}, nullptr, Qt::SubWindow);
}

void DocumentEditorDlg::prepareSpareLater()
{
    const int pause = seam(&Seams::spareEditorDelayMs);
    if (pause >= 0 && !spareEditor)
        QTimer::singleShot(pause, qApp, &DocumentEditorDlg::prepareSpare);
}

bool DocumentEditorDlg::hasSpare() { return spareEditor != nullptr; }

void DocumentEditorDlg::dropSpare() { delete std::exchange(spareEditor, nullptr); }

void DocumentEditorDlg::showCalendar(QWidget* button, QDateEdit* field, int target, const QString& title)
{
    if (!calendar) {
        calendar = new QCalendarWidget(this);
        calendar->setWindowFlags(Qt::Tool);
        connect(calendar, &QCalendarWidget::clicked, this, &DocumentEditorDlg::onCalendarClicked);
    }
    calendar->setWindowTitle(title);
    calendarTarget = target;
    // Below the button, its right edge at the button's.
    const QSize size = calendar->minimumSizeHint();
    calendar->move(button->mapToGlobal(QPoint(button->width() - size.width(), button->height())));
    calendar->setSelectedDate(field->date());
    calendar->show();
}

void DocumentEditorDlg::onCalendarClicked(const QDate& date)
{
    QDateEdit* fields[] = {nullptr, edDateExec, edCreated, edPrompt};
    if (calendarTarget > 0 && calendarTarget < 4)
        fields[calendarTarget]->setDate(date);
    calendar->close();
    calendarTarget = 0;
}

DocumentEditorDlg::~DocumentEditorDlg()
{
    // The grid goes before its model: pointing it at an empty model first would rebuild its
    // headers only to throw them away.
    delete tableItems;
    tableItems = nullptr;
    delete itemModel;
}

void DocumentEditorDlg::loadMasterData(ChangeCounters& counters)
{
    const QSqlDatabase db = mainDatabase();
    // The company's record as stored: its accounts and defaults may have changed on another
    // workstation since this one read them. Only what fills the form: a save takes the company
    // as stored then.
    QString settingsError;
    if (!settings.loadChangedFromDB(db, settingsError))
        critical(QCoreApplication::translate("Basic", "Critical error"), settingsError);
    // The lists as last read by any window while their tables' change counters stay the same.
    QString error;
    if (!TableChanges::read(db, counters, error))
        qDebug().noquote() << "DocumentEditorDlg::loadMasterData:" << error;
    const auto loadShared = [&](auto& list, const char* name) {
        if (!list.loadShared(db, counters, list, error))
            critical(QCoreApplication::translate("Basic", "Critical error"),
                     QLatin1String(name) + QStringLiteral(".loadFromDB:\n") + error);
    };
    loadShared(*currencyList, "CurrencyList");
    loadShared(*paymentMethodList, "PaymentMethodList");
    // Ids and names only, shared with the other editors while no partner changes.
    PartnerChoices::List buyers;
    if (!PartnerChoices::current(db, {Partner::Both, Partner::Buyer}, counters, buyers, error))
        critical(QCoreApplication::translate("Basic", "Critical error"), QStringLiteral("PartnerList.loadFromDB:\n") + error);
    const QSignalBlocker block(cboCustomer);
    customerChoices->setChoices(buyers);
}

void DocumentEditorDlg::initForm()
{
    const QSignalBlocker blockCustomer(cboCustomer);
    // A new document names no customer until the user chooses one: a preselected first partner
    // would be invoiced whenever the box is overlooked.
    cboCustomer->setCurrentIndex(-1);
    edPreference->showNumber(settings.defaultRabat);
    edCopy->setValue(qMax(1, settings.copies));

    {
        const QSignalBlocker block(cboPaymentMethod);
        cboPaymentMethod->clear();
        for (const PaymentMethod& method : std::as_const(*paymentMethodList))
            cboPaymentMethod->addItem(method.getName(), method.getId());
        cboPaymentMethod->setCurrentIndex(cboPaymentMethod->findText(settings.defaultPaymentMethod, Qt::MatchExactly));
    }

    // Each account with which of the company's accounts it is: the save takes that one as stored.
    using Account = IssueRequest::SellerAccount;
    cboBankAccount->clear();
    cboBankAccount->addItem(settings.bankAccount, int(Account::Main));
    const std::pair<const QString&, Account> currencyAccounts[] = {{settings.currencyAccount1, Account::Currency1},
                                                                   {settings.currencyAccount2, Account::Currency2},
                                                                   {settings.currencyAccount3, Account::Currency3}};
    for (const auto& [account, which] : currencyAccounts)
        if (account.trimmed().size() > 1)
            cboBankAccount->addItem(account.trimmed(), int(which));

    {
        const QSignalBlocker blockDef(edRatioDefCur);
        const QSignalBlocker blockSel(edRatioSelCur);
        edRatioSelCur->showNumber(1.0);
        edRatioDefCur->showNumber(1.0);
    }
    Currency home;
    home.setId(settings.defaultCurrency.getId());
    if (currencyList->findById(home)) {
        lbDefCurrency->setText(home.shownName());
        lbSelCurrency->setText(home.shownName());
    }
    {
        const QSignalBlocker block(cboCurrency);
        currencyList->fillComboBox(cboCurrency, true);
        cboCurrency->setCurrentIndex(cboCurrency->findData(settings.defaultCurrency.getId()));
    }
    // The currency decides whether the totals shown are whole forints, as the print will show them.
    if (currencyList->findById(home)) {
        document.setCurrency(home.getName());
        document.setCurrencyCode(home.code());
    }

    const QDate today = currentDateTime().date();
    edDateExec->setDate(today);
    edCreated->setDate(today);
    edPrompt->setDate(today);
    for (QLineEdit* edit : {edOrderId, edReferenceNumber, edRegistrationId})
        edit->setValidator(&KM::sharedUpperCaseValidator);
    edComment->setPlainText(settings.defaultInvoiceComment);

    reloadDocumentType();
    onCurrentIndexChangedCboPaymentMethod(cboPaymentMethod->currentIndex());
    // The remembered columns are read once per window; a toggle writes them as it goes.
    if (!columnsRemembered) {
        showRememberedColumns();
        columnsRemembered = true;
    }

    cbContinousDelivery->setChecked(false);
    edPeriodStart->hide();
    edPeriodEnd->hide();
    const QDate previousMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    edPeriodStart->setDate(previousMonth);
    edPeriodEnd->setDate(previousMonth.addMonths(1).addDays(-1));
    on_edComment_textChanged();
    refreshCalcValues();
}

void DocumentEditorDlg::on_edComment_textChanged()
{
    if (!edComment->toPlainText().isEmpty() || cbContinousDelivery->isChecked()) {
        edComment->setMaximumHeight(90);
        return;
    }
    // Only one line high, so that it is still seen and clicked as a box to type in.
    const int oneLine =
        edComment->fontMetrics().lineSpacing() + 2 * qCeil(edComment->document()->documentMargin()) + 2 * edComment->frameWidth();
    edComment->setMaximumHeight(oneLine);
}

void DocumentEditorDlg::on_cbContinousDelivery_clicked(bool checked)
{
    edPeriodStart->setVisible(checked);
    edPeriodEnd->setVisible(checked);
    on_edComment_textChanged();
}

void DocumentEditorDlg::initColumnMenu()
{
    QHeaderView* header = tableItems->horizontalHeader();
    header->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (int column = 0; column < itemModel->columnCount(); ++column) {
        auto* action = new QAction(itemModel->headerData(column, Qt::Horizontal).toString(), this);
        action->setCheckable(true);
        action->setChecked(true);
        action->setData(column);
        header->addAction(action);
        connect(action, &QAction::triggered, this, &DocumentEditorDlg::columnVisibleToggled);
        columnActions.append(action);
    }
}

void DocumentEditorDlg::showRememberedColumns()
{
    QSettings store;
    store.beginGroup(QStringLiteral("DocumentEditorDlg"));
    store.beginGroup(QStringLiteral("tableItemsColumnsVisiblity"));
    for (QAction* action : std::as_const(columnActions)) {
        const int column = action->data().toInt();
        action->setChecked(store.value(QString::number(column), true).toBool());
        tableItems->setColumnHidden(column, !action->isChecked());
    }
    store.endGroup();
    store.endGroup();
}

void DocumentEditorDlg::columnVisibleToggled(bool checked)
{
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int column = action->data().toInt();
    tableItems->setColumnHidden(column, !checked);
    QSettings store;
    store.setValue(QStringLiteral("DocumentEditorDlg/tableItemsColumnsVisiblity/") + QString::number(column), checked);
}

void DocumentEditorDlg::reloadDocumentType()
{
    documentFormats.clearFilter();
    documentFormats.setHideObsolete(true);
    const bool mayWrite = currentUser.hasRight(User::RIGHT_DOCUMENTS) && !readOnly && !loadFailed;
    switch (document.type()) {
    case Document::Invoice:
        documentFormats.addFilter(1, 0);
        setWindowTitle(tr("Document Editor - Invoice"));
        btnSave->setEnabled(mayWrite);
        btnSaveToContinue->setEnabled(mayWrite);
        lbComment->setText(tr("Comment"));
        break;
    case Document::BusinessDocument:
        // A delivery note, pro forma invoice or prepayment request is offered its own formats
        // under its own name; a business document of no kind yet (a copy) any of the three.
        switch (document.subtype()) {
        case Document::DeliveryNote:
            documentFormats.addFilter(2, Document::DeliveryNote);
            setWindowTitle(tr("Document Editor - Delivery note"));
            break;
        case Document::ProformaInvoice:
            documentFormats.addFilter(2, Document::ProformaInvoice);
            setWindowTitle(tr("Document Editor - Pro forma invoice"));
            break;
        case Document::PrepaymentRequest:
            documentFormats.addFilter(2, Document::PrepaymentRequest);
            setWindowTitle(tr("Document Editor - Prepayment request"));
            break;
        default:
            documentFormats.addFilter(2, Document::DeliveryNote);
            documentFormats.addFilter(2, Document::ProformaInvoice);
            documentFormats.addFilter(2, Document::PrepaymentRequest);
            setWindowTitle(tr("Document Editor - Business document"));
            break;
        }
        btnSave->setEnabled(mayWrite);
        btnSaveToContinue->setEnabled(mayWrite);
        lbComment->setText(tr("Comment"));
        break;
    case Document::Pattern:
        documentFormats.addFilter(2, 21);
        documentFormats.addFilter(2, 22);
        documentFormats.addFilter(2, 23);
        documentFormats.addFilter(1, 0);
        setWindowTitle(tr("Document Editor - Pattern"));
        btnSave->setEnabled(mayWrite);
        btnSaveToContinue->setEnabled(false);
        lbComment->setText(tr("Name of Pattern"));
        edComment->clear();
        break;
    default:
        warning(
            tr("Error"),
            tr("Feature unimplemented at:\nfile:%1\nline: %2").arg(QFileInfo(QStringLiteral(__FILE__)).fileName()).arg(__LINE__));
        break;
    }
    const QSignalBlocker block(cboDocFormat);
    cboDocFormat->clear();
    // The partner system's formats are for its imported invoices: a new document is offered
    // them only where its settings are; a stored document keeps showing its own format.
    const bool partnerSystem = settings.hasPartnerSystem();
    for (const DocumentFormat& format : std::as_const(documentFormats))
        if (!format.obsolete && documentFormats.acceptsItem(format) &&
            (partnerSystem || !DocumentFormatTable::isPartnerSystem(format.getId()) || format.getId() == document.formatId()))
            cboDocFormat->addItem(format.getName(), format.getId());
    documentFormats.clearFilter();
    documentFormats.setHideObsolete(false);
    showDateCaptions();
}

void DocumentEditorDlg::onCurrentIndexChangedCboPaymentMethod(int index)
{
    if (index < 0 || index >= paymentMethodList->size())
        return;
    const PaymentMethod& method = paymentMethodList->at(index);
    int days = method.deadlineDays();
    Partner partner;
    partner.setId(cboCustomer->currentData().toInt());
    if (cboCustomer->currentIndex() >= 0 && partnerList->findById(partner) && days > 0 && partner.getPaymentDeadline() != 0)
        days = partner.getPaymentDeadline();
    // A method whose format this kind of document cannot take leaves the format chosen so far,
    // or the first one offered: a document never stands without a format.
    const int format = cboDocFormat->findData(method.documentFormat());
    if (format >= 0)
        cboDocFormat->setCurrentIndex(format);
    else if (cboDocFormat->currentIndex() < 0 && cboDocFormat->count() > 0)
        cboDocFormat->setCurrentIndex(0);
    onCurrentIndexChangedCboDocFormat(cboDocFormat->currentIndex());
    edPrompt->setDate(edCreated->date().addDays(days));
}

void DocumentEditorDlg::onCurrentIndexChangedCboCustomer(int index)
{
    if (index < 0 || index >= cboCustomer->count())
        return;
    Partner partner;
    partner.setId(cboCustomer->itemData(index).toInt());
    // Before the payment rule, which takes the customer's deadline.
    readCustomer(partner.getId());
    onCurrentIndexChangedCboPaymentMethod(cboPaymentMethod->currentIndex());
    if (!partnerList->findById(partner))
        return;
    edPreference->showNumber(partner.getDiscount());
    edCopy->setValue(partner.getCopies() != 0 ? partner.getCopies() : qMax(1, settings.copies));
    cboCurrency->setCurrentIndex(cboCurrency->findData(partner.getDefaultCurrencyId()));
}

void DocumentEditorDlg::onCurrentIndexChangedCboCurrency(int index)
{
    if (index < 0 || index >= cboCurrency->count())
        return;
    lbSelCurrency->setText(cboCurrency->itemText(index));
    setRatesToGrid();
    // The currency decides whether the totals are rounded to whole forints, as the print does.
    Currency currency;
    currency.setId(cboCurrency->itemData(index).toInt());
    if (currencyList && currencyList->findById(currency)) {
        document.setCurrency(currency.getName());
        document.setCurrencyCode(currency.code());
    }
    refreshCalcValues();
}

void DocumentEditorDlg::showDateCaptions()
{
    // What the paper prints: a delivery note's order and delivery dates, every other document's
    // fulfilment and due dates. The format decides the kind of a business document.
    const int format = cboDocFormat->currentIndex() >= 0 ? cboDocFormat->currentData().toInt() : 0;
    const int subtype = format > 0 ? DocumentEditing::subtypeOfFormat(format) : document.subtype();
    const bool deliveryNote = document.type() == Document::BusinessDocument && subtype == Document::DeliveryNote;
    lbDateExec->setText(deliveryNote ? tr("Date order") : tr("Date execution"));
    lbPrompt->setText(deliveryNote ? tr("Delivery period") : tr("Prompt"));
}

void DocumentEditorDlg::onCurrentIndexChangedCboDocFormat(int index)
{
    showDateCaptions();
    if (index < 0 || index >= cboDocFormat->count())
        return;
    document.setFormatId(cboDocFormat->itemData(index).toInt());
    // The format decides how the totals are rounded.
    refreshCalcValues();
}

double DocumentEditorDlg::exchangeRateFromForm() const
{
    // Neither amount is ever 0: the boxes take no less than their rule.
    return edRatioDefCur->number() / edRatioSelCur->number();
}

QString DocumentEditorDlg::lineCurrency() const
{
    Currency currency;
    currency.setId(cboCurrency->currentData().toInt());
    if (cboCurrency->currentIndex() < 0 || !currencyList || !currencyList->findById(currency))
        return QString();
    return currency.getName().trimmed().isEmpty() ? currency.code() : currency.getName();
}

void DocumentEditorDlg::setRatesToGrid() { itemModel->setLineCurrency(lineCurrency(), exchangeRateFromForm()); }

void DocumentEditorDlg::refreshCalcValues()
{
    // As the chosen format will print them, as the lists and the search show them.
    document.calculateTotals();
    const Document::PrintedTotals totals = document.printedTotals();
    // Laying the text out again costs more than the totals: only a changed figure is set.
    const std::pair<QLineEdit*, double> figures[] = {{edNetPrise, totals.net}, {edVatValue, totals.vat}, {edTotal, totals.gross}};
    for (const auto& [field, amount] : figures) {
        const QString text = moneyText(amount);
        if (field->text() != text)
            field->setText(text);
    }
}

DocumentItem DocumentEditorDlg::newLine() const
{
    DocumentItem item;
    item.setQuantity(1);
    item.setDiscountPercent(edPreference->number());
    item.setCurrency(lineCurrency());
    item.setExchangeRateDivisor(exchangeRateFromForm());
    // A line typed without an item is taxed at the general rate, as a new item is; the first
    // rate of the list is merely the first name in the alphabet.
    const std::shared_ptr<const VatList> rates = vatListSnapshot();
    const int general = rates->generalRateId();
    for (const Vat& rate : *rates)
        if (rate.getId() == general)
            item.setVat(rate);
    return item;
}

QWidget* DocumentEditorDlg::refusedHeadNumber(QString& sentence) const
{
    return firstRefusedNumber({edPreference, edCopy, edRatioDefCur, edRatioSelCur}, sentence);
}

bool DocumentEditorDlg::headNumbersTaken(std::initializer_list<QWidget*> fields)
{
    QString sentence;
    QWidget* field = firstRefusedNumber(fields, sentence);
    if (!field)
        return true;
    warning(tr("Invalid input data"), sentence);
    field->setFocus();
    return false;
}

void DocumentEditorDlg::addNewItem()
{
    if (headNumbersTaken({edPreference, edRatioDefCur, edRatioSelCur}))
        itemModel->addItem(newLine());
}

void DocumentEditorDlg::onClickBtnNewItem()
{
    if (!headNumbersTaken({edPreference, edRatioDefCur, edRatioSelCur}))
        return;
    // The rates offered are those stored now.
    TableChanges::instance().check();
    DocumentItem item = newLine();
    if (!lineEditor(item, true, this))
        return;
    // The empty starting line gives way to the first line entered in the editor; one the user
    // typed anything into stays, to be finished or deleted.
    if (document.items().size() == 1 && DocumentEditing::isEmptyLine(document.items().first()) && !itemModel->holdsTyping(0))
        itemModel->removeRows(0, 1);
    itemModel->addItem(item);
    refreshCalcValues();
}

void DocumentEditorDlg::onDoubleClickTableItems(const QModelIndex& index)
{
    if (readOnly || !index.isValid() || index.row() >= document.items().size() || !currentUser.hasRight(User::RIGHT_DOCUMENTS) ||
        !headNumbersTaken({edRatioDefCur, edRatioSelCur}))
        return;
    DocumentItem item = document.items().at(index.row());
    item.setCurrency(lineCurrency());
    item.setExchangeRateDivisor(exchangeRateFromForm());
    TableChanges::instance().check();
    if (!lineEditor(item, false, this))
        return;
    document.items()[index.row()] = item;
    itemModel->refresh();
    refreshCalcValues();
}

void DocumentEditorDlg::onItemClickedTableItems(const QModelIndex& index)
{
    clickedIndex = index;
    btnDeleteItem->setEnabled(index.isValid() && !readOnly && currentUser.hasRight(User::RIGHT_DOCUMENTS));
}

void DocumentEditorDlg::onTriggeredDeleteTableItem()
{
    if (readOnly || !clickedIndex.isValid() || !currentUser.hasRight(User::RIGHT_DOCUMENTS))
        return;
    itemModel->removeRows(clickedIndex.row(), 1);
    // The line that moves up into the row was never clicked: a second press must not delete it.
    clickedIndex = QModelIndex();
    btnDeleteItem->setEnabled(false);
    refreshCalcValues();
}

void DocumentEditorDlg::selectCustomerById(int id) { cboCustomer->setCurrentIndex(customerChoices->rowOfId(id)); }

void DocumentEditorDlg::readCustomer(int id)
{
    Partner partner;
    QString error;
    const bool read = loadCounters ? PartnerRecords::read(mainDatabase(), id, *loadCounters, partner, error)
                                   : PartnerRecords::read(mainDatabase(), id, partner, error);
    if (read) {
        partnerList->removeIf([id](const Partner& stored) { return stored.getId() == id; });
        partner.completeCurrency(*currencyList);
        partnerList->append(partner);
    } else if (!error.isEmpty()) {
        critical(QCoreApplication::translate("Basic", "Critical error"), error);
    }
}

void DocumentEditorDlg::followChange(const QString& table)
{
    // An issued document shows what it was saved with.
    if (readOnly)
        return;
    if (table == Partner::table().name())
        reloadCustomers();
    else if (table == PaymentMethod::table().name())
        reloadPaymentMethods();
    else if (table == Currency::table().name())
        reloadCurrencies();
}

void DocumentEditorDlg::reloadCustomers()
{
    PartnerChoices::List buyers;
    QString error;
    if (!PartnerChoices::current(mainDatabase(), {Partner::Both, Partner::Buyer}, buyers, error)) {
        qDebug().noquote() << "DocumentEditorDlg::reloadCustomers:" << error;
        return;
    }
    const bool chosen = cboCustomer->currentIndex() >= 0;
    const int id = cboCustomer->currentData().toInt();
    const QString name = cboCustomer->currentText();
    const QSignalBlocker block(cboCustomer);
    customerChoices->setChoices(buyers);
    if (!chosen) {
        cboCustomer->setCurrentIndex(-1);
        return;
    }
    int row = customerChoices->rowOfId(id);
    if (row < 0) {
        // Deleted, or no longer a buyer: the choice stays, and the save says what became of it.
        row = customerChoices->rowCount();
        customerChoices->insertRows(row, 1);
        customerChoices->setData(customerChoices->index(row), name, Qt::DisplayRole);
        customerChoices->setData(customerChoices->index(row), id, Qt::UserRole);
    }
    cboCustomer->setCurrentIndex(row);
}

void DocumentEditorDlg::reloadPaymentMethods()
{
    const int chosen = cboPaymentMethod->currentIndex() >= 0 ? cboPaymentMethod->currentData().toInt() : -1;
    paymentMethodList->loadFromDB(mainDatabase());
    const QSignalBlocker block(cboPaymentMethod);
    cboPaymentMethod->clear();
    for (const PaymentMethod& method : std::as_const(*paymentMethodList))
        cboPaymentMethod->addItem(method.getName(), method.getId());
    cboPaymentMethod->setCurrentIndex(cboPaymentMethod->findData(chosen));
}

void DocumentEditorDlg::reloadCurrencies()
{
    const int chosen = cboCurrency->currentIndex() >= 0 ? cboCurrency->currentData().toInt() : -1;
    currencyList->loadFromDB(mainDatabase());
    int index = -1;
    {
        const QSignalBlocker block(cboCurrency);
        currencyList->fillComboBox(cboCurrency, true);
        index = cboCurrency->findData(chosen);
        cboCurrency->setCurrentIndex(index);
    }
    // A currency renamed elsewhere is shown and stored under its new symbol.
    if (index >= 0)
        onCurrentIndexChangedCboCurrency(index);
}

namespace {
// A picker's list window, made and opened for the editor, marks the box's current record.
template <typename Picker>
Picker* openPickerOn(QMdiArea* workspace, QWidget* editor, QComboBox* box)
{
    auto* picker = new Picker(editor, workspace ? Qt::SubWindow : Qt::WindowFlags());
    if (!openAsPicker(workspace, editor, picker))
        return nullptr;
    if (box->currentIndex() >= 0) {
        typename Picker::Record chosen;
        chosen.setId(box->currentData().toInt());
        picker->selectItem(&chosen);
    }
    return picker;
}

// What a picker reports reaches a box and the editor's list of its records (in the box's order)
// without choosing for the user: the entry chosen stays chosen (a new entry in an empty box would
// otherwise become current), and no other entry takes the place of a removed one, which would
// run its rules (due date, format, currency) unasked.
template <typename List, typename Record>
void addEntry(QComboBox* box, List& list, const Record& record)
{
    {
        const QSignalBlocker block(box);
        const int current = box->currentIndex();
        box->addItem(record.getName(), record.getId());
        box->setCurrentIndex(current);
    }
    list.append(record);
}

template <typename List, typename Record>
void changeEntry(QComboBox* box, List& list, const Record& record)
{
    const int index = box->findData(record.getId());
    if (index >= 0)
        box->setItemText(index, record.getName());
    for (Record& stored : list)
        if (stored.getId() == record.getId())
            stored = record;
}

template <typename List, typename Record>
void removeEntry(QComboBox* box, List& list, const Record& record)
{
    const int index = box->findData(record.getId());
    if (index >= 0) {
        if (index == box->currentIndex())
            box->setCurrentIndex(-1);
        const QSignalBlocker block(box);
        box->removeItem(index);
    }
    list.removeIf([&](const Record& stored) { return stored.getId() == record.getId(); });
}
}

void DocumentEditorDlg::onClickCustomers()
{
    if (auto* picker = openPickerOn<PartnerItemListDlg>(workspace, this, cboCustomer))
        picker->reportTo(this, &DocumentEditorDlg::onCustomerAdded, &DocumentEditorDlg::onCustomerChanged,
                         &DocumentEditorDlg::onCustomerDeleted, &DocumentEditorDlg::onCustomerSelected);
}

void DocumentEditorDlg::onCustomerAdded(void* item)
{
    const auto* partner = static_cast<const Partner*>(item);
    // The box offers buyers only (see initForm).
    if (partner && partnerList->acceptsItem(*partner))
        addEntry(cboCustomer, *partnerList, *partner);
}

void DocumentEditorDlg::onCustomerChanged(void* item)
{
    if (const auto* partner = static_cast<const Partner*>(item))
        changeEntry(cboCustomer, *partnerList, *partner);
}

void DocumentEditorDlg::onCustomerDeleted(void* item)
{
    if (const auto* partner = static_cast<const Partner*>(item))
        removeEntry(cboCustomer, *partnerList, *partner);
}

void DocumentEditorDlg::onCustomerSelected(void* item)
{
    const auto* partner = static_cast<const Partner*>(item);
    if (!partner)
        return;
    const int index = cboCustomer->findData(partner->getId());
    if (index < 0) {
        warning(tr("Warning"), tr("%1 is not a buyer: only partners of the kind buyer or both can be the customer of a document.")
                                   .arg(partner->getName()));
        return;
    }
    cboCustomer->setCurrentIndex(index);
}

void DocumentEditorDlg::onClickPaymentMethods()
{
    if (auto* picker = openPickerOn<PaymentMethodItemListDlg>(workspace, this, cboPaymentMethod))
        picker->reportTo(this, &DocumentEditorDlg::onPaymentMethodsAdded, &DocumentEditorDlg::onPaymentMethodsChanged,
                         &DocumentEditorDlg::onPaymentMethodsDeleted, &DocumentEditorDlg::onPaymentMethodsSelected);
}

void DocumentEditorDlg::onPaymentMethodsAdded(void* item)
{
    if (const auto* method = static_cast<const PaymentMethod*>(item))
        addEntry(cboPaymentMethod, *paymentMethodList, *method);
}

void DocumentEditorDlg::onPaymentMethodsChanged(void* item)
{
    if (const auto* method = static_cast<const PaymentMethod*>(item))
        changeEntry(cboPaymentMethod, *paymentMethodList, *method);
}

void DocumentEditorDlg::onPaymentMethodsDeleted(void* item)
{
    if (const auto* method = static_cast<const PaymentMethod*>(item))
        removeEntry(cboPaymentMethod, *paymentMethodList, *method);
}

void DocumentEditorDlg::onPaymentMethodsSelected(void* item)
{
    if (const auto* method = static_cast<const PaymentMethod*>(item))
        cboPaymentMethod->setCurrentIndex(cboPaymentMethod->findData(method->getId()));
}

bool DocumentEditorDlg::loadDocument(int id, bool asCopy, int type)
{
    fromDeliveryNotes = false;
    deliveryNotes.clear();
    // Read with the document when open() left it: its customer's record is then taken under the
    // counters read a moment ago.
    ChangeCounters counters;
    if (std::exchange(masterDataPending, false)) {
        loadMasterData(counters);
        loadCounters = &counters;
    }
    const auto forgetCounters = qScopeGuard([this] { loadCounters = nullptr; });
    initForm();
    // The totals are worked out once, by the form's refresh below.
    const bool ok = document.loadFromDB(id, true, false, mainDatabase(), errorText, false);
    loadFailed = !ok;
    copyNotStored = ok && asCopy;
    if (copyNotStored)
        DocumentEditing::prepareCopy(document, type);
    readOnly = ok && !asCopy && document.isIssued();
    fillFormFromDocument();
    if (!ok) {
        btnSave->setEnabled(false);
        btnSaveToContinue->setEnabled(false);
    }
    if (readOnly)
        enterReadOnlyState();
    // Stored documents open beside new ones: the title carries the number.
    if (ok)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + document.numberText());
    markClean();
    return ok;
}

void DocumentEditorDlg::setDocument(const Document& prepared, const DocumentList& notes)
{
    fromDeliveryNotes = true;
    deliveryNotes = notes;
    const QDate due = edPrompt->date();
    document = prepared;
    edComment->setPlainText(document.remark());
    tableItems->setModel(nullptr);
    tableItems->setModel(itemModel);
    itemModel->refresh();
    selectCustomerById(document.customer().id);
    // Shown in the currency the form offers, as the save will store and print it.
    onCurrentIndexChangedCboCurrency(cboCurrency->currentIndex());
    refreshCalcValues();
    // The notes were delivered when they were issued: that, not the due date, is the invoice's
    // fulfilment date and decides its VAT period.
    edDateExec->setDate(document.fulfilmentDate().isValid() ? document.fulfilmentDate() : due);
    // The customer is the notes' own: shown, but not to be changed; so are the lines.
    cboCustomer->setEnabled(false);
    btnCustomers->setEnabled(false);
    for (QWidget* widget : std::initializer_list<QWidget*>{btnNewItem, btnDeleteItem})
        widget->hide();
    if (cboDocFormat->currentIndex() < 0)
        cboDocFormat->setCurrentIndex(qMax(0, cboDocFormat->findData(document.formatId())));
    cbContinousDelivery->setChecked(true);
    edPeriodStart->setDate(document.periodStart());
    edPeriodEnd->setDate(document.periodEnd());
    for (QWidget* widget : std::initializer_list<QWidget*>{cbContinousDelivery, edPeriodStart, edPeriodEnd})
        widget->hide();
    markClean();
}

void DocumentEditorDlg::fillFormFromDocument()
{
    int customer = customerChoices->rowOfId(document.customer().id);
    if (customer < 0)
        customer = cboCustomer->findText(document.customer().name, Qt::MatchExactly);
    cboCustomer->setCurrentIndex(customer);
    cboPaymentMethod->setCurrentIndex(cboPaymentMethod->findText(document.paymentMethod(), Qt::MatchExactly));
    edRegistrationId->setText(document.registrationCode());
    edOrderId->setText(document.orderNumber());
    edReferenceNumber->setText(document.referenceNumber());
    if (document.fulfilmentDate().isValid())
        edDateExec->setDate(document.fulfilmentDate());
    if (document.issueDate().isValid())
        edCreated->setDate(document.issueDate());
    if (document.paymentDueDate().isValid())
        edPrompt->setDate(document.paymentDueDate());
    edCopy->setValue(document.copies());
    Currency currency;
    const int currencyId =
        currencyList->findByName(document.currency(), currency) ? currency.getId() : settings.defaultCurrency.getId();
    cboCurrency->setCurrentIndex(cboCurrency->findData(currencyId));
    {
        const QSignalBlocker blockDef(edRatioDefCur);
        const QSignalBlocker blockSel(edRatioSelCur);
        // The stored rate exactly, while the user leaves it: the amounts show six decimals.
        edRatioSelCur->showNumber(1.0);
        edRatioDefCur->showNumber(document.exchangeRate());
    }
    reloadDocumentType();
    edComment->setPlainText(document.remark());
    cboDocFormat->setCurrentIndex(cboDocFormat->findData(document.formatId()));
    cboBankAccount->setCurrentIndex(cboBankAccount->findText(document.seller().bankAccount, Qt::MatchExactly));
    itemModel->refresh();
    refreshCalcValues();
    const bool period =
        document.periodStart().isValid() && document.periodEnd().isValid() && document.accountingFulfilmentDate().isValid();
    cbContinousDelivery->setChecked(period);
    edPeriodStart->setVisible(period);
    edPeriodEnd->setVisible(period);
    if (period) {
        edPeriodStart->setDate(document.periodStart());
        edPeriodEnd->setDate(document.periodEnd());
    } else {
        document.setPeriodStart(QDate());
        document.setPeriodEnd(QDate());
        document.setAccountingFulfilmentDate(QDate());
    }
}

void DocumentEditorDlg::fillDocumentFromForm()
{
    document.setSeller(DocumentEditing::sellerFromCompany(cboBankAccount->currentText()));
    Partner partner;
    partner.setId(cboCustomer->currentData().toInt());
    const bool found = cboCustomer->currentIndex() >= 0 && partnerList->findById(partner);
    if (!fromDeliveryNotes)
        DocumentEditing::takeCustomer(document, found ? &partner : nullptr);
    document.setExchangeRate(exchangeRateFromForm());
    document.setPaymentMethod(cboPaymentMethod->currentText());
    document.setRegistrationCode(edRegistrationId->text());
    document.setOrderNumber(edOrderId->text());
    document.setReferenceNumber(edReferenceNumber->text());
    document.setFulfilmentDate(edDateExec->date());
    document.setIssueDate(edCreated->date());
    document.setPaymentDueDate(edPrompt->date());
    document.setCopies(edCopy->value());
    document.setPrintedCount(0);
    Currency currency;
    currency.setId(cboCurrency->currentData().toInt());
    const bool currencyFound = cboCurrency->currentIndex() >= 0 && currencyList->findById(currency);
    document.setCurrency(currencyFound ? currency.getName() : QString());
    document.setCurrencyCode(currencyFound ? currency.code() : QString());
    document.setRemark(edComment->toPlainText());
    document.setFormatId(cboDocFormat->currentIndex() >= 0 ? cboDocFormat->currentData().toInt() : 0);
    if (cbContinousDelivery->isChecked()) {
        document.setPeriodStart(edPeriodStart->date());
        document.setPeriodEnd(edPeriodEnd->date());
        document.setAccountingFulfilmentDate(edPeriodEnd->date());
    } else {
        document.setPeriodStart(QDate());
        document.setPeriodEnd(QDate());
        document.setAccountingFulfilmentDate(QDate());
    }
}

QWidget* DocumentEditorDlg::refusedNumber(QString& error) const
{
    // A number typed into the grid that was not taken: the line holds the one before, which the
    // user did not choose.
    error = itemModel->refusal();
    if (!error.isEmpty())
        return tableItems;
    // Nor is a head's number saved as the one before a text typed over it.
    return refusedHeadNumber(error);
}

bool DocumentEditorDlg::numbersTaken(QString& error)
{
    QWidget* field = refusedNumber(error);
    if (field)
        field->setFocus();
    return !field;
}

bool DocumentEditorDlg::validate(QString& error)
{
    if (!numbersTaken(error))
        return false;
    if (cboCustomer->currentIndex() < 0)
        error = tr("You must select a customer!");
    else if (cboPaymentMethod->currentIndex() < 0)
        error = tr("You must set the payment method!");
    else if (cboCurrency->currentIndex() < 0)
        error = tr("You must set the currency!");
    else if (cboBankAccount->currentIndex() < 0)
        error = tr("You must select a bank account!");
    else if (cboDocFormat->currentIndex() < 0)
        error = tr("You must select the format of document!");
    else if (edCreated->date() > currentDateTime().date())
        error = QCoreApplication::translate("QApplication", "Creation date can not be greater than current date!", "Basic");
    else
        return true;
    cboCustomer->setFocus();
    return false;
}

bool DocumentEditorDlg::checkItemCount()
{
    if (!document.items().isEmpty())
        return true;
    warning(tr("Warning"), tr("The document does not contain any item!"));
    return false;
}

bool DocumentEditorDlg::checkPartnerAddress()
{
    // No customer chosen: nobody's address to separate; the form check refuses the document.
    if (cboCustomer->currentIndex() < 0)
        return true;
    Partner partner;
    partner.setId(cboCustomer->currentData().toInt());
    const bool found = cboCustomer->currentIndex() >= 0 && partnerList->findById(partner);
    if (!found)
        partner = Partner();
    if (!partner.getPublicPlaceType().isEmpty())
        return true;
    if (!addressDialog) {
        // Opened without the main window's dialog: the editor brings its own.
        addressDialog = new AddressFixDialog(this);
    }
    if (addressDialog->fixPartnerAddress(partner)) {
        if (found)
            for (Partner& stored : *partnerList)
                if (stored.getId() == partner.getId())
                    stored = partner;
        return true;
    }
    warning(tr("Warning"), tr("To save this document you have to separate the partner's address!"));
    return false;
}

void DocumentEditorDlg::removeEmptyItems() { itemModel->removeEmptyLines(); }

DocumentEditing::SaveRequest DocumentEditorDlg::saveRequest(bool forContinue) const
{
    DocumentEditing::SaveRequest request;
    request.forContinue = forContinue;
    request.fromDeliveryNotes = fromDeliveryNotes;
    request.taxpayerCheck = taxpayerCheck;
    // The customer and the rates as the document took them: a change elsewhere meanwhile is told.
    request.checkVatRates = true;
    request.sellerAccount = IssueRequest::SellerAccount(cboBankAccount->currentData().toInt());
    Partner customer;
    customer.setId(cboCustomer->currentData().toInt());
    if (!fromDeliveryNotes && cboCustomer->currentIndex() >= 0) {
        request.customerId = customer.getId();
        if (partnerList->findById(customer))
            request.customerStamp = customer.rowStamp();
    }
    if (!forContinue) {
        PaymentMethod method;
        method.setId(cboPaymentMethod->currentData().toInt());
        request.paid = paymentMethodList->findById(method) && method.deadlineDays() == 0;
    }
    return request;
}

bool DocumentEditorDlg::sourcesUnchanged(const DocumentEditing::SaveRequest& request, QString& error)
{
    Partner chosen;
    chosen.setId(request.customerId);
    const bool found = request.customerId > 0 && partnerList->findById(chosen);
    if (DocumentEditing::sourcesUnchanged(document, request, found ? &chosen : nullptr, *currencyList, mainDatabase(), error,
                                          &saveRefused))
        return true;
    retakeCustomer(request.customerId);
    return false;
}

void DocumentEditorDlg::retakeCustomer(int id)
{
    if (id <= 0)
        return;
    PartnerChoices::List buyers;
    QString error;
    if (!PartnerChoices::current(mainDatabase(), {Partner::Both, Partner::Buyer}, buyers, error)) {
        qDebug().noquote() << "DocumentEditorDlg::retakeCustomer:" << error;
        readCustomer(id);
        return;
    }
    // Changed: taken as it is now for the next save. Deleted, or no longer a buyer: it leaves
    // the box, and the choice with it, as any record that is gone.
    const bool buyer = buyers.rowById.contains(id);
    if (buyer)
        readCustomer(id);
    else
        partnerList->removeIf([id](const Partner& stored) { return stored.getId() == id; });
    const QSignalBlocker block(cboCustomer);
    customerChoices->setChoices(buyers);
    cboCustomer->setCurrentIndex(buyer ? customerChoices->rowOfId(id) : -1);
}

bool DocumentEditorDlg::saveDocument(bool forContinue, QString& error)
{
    saveRefused = false;
    fillDocumentFromForm();
    DocumentEditing::SaveRequest request = saveRequest(forContinue);
    // Refusals before questions.
    if (!sourcesUnchanged(request, error))
        return false;
    // A foreign currency at the rate 1 is almost always a rate not entered; the forint amounts
    // reported to the tax authority would be wrong.
    if (DocumentEditing::needsRateConfirmation(document) &&
        !askYesNo(tr("Question"),
                  tr("The exchange rate of %1 is 1. Do you really want to save the document at this rate?")
                      .arg(document.currencyCode()),
                  Button::No)) {
        // The user's own choice: nothing to report.
        error.clear();
        return false;
    }
    // Asked before the save starts: nothing is asked once the issuer holds a transaction.
    if (DocumentEditing::needsBookingYearChoice(document)) {
        request.bookingYear = askBookingYear(this, document.fulfilmentDate().year(), document.issueDate().year());
        if (request.bookingYear < 1) {
            error.clear();
            return false;
        }
    }
    QString filesWarning;
    bool saved = false;
    {
        // The save may wait for the database; the window says so instead of looking frozen.
        BusyWindow busy(this);
        busy.showNow();
        saved = DocumentEditing::saveDocument(document, request, mainDatabase(), error, deliveryNotes, &filesWarning);
    }
    if (!saved) {
        // A customer changed elsewhere meanwhile is taken as it is now for the next save.
        retakeCustomer(request.customerId);
        return false;
    }
    // The save took the company's account as stored, which another workstation may have changed
    // since the box was filled: the box names the account the document carries.
    if (cboBankAccount->currentIndex() >= 0)
        cboBankAccount->setItemText(cboBankAccount->currentIndex(), document.seller().bankAccount);
    markClean();
    if (forContinue)
        return true;
    fromDeliveryNotes = false;
    deliveryNotes.clear();
    if (!filesWarning.isEmpty())
        warning(tr("Warning"), filesWarning);
    enterReadOnlyState();
    return true;
}

void DocumentEditorDlg::onClickBtnSaveToContinue()
{
    removeEmptyItems();
    if (!checkPartnerAddress() || !checkItemCount())
        return;
    if (!validate(errorText) || !isAcceptable(true)) {
        warning(tr("Invalid input data"), errorText);
        return;
    }
    QString error;
    if (saveDocument(true, error))
        information(tr("Saved for continue"), document.numberText());
    else if (!error.isEmpty())
        showNotSaved(error);
}

void DocumentEditorDlg::showNotSaved(const QString& error)
{
    // A customer or rate changed elsewhere refuses the save; anything else failed it.
    if (saveRefused)
        warning(tr("The document was not saved"), error);
    else
        critical(tr("The document was not saved"), error);
}

bool DocumentEditorDlg::isAcceptable(bool forContinue)
{
    fillDocumentFromForm();
    return DocumentEditing::acceptable(document, forContinue, errorText);
}

void DocumentEditorDlg::onClickBtnSave()
{
    removeEmptyItems();
    // What was typed and not taken is said as it is, before the marks of what is missing.
    if (!numbersTaken(errorText)) {
        warning(tr("Invalid input data"), errorText);
        return;
    }
    if (!itemModel->validateItems()) {
        const QList<int> columns = itemModel->invalidColumns();
        for (int column : columns) {
            tableItems->setColumnHidden(column, false);
            if (column < columnActions.size())
                columnActions.at(column)->setChecked(true);
        }
        const int row = itemModel->firstInvalidRow();
        if (row >= 0 && row < itemModel->rowCount() && !columns.isEmpty()) {
            const QModelIndex cell = itemModel->index(row, columns.first());
            tableItems->setCurrentIndex(cell);
            tableItems->scrollTo(cell);
        }
        warning(tr("Validation error"), tr("Please fix/fill in the marked fields!"));
        return;
    }
    if (!checkPartnerAddress())
        return;
    if (document.items().isEmpty()) {
        warning(tr("Warning"), tr("The document does not contain any items!"));
        return;
    }
    // A refusal comes before the questions it would make moot.
    if (!validate(errorText) || !isAcceptable(false)) {
        warning(tr("Invalid input data"), errorText);
        return;
    }
    QString error;
    if (!sourcesUnchanged(saveRequest(false), error)) {
        showNotSaved(error);
        return;
    }
    if (!askYesNo(tr("Question"), tr("Do you really want to close the document?"), Button::No))
        return;
    if (!saveDocument(false, error)) {
        if (!error.isEmpty())
            showNotSaved(error);
        return;
    }
    information(tr("Success"), document.numberText());
    // Only now, after the commit: a mail that cannot go out leaves the invoice saved.
    InvoiceMailTemplate mail(&document, partnerList.get(), QStringLiteral("new_invoice"));
    // Held until a failure was told: a quit meanwhile waits for it.
    const MailActivity::Scope mailing;
    bool mailed = false;
    {
        // The waits for the mail server deliver events: the editor takes no action meanwhile.
        BusyWindow busy(this);
        mailed = mail.sendMail(this, InvoiceMailTemplate::NewInvoice, true, error);
    }
    if (!mailed)
        warning(tr("Mail not sent"),
                tr("The invoice %1 is saved, but its notification mail was not sent:\n%2").arg(document.numberText(), error) +
                    QStringLiteral("\n\n") + InvoiceMails::resendHint(false));
}

void DocumentEditorDlg::enterReadOnlyState()
{
    readOnly = true;
    // The saved document can still be looked at and printed.
    cbIssue->setEnabled(true);
    btnPrint->setEnabled(true);
    btnPreview->setEnabled(true);
    const QList<QWidget*> locked{btnSave,
                                 btnSaveToContinue,
                                 btnNewItem,
                                 btnDeleteItem,
                                 cboCustomer,
                                 btnCustomers,
                                 cboPaymentMethod,
                                 btnPaymentMethods,
                                 edCreated,
                                 edDateExec,
                                 edPrompt,
                                 toolButtonExecDate,
                                 toolButtonCreatedDate,
                                 toolButtonPromptDate,
                                 edPreference,
                                 edRegistrationId,
                                 edOrderId,
                                 edReferenceNumber,
                                 edCopy,
                                 edComment,
                                 tableItems,
                                 cboBankAccount,
                                 cboDocFormat,
                                 cboCurrency,
                                 cbContinousDelivery,
                                 edPeriodStart,
                                 edPeriodEnd,
                                 edRatioSelCur,
                                 edRatioDefCur};
    for (QWidget* widget : locked)
        widget->setEnabled(false);
    itemModel->setEditable(false);
    btnPrint->setFocus();
}

void DocumentEditorDlg::onClickBtnPreview()
{
    if (document.getId() < 1) {
        warning(tr("Warning"), tr("The document was not saved!"));
        return;
    }
    if (!checkItemCount())
        return;
    if (hasUnsavedChanges())
        information(tr("Preview"), tr("The preview shows the document as it was saved last; your changes since are not in it."));
    showPreview(document, this);
}

void DocumentEditorDlg::onClickBtnPrint()
{
    if (document.getId() < 1) {
        warning(tr("Warning"), tr("The document was not saved!"));
        return;
    }
    if (document.items().isEmpty()) {
        warning(tr("Warning"), tr("The document does not contain items!"));
        return;
    }
    QString error;
    const DocumentEditing::PrintCopy printer = copyPrinter(document, this, error);
    if (!printer) {
        information(tr("Error"), error);
        return;
    }
    switch (DocumentEditing::printRun(document, cbIssue->isChecked(), mainDatabase(), printer, errorText)) {
    case DocumentEditing::PrintRunEnd::Done:
        break;
    case DocumentEditing::PrintRunEnd::CopyFailed:
        critical(tr("Error"), errorText);
        break;
    case DocumentEditing::PrintRunEnd::CountFailed:
        critical(tr("Critical error"), errorText);
        break;
    }
}

QString DocumentEditorDlg::formState()
{
    QStringList parts{cboCustomer->currentText(),
                      cboPaymentMethod->currentText(),
                      edRegistrationId->text(),
                      edOrderId->text(),
                      edReferenceNumber->text(),
                      edDateExec->date().toString(Qt::ISODate),
                      edCreated->date().toString(Qt::ISODate),
                      edPrompt->date().toString(Qt::ISODate),
                      QString::number(edCopy->value()),
                      cboCurrency->currentText(),
                      QString::number(edRatioDefCur->number(), 'g', 17),
                      QString::number(edRatioSelCur->number(), 'g', 17),
                      cboBankAccount->currentText(),
                      cboDocFormat->currentText(),
                      edComment->toPlainText(),
                      QString::number(cbContinousDelivery->isChecked())};
    return parts.join(QChar(0x1f));
}

QString DocumentEditorDlg::linesState(const DocumentItemList& lines)
{
    QStringList parts;
    for (const DocumentItem& item : lines)
        parts << DocumentEditing::lineState(item);
    return parts.join(QChar(0x1e));
}

void DocumentEditorDlg::markClean()
{
    cleanState = formState();
    // The lines are kept as they are (a shared copy) and compared only when the window closes.
    cleanLines = document.items();
}

bool DocumentEditorDlg::hasUnsavedChanges()
{
    if (readOnly)
        return false;
    // A copy of another document, or an invoice made of delivery notes, is work until stored.
    if ((copyNotStored || fromDeliveryNotes) && document.getId() < 1)
        return true;
    // A text typed that was not taken is typed work too, which no value shows.
    QString refused;
    if (refusedNumber(refused))
        return true;
    return formState() != cleanState || linesState(document.items()) != linesState(cleanLines);
}

bool DocumentEditorDlg::askToDropUnsavedWork()
{
    return askYesNo(tr("Question"), tr("The document has unsaved changes. Do you really want to close it?"), Button::No);
}

// Closing asks first: the window would otherwise drop work the user has not saved.
void DocumentEditorDlg::closeEvent(QCloseEvent* event)
{
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace TB
