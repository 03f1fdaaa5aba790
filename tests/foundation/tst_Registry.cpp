#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QProcess>
#include <QtTest>

// The registry that runs the test classes of every test executable.
class RegistryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A class that lets an exception escape fails; the classes after it still run, and the
    // executable reports the failure.
    void throwingClassFailsAlone()
    {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(TestPaths::runtimeDir() + QStringLiteral("/tst_registry_probe"), {});
        QVERIFY(probe.waitForFinished(30000));
        const QString output = QString::fromUtf8(probe.readAll());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 1);
        QVERIFY2(output.contains(QLatin1String("PASS   : EarlierThrowingTest::passes()")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("EarlierThrowingTest: an exception left the test class (thrown on purpose)")),
                 qPrintable(output));
        QVERIFY2(!output.contains(QLatin1String("neverReached")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("PASS   : LaterTest::stillRuns()")), qPrintable(output));
    }

    // The first argument may name one class; the rest go to QTest.
    void oneClassByName()
    {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(TestPaths::runtimeDir() + QStringLiteral("/tst_registry_probe"),
                    {QStringLiteral("LaterTest"), QStringLiteral("stillRuns")});
        QVERIFY(probe.waitForFinished(30000));
        const QString output = QString::fromUtf8(probe.readAll());
        QCOMPARE(probe.exitCode(), 0);
        QVERIFY2(!output.contains(QLatin1String("EarlierThrowingTest")), qPrintable(output));
        QVERIFY2(output.contains(QLatin1String("PASS   : LaterTest::stillRuns()")), qPrintable(output));
    }
};

TB_REGISTER_TEST(RegistryTest)
#include "tst_Registry.moc"
