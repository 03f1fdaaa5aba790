// Times the background sender against the tax authority's stand-in answering after 20 ms, on
// PostgreSQL, with no pause between steps. Rounds alternate two runs on one kept access manager:
// the sender reporting 25 queued invoices (claim, load, build, sign, post, read, write, first
// status query), and the bare baseline posting the same request bytes three times per invoice and
// reading the answer bytes, nothing else. Per invoice it prints the process CPU time (all threads,
// network and database waits excluded) and the wall time, median and range over the rounds; per
// step the local work (everything but the waits for the service's answers); the sender's CPU per
// invoice has its goal (10 ms), OVER marks a median past it. Then two senders
// report 250 more at once. The load average is printed before and after. Pin it:
//   source scripts/dbservers.sh start; source scripts/netservers.sh start
//   taskset -c 2,3 build/bin/bench_reporting [--short] [rounds]
// Without the servers named it ends with code 77 (skipped).
#include "NavStandIn.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SampleInvoiceBuilder.h"
#include "ShortMode.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/reporting/ReportingSender.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int perRound = 25;

struct Figures
{
    QList<double> values;
    void add(double value) { values << value; }
    double median() const
    {
        if (values.isEmpty())
            return 0;
        QList<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const qsizetype n = sorted.size();
        return n % 2 ? sorted.at(n / 2) : (sorted.at(n / 2 - 1) + sorted.at(n / 2)) / 2;
    }
    double min() const { return values.isEmpty() ? 0 : *std::min_element(values.cbegin(), values.cend()); }
    double max() const { return values.isEmpty() ? 0 : *std::max_element(values.cbegin(), values.cend()); }
};

