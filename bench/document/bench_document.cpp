// Times the document model against bare statements doing the same database work: the first
// final save of a 100-line invoice with 20 remark lines and the re-save of a draft against the
// same INSERTs, prepared and run in one transaction with QSqlQuery alone, and a load with lines
// and remarks against the same three SELECTs. Runs on a SQLite file on disk and on one in memory
// (/dev/shm), where the commit costs next to nothing and the program's own work shows, and, when
// the test servers are named in the environment (source scripts/dbservers.sh start), on
// PostgreSQL. Then, on each of the four kinds, the same first final save into a table of 100,000
// invoices of the same type and year (with a line each) against the save into a fresh table,
// first before the database has statistics of the tables (as after a bulk import), then after it
// gathered them: a save must not grow slower with the business's history. Before that it shows
// how PostgreSQL without statistics plans the numbering's statement.
// Each figure is printed with its goal, median and range; OVER marks a median past its goal.
// Usage: taskset -c 2,3 bench_document [--short] [rounds]
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "Measures.h"
#include "ShortMode.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/Vat.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int lineCount = 100;
constexpr int remarkCount = 20;
int rounds = 41;
int historyInvoices = 100000;

// The stored 27 % rate of the database benchmarked.
int standardRate = -1;

TB::Document invoiceOf(int lines)
{
    TB::Document document = Docs::invoice(lines);
    for (TB::DocumentItem& line : document.items())
        line.vat().setId(standardRate);
    return document;
}

TB::Document makeInvoice()
{
    TB::Document document = invoiceOf(lineCount);
    for (int i = 0; i < lineCount; i += lineCount / remarkCount)
        document.items()[i].setRemarkLines({QStringLiteral("Megjegyzés a(z) %1. tételhez").arg(i)});
    return document;
}

bool ok(bool result, const QSqlQuery& query)
{
    if (!result)
        std::fprintf(stderr, "bare statement: %s\n", qPrintable(query.lastError().text()));
    return result;
}

// A stored row's values by placeholder (FNEV as ":NEV", FUSER as ":USER"), to bind the bare
// statements with exactly the values the model writes.
QHash<QString, QVariant> rowValues(const QString& table, const QString& key, int id)
{
    QSqlQuery query(TB::mainDatabase());
    query.exec(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3").arg(table, key).arg(id));
    QHash<QString, QVariant> values;
    if (!query.next())
        return values;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        values.insert(QLatin1Char(':') + record.fieldName(i).toUpper().mid(1), query.value(i));
    return values;
}

QStringList placeholdersOf(const QString& statement)
{
    QStringList names;
    static const QRegularExpression pattern(QStringLiteral(":[A-Z0-9_]+"));
    for (const QRegularExpressionMatch& match : pattern.globalMatch(statement))
        names << match.captured();
    return names;
}

struct Bare
{
    QString headerInsert;
    QString lineInsert;
    QString remarkInsert;
    QHash<QString, QVariant> header;
    QHash<QString, QVariant> line;
    int serial = 100000;
};

QVariant newKey(QSqlQuery& query) { return TB::mainDbConnection.kind()->newId(query); }

// What a save writes, with nothing else: header, lines with their new ids, remark rows.
bool bareSave(Bare& bare)
{
    QSqlDatabase& db = TB::mainDatabase();
    if (!db.transaction())
        return false;
    QSqlQuery header(db), line(db), remark(db);
    bool good = ok(header.prepare(bare.headerInsert), header) && ok(line.prepare(bare.lineInsert), line) &&
                ok(remark.prepare(bare.remarkInsert), remark);
    if (good) {
        // Numbers of a year of their own, apart from the model's.
        ++bare.serial;
        for (const QString& name : placeholdersOf(bare.headerInsert))
            header.bindValue(name, name == QLatin1String(":SZSZAM") ? QVariant(bare.serial)
                                   : name == QLatin1String(":SZEV") ? QVariant(1999)
                                                                    : bare.header.value(name));
        good = ok(header.exec(), header);
    }
    const QVariant headerId = good ? newKey(header) : QVariant();
    const QStringList lineNames = placeholdersOf(bare.lineInsert);
    for (int i = 0; good && i < lineCount; ++i) {
        for (const QString& name : lineNames)
            line.bindValue(name, name == QLatin1String(":BIZONYLATFEJ") ? headerId : bare.line.value(name));
        good = ok(line.exec(), line);
        const QVariant lineId = good ? newKey(line) : QVariant();
        if (good && i % (lineCount / remarkCount) == 0) {
            remark.bindValue(QStringLiteral(":BIZONYLATTETEL"), lineId);
            remark.bindValue(QStringLiteral(":SOR"), QStringLiteral("Megjegyzés a(z) %1. tételhez").arg(i));
            remark.bindValue(QStringLiteral(":IDO"), QDateTime::currentDateTime());
            remark.bindValue(QStringLiteral(":USERID"), QStringLiteral("bench"));
            good = ok(remark.exec(), remark);
        }
    }
    if (!good) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// The three SELECTs of a load, every value read.
bool bareLoad(int id)
{
    QSqlDatabase& db = TB::mainDatabase();
    const QStringList statements{
        TB::Document::table().selectStatement(TB::Document::table().keyCondition()),
        TB::DocumentItem::table().selectStatement(
            QStringLiteral("WHERE FBIZONYLATFEJ IN (:H0) ORDER BY FAFA DESC, FAZONOSITO ASC")),
        QStringLiteral("SELECT FBIZONYLATTETEL, FSOR FROM TBIZTETELMEGJEGYZ WHERE FBIZONYLATTETEL IN"
                       " (SELECT FAZONOSITO FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ IN (:H0)) ORDER BY FAZONOSITO")};
    int touched = 0;
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!ok(query.prepare(statement), query))
            return false;
        query.bindValue(statement.contains(QLatin1String(":AZONOSITO")) ? QStringLiteral(":AZONOSITO") : QStringLiteral(":H0"),
                        id);
        if (!ok(query.exec(), query))
            return false;
        const int columns = query.record().count();
        while (query.next())
            for (int i = 0; i < columns; ++i)
                touched += query.value(i).isValid();
    }
    return touched > 0;
}

