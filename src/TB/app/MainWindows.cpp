#include "TB/app/MainWindows.h"

#include "TB/app/DeliveryNoteInvoicing.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/SettingsDlg.h"
#include "TB/audit/gui/TaxOfficeExportDialog.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/DBConnCheckerThread.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/TableChanges.h"
#include "TB/foundation/Version.h"
#include "TB/foundation/gui/ConnSettingsDlg.h"
#include "TB/foundation/gui/ElidedLabel.h"
#include "TB/foundation/gui/GuardedWindow.h"
#include "TB/foundation/gui/PngIcons.h"
#include "TB/foundation/gui/SummaryLabel.h"
#include "TB/foundation/gui/WindowSize.h"
#include "TB/items/gui/TrunkItemEditorDlg.h"
#include "TB/items/gui/TrunkPropertyListDlg.h"
#include "TB/listframework/gui/AbstractItemListDlg.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/lists/gui/DocumentSearchDlg.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/mailing/gui/AutoInvoiceWindows.h"
#include "TB/mailing/gui/GenAutoInvoice.h"
#include "TB/mailing/gui/InvoiceFromDeliveryNotesDialog.h"
#include "TB/masterdata/gui/CountryWindows.h"
#include "TB/masterdata/gui/GroupWindows.h"
#include "TB/masterdata/gui/PaymentMethodWindows.h"
#include "TB/masterdata/gui/StorageWindows.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/partners/AddressSeparation.h"
#include "TB/partners/gui/AddressFixDialog.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/NAVOnlineInvoiceThread.h"
#include "TB/reporting/ReportingAccess.h"
#include "TB/reporting/ReportingSettings.h"
#include "TB/shell/Login.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/AboutDlg.h"
#include "TB/shell/gui/LoginDlg.h"
#include "TB/shell/gui/UserListDlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMap>
#include <QMdiSubWindow>
#include <QMutexLocker>
#include <QPixmap>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <functional>

