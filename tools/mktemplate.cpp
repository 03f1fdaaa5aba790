// Builds the SQLite template database from the sqlite upgrade scripts with the program's own
// upgrade code, so that the template and the scripts never drift apart.
#include "TB/document/DocumentMigration.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/masterdata/StarterMasterData.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QtDebug>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        qCritical("usage: mktemplate OUTPUT.sqlite DATA_FOLDER (the folder that holds sql/)");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    TB::applicationDir = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));

    bool failed = false;
    TB::setSeam(&TB::Seams::messages, [&failed](TB::MessageKind kind, const QString&, const QString& text, int, int) {
        if (kind == TB::MessageKind::Question)
            return TB::Button::Yes;
        failed = true;
        qCritical().noquote() << text;
        return TB::Button::Ok;
    });

    const QString partial = output + QStringLiteral(".part");
    QFile::remove(partial);
    QFile create(partial);
    if (!create.open(QIODevice::WriteOnly)) {
        qCritical().noquote() << "mktemplate: cannot create" << partial;
        return 1;
    }
    create.close();

    QString error;
    if (!TB::mainDbConnection.open(QStringLiteral("QSQLITE"), QString(), 0, partial, QString(), QString(),
                                   QStringLiteral("QtTallowbridge"), error)) {
        qCritical().noquote() << "mktemplate:" << error;
        return 1;
    }
    // The empty file is set up as the program sets up an empty server database: a new user's
    // first item and invoice need no reference table filled in by hand.
    TB::DbVersion::DataSteps steps = TB::documentDataSteps();
    steps.setUp = TB::setUpNewDatabase;
    TB::DbVersion version(steps);
    const bool ok = version.checkDbVersion() && !failed;
    TB::mainDbConnection.close();
    if (!ok) {
        QFile::remove(partial);
        return 1;
    }
    QFile::remove(output);
    return QFile::rename(partial, output) ? 0 : 1;
}