// The runs of the variants take turns, so that a slower moment of the disk or the server
// falls on all of them alike; each variant's median counts, its range is shown beside it.
struct Timing
{
    double median = 0;
    double fastest = 0;
    double slowest = 0;
};

QList<Timing> medianMs(const QList<std::function<bool()>>& variants)
{
    QList<QList<double>> times(variants.size());
    for (int round = 0; round < rounds; ++round) {
        for (int v = 0; v < variants.size(); ++v) {
            QElapsedTimer timer;
            timer.start();
            if (!variants.at(v)())
                return {};
            times[v] << timer.nsecsElapsed() / 1e6;
        }
    }
    QList<Timing> timings;
    for (QList<double>& list : times) {
        std::sort(list.begin(), list.end());
        timings << Timing{list.at(list.size() / 2), list.first(), list.last()};
    }
    return timings;
}

void report(const char* what, const Timing& model, const Timing& bare, double goal, const char* baseline = "bare")
{
    const double ratio = model.median / bare.median;
    std::printf("  %-34s %8.3f ms (%.3f-%.3f)   %s %8.3f ms (%.3f-%.3f)   ratio %5.2f (goal <= %.1f)%s\n", what, model.median,
                model.fastest, model.slowest, baseline, bare.median, bare.fastest, bare.slowest, ratio, goal,
                ratio <= goal ? "" : "  OVER");
}

using Bench::inMemory;
using Bench::loadAverage;
using Bench::TemporaryFolder;

