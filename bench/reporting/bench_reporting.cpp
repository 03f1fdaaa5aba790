// Times the background sender against the tax authority's stand-in answering after 20 ms, on
// PostgreSQL, with no pause between steps: 500 queued invoices, the first half drained by one
// sender, the second by two at once. Per step it reports the whole time, the time spent waiting
// for the service (token exchange, manageInvoice, first status query) and the rest, the local
// work (load, build, claim, write). Needs the test servers:
//   source scripts/dbservers.sh start; source scripts/netservers.sh start; build/bin/bench_reporting
#include "NavStandIn.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SampleInvoiceBuilder.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/reporting/ReportingSender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int invoiceCount = 500;

struct Timings
{
    QList<double> stepMs;
    QList<double> networkMs;
    QList<double> localMs;
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Steps until no row is due; collects the figures of the steps that sent an invoice.
void drain(TB::ReportingSender& sender, Timings& timings, QMutex& mutex)
{
    for (;;) {
        const TB::SenderStep step = sender.step();
        if (step.action == TB::SenderStep::Action::Idle)
            return;
        if (step.action != TB::SenderStep::Action::Sent)
            continue;
        QMutexLocker lock(&mutex);
        timings.stepMs << step.elapsedNs / 1e6;
        timings.networkMs << step.networkNs / 1e6;
        timings.localMs << (step.elapsedNs - step.networkNs) / 1e6;
    }
}

bool queue(const QList<int>& ids)
{
    for (int id : ids) {
        TB::NAVOnlineInvoice row;
        row.setId(id);
        row.setProgramInstance(QStringLiteral("-"));
        row.setStatus(TB::NAVOnlineInvoice::statusCreated);
        row.setValidUntil(TB::currentDateTime().addSecs(-1));
        QString error;
        if (!row.insertToDB(TB::mainDatabase(), error)) {
            std::fprintf(stderr, "queue: %s\n", qPrintable(error));
            return false;
        }
    }
    return true;
}

void print(const char* title, const Timings& t, double wallMs, int invoices)
{
    std::printf("%-22s %4d invoices %8.0f ms  %6.1f invoices/s | step median %6.1f ms, service %6.1f ms, local %5.1f ms "
                "(local max %5.1f ms)\n",
                title, invoices, wallMs, invoices * 1000.0 / wallMs, median(t.stepMs), median(t.networkMs), median(t.localMs),
                t.localMs.isEmpty() ? 0.0 : *std::max_element(t.localMs.cbegin(), t.localMs.cend()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const QString missing = TestServers::missing({"TB_NAVSTANDIN_URL", "TB_TEST_CA", "TB_PSQL_HOST"});
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 2;
    }
    resetGlobals();
    TestServers::trustTestCa();
    Docs::setUpCompany();
    if (!Docs::useDatabase(QStringLiteral("QPSQL"))) {
        std::fprintf(stderr, "PostgreSQL cannot be reached\n");
        return 2;
    }
    // The invoices are saved on their issue day; the service and the leases run on the real clock.
    QList<int> ids;
    for (int i = 0; i < invoiceCount; ++i) {
        TB::Document document = Docs::invoice(2);
        if (!Docs::save(document))
            return 1;
        ids << document.getId();
    }
    TB::setClock(nullptr);

    const QJsonObject account = NavStandIn::account(1);
    NavStandIn::useAccount(account);
    NavStandIn standIn;
    standIn.setLogin(account.value(QStringLiteral("login")).toString());
    standIn.reset();
    standIn.addFault({{"kind", "latency"}, {"operation", "*"}, {"count", 0}, {"ms", 20}});
    TB::setInvoiceDataBuilder(sampleInvoiceBuilder);
    TB::ReportingTimings timings;
    timings.stepPauseMs = 0;
    timings.pollMs = 0;
    TB::ReportingTimings::set(timings);

    QMutex mutex;
    const int half = invoiceCount / 2;
    // One sender.
    if (!queue(ids.mid(0, half)))
        return 1;
    Timings one;
    QElapsedTimer clock;
    clock.start();
    {
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        drain(sender, one, mutex);
    }
    const double oneMs = clock.elapsed();

    // Two senders, each with a connection and an identity of its own.
    if (!queue(ids.mid(half)))
        return 1;
    Timings two;
    clock.restart();
    QList<QThread*> threads;
    for (int i = 0; i < 2; ++i) {
        threads << QThread::create([&two, &mutex, i] {
            const QString name = QStringLiteral("bench-sender-%1").arg(i);
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(TB::mainDbConnection.connectionName(), name);
                db.open();
                TB::ReportingSender sender(name, false, QUuid::createUuid().toString());
                drain(sender, two, mutex);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        threads.last()->start();
    }
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    const double twoMs = clock.elapsed();

    // Every invoice reported once, and finished.
    int processed = 0;
    for (const QJsonObject& entry : standIn.ledger()) {
        if (entry.value(QStringLiteral("operation")).toString() == QLatin1String("manageInvoice") &&
            entry.value(QStringLiteral("processed")).toBool())
            ++processed;
    }
    const int done = Docs::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA WHERE FSTATUSZ = ?"),
                                 {TB::NAVOnlineInvoice::statusDone})
                         .toInt();
    print("one sender", one, oneMs, half);
    print("two senders", two, twoMs, invoiceCount - half);
    std::printf("speed-up of two senders: %.2f; manageInvoice processed %d, rows DONE %d of %d\n",
                (oneMs / half) / (twoMs / (invoiceCount - half)), processed, done, invoiceCount);
    standIn.reset();
    TB::setInvoiceDataBuilder(nullptr);
    Docs::tearDown();
    return processed == invoiceCount && done == invoiceCount ? 0 : 1;
}
