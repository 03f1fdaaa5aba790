// Opening the document lists window on 100,000 invoices with 300,000 lines, to its first painted
// page, against a bare QTableView with a QSqlQueryModel of the same SQL and bound values, and how
// often the window ran its query; the itemized export of all of them against one forward-only
// query writing the same raw fields (and its growth from a tenth of the invoices, and the peak
// memory one export adds, measured in a process of its own that has read nothing big before:
// this program started again on the same database); the document search of all of them against a bare loop filling the same
// table. Runs on a SQLite file and, when the test servers are named in the environment (source scripts/dbservers.sh start), on
// PostgreSQL. The runs of a figure and its baseline take turns; each shows its median and range, and each ratio its goal, OVER
// where it is past it. Usage: bench_lists [--short] [count]
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "InvoiceSeed.h"
#include "Measures.h"
#include "ShortMode.h"
#include "TB/foundation/DBConnection.h"
#include "TB/listframework/gui/SearchWidget.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/DocumentSqlQueryModel.h"
#include "TB/lists/ItemizedExport.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/lists/gui/DocumentSearchDlg.h"
#include "TB/masterdata/Vat.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

int rounds = 5;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// "median (fastest-slowest)" of the runs.
QString spread(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return QStringLiteral("%1 ms (%2-%3)")
        .arg(values.at(values.size() / 2), 0, 'f', 0)
        .arg(values.first(), 0, 'f', 0)
        .arg(values.last(), 0, 'f', 0);
}

const char* overMark(double ratio, double goal) { return ratio <= goal ? "" : "  OVER"; }

// From nothing to the first page painted.
double openWindow(int& reads)
{
    QElapsedTimer timer;
    timer.start();
    QMdiArea area;
    auto* window = new TB::DocumentListsDlg;
    QSignalSpy resets(&window->modelOf(TB::DocumentListQuery::ClosedInvoices), &QAbstractItemModel::modelReset);
    area.addSubWindow(window);
    area.resize(1280, 700);
    area.show();
    window->showMaximized();
    area.setActiveSubWindow(window);
    while (!window->tvClosedInvoices->model())
        QApplication::processEvents();
    window->tvClosedInvoices->viewport()->repaint();
    const double elapsed = timer.nsecsElapsed() / 1e6;
    QApplication::processEvents();
    reads = resets.count();
    return elapsed;
}

double openBare()
{
    QElapsedTimer timer;
    timer.start();
    TB::DocumentListQuery::Filter filter;
    const QDate today = TB::currentDateTime().date();
    filter.createdFrom = today.addMonths(-6);
    filter.createdTo = today;
    filter.today = today;
    QSqlQuery query(TB::mainDatabase());
    QString error;
    if (!TB::DocumentListQuery::buildWhere(query, filter, error) || !query.exec()) {
        std::fprintf(stderr, "bare: %s %s\n", qPrintable(error), qPrintable(query.lastError().text()));
        return -1;
    }
    QSqlQueryModel model;
    model.setQuery(std::move(query));
    QTableView view;
    view.resize(1280, 700);
    view.setModel(&model);
    view.show();
    view.viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

TB::DocumentListQuery::Filter closedInvoices(int limitToNewest = 0)
{
    TB::DocumentListQuery::Filter filter;
    const QDate today = TB::currentDateTime().date();
    // A tenth of the seeded days holds a tenth of the invoices.
    filter.createdFrom = limitToNewest ? today.addDays(-(limitToNewest - 1)) : today.addMonths(-6);
    filter.createdTo = today;
    filter.today = today;
    return filter;
}

double exportItemized(const QString& name, int days, double* peakGrowth = nullptr)
{
    const double before = Bench::statusMegabytes("VmRSS:");
    resetPeak();
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(TB::mainDatabase());
    query.setForwardOnly(true);
    QString error;
    if (!TB::DocumentListQuery::buildWhere(query, closedInvoices(days), error) || !query.exec() ||
        !TB::ItemizedExport::write(TB::mainDatabase(), query, name, QLatin1Char(';'), error)) {
        std::fprintf(stderr, "export: %s\n", qPrintable(error));
        return -1;
    }
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (peakGrowth)
        *peakGrowth = Bench::statusMegabytes("VmHWM:") - before;
    return elapsed;
}

// One forward-only query of the same invoices' heads and lines, their raw fields written.
double exportBare(const QString& name)
{
    QElapsedTimer timer;
    timer.start();
    const TB::DocumentListQuery::Filter filter = closedInvoices();
    QSqlQuery query(TB::mainDatabase());
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT H.FSZSZAM, H.FMEGRENDELES, H.FVEVONEV, H.FKIALLDATUM, H.FTELJDATUM, H.FFIZDATUM, H.FFIZMOD, "
        "H.FVALUTAKOD, H.FTIPUS, H.FSTORNOSZLA, L.FTETELKOD, L.FNEV, L.FEGYSEG, L.FMENNY, L.FEGYSEGAR, L.FKEDVEZMENY, "
        "L.FAFA FROM TBIZONYLATFEJ H JOIN TBIZONYLATTETEL L ON L.FBIZONYLATFEJ = H.FAZONOSITO "
        "WHERE H.FBIZTIP = 1 AND H.FSZSZAM > 0 AND H.FKIALLDATUM >= ? AND H.FKIALLDATUM < ? "
        "ORDER BY H.FSZEV DESC, H.FSZSZAM DESC, L.FAFA DESC, L.FAZONOSITO"));
    query.addBindValue(filter.createdFrom);
    query.addBindValue(filter.createdTo.addDays(1));
    if (!query.exec()) {
        std::fprintf(stderr, "bare export: %s\n", qPrintable(query.lastError().text()));
        return -1;
    }
    QSaveFile file(name);
    file.open(QIODevice::WriteOnly);
    QString chunk;
    int rows = 0;
    while (query.next()) {
        QStringList fields;
        for (int column = 0; column < 17; ++column)
            fields << query.value(column).toString();
        chunk += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
        if (++rows % 1500 == 0) {
            file.write(chunk.toUtf8());
            chunk.clear();
        }
    }
    file.write(chunk.toUtf8());
    file.commit();
    return timer.nsecsElapsed() / 1e6;
}

