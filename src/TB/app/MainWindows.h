#pragma once

#include "ui_MainWindow.h"

#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class AddressFixDialog;
class QLabel;
class QPixmap;
class QSettings;
class QTimer;

namespace KM {
class AbstractThread;
}

namespace TB {

class DBConnCheckerThread;
class Settings;
class ImgWorkspace;
class SummaryLabel;
class NAVOnlineInvoiceThread;
class WindowsClosing;

// The one main window: menus, toolbar and status bar around the tabbed workspace. Until a
// user logs in only Login, About and Exit can be used; afterwards the user's rights decide.
// It owns the worker threads and stops them when it is destroyed.
class MainWindows : public QMainWindow, public Ui::MainWindow
{
    Q_OBJECT

public:
    MainWindows(QSettings* iniSettings, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~MainWindows() override;

    // Starts the reporting sender and the connection checker on threads of their own, when there is
    // a main connection, and the looks at the shared tables' change counters; once, later calls
    // do nothing. Start-up calls it after the first paint.
    void startWorkers();

    // Offers the separation of the company's address while it is kept as one free text (no
    // public place type stored yet). Start-up calls it right after showing the window.
    void checkCompanyAddress();

    // Sets every login-dependent action and menu enabled or disabled.
    void enableLoginActions(bool enable);

    // Object names of the login-dependent actions and menus that a user holding the given
    // right keys may use.
    static QSet<QString> enabledByRights(const QStringList& rights);

    // Windows of the layers above the shell, which the start-up wiring hands in: the action of
    // that object name opens the window the maker builds (its parent is the main window).
    using WindowMaker = std::function<QWidget*(QWidget* parent)>;
    static void registerWindow(const QString& actionName, WindowMaker maker);

    // Opens an editor for a new business document (type 2) of the subtype.
    void newDocument(int subtype);

    // Reads the company's settings again when another workstation (or this one) stored a change,
    // and shows the tax authority's mode as stored. The look at the change counters runs it.
    void followStoredSettings();

    // The desktop session is ending (a logout): asks as the quit does. True when it may end; the
    // windows whose unsaved work the user agreed to drop are closed by then, the others stay
    // until the program is ended.
    bool prepareSessionEnd();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void on_actionLogin_triggered();
    void on_actionUsers_triggered();
    void on_actionAbout_triggered();
    void on_actionSettings_triggered();
    void on_actionDatabaseConnection_triggered();
    void on_actionExportDataForTaxOffice_triggered();

private:
    // Each list window of the master data and the partners opens from its action.
    void connectListWindows();
    // The new-document actions open the document editor.
    void connectDocumentActions();
    void openDocumentEditor(int type, int subtype);
    void showLoggedInUser();
    // List windows left open follow a login or logout.
    void applyLoginToOpenWindows();
    void enableActionsByRights();
    void setActionUsable(QAction* action, bool enable);
    // Every window the program closes when it quits: the workspace's, then the free-standing ones
    // that hold work (the settings, a record's editor).
    QList<QWidget*> openWindows() const;
    // Tells the user when one of the windows cannot be closed now; false then.
    static bool closable(const WindowsClosing& windows);
    void saveWindowState();
    void restoreWindowState();
    void fillDatabaseLabels();
    // The settings as the program read them last: the reporting follows them, the banner and the
    // status bar show them.
    void showStoredSettings();
    // The tax authority's mode, in the status bar: visible whatever window covers the workspace.
    void showReportingMode();
    // A service of the tax authority that refused the company's access: said in the status bar
    // while its invoices wait, and to an administrator at the login.
    void showReportingPauses();
    void tellAdministratorOfPauses();
    static void stopThread(KM::AbstractThread* thread);

    QPixmap* backgroundImage = nullptr;
    ImgWorkspace* workspace = nullptr;
    QSettings* iniSettings;
    QLabel* labelDbType;
    QLabel* labelDbHost;
    QLabel* labelDbName;
    QLabel* labelLogin;
    SummaryLabel* labelReportingMode;
    SummaryLabel* labelReportingPause = nullptr;
    QStringList shownPauses;
    QList<QAction*> loginActions;
    QList<QMenu*> loginMenus;
    AddressFixDialog* addressFixDialog = nullptr;
    NAVOnlineInvoiceThread* navOnlineInvoiceThread = nullptr;
    DBConnCheckerThread* dbConnCheckerThread = nullptr;
    QTimer* tableChangesTimer = nullptr;
    // The settings the status bar, the banner and the reporting configuration show: another
    // window may read the stored ones before the look at them does (an editor when it opens).
    std::unique_ptr<Settings> shownSettings;
    // The user agreed to quit (while mail was being sent): the window closes once it has ended,
    // without asking again.
    bool quitAgreed = false;
};

} // namespace TB
