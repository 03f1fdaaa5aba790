#include "TestRegistry.h"

#include "SharedDatabases.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "VX/ImportClaim.h"
#include "VX/gui/ImportInvoiceDlg.h"
#include "VxFixture.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>
#include <QtTest>
#include <unistd.h>

namespace {
// Ready orders of today, each with a line.
bool readyOrders(const QList<int>& ids, const QString& number = QString())
{
    for (int id : ids) {
        Vx::OrderRow row;
        row.id = id;
        row.orderNumber = number.isEmpty() ? QStringLiteral("R-%1").arg(id) : number;
        if (!Vx::insertOrder(row) || !Vx::insertLine(10 + id, id, QStringLiteral("Gyertya"), 1, 100, 27))
            return false;
    }
    return true;
}

// Each order's number, state and invoice number in the partner system.
QStringList partnerStates()
{
    return Vx::partnerRows(
        QStringLiteral("SELECT fordernum, finvoicestate, COALESCE(finvoicenum, '') FROM tpreinvhead ORDER BY fid"));
}

// The order each invoice was made of, with its number: the program's side of partnerStates.
QStringList invoicesMade()
{
    return SharedDatabases::rows(QStringLiteral("SELECT FMEGRENDELES, FSZSZAMSZOVEG FROM TBIZONYLATFEJ ORDER BY FMEGRENDELES"));
}

// What an import that ended finds: every order imported, once, as the partner system shows it.
QStringList importedOnce(const QStringList& invoices)
{
    QStringList states;
    for (const QString& invoice : invoices)
        states << QString(invoice).replace(QLatin1Char('|'), QStringLiteral("|IMPORT_FINISHED|"));
    return states;
}

bool setStarted(int id)
{
    return SharedDatabases::exec(Vx::partnerDb(),
                                 QStringLiteral("UPDATE tpreinvhead SET finvoicestate = 'IMPORT_STARTED', finvoicenum = NULL "
                                                "WHERE fid = ?"),
                                 {id});
}

// A claim row as an import of another workstation or program leaves it.
bool insertClaim(int order, qint64 session, const QString& workstation, const QString& account)
{
    return SharedDatabases::exec(
        QStringLiteral("INSERT INTO TVXIMPORT (FRENDELES, FJEGY, FMUNKAMENET, FGEP, FFIOK, FUSER, FIDO) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {order, 77, session, workstation, account, QStringLiteral("bela"), SharedDatabases::stampTime()});
}
}

// An import of the partner system's orders that dies at any step, the program killed, leaves
// nothing that the next import window does not resolve: every order is imported exactly once,
// none stays marked as being imported. An import that still runs on another workstation keeps
// its order.
class InterruptedImportTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Vx::tearDown(); }

