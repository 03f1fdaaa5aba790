#include "NavStandIn.h"
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "AtOnce.h"
#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/reporting/ReportingSender.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

using Row = TB::NAVOnlineInvoice;

// The scenario's size and intervals (the program's defaults scaled down to seconds).
constexpr int kInvoices = 300;
constexpr int kStornos = 30;
// A claim outlasts the longest step, a token exchange and a submission each up to the deadline,
// with room for a busy machine.
constexpr int kLeaseMs = 15000;
constexpr int kGraceMs = 1500;
constexpr int kPollMs = 200;
constexpr int kPauseMs = 20;
constexpr int kBackoffMs = 200;
// An answer that drips in is waited for this long: inside a transaction, that wait would show
// as a session idle in its transaction for twice as long as the sessions are allowed to.
constexpr int kAcceptanceDeadlineMs = 4000;
constexpr int kIdleInTransactionSeconds = 2;
constexpr int kTurmoilMs = 20000;
constexpr int kDrainMs = 120000;
constexpr int kAccount = 1;
// The worst moment, a sender killed right after the service accepted an invoice: the answer is
// held this long (below the senders' inactivity limit) while the test kills its sender, and the
// service keeps processing that invoice until the test ends it, after the sender that recovered
// the row has sent the invoice again (it did not find it by its number: not processed yet).
constexpr int kHoldMs = 800;
constexpr double kHeldProcessingSeconds = 3600;
constexpr int kAcceptedKills = 3;

QString jsonText(const QJsonObject& object, const char* name) { return object.value(QLatin1String(name)).toString(); }

} // namespace

// Two workstations' senders killed and restarted at random, a third workstation issuing,
// querying and annulling, a service injecting every fault: afterwards every invoice is reported
// exactly once under the transaction id its row holds. On PostgreSQL; run by its own CTest
// label (reporting_acceptance).
class ReportingAcceptanceTest : public QObject
{
    Q_OBJECT

    TestDatabase* database = nullptr;
    QJsonObject account;
    NavStandIn standIn;
    std::unique_ptr<QProcess> senders[2];
    // Each sender is a workstation of its own, the same one at every restart.
    QTemporaryDir senderHomes[2];
    QRandomGenerator random{15};

    void startSender(int i)
    {
        senders[i] = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TB_ACTOR_PASSWORD"), database->password);
        environment.insert(QStringLiteral("HOME"), senderHomes[i].path());
        senders[i]->setProcessEnvironment(environment);
        senders[i]->setProcessChannelMode(QProcess::MergedChannels);
        senders[i]->start(TestPaths::runtimeDir() + QStringLiteral("/tst_sender_runner"),
                          {database->driver, database->host, QString::number(database->port), database->name, database->user,
                           QString::number(kAccount), QString::number(kLeaseMs), QString::number(kGraceMs),
                           QString::number(kPollMs), QString::number(kPauseMs), QString::number(kBackoffMs),
                           QString::number(kAcceptanceDeadlineMs)});
        senders[i]->waitForStarted();
    }

    QString senderOutput;
    void killSender(int i)
    {
        if (!senders[i])
            return;
        senders[i]->kill();
        senders[i]->waitForFinished(5000);
        senderOutput += QString::fromUtf8(senders[i]->readAll());
        senders[i].reset();
    }

