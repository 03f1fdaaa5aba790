// The partners' change log under bulk writes, against the same writes without it: partners
// inserted in one transaction (each by an INSERT of its own, as a bulk load or an import writes
// them) and one UPDATE of all of them (as an upgrade step or a repair writes), with 10,000 and
// with 20,000 partners. "Without the log" is a database of the same schema whose partners have no
// triggers. On SQLite (a file on disk, as the program keeps it, and one in memory, /dev/shm) and on
// each server that the environment names (source scripts/dbservers.sh start). The variants take
// turns within every round, so that a slower moment of the machine falls on all of them alike; per
// figure the median and the range (min - max) of the rounds, and each ratio as the median of the
// rounds' own ratios (min - max beside it). Goals: each write within 3x of the
// same without the log, and 20,000 partners at most 2.2x the time of 10,000 (the cost per row does
// not grow with the size of the statement or transaction). OVER marks a median past its goal. After
// each round the log must hold the last 1000 numbers, one by one.
// Run pinned (taskset -c 2,3). Usage: bench_partnerlog [--short] [rounds]

#include "TestSupport.h"

#include "Measures.h"
#include "ShortMode.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/TableChanges.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace {

int rounds = 5;
QList<int> sizes{10000, 20000};
constexpr double writeGoal = 3.0;
constexpr double growthGoal = 2.2;
constexpr int keptNumbers = 1000;

struct Series : Bench::Series
{
    QString text() const
    {
        return QStringLiteral("%1 ms (%2-%3)").arg(median(), 9, 'f', 1).arg(min(), 0, 'f', 1).arg(max(), 0, 'f', 1);
    }
};

bool ok(bool result, const QSqlQuery& query, const char* what)
{
    if (!result)
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(query.lastError().text()));
    return result;
}

using Bench::inMemory;
using Bench::loadAverage;
using Bench::TemporaryFolder;

// A partner's columns as the program writes them, the key left to the database.
const QStringList columns{QStringLiteral("FNEV"),       QStringLiteral("FTIPUS"),       QStringLiteral("FORSZAG"),
                          QStringLiteral("FORSZAGKOD"), QStringLiteral("FIRSZ"),        QStringLiteral("FTELEPULES"),
                          QStringLiteral("FTELEFON"),   QStringLiteral("FEMAIL"),       QStringLiteral("FBANKSZLA"),
                          QStringLiteral("FADOSZAM"),   QStringLiteral("FKEDVEZMENY"),  QStringLiteral("FDEFVALUTA"),
                          QStringLiteral("FDEFFIZHAT"), QStringLiteral("FDEFSZLAPELD"), QStringLiteral("FUSER"),
                          QStringLiteral("FIDO"),       QStringLiteral("FKOZTER_NEV"),  QStringLiteral("FKOZTER_JELLEG"),
                          QStringLiteral("FHAZSZAM"),   QStringLiteral("FERTESITESEK"), QStringLiteral("FELEKTRONIKUSADATSZOLG")};

QVariantList partnerValues(int serial, const QDateTime& stamp)
{
    return {QStringLiteral("Tömeges Partner %1 Kft.").arg(serial, 6, 10, QLatin1Char('0')),
            serial % 3,
            QStringLiteral("Magyarország"),
            QStringLiteral("HU"),
            QString::number(1000 + serial % 9000),
            QStringLiteral("Budapest"),
            QStringLiteral("+36 1 %1").arg(serial, 7, 10, QLatin1Char('0')),
            QStringLiteral("partner%1@example.hu").arg(serial),
            QStringLiteral("11111111-22222222-%1").arg(serial, 8, 10, QLatin1Char('0')),
            QStringLiteral("%1-2-41").arg(serial, 8, 10, QLatin1Char('0')),
            0.0,
            1,
            8,
            1,
            QStringLiteral("bench"),
            stamp,
            QStringLiteral("Fő"),
            QStringLiteral("utca"),
            QString::number(serial % 200 + 1),
            0,
            0};
}

// count partners, each by an INSERT of its own, in one transaction.
bool insertPartners(QSqlDatabase& db, int count, int& serial)
{
    if (!db.transaction())
        return false;
    QSqlQuery insert(db);
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    bool good = ok(insert.prepare(QStringLiteral("INSERT INTO TPARTNEREK (%1) VALUES (%2)")
                                      .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))),
                   insert, "insert");
    const QDateTime stamp = QDateTime::currentDateTime();
    for (int i = 0; good && i < count; ++i) {
        const QVariantList values = partnerValues(++serial, stamp);
        for (int v = 0; v < values.size(); ++v)
            insert.bindValue(v, values.at(v));
        good = ok(insert.exec(), insert, "insert");
    }
    insert.finish();
    if (!good) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// One UPDATE of every partner, as a repair writes it: each partner's payment deadline and stamp.
bool updatePartners(QSqlDatabase& db, int count)
{
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE TPARTNEREK SET FDEFFIZHAT = FDEFFIZHAT + 1, FUSER = ?, FIDO = ?"));
    update.addBindValue(QStringLiteral("javitas"));
    update.addBindValue(QDateTime::currentDateTime());
    if (!ok(update.exec(), update, "update"))
        return false;
    if (update.numRowsAffected() != count) {
        std::fprintf(stderr, "update: %d partners written, not %d\n", update.numRowsAffected(), count);
        return false;
    }
    return true;
}