    void anImportKilledAtEachStepImportsItsOrderOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("givenBack"); // the killed order is ready to import again, not imported
        for (const char* driver : {"QSQLITE", "QMYSQL"}) {
            if (!TestDatabase::drivers().contains(QLatin1String(driver)))
                continue;
            const auto row = [driver](const char* step, bool givenBack) {
                QTest::newRow(qPrintable(QStringLiteral("%1 killed at %2").arg(QLatin1String(driver), QLatin1String(step))))
                    << QString::fromLatin1(driver) << QString::fromLatin1(step) << givenBack;
            };
            row("claimed", true); // in the program's database only
            row("started", true); // in the partner system's too
            row("saving", true);  // in the save's transaction, the invoice written
            row("saved", false);  // committed, nothing written back
            row("numbered", false);
            row("finished", false);
        }
    }
    void anImportKilledAtEachStepImportsItsOrderOnce()
    {
        QFETCH(QString, driver);
        QFETCH(QString, step);
        QFETCH(bool, givenBack);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(readyOrders({1, 2}));
        {
            Vx::Importer killed(QStringLiteral("bela"), step, {1, 2});
            QVERIFY2(killed.ready() && killed.release(), qPrintable(killed.errors()));
            QVERIFY2(killed.reached(step), qPrintable(killed.errors()));
            QVERIFY(killed.kill());
        }

        // The import run again, from a window opened afterwards.
        MessageRecorder recorder;
        VX::ImportInvoiceDlg window(nullptr, Qt::SubWindow);
        window.taxpayerCheck = acceptingTaxpayerCheck();
        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.all()));
        QCOMPARE(window.tvOrders->model()->rowCount(), givenBack ? 2 : 1);
        if (!givenBack)
            QCOMPARE(partnerStates().first(),
                     invoicesMade().first().replace(QLatin1Char('|'), QStringLiteral("|IMPORT_FINISHED|")));
        window.btnSelectAll->click();
        recorder.answers << TB::Button::Yes;
        window.btnImportInvoices->click();
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(recorder.messages.last().text,
                 givenBack ? QStringLiteral("Imported orders:\n\nR-1,\nR-2") : QStringLiteral("Imported orders:\n\nR-2"));

        const QStringList invoices = invoicesMade();
        QCOMPARE(invoices.size(), 2);
        QVERIFY2(invoices.at(0).startsWith(QLatin1String("R-1|SZ 2024/")) &&
                     invoices.at(1).startsWith(QLatin1String("R-2|SZ 2024/")),
                 qPrintable(invoices.join(QLatin1Char(' '))));
        QCOMPARE(partnerStates(), importedOnce(invoices));
        QCOMPARE(SharedDatabases::rows(QStringLiteral("SELECT C.FRENDELES, H.FMEGRENDELES FROM TVXIMPORT C JOIN TBIZONYLATFEJ H "
                                                      "ON H.FAZONOSITO = C.FBIZONYLAT ORDER BY C.FRENDELES")),
                 (QStringList{QStringLiteral("1|R-1"), QStringLiteral("2|R-2")}));
    }

    // Another workstation stopped in the middle of its import: this one's window and import leave
    // the order to it, which then imports it.
    void anOrderWhoseImportRunsElsewhereIsLeftToIt_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("step");
        for (const QString& driver : TestDatabase::drivers())
            for (const char* step : {"claimed", "started"})
                QTest::newRow(qPrintable(driver + QStringLiteral(" at ") + QLatin1String(step)))
                    << driver << QString::fromLatin1(step);
    }
    void anOrderWhoseImportRunsElsewhereIsLeftToIt()
    {
        QFETCH(QString, driver);
        QFETCH(QString, step);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(readyOrders({1}));
        Vx::Importer running(QStringLiteral("bela"), step, {1});
        QVERIFY2(running.ready() && running.release(), qPrintable(running.errors()));
        QVERIFY2(running.reached(step), qPrintable(running.errors()));

        const bool started = step == QLatin1String("started");
        {
            MessageRecorder recorder;
            VX::ImportInvoiceDlg window(nullptr, Qt::SubWindow);
            QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.all()));
            QCOMPARE(window.tvOrders->model()->rowCount(), started ? 0 : 1);
        }
        QString error;
        VX::ImportWarnings warnings;
        QVERIFY(!Vx::importOrder(1, error, warnings));
        QCOMPARE(
            error,
            QStringLiteral("Order R-1 is being imported on the workstation %1 (user bela).").arg(QSysInfo::machineHostName()));
        QCOMPARE(Vx::invoiceCount(), 0);
        QCOMPARE(partnerStates(),
                 QStringList{started ? QStringLiteral("R-1|IMPORT_STARTED|") : QStringLiteral("R-1|WAIT_FOR_INVOICE|")});

        QVERIFY(running.release());
        QCOMPARE(running.result(), QStringLiteral("ok imported=1 refused="));
        QCOMPARE(partnerStates(), importedOnce(invoicesMade()));
        QCOMPARE(Vx::invoiceCount(), 1);
    }

    // Two workstations import the same orders at the same moment, in opposite orders: each order
    // is imported by one of them.
    void twoWorkstationsImportTheSameOrdersAtOnce_data() { addDriverRows(); }
    void twoWorkstationsImportTheSameOrdersAtOnce()
    {
        QFETCH(QString, driver);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(readyOrders({1, 2, 3, 4}));
        Vx::Importer first(QStringLiteral("anna"), QString(), {1, 2, 3, 4});
        Vx::Importer second(QStringLiteral("bela"), QString(), {4, 3, 2, 1});
        QVERIFY2(first.ready() && second.ready(), qPrintable(first.errors() + second.errors()));
        QVERIFY(first.release() && second.release());
        const QString results = first.result() + QLatin1Char(' ') + second.result();

        static const QRegularExpression counted(QStringLiteral("^ok imported=([\\d,]*) refused=([\\d,]*) "
                                                               "ok imported=([\\d,]*) refused=([\\d,]*)$"));
        const QRegularExpressionMatch match = counted.match(results);
        QVERIFY2(match.hasMatch(), qPrintable(results + QLatin1Char('\n') + first.errors() + second.errors()));
        QStringList imported = match.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts) +
                               match.captured(3).split(QLatin1Char(','), Qt::SkipEmptyParts);
        imported.sort();
        QCOMPARE(imported, (QStringList{"1", "2", "3", "4"}));
        const QStringList invoices = invoicesMade();
        QCOMPARE(invoices.size(), 4);
        QCOMPARE(partnerStates(), importedOnce(invoices));
    }

    // Another workstation gave the order back while this one saved its invoice (its session had
    // ended on the server), and took it: the save is undone, and the order left to the other.
    void anOrderGivenBackDuringItsSaveGetsNoInvoice_data() { addDriverRows(); }
    void anOrderGivenBackDuringItsSaveGetsNoInvoice()
    {
        QFETCH(QString, driver);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(readyOrders({1}));
        ScopedSeam<std::function<void(const QString&)>> elsewhere(&TB::Seams::importStep, [](const QString& step) {
            if (step == QLatin1String("started"))
                QVERIFY(SharedDatabases::exec(QStringLiteral("UPDATE TVXIMPORT SET FJEGY = 77, FUSER = 'bela'")));
        });
        QString error;
        VX::ImportWarnings warnings;
        QVERIFY(!Vx::importOrder(1, error, warnings));
        QCOMPARE(error, QStringLiteral("Order R-1: The order was given back while this workstation imported it (the database "
                                       "server had lost this workstation's session), so its invoice was not saved. Import it "
                                       "again."));
        QCOMPARE(Vx::invoiceCount(), 0);
        QCOMPARE(SharedDatabases::rows(QStringLiteral("SELECT FJEGY, FUSER, COALESCE(FBIZONYLAT, 0) FROM TVXIMPORT")),
                 QStringList{"77|bela|0"});
        QCOMPARE(partnerStates(), QStringList{"R-1|IMPORT_STARTED|"});
    }

    // What the window finds of an import that is no longer running, and what it makes of it.
    void resolvesWhatAnImportLeft_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("state");    // of order 1 afterwards
        QTest::addColumn<bool>("numbered");    // with the number of R-1's invoice
        QTest::addColumn<QString>("resolved"); // the sentence of what was done
        QTest::addColumn<QString>("failure");
        const QString imported = QStringLiteral("Order R-1 is marked imported: its invoice is SZ 2024/00001.");
        const QString ready =
            QStringLiteral("Order R-1 is ready to import again: its import stopped before its invoice was saved.");
        const QString started = QStringLiteral("IMPORT_STARTED"), waiting = QStringLiteral("WAIT_FOR_INVOICE"),
                      finished = QStringLiteral("IMPORT_FINISHED");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* left) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(left)))
                       << driver << QString::fromLatin1(left);
            };
            // Whether a server shows the sessions of another database account.
            const TB::DatabaseKind* kind = TB::DatabaseKind::of(driver);
            const bool othersShown = kind->server && kind->sessionsOfOtherAccountsShown;
            row("an invoice saved, nothing written back") << finished << true << imported << QString();
            row("a claim of a session that ended") << waiting << false << ready << QString();
            row("a claim of a session that runs") << started << false << QString() << QString();
            row("a claim that cannot be seen")
                << (othersShown ? waiting : started) << false << (othersShown ? ready : QString()) << QString();
            row("an earlier version's invoice") << finished << true << imported << QString();
            row("an earlier version's import without invoice") << waiting << false << ready << QString();
            row("an earlier version's import, and another order's invoice") << waiting << false << ready << QString();
            row("an earlier version's import, and two invoices")
                << started << false << QString()
                << "Order R-1 has been marked as being imported since an earlier version of the program, and several "
                   "invoices of its order number and customer were made of no other order (SZ 2024/00001, SZ 2024/00002): "
                   "the program cannot tell which one is its own, so it leaves the order as it is.";
        }
    }
    void resolvesWhatAnImportLeft()
    {
        QFETCH(QString, driver);
        QFETCH(QString, left);
        QFETCH(QString, state);
        QFETCH(bool, numbered);
        QFETCH(QString, resolved);
        QFETCH(QString, failure);
        if (!Vx::useDatabases(driver))
            return;
        const bool file = driver == QLatin1String("QSQLITE");
        const QString here = QSysInfo::machineHostName();
        const QString account = Vx::mainDb().userName();
        // A session of the server that runs (a connection of its own), or one that no longer does.
        const QString otherName = QStringLiteral("other_main_") + QUuid::createUuid().toString(QUuid::Id128);
        qint64 runningSession = qint64(getppid());
        if (!file) {
            QSqlDatabase other = QSqlDatabase::cloneDatabase(Vx::mainDb(), otherName);
            QVERIFY2(other.open(), qPrintable(other.lastError().text()));
            runningSession = SharedDatabases::value(other, TB::DatabaseKind::of(driver)->sessionIdStatement).toLongLong();
            QVERIFY(runningSession > 0);
        }
        const auto closeOther = qScopeGuard([&otherName] {
            QSqlDatabase::database(otherName, false).close();
            QSqlDatabase::removeDatabase(otherName);
        });
        // Beyond the processes and sessions the system and the servers number.
        const qint64 endedSession = 2147483000;

        QString error;
        VX::ImportWarnings warnings;
        if (left.startsWith(QLatin1String("an invoice saved")) || left == QLatin1String("an earlier version's invoice")) {
            QVERIFY(readyOrders({1}));
            QVERIFY2(Vx::importOrder(1, error, warnings), qPrintable(error));
            QVERIFY(setStarted(1));
            if (left.startsWith(QLatin1String("an earlier")))
                QVERIFY(SharedDatabases::exec(QStringLiteral("DELETE FROM TVXIMPORT")));
        } else if (left.startsWith(QLatin1String("a claim"))) {
            QVERIFY(readyOrders({1}));
            QVERIFY(setStarted(1));
            if (left == QLatin1String("a claim of a session that ended"))
                QVERIFY(insertClaim(1, endedSession, here, account));
            else if (left == QLatin1String("a claim of a session that runs"))
                QVERIFY(insertClaim(1, runningSession, here, account));
            else // another account's session, or on a file another workstation's process
                QVERIFY(insertClaim(1, endedSession, file ? QStringLiteral("elsewhere") : here, QStringLiteral("someone")));
        } else {
            // Invoices of other orders of the same number, named by the partner system or not.
            const int others = left.endsWith(QLatin1String("two invoices"))              ? 2
                               : left.endsWith(QLatin1String("another order's invoice")) ? 1
                                                                                         : 0;
            for (int other = 2; other < 2 + others; ++other) {
                QVERIFY(readyOrders({other}, QStringLiteral("R-1")));
                QVERIFY2(Vx::importOrder(other, error, warnings), qPrintable(error));
            }
            QVERIFY(SharedDatabases::exec(QStringLiteral("DELETE FROM TVXIMPORT")));
            if (others == 2)
                QVERIFY(SharedDatabases::exec(Vx::partnerDb(), QStringLiteral("UPDATE tpreinvhead SET finvoicenum = NULL")));
            QVERIFY(readyOrders({1}));
            QVERIFY(setStarted(1));
        }
        const QString invoice =
            numbered ? SharedDatabases::value(QStringLiteral("SELECT FSZSZAMSZOVEG FROM TBIZONYLATFEJ")).toString() : QString();

        QStringList done;
        const bool allResolved = VX::ImportClaim::resolveInterrupted(Vx::mainDb(), Vx::partnerDb(), done, error);
        QCOMPARE(error, failure);
        QCOMPARE(allResolved, failure.isEmpty());
        QCOMPARE(done, resolved.isEmpty() ? QStringList() : QStringList{resolved});
        QCOMPARE(
            Vx::partnerRows(QStringLiteral("SELECT finvoicestate, COALESCE(finvoicenum, '') FROM tpreinvhead WHERE fid = 1")),
            QStringList{state + QLatin1Char('|') + invoice});
        // An order marked imported names its invoice; one given back, nothing.
        const QString claim =
            SharedDatabases::rows(QStringLiteral("SELECT COALESCE(FBIZONYLAT, 0) FROM TVXIMPORT WHERE FRENDELES = 1"))
                .join(QLatin1Char(','));
        if (state == QLatin1String("IMPORT_FINISHED"))
            QCOMPARE(claim, SharedDatabases::value(QStringLiteral("SELECT FAZONOSITO FROM TBIZONYLATFEJ")).toString());
        else if (state == QLatin1String("WAIT_FOR_INVOICE"))
            QCOMPARE(claim, QString());

        // Once more: nothing is left to resolve, or the same is left.
        QCOMPARE(VX::ImportClaim::resolveInterrupted(Vx::mainDb(), Vx::partnerDb(), done, error), failure.isEmpty());
        QCOMPARE(done, QStringList());
    }
};

TB_REGISTER_TEST(InterruptedImportTest)
#include "tst_InterruptedImport.moc"