// where: the folder of a SQLite file (empty: the system's temporary folder); firstSaveGoal: the
// goal of the first final save there.
bool benchmark(const QString& driver, const QString& title, const QString& where, double firstSaveGoal)
{
    const TemporaryFolder folder(where);
    QString skip, failure;
    auto database = TestDatabase::make(driver, TestDatabase::State::Current, skip, failure);
    if (!database) {
        if (!failure.isEmpty()) {
            std::printf("%s: %s\n", qPrintable(title), qPrintable(failure));
            return false;
        }
        std::printf("%s: skipped (%s)\n", qPrintable(title), qPrintable(skip));
        return true;
    }
    QString error;
    // A document is numbered with the company as stored.
    if ((standardRate = Docs::storePointedAt()) <= 0 || !storeSettings(TB::settings)) {
        std::printf("%s: the company's settings cannot be stored\n", qPrintable(driver));
        return false;
    }
    const TB::Document invoice = makeInvoice();

    // One save by the model gives the values the bare statements write.
    TB::Document first = invoice;
    if (!TB::Issuer::save(first, {false, false, false}, TB::mainDatabase(), error)) {
        std::printf("%s: %s\n", qPrintable(driver), qPrintable(error));
        return false;
    }
    Bare bare;
    const TB::DatabaseKind* kind = TB::mainDbConnection.kind();
    bare.headerInsert = TB::Document::table().insertStatement(kind);
    bare.lineInsert = TB::DocumentItem::table().insertStatement(kind);
    bare.remarkInsert = TB::DocumentItem::remarkInsertStatement();
    bare.header = rowValues(QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("FAZONOSITO"), first.getId());
    bare.line = rowValues(QStringLiteral("TBIZONYLATTETEL"), QStringLiteral("FAZONOSITO"), first.items().first().getId());

    TB::Document draft = invoice;
    TB::Issuer::save(draft, {true, false, false}, TB::mainDatabase(), error);
    const QList<Timing> saves = medianMs({[&] { return bareSave(bare); },
                                          [&] {
                                              TB::Document document = invoice;
                                              QString text;
                                              return TB::Issuer::save(document, {false, false, false}, TB::mainDatabase(), text);
                                          },
                                          [&] {
                                              QString text;
                                              return TB::Issuer::save(draft, {true, false, false}, TB::mainDatabase(), text);
                                          }});
    const QList<Timing> loads = medianMs({[&] { return bareLoad(first.getId()); },
                                          [&] {
                                              TB::Document document;
                                              QString text;
                                              return document.loadFromDB(first.getId(), true, true, TB::mainDatabase(), text);
                                          }});
    if (saves.isEmpty() || loads.isEmpty()) {
        std::printf("%s: a run failed\n", qPrintable(driver));
        return false;
    }
    std::printf("%s (median of %d runs, %d lines, %d remark lines)\n", qPrintable(title), rounds, lineCount, remarkCount);
    report("first final save", saves.at(1), saves.at(0), firstSaveGoal);
    report("re-save of a draft", saves.at(2), saves.at(0), 2.0);
    report("load with lines and remarks", loads.at(1), loads.at(0), 1.5);
    return true;
}

// The columns an INSERT of the table's model writes, key left out.
QString writtenColumns(const QString& insert)
{
    const int open = insert.indexOf(QLatin1Char('('));
    return insert.mid(open + 1, insert.indexOf(QLatin1Char(')'), open) - open - 1);
}

bool run(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!ok(query.prepare(sql), query))
        return false;
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    return ok(query.exec(), query);
}

// The tables a save writes.
const QStringList savedTables{QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("TBIZONYLATTETEL"),
                              QStringLiteral("TBIZTETELMEGJEGYZ")};

bool runAll(const QSqlDatabase& db, const QStringList& statements)
{
    QSqlQuery query(db);
    for (const QString& statement : statements)
        if (!ok(query.exec(statement), query))
            return false;
    return true;
}

// Keeps the database from gathering statistics of the saved tables by itself, as a server whose
// automatic upkeep is off or has not come round yet: PostgreSQL's autovacuum, MariaDB's
// recalculation after a bulk change. SQLite and Firebird gather none unasked.
bool withoutOwnStatistics(const QSqlDatabase& db)
{
    QStringList statements;
    for (const QString& table : savedTables) {
        if (db.driverName() == QLatin1String("QPSQL"))
            statements << QStringLiteral("ALTER TABLE %1 SET (autovacuum_enabled = false)").arg(table);
        else if (db.driverName() == QLatin1String("QMYSQL"))
            statements << QStringLiteral("ALTER TABLE %1 STATS_AUTO_RECALC = 0").arg(table);
    }
    return runAll(db, statements);
}

// Gathers the statistics of the saved tables, each kind by its own statement.
bool gatherStatistics(const QSqlDatabase& db)
{
    const QString driver = db.driverName();
    if (driver == QLatin1String("QSQLITE") || driver == QLatin1String("QPSQL"))
        return runAll(db, {QStringLiteral("ANALYZE")});
    if (driver == QLatin1String("QMYSQL"))
        return runAll(db, {QStringLiteral("ANALYZE TABLE ") + savedTables.join(QStringLiteral(", "))});
    // Firebird keeps the selectivity of each index, counted when the index was made.
    QSqlQuery indexes(db);
    if (!ok(indexes.exec(QStringLiteral("SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$RELATION_NAME IN ('") +
                         savedTables.join(QStringLiteral("', '")) + QStringLiteral("')")),
            indexes))
        return false;
    QStringList statements;
    while (indexes.next())
        statements << QStringLiteral("SET STATISTICS INDEX ") + indexes.value(0).toString();
    indexes.finish();
    return runAll(db, statements);
}

