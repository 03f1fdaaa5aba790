// Opening the document lists window on 100,000 invoices with 300,000 lines, to its first painted
// page, against a bare QTableView with a QSqlQueryModel of the same SQL and bound values; and how
// often the window ran its query. Runs on a SQLite file and, when the test servers are named in
// the environment (source scripts/dbservers.sh start), on PostgreSQL. Usage: bench_lists [count]
#include "DocumentFixture.h"
#include "TestSupport.h"

#include "TB/foundation/DBConnection.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/DocumentSqlQueryModel.h"
#include "TB/lists/gui/DocumentListsDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMdiArea>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int rounds = 5;

// The columns of a table but its key and the named ones, joined for a copying INSERT.
QStringList columnsBut(const QString& table, const QStringList& excluded)
{
    QStringList columns;
    QSqlRecord record = TB::mainDatabase().record(table);
    if (record.isEmpty())
        record = TB::mainDatabase().record(table.toLower());
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i).toUpper();
        if (name != QLatin1String("FAZONOSITO") && !excluded.contains(name))
            columns << name;
    }
    return columns;
}

bool run(QSqlQuery& query)
{
    if (query.exec())
        return true;
    std::fprintf(stderr, "seed: %s\n", qPrintable(query.lastError().text()));
    return false;
}

// Copies one saved invoice with 3 lines count times: serial numbers 2.., issue dates spread over
// the last five months.
bool seed(int count)
{
    TB::Document model = Docs::invoice(3);
    if (!Docs::save(model))
        return false;
    const QStringList heads = columnsBut(QStringLiteral("TBIZONYLATFEJ"), {QStringLiteral("FSZSZAM"), QStringLiteral("FKIALLDATUM")});
    const QStringList lines = columnsBut(QStringLiteral("TBIZONYLATTETEL"), {QStringLiteral("FBIZONYLATFEJ")});
    TB::DBConnection::Transaction transaction(TB::mainDbConnection);
    QSqlQuery head(TB::mainDatabase());
    QSqlQuery line(TB::mainDatabase());
    const bool returning = TB::mainDbConnection.kind() && TB::mainDbConnection.kind()->driver == QLatin1String("QIBASE");
    if (!head.prepare(QStringLiteral("INSERT INTO TBIZONYLATFEJ (") + heads.join(QLatin1Char(','))
                      + QStringLiteral(", FSZSZAM, FKIALLDATUM) SELECT ") + heads.join(QLatin1Char(','))
                      + QStringLiteral(", ?, ? FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?")
                      + (returning ? QStringLiteral(" RETURNING FAZONOSITO") : QString()))
        || !line.prepare(QStringLiteral("INSERT INTO TBIZONYLATTETEL (") + lines.join(QLatin1Char(','))
                         + QStringLiteral(", FBIZONYLATFEJ) SELECT ") + lines.join(QLatin1Char(','))
                         + QStringLiteral(", ? FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = ?"))) {
        std::fprintf(stderr, "seed: %s %s\n", qPrintable(head.lastError().text()), qPrintable(line.lastError().text()));
        return false;
    }
    const QDate today = TB::currentDateTime().date();
    for (int i = 0; i < count - 1; ++i) {
        head.addBindValue(i + 2);
        head.addBindValue(today.addDays(-(i % 150)));
        head.addBindValue(model.getId());
        if (!run(head))
            return false;
        const QVariant id = returning && head.next() ? head.value(0) : head.lastInsertId();
        line.addBindValue(id);
        line.addBindValue(model.getId());
        if (!run(line))
            return false;
    }
    return transaction.commit();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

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

bool benchmark(const QString& driver, int count)
{
    if (!Docs::useDatabase(driver)) {
        std::printf("%s: not reachable, skipped\n", qPrintable(driver));
        return true;
    }
    QElapsedTimer seeding;
    seeding.start();
    if (!seed(count))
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
    std::printf("  open to first page: window %.1f ms, bare view %.1f ms, ratio %.2f (limit 2), list read %d time(s)\n",
                median(window), median(bare), median(window) / median(bare), reads);
    return true;
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    resetGlobals();
    Docs::setUpCompany();
    TB::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
    bool good = true;
    for (const QString& driver : {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL")})
        good = benchmark(driver, count) && good;
    Docs::tearDown();
    return good ? 0 : 1;
}