    // Sessions that sit in an open transaction (a network wait inside one would show here).
    int idleInTransaction()
    {
        QSqlQuery admin(database->adminConnection());
        admin.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = ? AND state = ? "
                                     "AND state_change < CURRENT_TIMESTAMP - ? * INTERVAL '1 second'"));
        admin.addBindValue(database->name);
        admin.addBindValue(QStringLiteral("idle in transaction"));
        admin.addBindValue(kIdleInTransactionSeconds);
        return admin.exec() && admin.next() ? admin.value(0).toInt() : -1;
    }

    int queue(const TB::Document& document, int subtype = TB::Document::Normal)
    {
        if (subtype != TB::Document::Normal)
            Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FTIPUS = ? WHERE FAZONOSITO = ?"), {subtype, document.getId()});
        Row row;
        row.setId(document.getId());
        row.setProgramInstance(TB::programInstanceId);
        row.setStatus(Row::statusCreated);
        row.setValidUntil(TB::currentDateTime().addSecs(-1));
        QString error;
        return row.insertToDB(TB::mainDatabase(), error) ? document.getId() : -1;
    }

    int issue(int subtype = TB::Document::Normal)
    {
        TB::Document document = Docs::invoice(2);
        Docs::setToday(QDate(2024, 3, 5));
        const bool saved = Docs::save(document);
        TB::resetSeam(&TB::Seams::clock);
        return saved ? queue(document, subtype) : -1;
    }

    // The sender that works as the owner of the row that froze the invoice number; -1 if none.
    int senderOwning(const QString& invoiceNumber, Row& row)
    {
        QSqlQuery query(TB::mainDatabase());
        query.prepare(QStringLiteral("SELECT FSZAMLA FROM TNAVONLINESZAMLA WHERE FXMLSZAMLA LIKE ?"));
        query.addBindValue(QStringLiteral("%<invoiceNumber>%1</invoiceNumber>%").arg(invoiceNumber));
        QString error;
        if (!query.exec() || !query.next() || !row.loadFromDB(query.value(0).toInt(), TB::mainDatabase(), error))
            return -1;
        for (int i = 0; i < 2; ++i) {
            if (TB::workstationOf(row.programInstance()) == TB::workstationOf(senderIds[i]))
                return i;
        }
        return -1;
    }
    QString senderIds[2];

    QList<Row> rows()
    {
        QList<Row> list;
        QSqlQuery query(TB::mainDatabase());
        query.exec(QStringLiteral("SELECT FSZAMLA FROM TNAVONLINESZAMLA ORDER BY FSZAMLA"));
        while (query.next()) {
            Row row;
            QString error;
            row.loadFromDB(query.value(0).toInt(), TB::mainDatabase(), error);
            list << row;
        }
        return list;
    }

