// Times the document model against bare statements doing the same database work: the first
// final save of a 100-line invoice with 20 remark lines and the re-save of a draft against the
// same INSERTs, prepared and run in one transaction with QSqlQuery alone, and a load with lines
// and remarks against the same three SELECTs. Runs on a SQLite file and, when the test servers
// are named in the environment (source scripts/dbservers.sh start), on PostgreSQL.
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/Vat.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int lineCount = 100;
constexpr int remarkCount = 20;
constexpr int rounds = 41;

TB::Document makeInvoice()
{
    TB::Document document = Docs::invoice(lineCount);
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

void report(const char* what, const Timing& model, const Timing& bare, double limit)
{
    const double ratio = model.median / bare.median;
    std::printf("  %-30s %8.3f ms (%.3f-%.3f)   bare %8.3f ms (%.3f-%.3f)   ratio %5.2f (limit %.1f)%s\n", what, model.median,
                model.fastest, model.slowest, bare.median, bare.fastest, bare.slowest, ratio, limit,
                ratio <= limit ? "" : "  OVER");
}

bool benchmark(const QString& driver)
{
    QString skip, failure;
    auto database = TestDatabase::make(driver, TestDatabase::State::Current, skip, failure);
    if (!database) {
        if (!failure.isEmpty()) {
            std::printf("%s: %s\n", qPrintable(driver), qPrintable(failure));
            return false;
        }
        std::printf("%s: skipped (%s)\n", qPrintable(driver), qPrintable(skip));
        return true;
    }
    QString error;
    TB::reloadVatList(TB::mainDatabase(), error);
    // A document is numbered with the company as stored.
    if (!storeSettings(TB::settings)) {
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
    std::printf("%s (median of %d runs, %d lines, %d remark lines)\n", qPrintable(driver), rounds, lineCount, remarkCount);
    report("first final save", saves.at(1), saves.at(0), 1.5);
    report("re-save of a draft", saves.at(2), saves.at(0), 2.0);
    report("load with lines and remarks", loads.at(1), loads.at(0), 1.5);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    resetGlobals();
    Docs::setUpCompany();
    bool good = true;
    for (const QString& driver : {QStringLiteral("QSQLITE"), QStringLiteral("QPSQL")})
        good = benchmark(driver) && good;
    Docs::tearDown();
    return good ? 0 : 1;
}