namespace TB {

namespace {

struct RightGrant
{
    QString right; // empty: every logged-in user
    QStringList names;
};

// What each right opens; a user's rights only add to each other.
const QList<RightGrant>& rightGrants()
{
    static const QList<RightGrant> grants{
        {QString(), {QStringLiteral("actionDatabaseConnection")}},
        {User::RIGHT_ADMIN, {QStringLiteral("actionSettings"), QStringLiteral("actionUsers")}},
        // The partner-system import issues invoices.
        {User::RIGHT_DOCUMENTS,
         {QStringLiteral("menuVexo"), QStringLiteral("actionImport_invoices"), QStringLiteral("actionSettings"),
          QStringLiteral("menuBasics"), QStringLiteral("actionPayment_Methods"), QStringLiteral("actionVATKeys"),
          QStringLiteral("actionPartners"), QStringLiteral("menuDocuments"), QStringLiteral("actionLists"),
          QStringLiteral("actionAutoDocs"), QStringLiteral("actionGenerateAutoDocs"), QStringLiteral("actionNew_invoice"),
          QStringLiteral("actionNew_pattern"), QStringLiteral("actionNew_payment_request"),
          QStringLiteral("actionNew_delivery_note"), QStringLiteral("actionNew_pro_forma_invoice")}},
        {User::RIGHT_QUERY, {QStringLiteral("menuSearches"), QStringLiteral("actionSearchDocuments")}},
        {User::RIGHT_MAINTENANCE,
         {QStringLiteral("menuBasics"), QStringLiteral("actionCountries"), QStringLiteral("actionCurrencies"),
          QStringLiteral("actionGroups"), QStringLiteral("actionTypes"), QStringLiteral("actionStorages"),
          QStringLiteral("actionPartners"), QStringLiteral("actionSpecial_properties"), QStringLiteral("actionItems")}},
        {User::RIGHT_STORAGE, {QStringLiteral("menuBasics"), QStringLiteral("actionStorages")}},
    };
    return grants;
}

QMap<QString, MainWindows::WindowMaker>& registeredWindows()
{
    static QMap<QString, MainWindows::WindowMaker> makers;
    return makers;
}

// Actions whose windows are not part of the program yet: shown, never enabled.
const QSet<QString>& actionsWithoutWindow()
{
    static const QSet<QString> names{QStringLiteral("actionImport_invoices")};
    return names;
}

} // namespace

MainWindows::MainWindows(QSettings* iniSettings, QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags), iniSettings(iniSettings), shownSettings(std::make_unique<Settings>(settings))
{
    setupUi(this);

    labelDbType = new QLabel(this);
    labelDbHost = new QLabel(this);
    labelDbName = new ElidedLabel(this);
    labelLogin = new QLabel(this);
    for (QLabel* label : {labelDbType, labelDbHost, labelDbName, labelLogin})
        statusBar()->addWidget(label);
    // In a narrow window the database file's path gives way, shortened in its middle (it is read
    // whole in its tool tip), so the login and the reporting mode beside it stay readable.
    labelDbName->setMinimumWidth(12 * labelDbName->fontMetrics().averageCharWidth());
    // The reporting's state in a few words, the whole sentence on a click: at the width of a small
    // screen the sentences do not fit beside the database and the login.
    labelReportingMode = new SummaryLabel(this);
    labelReportingMode->setObjectName(QStringLiteral("labelReportingMode"));
    statusBar()->addPermanentWidget(labelReportingMode);
    labelReportingPause = new SummaryLabel(this);
    labelReportingPause->setObjectName(QStringLiteral("labelReportingPause"));
    labelReportingPause->hide();
    statusBar()->addPermanentWidget(labelReportingPause);
    setAttribute(Qt::WA_QuitOnClose);

    loginActions = {actionSettings,
                    actionUsers,
                    actionDatabaseConnection,
                    actionCountries,
                    actionCurrencies,
                    actionGroups,
                    actionTypes,
                    actionVATKeys,
                    actionPayment_Methods,
                    actionStorages,
                    actionPartners,
                    actionSpecial_properties,
                    actionItems,
                    actionLists,
                    actionAutoDocs,
                    actionGenerateAutoDocs,
                    actionSearchDocuments,
                    actionNew_invoice,
                    actionNew_pattern,
                    actionNew_delivery_note,
                    actionNew_payment_request,
                    actionNew_pro_forma_invoice,
                    actionImport_invoices};
    loginMenus = {menuBasics, menuDocuments, menuSearches, menuVexo};
    connectListWindows();
    connectDocumentActions();
    for (QAction* action : {actionExportDataForTaxOffice, actionInvoice_from_delivery_notes})
        setActionUsable(action, true);

    {
        QMutexLocker lock(&Settings::iniMutex());
        if (!iniSettings->childGroups().contains(QStringLiteral("VEXO")) || !vexoAvailable)
            menubar->removeAction(menuVexo->menuAction());
    }
    if (isAutoLoginEnabled(iniSettings) && autoLogin(iniSettings))
        showLoggedInUser();
    else
        enableLoginActions(false);

    backgroundImage = new QPixmap(QPixmap::fromImage(readPng(QStringLiteral(":/images/tallowbridge_back5.png"))));
    workspace = new ImgWorkspace(backgroundImage, this);
    setCentralWidget(workspace);
    workspace->setBackground(QBrush(Qt::white, Qt::SolidPattern));

    restoreWindowState();
    toolBar->setIconSize(QSize(24, 24));

    // A logout of the desktop session asks as the quit does.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        // Without the session's leave nothing can be asked.
        if (!manager.allowsInteraction())
            return;
        const bool mayEnd = prepareSessionEnd();
        manager.release();
        if (!mayEnd)
            manager.cancel();
    });

    fillDatabaseLabels();
    showReportingMode();
    showReportingPauses();
}

void MainWindows::startWorkers()
{
    if (!mainDbConnection.database() || navOnlineInvoiceThread || dbConnCheckerThread)
        return;
    navOnlineInvoiceThread = new NAVOnlineInvoiceThread(this, QStringLiteral("NAVOnlineInvoiceThread"), false);
    navOnlineInvoiceThread->start();
    dbConnCheckerThread = new DBConnCheckerThread(this, QStringLiteral("DBConnCheckerThread"), false);
    dbConnCheckerThread->start();
    // The lists and choice boxes follow what other workstations change. Not while a modal
    // dialog runs: the window behind it may be in the middle of a save.
    const int pause = seam(&Seams::tableChangesMs);
    if (pause < 0)
        return;
    tableChangesTimer = new QTimer(this);
    connect(tableChangesTimer, &QTimer::timeout, this, [this]() {
        if (QApplication::activeModalWidget())
            return;
        if (!currentUser.getId().isEmpty())
            TableChanges::instance().check();
        followStoredSettings();
        showReportingPauses();
    });
    tableChangesTimer->start(pause);
}

