#include "TB/app/FirstPaint.h"
#include "TB/app/MainWindows.h"
#include "TB/app/Startup.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/NetworkAccess.h"
#include "TB/foundation/gui/WidgetMessages.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QLocale>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSettings>
#include <QtDebug>
#include <QtPlugin>
#include <dlfcn.h>
#include <future>
#include <thread>

// Icons of PNG files are read without loading every image plugin first (TB/foundation/gui/PngIcons.h).
Q_IMPORT_PLUGIN(PngIconEnginePlugin)

namespace {

// The system's font configuration, read by fontconfig's own start, which needs no application
// object. Qt's font database reads the fonts through fontconfig where Qt brought it along (Linux);
// elsewhere there is nothing to call.
void readFontConfiguration()
{
    if (auto init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
}

} // namespace

int main(int argc, char** argv)
{
    // Reading the system's font configuration and filling Qt's font database cost more than opening
    // the database and checking it: done meanwhile on a thread of its own, from the very start and, for
    // Qt's part, once the application object exists, drawing the window finds them ready (the font
    // database guards itself with a lock, so the window waits only for what is not done yet).
    std::promise<void> applicationMade;
    std::promise<void> fontsListed;
    std::future<void> fontsReady = fontsListed.get_future();
    std::thread fontWarmUp([made = applicationMade.get_future(), &fontsListed]() {
        readFontConfiguration();
        made.wait();
        QFontDatabase::families();
        fontsListed.set_value();
        // The window's first text in the application's font asks for the fallbacks of its family,
        // a sort of every font that the font database then keeps for all threads: sorted here
        // while the window is being built.
        QFontMetrics(QFont()).height();
    });
    // Debug lines only where a logging rule asks for them (QT_LOGGING_RULES="default.debug=true"
    // or a logging configuration file): a normal run writes warnings alone.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nDocumentItemEditorTable=false\n"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QApplication app(argc, argv);
    applicationMade.set_value();
    // Ended before the application object, whose fonts it uses.
    const auto joinFontWarmUp = qScopeGuard([&fontWarmUp] { fontWarmUp.join(); });
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/tallowbridge.png")));
    TB::installWidgetMessageHandler();

    QSettings* ini = nullptr;
    const int started = TB::start(app, argc, argv, ini);
    fontsReady.wait();
    if (started == TB::startStopped) {
        TB::stop(ini);
        return 0;
    }
    if (started != 0)
        return -1;

    int exitCode = 0;
    {
        // Destroyed before the stop: it ends the worker threads, which use the connections,
        // the settings object and the INI file.
        TB::MainWindows mainWindow(ini, nullptr, {});
        // Nothing here is needed to draw the window: it waits until the window is painted.
        TB::runAfterFirstPaint(&mainWindow, [&mainWindow]() {
            qCDebug(TB::lcStartup) << "The main window is painted";
            TB::finishStart();
            mainWindow.startWorkers();
            // Both load libraries (the network module, the image plugins): only asked when the
            // debug lines are wanted.
            if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
                if (TB::NetworkModule* network = TB::networkModule())
                    qDebug().noquote() << network->tlsDescription();
                qDebug() << "Supported image files : " << QImageReader::supportedImageFormats();
            }
            mainWindow.checkCompanyAddress();
            // The first editor opens as fast as the later ones.
            TB::DocumentEditorDlg::prepareSpareLater();
            qCDebug(TB::lcStartup) << "Start-up finished";
        });
        mainWindow.show();
        qDebug() << "The main window is shown";
        QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
        exitCode = app.exec();
    }
    TB::stop(ini);
    return exitCode;
}
