// A workstation's background sender for the reporting scenario: opens the database named in its
// arguments, speaks to the tax authority's stand-in as a test account and runs the sender thread
// until it is killed.
//
//   tst_sender_runner DRIVER HOST PORT DATABASE USER ACCOUNT LEASE GRACE POLL PAUSE BACKOFF DEADLINE
// (milliseconds; ACCOUNT indexes tests/data/navstandin/accounts.json). The database password
// comes in the environment (TB_ACTOR_PASSWORD). Prints "started" and the owner id it works under.
//
//   tst_sender_runner --identity
// prints the owner id of this run and ends (the workstation's identity across restarts).
#include "NavStandIn.h"

#include "SampleInvoiceBuilder.h"
#include "TB/app/Wiring.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/Vat.h"
#include "TB/reporting/NAVOnlineInvoiceThread.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList args = app.arguments();
    if (args.size() == 2 && args.at(1) == QLatin1String("--identity")) {
        std::printf("%s\n", qPrintable(TB::programInstanceId));
        return 0;
    }
    if (args.size() < 13) {
        std::fprintf(stderr, "setup: too few arguments\n");
        return 2;
    }
    TB::wireLayers();
    QString error;
    if (!TB::mainDbConnection.open(args.at(1), args.at(2), args.at(3).toInt(), args.at(4), args.at(5),
                                   qEnvironmentVariable("TB_ACTOR_PASSWORD"), QStringLiteral("QtTallowbridge"), error) ||
        !TB::reloadVatList(TB::mainDatabase(), error)) {
        std::fprintf(stderr, "setup: %s\n", qPrintable(error));
        return 2;
    }
    TB::settings.initPropertyCatalogue();
    TestServers::trustTestCa();
    const int deadline = args.at(12).toInt();
    NavStandIn::useAccount(NavStandIn::account(args.at(6).toInt()), qMin(deadline, 1000), deadline);
    TB::ReportingTimings timings;
    timings.leaseMs = args.at(7).toInt();
    timings.graceMs = args.at(8).toInt();
    timings.pollMs = args.at(9).toInt();
    timings.stepPauseMs = args.at(10).toInt();
    timings.backoffFirstMs = args.at(11).toInt();
    timings.backoffMaxMs = 4 * timings.backoffFirstMs;
    TB::setSeam(&TB::Seams::reporting, timings);

    TB::NAVOnlineInvoiceThread sender;
    sender.setInvoiceDataBuilder(sampleInvoiceBuilder);
    sender.start();
    std::printf("started %s\n", qPrintable(TB::programInstanceId));
    std::fflush(stdout);
    return app.exec();
}