MainWindows::~MainWindows()
{
    delete workspace;
    workspace = nullptr;
    delete backgroundImage;
    stopThread(navOnlineInvoiceThread);
    stopThread(dbConnCheckerThread);
}

QSet<QString> MainWindows::enabledByRights(const QStringList& rights)
{
    QSet<QString> names;
    for (const RightGrant& grant : rightGrants())
        if (grant.right.isEmpty() || rights.contains(grant.right))
            for (const QString& name : grant.names)
                names.insert(name);
    return names;
}

void MainWindows::setActionUsable(QAction* action, bool enable)
{
    const QString name = action->objectName();
    action->setEnabled(enable && (!actionsWithoutWindow().contains(name) || registeredWindows().contains(name)));
}

void MainWindows::enableLoginActions(bool enable)
{
    for (QAction* action : loginActions)
        setActionUsable(action, enable);
    for (QMenu* menu : loginMenus)
        menu->setEnabled(enable);
}

void MainWindows::enableActionsByRights()
{
    QStringList rights;
    for (const RightGrant& grant : rightGrants())
        if (!grant.right.isEmpty() && currentUser.hasRight(grant.right))
            rights << grant.right;
    const QSet<QString> names = enabledByRights(rights);
    for (QAction* action : loginActions)
        if (names.contains(action->objectName()))
            setActionUsable(action, true);
    for (QMenu* menu : loginMenus)
        if (names.contains(menu->objectName()))
            menu->setEnabled(true);
}

void MainWindows::fillDatabaseLabels()
{
    ConnectionParameters shown;
    shown.host = QStringLiteral("localhost");
    shown.databaseName = QStringLiteral("Tallowbridge");
    {
        QMutexLocker lock(&Settings::iniMutex());
        shown = ConnectionParameters::read(*iniSettings, ConnectionParameters::Group::Main, shown);
    }
    // A type stored in another case is shown as stored.
    const DatabaseKind* kind = DatabaseKind::of(shown.driver);
    const QString kindName = kind && kind->driver == shown.driver ? kind->statusName : shown.driver;
    labelDbType->setText(kindName + QLatin1Char(' ') + QCoreApplication::translate("Main", "Database") + QStringLiteral(" >> "));
    labelDbHost->setText(QCoreApplication::translate("Main", "Host") + QStringLiteral(": ") + shown.host);
    labelDbName->setText(QCoreApplication::translate("Main", "Name") + QStringLiteral(": ") + shown.databaseName);
    labelDbName->setToolTip(shown.databaseName);
}

void MainWindows::followStoredSettings()
{
    if (!mainDbConnection.database() || !mainDatabase().isOpen())
        return;
    bool changed = false;
    QString error;
    if (!settings.followStored(mainDatabase(), changed, error)) {
        // The next look tries again.
        qDebug().noquote() << "MainWindows::followStoredSettings:" << error;
        return;
    }
    if (settings.readSameStoredAs(*shownSettings))
        return;
    showStoredSettings();
}

void MainWindows::showStoredSettings()
{
    followReportingSettings(*shownSettings, settings);
    *shownSettings = settings;
    workspace->viewport()->update();
    showReportingMode();
}