private Q_SLOTS:
    void scenario()
    {
        if (qEnvironmentVariableIsEmpty("TB_REPORTING_ACCEPTANCE"))
            QSKIP("run by the reporting_acceptance test");
        const QString missing = TestServers::missing({"TB_NAVSTANDIN_URL", "TB_TEST_CA", "TB_PSQL_HOST"});
        if (!missing.isEmpty())
            QSKIP(qPrintable(missing));
        resetGlobals();
        QVERIFY(TestServers::trustTestCa());
        Docs::setUpCompany();
        const auto done = qScopeGuard([this] {
            killSender(0);
            killSender(1);
            TB::resetSeam(&TB::Seams::reporting);
            Docs::tearDown();
        });
        if (!Docs::useDatabase(QStringLiteral("QPSQL")))
            return;
        database = SharedDatabases::current(QStringLiteral("QPSQL"));
        QVERIFY(database);
        account = NavStandIn::account(kAccount);
        NavStandIn::useAccount(account, kAcceptanceDeadlineMs / 2, kAcceptanceDeadlineMs);
        standIn.setLogin(jsonText(account, "login"));
        QVERIFY(standIn.reset());
        TB::ReportingTimings timings;
        timings.leaseMs = kLeaseMs;
        timings.graceMs = kGraceMs;
        timings.pollMs = kPollMs;
        timings.stepPauseMs = kPauseMs;
        timings.backoffFirstMs = kBackoffMs;
        timings.backoffMaxMs = 4 * kBackoffMs;
        TB::setSeam(&TB::Seams::reporting, timings);

        for (int i = 0; i < kInvoices + kStornos; ++i)
            QVERIFY(issue(i < kInvoices ? TB::Document::Normal : TB::Document::StornoInvoice) > 0);

        // The service's error answers say for certain that nothing was taken, so they come
        // unprocessed, queued; the faults drawn at random may come after the operation ran.
        for (const char* kind : {"operationFailed", "maintenance", "generalError"}) {
            for (const char* operation : {"tokenExchange", "manageInvoice", "queryTransactionStatus", "queryInvoiceData"})
                QVERIFY(standIn.addFault({{"kind", kind}, {"operation", operation}, {"count", 3}}));
        }
        const QJsonObject faults{
            {"seed", 15},
            {"rate", 0.25},
            {"kinds", QJsonArray{"stall", "drop", "drip", "latency", "http500", "html", "garbage", "okWithoutTransactionId"}},
            {"operations", QJsonArray{"tokenExchange", "manageInvoice", "queryTransactionStatus", "queryInvoiceData"}},
            {"params", QJsonObject{{"seconds", 3}, {"interval", 0.5}, {"ms", 50}}},
            {"process", "random"}};
        QVERIFY(standIn.setRandomFaults(faults));
        for (int i = 0; i < 2; ++i) {
            startSender(i);
            // "started <owner id>" once it runs.
            while (senderIds[i].isEmpty() && (senders[i]->canReadLine() || senders[i]->waitForReadyRead(30000))) {
                if (!senders[i]->canReadLine())
                    continue;
                const QString line = QString::fromUtf8(senders[i]->readLine());
                senderOutput += line;
                if (line.startsWith(QLatin1String("started ")))
                    senderIds[i] = line.section(QLatin1Char(' '), 1).trimmed();
            }
            QVERIFY2(!senderIds[i].isEmpty(), qPrintable(senderOutput));
        }
        QVERIFY(TB::workstationOf(senderIds[0]) != TB::workstationOf(senderIds[1]));

        // Turmoil: a sender killed every one to three seconds and started again; meanwhile this
        // workstation issues invoices, asks statuses, re-sends rejected ones and annuls one twice.
        QElapsedTimer clock;
        clock.start();
        qint64 nextKill = 1000 + random.bounded(2000);
        qint64 nextIssue = 500;
        bool annulled = false;
        QList<TB::ReportingSender::AnnulmentOutcome> annulments;
        int idleSeen = 0;
        // The ledger read on from where it was last read; counts how often each invoice whose
        // sender was killed after its acceptance was sent after that.
        int ledgerSeen = 0;
        QStringList heldNumbers;
        QHash<QString, int> sentAgain;
        const auto readLedger = [&] {
            const QList<QJsonObject> entries = standIn.ledger(ledgerSeen);
            for (const QJsonObject& entry : entries) {
                ledgerSeen = qMax(ledgerSeen, entry.value(QStringLiteral("seq")).toInt());
                for (const QJsonValue& invoice : entry.value(QStringLiteral("invoices")).toArray()) {
                    if (heldNumbers.contains(jsonText(invoice.toObject(), "invoiceNumber")))
                        ++sentAgain[jsonText(invoice.toObject(), "invoiceNumber")];
                }
            }
            return entries;
        };
        readLedger();
        bool held = false;
        int acceptedKills = 0;
        qint64 nextHold = 1000;
        // It lasts until the annulment too, which needs a finished invoice: on a busy machine the
        // first may finish late.
        while (clock.elapsed() < kTurmoilMs || (!annulled && clock.elapsed() < kTurmoilMs + kWaitLimitMs)) {
            if (held) {
                // Waiting for the held acceptance: nothing else meanwhile, so that its sender is
                // killed while the answer is still on its way.
                QTest::qWait(10);
                for (const QJsonObject& entry : readLedger()) {
                    if (jsonText(entry, "faultTag") != QLatin1String("held"))
                        continue;
                    held = false;
                    QVERIFY(standIn.configure({{"processingSeconds", 0}}));
                    const QJsonArray invoices = entry.value(QStringLiteral("invoices")).toArray();
                    Row row;
                    const int i =
                        invoices.isEmpty() ? -1 : senderOwning(jsonText(invoices.at(0).toObject(), "invoiceNumber"), row);
                    if (i >= 0) {
                        killSender(i);
                        // Killed before it wrote the acceptance: the transaction id is lost with it.
                        Row after;
                        QString error;
                        if (after.loadFromDB(row.getId(), TB::mainDatabase(), error) && after.status() == Row::statusSending &&
                            Row::isPlaceholderTransactionId(after.transactionId())) {
                            ++acceptedKills;
                            heldNumbers << jsonText(invoices.at(0).toObject(), "invoiceNumber");
                        }
                        startSender(i);
                    }
                    nextHold = clock.elapsed() + 1500;
                }
                continue;
            }
            if (acceptedKills < kAcceptedKills && clock.elapsed() >= nextHold && clock.elapsed() < kTurmoilMs - 3000) {
                readLedger();
                QVERIFY(standIn.configure({{"processingSeconds", kHeldProcessingSeconds}}));
                QVERIFY(standIn.addFault(
                    {{"kind", "latency"}, {"operation", "manageInvoice"}, {"count", 1}, {"ms", kHoldMs}, {"tag", "held"}}));
                held = true;
                continue;
            }
            QTest::qWait(100);
            idleSeen = qMax(idleSeen, idleInTransaction());
            if (clock.elapsed() >= nextKill) {
                const int i = int(random.bounded(2));
                killSender(i);
                startSender(i);
                nextKill = clock.elapsed() + 1000 + random.bounded(2000);
            }
            if (clock.elapsed() >= nextIssue) {
                QVERIFY(issue() > 0);
                nextIssue = clock.elapsed() + 500;
            }
            const QList<Row> all = rows();
            const Row& any = all.at(int(random.bounded(all.size())));
            TB::ReportingSender lists(TB::mainDbConnection.connectionName(), false);
            if (any.status() == Row::statusAborted) {
                Row row(any);
                QString error;
                TB::ReportingQueue(TB::mainDatabase(), TB::programInstanceId, TB::currentDateTime()).resend(row, error);
            } else if (!Row::isPlaceholderTransactionId(any.transactionId())) {
                Row row(any);
                QString error;
                lists.queryTransactionStatus(row, error);
            }
            if (!annulled && clock.elapsed() > kTurmoilMs / 2) {
                for (const Row& row : all) {
                    if (row.status() == Row::statusDone) {
                        // The annulments themselves meet a quiet service: the race is the point.
                        QVERIFY(standIn.setRandomFaults({{"rate", 0}}));
                        annulments = annulTwiceAtOnce(row);
                        QVERIFY(standIn.setRandomFaults(faults));
                        annulled = true;
                        break;
                    }
                }
            }
        }
        QVERIFY(annulled);
        QVERIFY2(acceptedKills > 0, "no sender was killed right after an acceptance");

        // Drain: a quiet service, the senders left alone.
        QVERIFY(standIn.configure({{"processingSeconds", 0}}));
        QVERIFY(standIn.setRandomFaults({{"rate", 0}}));
        if (!senders[0])
            startSender(0);
        if (!senders[1])
            startSender(1);
        clock.restart();
        // The held invoices stay in processing until each whose sender was killed in time was
        // sent again (or long enough).
        bool heldProcessing = true;
        QList<Row> all;
        for (;;) {
            if (heldProcessing) {
                readLedger();
                const bool allSentAgain = std::all_of(heldNumbers.cbegin(), heldNumbers.cend(),
                                                      [&sentAgain](const QString& n) { return sentAgain.value(n) > 0; });
                if (allSentAgain || clock.elapsed() > kDrainMs * 3 / 4) {
                    QVERIFY(standIn.finishProcessing());
                    heldProcessing = false;
                }
            }
            all = rows();
            const bool finished = std::all_of(all.cbegin(), all.cend(), [](const Row& r) { return Row::isFinished(r.status()); });
            if (finished || clock.elapsed() > kDrainMs)
                break;
            idleSeen = qMax(idleSeen, idleInTransaction());
            QTest::qWait(200);
        }
        killSender(0);
        killSender(1);

        // Every row finished, reported once, under the stand-in's transaction id.
        QStringList unfinished;
        for (const Row& row : all) {
            if (!Row::isFinished(row.status()))
                unfinished << QStringLiteral("%1 %2 %3").arg(row.getId()).arg(row.status(), row.message());
        }
        QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(QLatin1Char('\n'))));
        QCOMPARE(idleSeen, 0);

        QHash<QString, QString> invoiceTransactions; // number -> its transaction not aborted
        QStringList duplicates;
        int annulmentTransactions = 0;
        int refusedAgain = 0; // sent again after a lost acceptance, refused as already reported
        for (const QJsonObject& transaction : standIn.transactions()) {
            if (jsonText(transaction, "kind") != QLatin1String("invoice")) {
                ++annulmentTransactions;
                continue;
            }
            for (const QJsonValue& value : transaction.value(QStringLiteral("items")).toArray()) {
                const QJsonObject item = value.toObject();
                if (jsonText(item, "status") == QLatin1String("ABORTED")) {
                    const QJsonArray business = item.value(QStringLiteral("business")).toArray();
                    if (business.size() == 1 &&
                        business.at(0).toArray().at(1).toString() == QLatin1String("INVOICE_NUMBER_NOT_UNIQUE")) {
                        ++refusedAgain;
                        continue;
                    }
                    duplicates << jsonText(item, "number") + QStringLiteral(" aborted: ") +
                                      QString::fromUtf8(QJsonDocument(item).toJson(QJsonDocument::Compact));
                    continue;
                }
                if (invoiceTransactions.contains(jsonText(item, "number")))
                    duplicates << jsonText(item, "number");
                invoiceTransactions.insert(jsonText(item, "number"), jsonText(transaction, "transactionId"));
            }
        }
        QVERIFY2(duplicates.isEmpty(), qPrintable(duplicates.join(QLatin1Char('\n'))));
        QCOMPARE(invoiceTransactions.size(), all.size());
        // The worst moment happened: an invoice was sent again before the authority listed it,
        // and its row took over the first report all the same (checked below for every row).
        QVERIFY(refusedAgain > 0);
        qInfo("%d senders killed right after an acceptance; %d invoices sent again and refused as reported", acceptedKills,
              refusedAgain);
        int annulledRows = 0;
        static const QRegularExpression number(QStringLiteral("<invoiceNumber>([^<]+)</invoiceNumber>"));
        for (const Row& row : all) {
            // The number the invoice data carried, as the sender built and froze it.
            const QString sent = number.match(row.xmlInvoice()).captured(1);
            QVERIFY2(!sent.isEmpty() && row.transactionId() == invoiceTransactions.value(sent),
                     qPrintable(QStringLiteral("%1 %2 %3").arg(row.getId()).arg(sent, row.transactionId())));
            QVERIFY2(row.status() == Row::statusDone || row.status() == Row::statusAnnulDone, qPrintable(row.status()));
            annulledRows += row.status() == Row::statusAnnulDone ? 1 : 0;
        }
        QCOMPARE(annulments.count(TB::ReportingSender::AnnulmentOutcome::Accepted), 1);
        QCOMPARE(annulments.count(TB::ReportingSender::AnnulmentOutcome::Refused), 1);
        QCOMPARE(annulmentTransactions, 1);
        QCOMPARE(annulledRows, 1);

        // No request id processed twice, no signature refused; no secret stored or printed.
        QSet<QString> requestIds;
        for (const QJsonObject& entry : standIn.ledger()) {
            QVERIFY(jsonText(entry, "errorCode") != QLatin1String("INVALID_REQUEST_SIGNATURE"));
            QVERIFY(jsonText(entry, "errorCode") != QLatin1String("REQUEST_ID_NOT_UNIQUE"));
            if (entry.value(QStringLiteral("processed")).toBool()) {
                QVERIFY2(!requestIds.contains(jsonText(entry, "requestId")), qPrintable(jsonText(entry, "requestId")));
                requestIds.insert(jsonText(entry, "requestId"));
            }
        }
        QStringList secrets{
            jsonText(account, "password"), jsonText(account, "signingKey"), jsonText(account, "exchangeKey"),
            QString::fromLatin1(
                QCryptographicHash::hash(jsonText(account, "password").toUtf8(), QCryptographicHash::Sha512).toHex().toUpper())};
        for (const QJsonObject& entry : standIn.ledger()) {
            if (!jsonText(entry, "token").isEmpty())
                secrets << jsonText(entry, "token");
        }
        for (const Row& row : all) {
            const QString stored = row.xmlInvoice() + row.xmlResponse() + row.message() + row.transactionId();
            for (const QString& secret : secrets)
                QVERIFY2(!stored.contains(secret, Qt::CaseInsensitive), qPrintable(QString::number(row.getId())));
        }
        for (const QString& secret : secrets)
            QVERIFY(!senderOutput.contains(secret, Qt::CaseInsensitive));
    }
};

TB_REGISTER_TEST(ReportingAcceptanceTest)
#include "tst_ReportingAcceptance.moc"