bool run(QSqlDatabase& db, const QString& sql)
{
    QSqlQuery query(db);
    return ok(query.exec(sql), query, qPrintable(sql));
}

// Takes the rows of the round out (not timed), and lets the database clear away what it
// keeps of them, so that every round begins alike.
bool emptyPartners(QSqlDatabase& db)
{
    if (!db.transaction() || !run(db, QStringLiteral("DELETE FROM TPARTNEREK")) || !db.commit())
        return false;
    const QString driver = db.driverName();
    if (driver == QLatin1String("QPSQL"))
        return run(db, QStringLiteral("VACUUM TPARTNEREK, TPARTNERVALTOZASOK, TVALTOZASOK"));
    // Firebird clears old versions of the rows that a later statement reads.
    if (driver == QLatin1String("QIBASE"))
        return run(db, QStringLiteral("SELECT COUNT(*) FROM TPARTNEREK")) &&
               run(db, QStringLiteral("SELECT COUNT(*) FROM TPARTNERVALTOZASOK"));
    return true;
}

// The partners' triggers of the database dropped: the same schema without the log.
bool dropLog(QSqlDatabase& db)
{
    const QString driver = db.driverName();
    QString list;
    QString drop = QStringLiteral("DROP TRIGGER %1");
    if (driver == QLatin1String("QSQLITE")) {
        list = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND UPPER(tbl_name) = 'TPARTNEREK'");
    } else if (driver == QLatin1String("QPSQL")) {
        list = QStringLiteral("SELECT DISTINCT trigger_name FROM information_schema.triggers "
                              "WHERE trigger_schema = current_schema() AND UPPER(event_object_table) = 'TPARTNEREK'");
        drop = QStringLiteral("DROP TRIGGER %1 ON TPARTNEREK");
    } else if (driver == QLatin1String("QMYSQL")) {
        list = QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = database() "
                              "AND UPPER(EVENT_OBJECT_TABLE) = 'TPARTNEREK'");
    } else {
        list = QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$RELATION_NAME = 'TPARTNEREK' "
                              "AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0");
    }
    QSqlQuery names(db);
    if (!ok(names.exec(list), names, "triggers"))
        return false;
    QStringList triggers;
    while (names.next())
        triggers << names.value(0).toString().trimmed();
    names.finish();
    for (const QString& trigger : std::as_const(triggers))
        if (!run(db, drop.arg(trigger)))
            return false;
    return !triggers.isEmpty();
}

// The log after a round: the last 1000 numbers up to the counter (of a fresh database), one by one
// (a file's log keeps up to 1499 of them: it takes those before the last 1000 away 500 at a time).
bool logKept(QSqlDatabase& db)
{
    std::optional<TB::ChangeCounter> read;
    QString error;
    if (!TB::TableChanges::read(db, QStringLiteral("TPARTNEREK"), read, error) || !read) {
        std::fprintf(stderr, "counter: %s\n", qPrintable(error));
        return false;
    }
    const qint64 counter = read->number;
    QSqlQuery query(db);
    if (!ok(query.exec(QStringLiteral("SELECT COUNT(DISTINCT FSORSZAM), MIN(FSORSZAM), MAX(FSORSZAM) FROM TPARTNERVALTOZASOK")),
            query, "log") ||
        !query.next())
        return false;
    const qint64 numbers = query.value(0).toLongLong();
    const qint64 lowest = query.value(1).toLongLong();
    const qint64 highest = query.value(2).toLongLong();
    if (numbers >= qMin<qint64>(keptNumbers, counter) && numbers < keptNumbers + 500 && highest == counter &&
        lowest == counter - numbers + 1)
        return true;
    std::fprintf(stderr, "the log holds %lld numbers, %lld to %lld, the counter is at %lld\n", numbers, lowest, highest, counter);
    return false;
}

double timeMs(const std::function<bool()>& work, bool& good)
{
    QElapsedTimer timer;
    timer.start();
    good = work() && good;
    return timer.nsecsElapsed() / 1e6;
}

struct Figures
{
    Series insert;
    Series update;
};

// The ratios of the rounds, each of the round's own two figures.
Series ratios(const Series& over, const Series& under)
{
    Series each;
    for (qsizetype round = 0; round < over.values.size() && round < under.values.size(); ++round)
        each.values << over.values.at(round) / under.values.at(round);
    return each;
}

void report(const char* what, int size, const Series& logged, const Series& bare)
{
    const Series ratio = ratios(logged, bare);
    std::printf("  %-8s %6d  logged %s   without %s   ratio %5.2f (%.2f-%.2f, goal <= %.1f)%s\n", what, size,
                qPrintable(logged.text()), qPrintable(bare.text()), ratio.median(), ratio.min(), ratio.max(), writeGoal,
                ratio.median() <= writeGoal ? "" : "  OVER");
}