void MainWindows::showReportingMode()
{
    const bool production = NAVOnlineCommunicator::isProductionMode();
    // Either mode says where invoices go, and that they go nowhere while the access of its
    // service is not entered.
    const bool reported =
        ReportingAccess::accessSet(settings, production ? NAVOnlineInvoice::serviceProduction : NAVOnlineInvoice::serviceTest);
    if (production && !reported) {
        labelReportingMode->setSummary(
            tr("NAV PRODUCTION mode: not reported"),
            tr("In production mode invoices are reported to the tax authority's production service (%1), whose access is "
               "not entered (Settings, tab \"NAV Online Invoice\", column \"Production service\"): nothing is reported, and "
               "no invoice can be issued, until it is entered.")
                .arg(NAVOnlineCommunicator::baseUrl()),
            MessageKind::Information, tr("Information"));
    } else if (production) {
        labelReportingMode->setSummary(ImgWorkspace::bannerText(),
                                       tr("Invoices issued now are reported to the tax authority's production service (%1).")
                                           .arg(NAVOnlineCommunicator::baseUrl()),
                                       MessageKind::Information, tr("Information"));
    } else if (reported) {
        labelReportingMode->setSummary(
            tr("NAV TEST mode: to the test service"),
            tr("In test mode invoices are reported to the tax authority's test service (%1) as its technical user %2; "
               "invoices issued in production mode are still reported to the production service. The connection test "
               "and the tax number checks use the test service too.")
                .arg(NAVOnlineCommunicator::baseUrl(),
                     settings.reportingCredential(true, Settings::CredentialPart::TechnicalUser).trimmed()),
            MessageKind::Information, tr("Information"));
    } else {
        labelReportingMode->setSummary(
            tr("NAV TEST mode: not reported"),
            tr("In test mode invoices are reported to the tax authority's test service (%1), whose access is not entered "
               "(Settings, tab \"NAV Online Invoice\", column \"Test service\"), so no invoice issued now is reported; "
               "invoices issued in production mode are still reported to the production service. The connection test "
               "and the tax number checks use the test service too.")
                .arg(NAVOnlineCommunicator::baseUrl()),
            MessageKind::Information, tr("Information"));
    }
    // The test mode is the one to notice: invoices made there are not reported for real; so is a
    // production mode that reports nothing. Red and bold through the palette and the font (empty
    // ones give back the inherited look): a style sheet would bring the style sheet engine into
    // every start.
    QPalette palette;
    QFont font;
    if (!production || !reported) {
        palette.setColor(QPalette::WindowText, Qt::red);
        font.setBold(true);
    }
    labelReportingMode->setPalette(palette);
    labelReportingMode->setFont(font);
}

void MainWindows::showReportingPauses()
{
    if (!labelReportingPause || !mainDbConnection.database() || !mainDatabase().isOpen())
        return;
    QList<ReportingAccess::Pause> pauses;
    QString error;
    if (!ReportingAccess::read(mainDatabase(), pauses, error)) {
        // The next look tries again.
        qDebug().noquote() << "MainWindows::showReportingPauses:" << error;
        return;
    }
    QStringList sentences;
    for (const ReportingAccess::Pause& pause : std::as_const(pauses))
        sentences << ReportingAccess::sentence(pause);
    if (sentences == shownPauses)
        return;
    shownPauses = sentences;
    labelReportingPause->setVisible(!sentences.isEmpty());
    if (sentences.isEmpty())
        return;
    labelReportingPause->setSummary(tr("Reporting paused"), sentences.join(QStringLiteral("\n\n")), MessageKind::Warning,
                                    tr("Warning"));
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::red);
    labelReportingPause->setPalette(palette);
}

void MainWindows::tellAdministratorOfPauses()
{
    if (!currentUser.hasRight(User::RIGHT_ADMIN) || !mainDbConnection.database() || !mainDatabase().isOpen())
        return;
    QList<ReportingAccess::Pause> pauses;
    QString error;
    if (!ReportingAccess::read(mainDatabase(), pauses, error) || pauses.isEmpty())
        return;
    QStringList sentences;
    for (const ReportingAccess::Pause& pause : std::as_const(pauses))
        sentences << ReportingAccess::sentence(pause);
    showReportingPauses();
    warning(tr("Warning"), sentences.join(QStringLiteral("\n\n")));
}

void MainWindows::saveWindowState()
{
    {
        QMutexLocker lock(&Settings::iniMutex());
        iniSettings->beginGroup(QStringLiteral("MainWindow"));
        Settings::storeIniValue(*iniSettings, QStringLiteral("maximized"), isMaximized());
        // A maximized window keeps its last normal geometry in the file.
        if (!isMaximized()) {
            Settings::storeIniValue(*iniSettings, QStringLiteral("size"), size());
            Settings::storeIniValue(*iniSettings, QStringLiteral("pos"), pos());
        }
        iniSettings->endGroup();
    }
    settings.setLoggingAllowed(settings.isLoggingAllowed());
}

