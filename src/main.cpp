#include "TB/app/MainWindows.h"
#include "TB/app/Startup.h"
#include "TB/foundation/gui/WidgetMessages.h"

#include <QApplication>
#include <QImageReader>
#include <QLocale>
#include <QLoggingCategory>
#include <QSettings>
#include <QSslSocket>
#include <QtDebug>

int main(int argc, char** argv)
{
    // Debug lines only where a logging rule asks for them (QT_LOGGING_RULES="default.debug=true"
    // or a logging configuration file): a normal run writes warnings alone.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\nDocumentItemEditorTable=false\n"));
    QLocale::setDefault(QLocale(QLocale::Hungarian, QLocale::Hungary));
    QApplication app(argc, argv);
    app.setWindowIcon(QIcon(QStringLiteral(":/icons/tallowbridge.png")));
    TB::installWidgetMessageHandler();

    QSettings* ini = nullptr;
    const int started = TB::start(app, argc, argv, ini);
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
        qDebug() << QSslSocket::supportsSsl() << QSslSocket::sslLibraryBuildVersionString()
                 << QSslSocket::sslLibraryVersionString();
        qDebug() << "Supported image files : " << QImageReader::supportedImageFormats();
        mainWindow.show();
        mainWindow.checkCompanyAddress();
        QObject::connect(&app, &QApplication::lastWindowClosed, &app, &QApplication::quit);
        exitCode = app.exec();
    }
    TB::stop(ini);
    return exitCode;
}
