#include "TB/app/FirstPaint.h"
#include "TB/app/FontWarmUp.h"
#include "TB/app/MainWindows.h"
#include "TB/app/Startup.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/NetworkAccess.h"
#include "TB/foundation/gui/WidgetMessages.h"

#include <QApplication>
#include <QImageReader>
#include <QLocale>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSettings>
#include <QtDebug>
#include <QtPlugin>

// Icons of PNG files are read without loading every image plugin first (TB/foundation/gui/PngIcons.h).
Q_IMPORT_PLUGIN(PngIconEnginePlugin)

int main(int argc, char** argv)
{
    TB::FontWarmUp fonts;
    // Debug lines only where a logging rule asks for them (QT_LOGGING_RULES="default.debug=true"
    // or a logging configuration file): a normal run writes warnings alone.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nDocumentItemEditorTable=false\n"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QApplication app(argc, argv);
    fonts.applicationMade();
    // Ended before the application object, whose fonts it uses.
    const auto joinFonts = qScopeGuard([&fonts] { fonts.join(); });
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/tallowbridge.png")));
    TB::installWidgetMessageHandler();

    QSettings* ini = nullptr;
    const int started = TB::start(app, argc, argv, ini);
    fonts.waitForFontList();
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