void MainWindows::restoreWindowState()
{
    QMutexLocker lock(&Settings::iniMutex());
    iniSettings->beginGroup(QStringLiteral("MainWindow"));
    // The first start opens at most of the screen, so that the lists and the status bar show whole.
    QSize fitting(1280, 860);
    if (const QScreen* shown = screen())
        fitting = fitting.boundedTo(shown->availableGeometry().size() * 0.9);
    resize(iniSettings->value(QStringLiteral("size"), fitting).toSize());
    move(iniSettings->value(QStringLiteral("pos"), QPoint(50, 50)).toPoint());
    fitToScreen(this);
    // The frame is known only once the window is shown: the status bar stays on the screen.
    fitToScreenWhenFramed(this);
    if (iniSettings->value(QStringLiteral("maximized"), false).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
    iniSettings->endGroup();
}

void MainWindows::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    saveWindowState();
}

QList<QWidget*> MainWindows::openWindows() const
{
    QList<QWidget*> windows;
    if (workspace)
        for (QMdiSubWindow* window : workspace->subWindowList(QMdiArea::CreationOrder))
            windows << window;
    QList<QWidget*> freeStanding;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible() && WindowsClosing::guardOf(window))
            freeStanding << window;
    // Asked in the same order each time.
    std::sort(freeStanding.begin(), freeStanding.end(),
              [](const QWidget* a, const QWidget* b) { return a->windowTitle() < b->windowTitle(); });
    return windows + freeStanding;
}

bool MainWindows::closable(const WindowsClosing& windows)
{
    const QString reason = windows.busyReason();
    if (reason.isEmpty())
        return true;
    warning(tr("Warning"), reason);
    return false;
}

