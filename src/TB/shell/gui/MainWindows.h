#pragma once

#include "ui_MainWindow.h"

#include <QList>
#include <QMainWindow>
#include <QSet>
#include <QStringList>

class QLabel;
class QPixmap;
class QSettings;

namespace KM {
class AbstractThread;
}

namespace TB {

class DBConnCheckerThread;
class ImgWorkspace;
class NAVOnlineInvoiceThread;

// The one main window: menus, toolbar and status bar around the tabbed workspace. Until a
// user logs in only Login, About and Exit can be used; afterwards the user's rights decide.
// It owns the worker threads and stops them when it is destroyed.
class MainWindows : public QMainWindow, public Ui::MainWindow
{
    Q_OBJECT

public:
    MainWindows(QSettings* iniSettings, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~MainWindows() override;

    // Sets every login-dependent action and menu enabled or disabled.
    void enableLoginActions(bool enable);

    // Object names of the login-dependent actions and menus that a user holding the given
    // right keys may use.
    static QSet<QString> enabledByRights(const QStringList& rights);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private Q_SLOTS:
    void on_actionLogin_triggered();
    void on_actionUsers_triggered();
    void on_actionAbout_triggered();
    void on_actionDatabaseConnection_triggered();
    void on_actionExportDataForTaxOffice_triggered();

private:
    // Each list window of the master data and the partners opens from its action.
    void connectListWindows();
    void showLoggedInUser();
    void enableActionsByRights();
    void setActionUsable(QAction* action, bool enable);
    void saveWindowState();
    void restoreWindowState();
    void fillDatabaseLabels();
    static void stopThread(KM::AbstractThread* thread);

    QPixmap* backgroundImage = nullptr;
    ImgWorkspace* workspace = nullptr;
    QSettings* iniSettings;
    QLabel* labelDbType;
    QLabel* labelDbHost;
    QLabel* labelDbName;
    QLabel* labelLogin;
    QList<QAction*> loginActions;
    QList<QMenu*> loginMenus;
    NAVOnlineInvoiceThread* navOnlineInvoiceThread = nullptr;
    DBConnCheckerThread* dbConnCheckerThread = nullptr;
};

} // namespace TB
