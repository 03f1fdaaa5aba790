/*
 * Loads the network module from several lists of folders, then sends one request through it to see
 * how a refused connection is reported. The loading test is driven by rows that hold symbolic
 * folder names; its body turns them into real paths, because the temporary folders exist only
 * while the body runs. The second test loads the module again for itself, so the two share no
 * state and can run in either order.
 */
#include "TestPaths.h"
#include "TestRegistry.h"

#include "TB/foundation/NetworkAccess.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

// The network module is looked for in the folders given, in their order; a folder without it or
// with a file that is no such module gives a sentence naming the cause, never a crash.
class NetworkAccessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loading_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("the program's folder") << QStringList{QStringLiteral("program")} << true << QString();
        QTest::newRow("an empty folder before the program's")
            << QStringList{QStringLiteral("empty"), QStringLiteral("program")} << true << QString();
        QTest::newRow("only an empty folder")
            << QStringList{QStringLiteral("empty")} << false << QStringLiteral("tallowbridge-network.so is missing from");
        QTest::newRow("a file that is no library")
            << QStringList{QStringLiteral("broken")} << false << QStringLiteral("network module cannot be loaded");
    }
    void loading()
    {
        QFETCH(QStringList, folders);
        QFETCH(bool, loads);
        QFETCH(QString, errorPart);
        QTemporaryDir empty;
        QTemporaryDir broken;
        QVERIFY(empty.isValid() && broken.isValid());
        // The file bears the module's name but holds plain text, so the search finds it and the
        // failure comes from loading it, not from a missing file.
        QFile bogus(broken.filePath(QStringLiteral("tallowbridge-network.so")));
        QVERIFY(bogus.open(QIODevice::WriteOnly));
        bogus.write("not a shared library");
        bogus.close();
        const QHash<QString, QString> paths{{QStringLiteral("program"), TestPaths::runtimeDir()},
                                            {QStringLiteral("empty"), empty.path()},
                                            {QStringLiteral("broken"), broken.path()}};
        QStringList resolved;
        for (const QString& folder : folders)
            resolved << paths.value(folder);

        // A success has to clear the error. Starting from an empty string, the check below would
        // also pass if the function never touched it.
        QString error = QStringLiteral("left from before");
        TB::NetworkModule* module = TB::loadNetworkModule(resolved, error);
        QCOMPARE(module != nullptr, loads);
        if (loads) {
            QVERIFY(error.isEmpty());
            QVERIFY(module->newHttpClient());
            QVERIFY(module->newTlsSocket());
            QVERIFY2(module->tlsDescription().contains(QStringLiteral("built with")), qPrintable(module->tlsDescription()));
        } else {
            QVERIFY2(error.contains(errorPart), qPrintable(error));
            // A message about a missing module is useful only if it names the folder that was
            // searched, so this row looks for the path too.
            if (folders == QStringList{QStringLiteral("empty")})
                QVERIFY2(error.contains(QDir::toNativeSeparators(empty.path())), qPrintable(error));
        }
    }

    // The error values the program tells apart come through as Qt Network's, and a request that
    // never left says so: nothing sent, no status.
    void refusedConnection()
    {
        // With no port given, the system picks a free one. Closing the probe leaves a port where
        // nothing listens, which is what makes the connection below refused.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        QString error;
        TB::NetworkModule* module = TB::loadNetworkModule({TestPaths::runtimeDir()}, error);
        QVERIFY2(module, qPrintable(error));
        const std::unique_ptr<TB::HttpClient> client = module->newHttpClient();
        TB::HttpPost request;
        request.url = QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port));
        request.body = "<a/>";
        request.deadlineMs = 20000;
        const TB::HttpAnswer answer = client->post(request);
        QCOMPARE(answer.networkError, TB::NetworkError::ConnectionRefused);
        QVERIFY(!answer.errorText.isEmpty());
        QVERIFY(!answer.hasStatus);
        QCOMPARE(answer.bytesSent, qint64(0));
        QVERIFY(answer.body.isEmpty());
    }
};

TB_REGISTER_TEST(NetworkAccessTest)

#include "tst_NetworkAccess.moc"