// The database of the main connection, handed to this program started again.
const char* const databaseVariables[] = {"TB_BENCH_LISTS_DRIVER", "TB_BENCH_LISTS_HOST", "TB_BENCH_LISTS_PORT",
                                         "TB_BENCH_LISTS_NAME",   "TB_BENCH_LISTS_USER", "TB_BENCH_LISTS_PASSWORD"};

// The peak memory one itemized export of all the invoices adds, in MB, measured by this program
// started again on the same database; -1 after a line on what failed.
double exportGrowthAlone(const QString& folder)
{
    const QSqlDatabase& db = TB::mainDatabase();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QStringList values{db.driverName(),   db.hostName(), QString::number(db.port()),
                             db.databaseName(), db.userName(), db.password()};
    for (int i = 0; i < values.size(); ++i)
        environment.insert(QLatin1String(databaseVariables[i]), values.at(i));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--export-memory"), folder});
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "the export's memory was not measured\n");
        process.kill();
        process.waitForFinished();
        return -1;
    }
    return process.readAllStandardOutput().trimmed().toDouble();
}

class OpenSearch : public TB::DocumentSearchDlg
{
public:
    using TB::DocumentSearchDlg::fillResultTable;
};

double searchAll(int& rows)
{
    OpenSearch search;
    search.init();
    QElapsedTimer timer;
    timer.start();
    search.fillResultTable();
    rows = search.searchWidget->twResult->rowCount();
    return timer.nsecsElapsed() / 1e6;
}

// The same 21 cells per hit from one query and the stored totals of a bare loop.
double searchBare()
{
    TB::SearchWidget panel;
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(TB::mainDatabase());
    query.setForwardOnly(true);
    query.exec(QStringLiteral("SELECT FBIZTIP, FSZEV, FSZSZAM, FVEVONEV, FTELJDATUM, FKIALLDATUM, FFIZDATUM, FFIZMOD, "
                              "FVALUTA, FTIPUS, FSTORNOSZLA, FSTORNOKIALLDATUM, FSTATUS, FPELDANY, FNYOMTATVA, FIDO, FUSER, "
                              "FAZONOSITO, FSZSZAMELOTAG FROM TBIZONYLATFEJ ORDER BY FBIZTIP, FSZEV, FSZSZAM"));
    QList<QVariantList> heads;
    while (query.next()) {
        QVariantList values;
        for (int column = 0; column < 19; ++column)
            values << query.value(column);
        heads << values;
    }
    QTableWidget* table = panel.twResult;
    table->setSortingEnabled(false);
    table->setUpdatesEnabled(false);
    table->setColumnCount(21);
    panel.initResultRows(int(heads.size()) + 1);
    for (int row = 0; row < heads.size(); ++row)
        for (int column = 0; column < 21; ++column)
            panel.setResultItem(row, column, heads.at(row).value(column < 19 ? column : 0).toString(),
                                column >= 8 && column <= 10 ? QVariant(1.0) : QVariant());
    table->setUpdatesEnabled(true);
    return timer.nsecsElapsed() / 1e6;
}

