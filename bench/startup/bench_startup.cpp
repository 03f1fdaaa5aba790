// Times start-up from process start to the point where the main window would be built, on an
// empty SQLite database and, when a test server is named in the environment (TB_PSQL_*), on
// PostgreSQL. Each run is a new process; the parent measures from spawning it to its "ready" line.
#include "TB/app/Startup.h"
#include "TB/foundation/CipherKeys.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Version.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>

namespace {

int child(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    TB::setMessageHandler([](TB::MessageKind kind, const QString&, const QString& text, int, int) {
        std::fprintf(stderr, "message %d: %s\n", int(kind), qPrintable(text));
        return TB::Button::Yes;
    });
    QSettings* ini = nullptr;
    char* args[] = {argv[0]};
    const int rc = TB::start(app, 1, args, ini);
    std::printf("ready %d\n", rc);
    std::fflush(stdout);
    TB::stop(ini);
    return rc == 0 ? 0 : 1;
}

double runOnce(const QString& home)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
    while (process.state() != QProcess::NotRunning || process.bytesAvailable()) {
        process.waitForReadyRead(10000);
        const QByteArray line = process.readLine();
        if (line.startsWith("ready")) {
            const double ms = timer.nsecsElapsed() / 1e6;
            process.waitForFinished();
            return line.trimmed() == "ready 0" ? ms : -1;
        }
        if (process.state() == QProcess::NotRunning && !process.bytesAvailable())
            break;
    }
    std::fprintf(stderr, "%s", process.readAllStandardError().constData());
    return -1;
}

void report(const char* name, const QString& home, int runs)
{
    QList<double> times;
    const double first = runOnce(home);
    if (first < 0) {
        std::printf("%-28s failed\n", name);
        return;
    }
    for (int i = 0; i < runs; ++i)
        times << runOnce(home);
    std::sort(times.begin(), times.end());
    std::printf("%-28s first start %7.1f ms, then median %7.1f ms (min %.1f, max %.1f, %d runs)\n", name, first,
                times.at(times.size() / 2), times.first(), times.last(), runs);
}

void writeIni(const QString& home, const QMap<QString, QVariant>& values)
{
    QDir().mkpath(home + QStringLiteral("/.tallowbridge"));
    QSettings ini(home + QStringLiteral("/.tallowbridge/qttallow.ini"), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        ini.setValue(it.key(), it.value());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--child") == 0)
        return child(argc, argv);

    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? QByteArray(argv[1]).toInt() : 10;

    QTemporaryDir sqliteHome;
    writeIni(sqliteHome.path(), {{QStringLiteral("Database/Type"), QStringLiteral("QSQLITE")},
                                 {QStringLiteral("Database/Name"),
                                  sqliteHome.path() + QStringLiteral("/.tallowbridge/") + TB::sqliteTemplateName()}});
    report("SQLite (empty database)", sqliteHome.path(), runs);

    const QByteArray host = qgetenv("TB_PSQL_HOST");
    if (host.isEmpty()) {
        std::printf("%-28s skipped (no TB_PSQL_* server; run it under scripts/dbservers.sh)\n", "PostgreSQL");
        return 0;
    }
    const QString name = QStringLiteral("tbbench_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(10));
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        admin.setHostName(QString::fromLocal8Bit(host));
        admin.setPort(qEnvironmentVariableIntValue("TB_PSQL_PORT"));
        admin.setUserName(qEnvironmentVariable("TB_PSQL_USER"));
        admin.setPassword(qEnvironmentVariable("TB_PSQL_PASSWORD"));
        admin.setDatabaseName(qEnvironmentVariable("TB_PSQL_DB"));
        if (!admin.open() || !QSqlQuery(admin).exec(QStringLiteral("CREATE DATABASE ") + name)) {
            std::printf("PostgreSQL: cannot create the database\n");
            return 1;
        }
    }
    QTemporaryDir pgHome;
    TB::setCipherKeyFile(pgHome.path() + QStringLiteral("/.tallowbridge/cipherkeys.ini"));
    QDir().mkpath(pgHome.path() + QStringLiteral("/.tallowbridge"));
    writeIni(pgHome.path(), {{QStringLiteral("Database/Type"), QStringLiteral("QPSQL")},
                             {QStringLiteral("Database/Host"), QString::fromLocal8Bit(host)},
                             {QStringLiteral("Database/Port"), qEnvironmentVariableIntValue("TB_PSQL_PORT")},
                             {QStringLiteral("Database/Name"), name},
                             {QStringLiteral("Database/Username"), qEnvironmentVariable("TB_PSQL_USER")},
                             {QStringLiteral("Database/Password"),
                              TB::encipherSecret(TB::CipherKey::ConnectionPassword, qEnvironmentVariable("TB_PSQL_PASSWORD"))}});
    report("PostgreSQL (empty database)", pgHome.path(), runs);
    {
        QSqlDatabase admin = QSqlDatabase::database(QStringLiteral("admin"));
        QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE ") + name);
    }
    return 0;
}
