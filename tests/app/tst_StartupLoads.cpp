#include "TestPaths.h"
#include "TestRegistry.h"

#include "TB/foundation/Version.h"
#include "WaitLimit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// What the program has loaded when its main window is first painted. It is started as a user
// starts it, on a home folder whose settings name the SQLite database, with the dynamic linker
// saying which file it loads (LD_DEBUG=files) on the same stream as the program's own lines, so
// that a library loaded before the paint is named before the paint's line.
class StartupLoadsTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir home;
    QByteArrayList loadLines;
    QByteArray output;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        const QString settings = home.filePath(QStringLiteral(".tallowbridge/"));
        QVERIFY(QDir().mkpath(settings));
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString database = settings + TB::sqliteTemplateName();
        QVERIFY(QFile::copy(TestPaths::runtimeDir() + QStringLiteral("/data/") + TB::sqliteTemplateName(), database));
        QFile ini(settings + QStringLiteral("qttallow.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Database]\nType=QSQLITE\nName=" + database.toUtf8() + "\n");
        ini.close();

        QProcessEnvironment environment;
        const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
        for (const QString& name : own.keys())
            if (!name.startsWith(QLatin1String("TB_")) && !name.startsWith(QLatin1String("LD_")))
                environment.insert(name, own.value(name));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tallowbridge.startup.debug=true"));
        environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge"), {});
        QVERIFY2(program.waitForStarted(kWaitLimitMs), qPrintable(program.errorString()));

        bool painted = false;
        QDeadlineTimer deadline(kWaitLimitMs);
        while (!painted && !deadline.hasExpired()) {
            if (!program.canReadLine() && !program.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
                break;
            while (!painted && program.canReadLine()) {
                const QByteArray line = program.readLine();
                output += line;
                if (line.contains("The main window is painted"))
                    painted = true;
                else if (line.contains("file="))
                    loadLines << line;
            }
        }
        program.kill();
        program.waitForFinished(kWaitLimitMs);
        QVERIFY2(painted, "The program did not paint its main window; it said:\n" + output.right(4000));
    }

    // What drawing the window needs: the sign that the dynamic linker's lines are read.
    void loadedBeforeThePaint_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("platform plugin") << QByteArray("libqoffscreen.so");
        QTest::newRow("SQLite driver") << QByteArray("libqsqlite.so");
        QTest::newRow("Qt Widgets") << QByteArray("libQt6Widgets.so");
    }
    void loadedBeforeThePaint()
    {
        QFETCH(QByteArray, file);
        const bool loaded =
            std::any_of(loadLines.cbegin(), loadLines.cend(), [&](const QByteArray& line) { return line.contains(file); });
        QVERIFY2(loaded, file + " was not loaded before the paint");
    }

    // The libraries of the XML and of printing are the program's own needs, so that a missing one
    // stops the start with the loader's message (and packaging finds them), not a later print.
    void neededByTheProgram_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("Qt Xml") << QByteArray("libQt6Xml.so");
        QTest::newRow("Qt Core5Compat") << QByteArray("libQt6Core5Compat.so");
        QTest::newRow("Qt PrintSupport") << QByteArray("libQt6PrintSupport.so");
    }
    void neededByTheProgram()
    {
        QFETCH(QByteArray, file);
        const QByteArray program = "needed by " + QFile::encodeName(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge "));
        const bool needed = std::any_of(loadLines.cbegin(), loadLines.cend(),
                                        [&](const QByteArray& line) { return line.contains(file) && line.contains(program); });
        QVERIFY2(needed, file + " is not among the libraries the program needs");
    }

    // What serves only work that comes later is loaded at its first use.
    void notLoadedBeforeThePaint_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("image plugins") << QByteArray("/imageformats/");
        QTest::newRow("Qt Network") << QByteArray("libQt6Network.so");
        QTest::newRow("network module") << QByteArray("tallowbridge-network.so");
        QTest::newRow("OpenSSL") << QByteArray("libcrypto.so");
    }
    void notLoadedBeforeThePaint()
    {
        QFETCH(QByteArray, file);
        for (const QByteArray& line : std::as_const(loadLines))
            QVERIFY2(!line.contains(file), "Loaded before the paint: " + line.trimmed());
    }
};

TB_REGISTER_TEST(StartupLoadsTest)
#include "tst_StartupLoads.moc"