void MainWindows::closeEvent(QCloseEvent* event)
{
    event->ignore();
    MailActivity& mail = MailActivity::instance();
    WindowsClosing windows(openWindows());
    if (!quitAgreed) {
        // A window that waits for a call cannot go; mail in flight is asked about below.
        if (!mail.busy() && !closable(windows))
            return;
        // Every window with unsaved work is asked before any is closed: one "No" keeps them all.
        if (!windows.askEach())
            return;
    }
    // Mail in flight: quitting now would drop the run and its notice while the server is still
    // waited for. Asked first; the program then quits once the mail has ended and told its
    // outcome.
    if (mail.busy()) {
        if (quitAgreed)
            return;
        if (!askYesNo(tr("Question"),
                      tr("Mail is being sent; its server is waited for at most %n second(s) a step. Stop sending after "
                         "the mail in hand and quit once its outcome is shown?",
                         nullptr, qMax(1, seam(&Seams::mailWaitMs) / 1000)),
                      Button::No))
            return;
        quitAgreed = true;
        statusBar()->showMessage(tr("The program quits once the mail being sent has ended."));
        if (mail.busy()) {
            mail.requestStop();
            connect(
                &mail, &MailActivity::idle, this, [this] { QTimer::singleShot(0, this, &QWidget::close); },
                Qt::SingleShotConnection);
        } else {
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }
    if (!closable(windows) || !windows.closeAll()) {
        quitAgreed = false;
        return;
    }
    saveWindowState();
    if (isVisible())
        hide();
    event->accept();
}

bool MainWindows::prepareSessionEnd()
{
    if (quitAgreed)
        return true;
    if (MailActivity::instance().busy()) {
        warning(tr("Warning"),
                tr("Mail is being sent; its server is waited for at most %n second(s) a step. Log out once it has ended.",
                   nullptr, qMax(1, seam(&Seams::mailWaitMs) / 1000)));
        return false;
    }
    WindowsClosing windows(openWindows());
    if (!closable(windows) || !windows.askEach())
        return false;
    // The session may yet go on (another program may keep it): what the user agreed to drop is
    // gone, the rest stays as it is.
    return windows.closeAgreed();
}

void MainWindows::stopThread(KM::AbstractThread* thread)
{
    if (!thread)
        return;
    thread->stopAndWait();
    delete thread;
}

void MainWindows::showLoggedInUser()
{
    labelLogin->setText(tr("Logged in as: %1").arg(currentUser.getId()));
    enableLoginActions(false);
    enableActionsByRights();
    applyLoginToOpenWindows();
    // Once the window is shown: the administrator is the one who can mend the access.
    QTimer::singleShot(0, this, &MainWindows::tellAdministratorOfPauses);
}

void MainWindows::applyLoginToOpenWindows()
{
    if (!workspace)
        return;
    const bool loggedIn = !currentUser.getId().isEmpty();
    for (QMdiSubWindow* window : workspace->subWindowList())
        if (auto* list = qobject_cast<AbstractItemListDlg*>(window))
            list->followLogin(loggedIn);
}

void MainWindows::on_actionLogin_triggered()
{
    // A login as another user: the windows with work the one signed in has not saved are asked
    // first, and closed only when the login succeeds; one "No" keeps the session as it is.
    std::unique_ptr<WindowsClosing> unsaved;
    const auto beforeLogin = [this, &unsaved](const QString& userId) {
        if (currentUser.getId().isEmpty() || userId == currentUser.getId())
            return true;
        QList<QWidget*> holding;
        for (QWidget* window : openWindows())
            if (WindowsClosing::hasUnsavedWork(window))
                holding << window;
        unsaved = std::make_unique<WindowsClosing>(holding);
        return closable(*unsaved) && unsaved->askEach();
    };
    switch (runLogin(iniSettings, beforeLogin)) {
    case LoginResult::LoggedIn:
        if (unsaved)
            unsaved->closeAgreed();
        showLoggedInUser();
        break;
    case LoginResult::Failed:
        // The one signed in before stays signed in.
        if (!currentUser.getId().isEmpty())
            break;
        labelLogin->clear();
        enableLoginActions(false);
        applyLoginToOpenWindows();
        break;
    case LoginResult::Cancelled:
    case LoginResult::LoadError:
        break;
    }
}

void MainWindows::connectListWindows()
{
    const QList<QPair<QAction*, std::function<QWidget*()>>> windows{
        {actionVATKeys, [this]() { return new VatItemListDlg(this, Qt::SubWindow); }},
        {actionGroups, [this]() { return new GroupItemListDlg(this, Qt::SubWindow); }},
        {actionTypes, [this]() { return new GroupTypeItemListDlg(this, Qt::SubWindow); }},
        {actionStorages, [this]() { return new StorageItemListDlg(this, Qt::SubWindow); }},
        {actionPayment_Methods, [this]() { return new PaymentMethodItemListDlg(this, Qt::SubWindow); }},
        {actionCountries, [this]() { return new CountryItemListDlg(this, Qt::SubWindow); }},
        {actionCurrencies, [this]() { return new CurrencyItemListDlg(this, Qt::SubWindow); }},
        {actionPartners, [this]() { return new PartnerItemListDlg(this, Qt::SubWindow); }},
        {actionSpecial_properties, [this]() { return new TrunkPropertyListDlg(this, Qt::SubWindow); }},
        {actionAutoDocs, [this]() { return new AutoInvoiceItemListDlg(this, Qt::SubWindow); }},
        {actionGenerateAutoDocs,
         [this]() {
             auto* generation = new GenAutoInvoice(nullptr, this, Qt::SubWindow);
             generation->workspace = workspace;
             return generation;
         }},
        {actionItems,
         [this]() {
             auto* items = new TrunkItemEditorDlg(&mainDbConnection, this, Qt::SubWindow);
             items->workspace = workspace;
             return items;
         }},
        {actionSearchDocuments,
         [this]() {
             auto* search = new DocumentSearchDlg(this, Qt::SubWindow);
             search->workspace = workspace;
             search->init();
             return search;
         }},
        {actionLists,
         [this]() {
             auto* lists = new DocumentListsDlg(this, Qt::SubWindow);
             lists->workspace = workspace;
             return lists;
         }},
    };
    for (const auto& [action, open] : windows)
        connect(action, &QAction::triggered, this, [this, open = open]() { workspace->showSubWindow(open()); });
    connect(actionInvoice_from_delivery_notes, &QAction::triggered, this, [this]() {
        InvoiceFromDeliveryNotesDialog* dialog = InvoiceFromDeliveryNotesDialog::instance(this);
        connectDeliveryNoteInvoicing(dialog);
        dialog->start();
    });
    for (auto made = registeredWindows().cbegin(); made != registeredWindows().cend(); ++made)
        if (QAction* action = findChild<QAction*>(made.key()))
            connect(action, &QAction::triggered, this, [this, maker = made.value()]() { workspace->showSubWindow(maker(this)); });
}

void MainWindows::registerWindow(const QString& actionName, WindowMaker maker)
{
    registeredWindows().insert(actionName, std::move(maker));
}

void MainWindows::connectDocumentActions()
{
    connect(actionNew_invoice, &QAction::triggered, this, [this] { openDocumentEditor(Document::Invoice, Document::Normal); });
    connect(actionNew_pattern, &QAction::triggered, this, [this] { openDocumentEditor(Document::Pattern, Document::Normal); });
    connect(actionNew_pro_forma_invoice, &QAction::triggered, this, [this] { newDocument(Document::ProformaInvoice); });
    connect(actionNew_delivery_note, &QAction::triggered, this, [this] { newDocument(Document::DeliveryNote); });
    connect(actionNew_payment_request, &QAction::triggered, this, [this] { newDocument(Document::PrepaymentRequest); });
}

void MainWindows::newDocument(int subtype) { openDocumentEditor(Document::BusinessDocument, subtype); }

void MainWindows::openDocumentEditor(int type, int subtype)
{
    auto* editor = DocumentEditorDlg::open(type, subtype, nullptr, this);
    editor->workspace = workspace;
    workspace->showSubWindow(editor);
}

void MainWindows::on_actionUsers_triggered() { workspace->showSubWindow(new UserListDlg(this, Qt::SubWindow)); }

void MainWindows::checkCompanyAddress()
{
    // Nothing is reported: without a row or a readable one there is nothing to offer.
    QString errorText;
    Statement select(mainDatabase(), QStringLiteral("SELECT FKOZTER_NEV, FKOZTER_JELLEG FROM TBEALLIT"));
    if (!select.exec(errorText) || !select.next())
        return;
    // Offered only when there is an address to split: a fresh database has none yet.
    if (!select.value(1).toString().trimmed().isEmpty() || select.value(0).toString().trimmed().isEmpty())
        return;
    // Made only when it is offered.
    if (!addressFixDialog)
        addressFixDialog = new AddressFixDialog(this);
    addressFixDialog->setAddress(select.value(0).toString(), int(AddressOwner::Company), 0);
}

void MainWindows::on_actionAbout_triggered()
{
    AboutDlg about;
    about.exec();
}

void MainWindows::on_actionSettings_triggered()
{
    struct PasswordSecurity
    {
        int algorithm;
        unsigned int useSalt;
        QString mergeFunction;
        QString encoder;
        bool operator==(const PasswordSecurity& o) const
        {
            return algorithm == o.algorithm && (useSalt != 0) == (o.useSalt != 0) && mergeFunction == o.mergeFunction &&
                   encoder == o.encoder;
        }
    };
    const auto current = []() {
        return PasswordSecurity{settings.getPasswordAlgorithm(), settings.getPasswordUseSalt(),
                                settings.getPasswordMergeFunction(), settings.getPasswordHashEncoder()};
    };
    const PasswordSecurity before = current();
    auto* dialog = new SettingsDlg(iniSettings, this, {});
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(true);
    // The banner and the status bar show the tax authority's mode and whether its access can be
    // read, as the dialog read them at its opening (a key file copied back makes the access
    // readable) and as each save changes them: at once, not when the dialog closes.
    connect(dialog, &SettingsDlg::settingsReloaded, this, &MainWindows::showStoredSettings);
    showStoredSettings();
    dialog->exec();
    if (current() == before)
        return;
    information(tr("Information"),
                tr("Password security settings are changed, please set the password for all of the users again!"));
    on_actionUsers_triggered();
}

void MainWindows::on_actionExportDataForTaxOffice_triggered()
{
    // Its own window beside the workspace; it deletes itself when closed.
    auto* dialog = new TaxOfficeExportDialog(&mainDbConnection, this);
    dialog->show();
}

void MainWindows::on_actionDatabaseConnection_triggered()
{
    // The dialog reads the INI file and the writes go to it; the running connection stays.
    ConnSettingsDlg::editConnectionSettings(iniSettings, this);
}

} // namespace TB