bool benchmark(const QString& driver, int count)
{
    if (!Docs::useDatabase(driver)) {
        std::printf("%s: skipped (not reachable)\n", qPrintable(driver));
        return true;
    }
    QElapsedTimer seeding;
    seeding.start();
    if (!Bench::seedInvoices(count))
        return false;
    std::printf("%s: %d invoices with %d lines seeded in %.1f s\n", qPrintable(driver), count, 3 * count,
                seeding.elapsed() / 1000.0);
    QList<double> window, bare;
    int reads = 0;
    for (int round = 0; round < rounds; ++round) {
        bare << openBare();
        window << openWindow(reads);
        if (reads != 1)
            std::printf("  round %d: the window read its list %d times\n", round, reads);
    }
    const double openRatio = median(window) / median(bare);
    std::printf("  open to first page: window %s, bare view %s, ratio %.2f (goal <= 2), list read %d time(s)%s\n",
                qPrintable(spread(window)), qPrintable(spread(bare)), openRatio, reads, overMark(openRatio, 2));

    QTemporaryDir dir;
    double growth = 0;
    const double tenth = exportItemized(dir.filePath(QStringLiteral("tenth.csv")), 15);
    QList<double> exports, raws, searches, bareSearches;
    int rows = 0;
    for (int round = 0; round < rounds; ++round) {
        raws << exportBare(dir.filePath(QStringLiteral("raw.csv")));
        exports << exportItemized(dir.filePath(QStringLiteral("all.csv")), 0);
    }
    growth = exportGrowthAlone(dir.path());
    if (growth < 0)
        return false;
    for (int round = 0; round < rounds; ++round) {
        bareSearches << searchBare();
        searches << searchAll(rows);
    }
    const double exportRatio = median(exports) / median(raws);
    const double growthRatio = median(exports) / tenth;
    std::printf("  itemized export: %s, bare query %s, ratio %.2f (goal <= 2.5)%s; a tenth %.0f ms, growth %.1fx (goal <= 12)%s; "
                "peak memory growth %.1f MB (goal <= 150)%s\n",
                qPrintable(spread(exports)), qPrintable(spread(raws)), exportRatio, overMark(exportRatio, 2.5), tenth,
                growthRatio, overMark(growthRatio, 12), growth, overMark(growth, 150));
    const double searchRatio = median(searches) / median(bareSearches);
    std::printf("  document search, %d rows: %s, bare loop %s, ratio %.2f (goal <= 3)%s\n", rows, qPrintable(spread(searches)),
                qPrintable(spread(bareSearches)), searchRatio, overMark(searchRatio, 3));
    return true;
}

}

int main(int argc, char** argv)
{
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const QStringList arguments = app.arguments();
    const bool exportMemory = arguments.size() > 2 && arguments.at(1) == QLatin1String("--export-memory");
    const int count = shortMode ? 1000 : argc > 1 && !exportMemory ? QByteArray(argv[1]).toInt() : 100000;
    if (shortMode)
        rounds = 1;
    resetGlobals();
    Docs::setUpCompany();
    TB::setSeam(&TB::Seams::clock, [] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
    if (exportMemory) {
        // One export in this process, on the database the first run seeded: what it adds.
        QStringList values;
        for (const char* name : databaseVariables)
            values << qEnvironmentVariable(name);
        QString error;
        if (!TB::mainDbConnection.open(values.at(0), values.at(1), values.at(2).toInt(), values.at(3), values.at(4), values.at(5),
                                       QStringLiteral("QtTallowbridge"), error) ||
            !TB::reloadVatList(TB::mainDatabase(), error)) {
            std::fprintf(stderr, "export memory: %s\n", qPrintable(error));
            Docs::tearDown();
            return 1;
        }
        double growth = 0;
        const bool exported = exportItemized(QDir(arguments.at(2)).filePath(QStringLiteral("alone.csv")), 0, &growth) >= 0;
        if (exported)
            std::printf("%.1f\n", growth);
        Docs::tearDown();
        return exported ? 0 : 1;
    }
    bool good = true;
    for (const QString& driver : {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL")})
        good = benchmark(driver, count) && good;
    Docs::tearDown();
    return good ? 0 : 1;
}