// The CPU time of the whole process (every thread), in ms.
double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void printLoad(const char* when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

// goal: the median's goal (0: shown for comparison); OVER where the median is past it.
void print(const char* title, const Figures& f, const char* unit, double goal = 0)
{
    const QString goalText = goal > 0 ? QStringLiteral("  goal <= %1 %2%3")
                                            .arg(goal)
                                            .arg(QLatin1String(unit))
                                            .arg(f.median() <= goal ? QString() : QStringLiteral("  OVER"))
                                      : QString();
    std::printf("%-34s median %7.2f %s  range %7.2f - %7.2f  (%lld runs)%s\n", title, f.median(), unit, f.min(), f.max(),
                static_cast<long long>(f.values.size()), qPrintable(goalText));
}

struct StepFigures
{
    Figures localMs;
    Figures serviceMs;
};

// Steps until no row is due; collects the figures of the steps that sent an invoice.
int drain(TB::ReportingSender& sender, StepFigures* steps, QMutex& mutex)
{
    int sent = 0;
    for (;;) {
        const TB::SenderStep step = sender.step();
        if (step.action == TB::SenderStep::Action::Idle)
            return sent;
        if (step.action != TB::SenderStep::Action::Sent)
            continue;
        ++sent;
        if (!steps)
            continue;
        QMutexLocker lock(&mutex);
        steps->serviceMs.add(step.networkNs / 1e6);
        steps->localMs.add((step.elapsedNs - step.networkNs) / 1e6);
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

// The bare transport: the given bytes posted as the client posts them, the answer read whole.
void postBare(QNetworkAccessManager& manager, const QUrl& url, const QByteArray& body)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml"));
    request.setRawHeader("accept", "application/xml");
    QNetworkReply* reply = manager.post(request, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    reply->readAll();
    delete reply;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QApplication app(argc, argv);
    const int rounds = shortMode ? 1 : argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const QString missing = TestServers::missing({"TB_NAVSTANDIN_URL", "TB_TEST_CA", "TB_PSQL_HOST"});
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(missing));
        return 77;
    }
    printLoad("at start");
    resetGlobals();
    TestServers::trustTestCa();
    Docs::setUpCompany();
    if (!Docs::useDatabase(QStringLiteral("QPSQL"))) {
        std::fprintf(stderr, "PostgreSQL cannot be reached\n");
        return 2;
    }
    const int invoiceCount = 2 * rounds * perRound;
    // The invoices are saved on their issue day; the service and the leases run on the real clock.
    QList<int> ids;
    for (int i = 0; i < invoiceCount; ++i) {
        TB::Document document = Docs::invoice(2);
        if (!Docs::save(document))
            return 1;
        ids << document.getId();
    }
    TB::resetSeam(&TB::Seams::clock);

    // An account of its own: CTest runs the benchmark beside the reporting tests on the same
    // stand-in, and its faults and resets are scoped to the account.
    const QJsonObject account = NavStandIn::account(6);
    NavStandIn::useAccount(account);
    NavStandIn standIn;
    standIn.setLogin(account.value(QStringLiteral("login")).toString());
    standIn.reset();
    standIn.addFault({{"kind", "latency"}, {"operation", "*"}, {"count", 0}, {"ms", 20}});
    TB::ReportingTimings timings;
    timings.stepPauseMs = 0;
    timings.pollMs = 0;
    TB::setSeam(&TB::Seams::reporting, timings);

    QMutex mutex;
    // One sender for all rounds, as the background thread keeps one for its life.
    TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
    sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
    QNetworkAccessManager bareManager;
    // The requests of one reported invoice, as sent: the baseline posts copies of them (the
    // service refuses a repeated request id after reading it, which costs this side nothing).
    QList<QPair<QUrl, QByteArray>> bareRequests;
    Figures senderCpu, senderWall, bareCpu, bareWall;
    StepFigures steps;
    int reported = 0;
    for (int round = 0; round < rounds; ++round) {
        const auto runSender = [&] {
            if (!queue(ids.mid(round * perRound, perRound)))
                std::exit(1);
            const int seqBefore = standIn.ledger().isEmpty() ? 0 : standIn.ledger().last().value(QStringLiteral("seq")).toInt();
            QElapsedTimer wall;
            wall.start();
            const double cpu = processCpuMs();
            const int sent = drain(sender, &steps, mutex);
            senderCpu.add((processCpuMs() - cpu) / std::max(1, sent));
            senderWall.add(wall.nsecsElapsed() / 1e6 / std::max(1, sent));
            reported += sent;
            if (bareRequests.isEmpty()) {
                for (const QJsonObject& entry : standIn.ledger(seqBefore)) {
                    bareRequests.append({QUrl(NavStandIn::url() + QStringLiteral("invoiceService/v3/") +
                                              entry.value(QStringLiteral("operation")).toString()),
                                         entry.value(QStringLiteral("request")).toString().toUtf8()});
                    if (bareRequests.size() == 3)
                        break;
                }
            }
        };
        const auto runBare = [&] {
            if (bareRequests.isEmpty())
                return;
            QElapsedTimer wall;
            wall.start();
            const double cpu = processCpuMs();
            for (int i = 0; i < perRound; ++i) {
                for (const auto& request : bareRequests)
                    postBare(bareManager, request.first, request.second);
            }
            bareCpu.add((processCpuMs() - cpu) / perRound);
            bareWall.add(wall.nsecsElapsed() / 1e6 / perRound);
        };
        // Alternating, and in turn first, so that neither profits from what the other warmed.
        if (round % 2) {
            runBare();
            runSender();
        } else {
            runSender();
            runBare();
        }
    }

    // Two senders at once, each with a connection, an identity and an access manager of its own.
    const int half = invoiceCount / 2;
    if (!queue(ids.mid(half)))
        return 1;
    QElapsedTimer clock;
    clock.start();
    const double cpuBefore = processCpuMs();
    QList<QThread*> threads;
    QAtomicInt sentByTwo;
    for (int i = 0; i < 2; ++i) {
        threads << QThread::create([&sentByTwo, &mutex, i] {
            const QString name = QStringLiteral("bench-sender-%1").arg(i);
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(TB::mainDbConnection.connectionName(), name);
                db.open();
                TB::ReportingSender sender(name, false, QUuid::createUuid().toString());
                sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
                sentByTwo.fetchAndAddRelaxed(drain(sender, nullptr, mutex));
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
    const double twoCpu = processCpuMs() - cpuBefore;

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
    std::printf("%d rounds of %d invoices, the sender and the bare baseline alternating\n", rounds, perRound);
    // The sender's own work per invoice, network and database waits left out.
    print("sender: CPU per invoice", senderCpu, "ms", 10);
    print("bare posts: CPU per invoice", bareCpu, "ms");
    print("sender: wall per invoice", senderWall, "ms");
    print("bare posts: wall per invoice", bareWall, "ms");
    print("sender step: local work", steps.localMs, "ms");
    print("sender step: waiting for answers", steps.serviceMs, "ms");
    const int two = sentByTwo.loadRelaxed();
    std::printf("two senders: %d invoices in %.0f ms, %.1f invoices/s, CPU %.2f ms per invoice\n", two, twoMs,
                two * 1000.0 / std::max(1.0, twoMs), twoCpu / std::max(1, two));
    std::printf("manageInvoice processed %d, rows DONE %d, of %d\n", processed, done, invoiceCount);
    printLoad("at end");
    standIn.reset();
    TB::resetSeam(&TB::Seams::reporting);
    Docs::tearDown();
    return processed == invoiceCount && done == invoiceCount && reported + two == invoiceCount ? 0 : 1;
}