void reportGrowth(const char* what, const Series& small, const Series& large)
{
    const Series ratio = ratios(large, small);
    std::printf("  %-8s %d against %d partners, logged: ratio %5.2f (%.2f-%.2f, goal <= %.1f)%s\n", what, sizes.last(),
                sizes.first(), ratio.median(), ratio.min(), ratio.max(), growthGoal,
                ratio.median() <= growthGoal ? "" : "  OVER");
}

// A database of the driver at the current schema, opened on a connection of its own; null after
// a line that says why (skipped is set when the driver's server is not named).
std::unique_ptr<TestDatabase> connected(const QString& driver, const QString& connection, bool& skipped)
{
    QString skip, failure;
    auto database = TestDatabase::make(driver, TestDatabase::State::Current, skip, failure);
    if (!database) {
        skipped = failure.isEmpty();
        std::printf("%s: %s\n", qPrintable(driver),
                    qPrintable(skipped ? QStringLiteral("skipped (") + skip + QLatin1Char(')') : failure));
        return nullptr;
    }
    QSqlDatabase own = QSqlDatabase::cloneDatabase(TB::mainDatabase(), connection);
    if (!own.open()) {
        std::printf("%s: %s\n", qPrintable(driver), qPrintable(own.lastError().text()));
        return nullptr;
    }
    for (const QString& statement : TB::mainDbConnection.kind()->sessionStatements) {
        QSqlQuery session(own);
        session.exec(statement);
    }
    TB::mainDbConnection.close();
    return database;
}

bool benchmark(const QString& driver, const QString& title, const QString& where)
{
    const TemporaryFolder folder(where);
    const QString loggedName = QStringLiteral("bench_logged");
    const QString bareName = QStringLiteral("bench_bare");
    bool skipped = false;
    const auto loggedDatabase = connected(driver, loggedName, skipped);
    if (!loggedDatabase)
        return skipped;
    const auto bareDatabase = connected(driver, bareName, skipped);
    if (!bareDatabase)
        return skipped;
    bool good = true;
    {
        QSqlDatabase logged = QSqlDatabase::database(loggedName, false);
        QSqlDatabase bare = QSqlDatabase::database(bareName, false);
        if (!dropLog(bare)) {
            std::printf("%s: the partners' triggers cannot be dropped\n", qPrintable(title));
            good = false;
        }
        // Per size: logged, then without the log.
        std::map<int, std::pair<Figures, Figures>> figures;
        int serial = 0;
        for (int round = 0; good && round < rounds; ++round) {
            for (const int size : std::as_const(sizes)) {
                for (QSqlDatabase* db : {&logged, &bare}) {
                    Figures& target = db == &logged ? figures[size].first : figures[size].second;
                    target.insert.values << timeMs([&] { return insertPartners(*db, size, serial); }, good);
                    target.update.values << timeMs([&] { return updatePartners(*db, size); }, good);
                    good = good && emptyPartners(*db);
                }
                good = good && logKept(logged);
            }
        }
        if (good) {
            std::printf("%s (median of %d rounds)\n", qPrintable(title), rounds);
            for (const int size : std::as_const(sizes))
                report("INSERTs", size, figures[size].first.insert, figures[size].second.insert);
            for (const int size : std::as_const(sizes))
                report("UPDATE", size, figures[size].first.update, figures[size].second.update);
            reportGrowth("INSERTs", figures[sizes.first()].first.insert, figures[sizes.last()].first.insert);
            reportGrowth("UPDATE", figures[sizes.first()].first.update, figures[sizes.last()].first.update);
        } else {
            std::printf("%s: a run failed\n", qPrintable(title));
        }
        logged.close();
        bare.close();
    }
    QSqlDatabase::removeDatabase(loggedName);
    QSqlDatabase::removeDatabase(bareName);
    return good;
}

} // namespace

int main(int argc, char** argv)
{
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QCoreApplication app(argc, argv);
    if (shortMode) {
        rounds = 1;
        sizes = {100, 200};
    } else if (argc > 1) {
        rounds = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    }
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    resetGlobals();
    std::printf("load average before: %s\n", qPrintable(loadAverage()));
    bool good = true;
    const QString disk = inMemory(QDir::tempPath()) ? QDir::currentPath() : QString();
    good = benchmark(QStringLiteral("QSQLITE"), QStringLiteral("SQLite, a file on disk"), disk) && good;
    const QString memory = QStringLiteral("/dev/shm");
    if (inMemory(memory))
        good = benchmark(QStringLiteral("QSQLITE"), QStringLiteral("SQLite, a file in memory (/dev/shm)"), memory) && good;
    for (const auto& [driver, title] : {std::pair{QStringLiteral("QPSQL"), QStringLiteral("PostgreSQL")},
                                        std::pair{QStringLiteral("QMYSQL"), QStringLiteral("MariaDB")},
                                        std::pair{QStringLiteral("QIBASE"), QStringLiteral("Firebird")}})
        good = benchmark(driver, title, QString()) && good;
    std::printf("load average after: %s\n", qPrintable(loadAverage()));
    return good ? 0 : 1;
}