// A history of invoices of the seed's type and year, numbered 1 to count: the seed is copied by
// doubling the rows in bulk, then each copy gets the seed's line.
bool fillHistory(const TB::Document& seed, int count)
{
    QSqlDatabase& db = TB::mainDatabase();
    const QString headers = writtenColumns(TB::Document::table().insertStatement(nullptr));
    QString copied = headers;
    copied.replace(QRegularExpression(QStringLiteral("\\bFSZSZAM\\b")), QStringLiteral("FSZSZAM + ?"));
    const QString lines = writtenColumns(TB::DocumentItem::table().insertStatement(nullptr));
    QString linesCopied = QStringLiteral("L.") + lines;
    linesCopied.replace(QLatin1Char(','), QStringLiteral(",L."));
    linesCopied.replace(QStringLiteral("L.FBIZONYLATFEJ"), QStringLiteral("H.FAZONOSITO"));
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    bool good = true;
    for (int stored = 1; good && stored < count; stored += qMin(stored, count - stored))
        good = run(query,
                   QStringLiteral("INSERT INTO TBIZONYLATFEJ (") + headers + QStringLiteral(") SELECT ") + copied +
                       QStringLiteral(" FROM TBIZONYLATFEJ WHERE FBIZTIP = ? AND FSZEV = ? AND FSZSZAM > 0 AND FSZSZAM <= ?"),
                   {stored, seed.type(), seed.year(), qMin(stored, count - stored)});
    good = good && run(query,
                       QStringLiteral("INSERT INTO TBIZONYLATTETEL (") + lines + QStringLiteral(") SELECT ") + linesCopied +
                           QStringLiteral(" FROM TBIZONYLATTETEL L, TBIZONYLATFEJ H WHERE L.FBIZONYLATFEJ = ?"
                                          " AND H.FAZONOSITO <> ?"),
                       {seed.getId(), seed.getId()});
    good = good && run(query, QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE FBIZTIP = ?"), {seed.type()}) &&
           query.next() && query.value(0).toInt() == count;
    query.finish();
    if (!good) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// How PostgreSQL plans the numbering's statement for the invoice, the values written in (a
// prepared EXPLAIN is refused), the lines of the plan indented.
QString numberingPlan(const QSqlDatabase& db, const TB::Document& invoice)
{
    QString statement = TB::Issuer::highestNumberStatement(TB::DatabaseKind::of(db.driverName()));
    statement.replace(QStringLiteral(":BIZTIP"), QString::number(invoice.type()))
        .replace(QStringLiteral(":SZEV"), QString::number(invoice.year()));
    QSqlQuery explain(db);
    if (!ok(explain.exec(QStringLiteral("EXPLAIN ") + statement), explain))
        return QString();
    QString plan;
    while (explain.next())
        plan += QStringLiteral("    ") + explain.value(0).toString() + QLatin1Char('\n');
    return plan;
}

// The database of the driver at the current schema with the company stored, as the main
// connection, its saved tables left without statistics until asked; null after a line that says why.
std::unique_ptr<TestDatabase> preparedDatabase(const QString& driver, bool& good)
{
    QString skip, failure;
    auto database = TestDatabase::make(driver, TestDatabase::State::Current, skip, failure);
    if (!database) {
        good = failure.isEmpty();
        std::printf("%s: %s\n", qPrintable(driver),
                    qPrintable(good ? QStringLiteral("skipped (") + skip + QLatin1Char(')') : failure));
        return nullptr;
    }
    QString error;
    if ((standardRate = Docs::storePointedAt()) <= 0 || !storeSettings(TB::settings) ||
        !withoutOwnStatistics(TB::mainDatabase())) {
        std::printf("%s: the VAT rates or the company's settings cannot be stored %s\n", qPrintable(driver), qPrintable(error));
        good = false;
        return nullptr;
    }
    return database;
}

bool benchmarkHistory(const QString& driver)
{
    bool good = true;
    const auto history = preparedDatabase(driver, good);
    if (!history)
        return good;
    QString error;
    TB::Document seed = invoiceOf(1);
    QElapsedTimer filling;
    filling.start();
    if (!TB::Issuer::save(seed, {false, false, false}, TB::mainDatabase(), error) || !fillHistory(seed, historyInvoices)) {
        std::printf("%s: the history cannot be filled %s\n", qPrintable(driver), qPrintable(error));
        return false;
    }
    const qint64 fillMs = filling.elapsed();
    const QString historyName = QStringLiteral("bench_history");
    {
        QSqlDatabase historyDb = QSqlDatabase::cloneDatabase(TB::mainDatabase(), historyName);
        if (!historyDb.open()) {
            std::printf("%s: %s\n", qPrintable(driver), qPrintable(historyDb.lastError().text()));
            return false;
        }
    }
    const auto cleanUp = qScopeGuard([&historyName] {
        QSqlDatabase::database(historyName, false).close();
        QSqlDatabase::removeDatabase(historyName);
    });
    const auto fresh = preparedDatabase(driver, good);
    if (!fresh)
        return good;
    const QSqlDatabase historyDb = QSqlDatabase::database(historyName, false);
    const TB::Document invoice = makeInvoice();
    const auto saveInto = [&invoice](const QSqlDatabase& db) {
        TB::Document document = invoice;
        QString text;
        if (TB::Issuer::save(document, {false, false, false}, db, text))
            return true;
        std::fprintf(stderr, "save: %s\n", qPrintable(text));
        return false;
    };
    std::printf("%s (median of %d runs, %d lines; %d invoices filled in %lld ms)\n", qPrintable(driver), rounds, lineCount,
                historyInvoices, fillMs);
    if (driver == QLatin1String("QPSQL"))
        std::printf("  the numbering's plan before the tables have statistics:\n%s",
                    qPrintable(numberingPlan(historyDb, invoice)));
    for (const bool statistics : {false, true}) {
        if (statistics && (!gatherStatistics(historyDb) || !gatherStatistics(TB::mainDatabase()))) {
            std::printf("%s: the statistics cannot be gathered\n", qPrintable(driver));
            return false;
        }
        const QList<Timing> saves = medianMs({[&] { return saveInto(TB::mainDatabase()); }, [&] { return saveInto(historyDb); }});
        if (saves.isEmpty()) {
            std::printf("%s: a run failed\n", qPrintable(driver));
            return false;
        }
        const QByteArray what =
            QByteArray::number(historyInvoices) + (statistics ? " inv., with statistics" : " inv., no statistics");
        report(what.constData(), saves.at(1), saves.at(0), 1.2, "fresh");
    }
    if (driver == QLatin1String("QPSQL"))
        std::printf("  the numbering's plan with statistics:\n%s", qPrintable(numberingPlan(historyDb, invoice)));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    if (shortMode) {
        rounds = 1;
        historyInvoices = 1000;
    } else if (argc > 1) {
        rounds = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    resetGlobals();
    Docs::setUpCompany();
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    bool good = true;
    // The commit of a file on disk waits for the disk; in memory it costs next to nothing, and
    // what the program does besides the bare statements shows.
    const QString disk = inMemory(QDir::tempPath()) ? QDir::currentPath() : QString();
    good = benchmark(QStringLiteral("QSQLITE"), QStringLiteral("SQLite, a file on disk"), disk, 1.5) && good;
    const QString memory = QStringLiteral("/dev/shm");
    if (inMemory(memory))
        good = benchmark(QStringLiteral("QSQLITE"), QStringLiteral("SQLite, a file in memory (/dev/shm)"), memory, 1.8) && good;
    else
        std::printf("SQLite, a file in memory: skipped (no memory file system at %s)\n", qPrintable(memory));
    good = benchmark(QStringLiteral("QPSQL"), QStringLiteral("PostgreSQL"), QString(), 1.5) && good;
    std::printf("\nThe same save into a table of %d invoices, against a fresh table\n", historyInvoices);
    for (const QString& driver :
         {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL"), QStringLiteral("QMYSQL"), QStringLiteral("QIBASE")})
        good = benchmarkHistory(driver) && good;
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    Docs::tearDown();
    return good ? 0 : 1;
}
