/*
 * Checks the TB database layer by running it against real test databases and reading the results
 * back. The database tests take a driver name from their data function, open that database with
 * TB_TEST_DATABASE and then work on the shared TB::mainDatabase(), so the macro has to come before
 * the first query. What was stored is mostly read back with plain SQL through column(), so that a
 * wrong write is not hidden by a matching wrong read. The last two tests need no server: one looks
 * up database kinds by name, the other passes connection parameters through an INI file.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/RetriedTransaction.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/SystemProperty.h"

#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using TB::Currency;

namespace {
// Returns the first column of the result as trimmed text, so that padding added by a database does
// not matter. A failed query gives a single "<error ...>" entry instead of an empty list: the
// comparison then fails with the reason in view, and a broken query cannot pass for one without
// rows.
QStringList column(const QString& sql)
{
    QStringList values;
    QSqlQuery query(TB::mainDatabase());
    if (!query.exec(sql))
        return {QStringLiteral("<error %1>").arg(query.lastError().text())};
    while (query.next())
        values << query.value(0).toString().trimmed();
    return values;
}

// Does the same as column() for a select with a :P placeholder, but goes through TB::Statement,
// because the patterns must arrive as bound values. The placeholder in the select has to be named
// exactly :P.
QStringList matching(const QString& select, const QString& pattern)
{
    QStringList values;
    TB::Statement query(TB::mainDatabase(), select);
    query.bind(QStringLiteral(":P"), pattern);
    QString error;
    if (!query.exec(error))
        return {QStringLiteral("<error %1>").arg(error)};
    while (query.next())
        values << query.value(0).toString().trimmed();
    return values;
}
}

// The table descriptions, the query helper and the table of database kinds, on each database.
class TablesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    // Qt Test calls init() before and cleanup() after each data row, so no row sees the files or
    // settings of the one before.
    void init() { environment = std::make_unique<TestEnvironment>(); }
    // Destroys the environment at once. If it were left to the next init(), the new environment
    // would be built while the old one still existed.
    void cleanup() { environment.reset(); }

    // Update-then-insert, the new id from the database, stamping, list order and delete.
    void recordRoundTrip_data() { addDriverRows(); }
    void recordRoundTrip()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        QSqlDatabase& sql = TB::mainDatabase();
        MessageRecorder messages;
        // The clock is fixed so that the stamp in FIDO can be compared exactly. Both saves of eur
        // get this same time, so the second one is recognised by FUSER alone.
        TB::setSeam(&TB::Seams::clock, [] { return QDateTime(QDate(2024, 3, 1), QTime(10, 15)); });
        QString error;

        // Two new currencies of the same code each get their own row's id.
        Currency huf(-1, QStringLiteral("Ft"), QStringLiteral("HUF"));
        // The code is the same as that of huf on purpose: an id looked up by code after the insert
        // could be that of the other row.
        Currency other(-1, QStringLiteral("Forint"), QStringLiteral("HUF"));
        Currency eur(-1, QStringLiteral("€"), QStringLiteral("EUR"));
        // The loop goes over pointers because saveToDB puts the new id into the object. A list of
        // Currency values would hold copies, and the three variables would keep their -1.
        for (Currency* c : {&huf, &other, &eur})
            QVERIFY2(c->saveToDB(sql, QStringLiteral("anna"), error), qPrintable(error));
        QVERIFY(huf.getId() > 0 && other.getId() > 0 && eur.getId() > 0);
        QVERIFY(huf.getId() != other.getId() && other.getId() != eur.getId());
        // Different ids alone would not show that they belong to the right objects. Reading
        // "Forint" under the id of other, and not "Ft", does.
        QCOMPARE(column(QStringLiteral("SELECT FJEL FROM TVALUTAK WHERE FAZONOSITO = %1").arg(other.getId())),
                 QStringList{"Forint"});
        QCOMPARE(column(QStringLiteral("SELECT FUSER FROM TVALUTAK WHERE FAZONOSITO = %1").arg(eur.getId())),
                 QStringList{"anna"});
        // Read as a date and time and not through column(), so that the text form a driver gives
        // to a timestamp plays no part.
        QSqlQuery stamp(sql);
        QVERIFY(stamp.exec(QStringLiteral("SELECT FIDO FROM TVALUTAK WHERE FAZONOSITO = %1").arg(eur.getId())) && stamp.next());
        QCOMPARE(stamp.value(0).toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(10, 15)));
        // Ends the select, so that no open result on this row is left when the same connection
        // updates it below.
        stamp.finish();

        // A stored currency is updated in place, with the new stamp.
        eur.setName(QStringLiteral("EUR"));
        QVERIFY2(eur.saveToDB(sql, QStringLiteral("bela"), error), qPrintable(error));
        // Three rows after four saves: the fourth found its row by id and added none.
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM TVALUTAK")), QStringList{"3"});
        QCOMPARE(column(QStringLiteral("SELECT FUSER FROM TVALUTAK WHERE FAZONOSITO = %1").arg(eur.getId())),
                 QStringList{"bela"});

        TB::CurrencyList list;
        list.loadFromDB(sql);
        QStringList codes;
        for (const Currency& c : std::as_const(list))
            codes << c.getCode();
        // EUR was saved last but comes first, so the list is sorted by code and not by id. The two
        // HUF rows tie, therefore only their codes are compared and not which one comes first.
        QCOMPARE(codes, (QStringList{"EUR", "HUF", "HUF"}));
        QCOMPARE(list.first().getName(), QStringLiteral("EUR"));
        QCOMPARE(list.first().getId(), eur.getId());

        QVERIFY2(eur.deleteFromDB(sql, error), qPrintable(error));
        // Gone already (another workstation): false without an error text.
        QVERIFY(!eur.deleteFromDB(sql, error));
        QCOMPARE(error, QString());
        // The delete that found no row must not raise a message to the user either; its false
        // return is the whole report.
        QVERIFY(messages.messages.isEmpty());
    }

    // A guarded update writes the row only while the guard holds; a failed insert hands the
    // database's error over, so that a caller can tell a key another workstation took.
    void guardedWrites_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("expectedCode");
        QTest::addColumn<bool>("written");
        // Without drivers the loop below would add no rows, so the function is skipped with a
        // reason that shows in the test log.
        if (TestDatabase::drivers().isEmpty())
            QSKIP("no test servers (run the tests through scripts/test.sh)");
        for (const QString& driver : TestDatabase::drivers()) {
            const QByteArray name = driver.toLatin1();
            // The test stores the code EUR. Expecting EUR therefore lets the update through, while
            // expecting USD acts as if the row had been read with another code than it has now.
            QTest::newRow(name + " as read") << driver << QStringLiteral("EUR") << true;
            QTest::newRow(name + " changed meanwhile") << driver << QStringLiteral("USD") << false;
        }
    }
    void guardedWrites()
    {
        QFETCH(QString, driver);
        QFETCH(QString, expectedCode);
        QFETCH(bool, written);
        TB_TEST_DATABASE(db, driver, Current);
        QSqlDatabase& sql = TB::mainDatabase();
        QString error;
        Currency eur(-1, QStringLiteral("€"), QStringLiteral("EUR"));
        QVERIFY2(eur.saveToDB(sql, QStringLiteral("anna"), error), qPrintable(error));

        // Only the name changes. FKOD stays EUR in the row, and that is the column the guard
        // compares.
        eur.setName(QStringLiteral("euro"));
        // The guard is an extra condition with its own placeholder. bindRecord fills the
        // placeholders of the record, so :WASKOD has to be bound separately before exec.
        TB::Statement update(sql, Currency::table().updateStatement(QStringLiteral("FKOD = :WASKOD")));
        Currency::table().bindRecord(update, eur, QStringLiteral("bela"), true);
        update.bind(QStringLiteral(":WASKOD"), expectedCode);
        // A guard that does not hold is no error: exec succeeds in both rows, and only
        // rowsAffected tells whether the row was written, 1 for EUR and 0 for USD.
        QVERIFY2(update.exec(error), qPrintable(error));
        QCOMPARE(update.rowsAffected(), written ? 1 : 0);
        update.finish();
        // The row itself confirms the count: after a refused update it still holds the old sign.
        QCOMPARE(column(QStringLiteral("SELECT FJEL FROM TVALUTAK WHERE FAZONOSITO = %1").arg(eur.getId())),
                 QStringList{written ? QStringLiteral("euro") : QStringLiteral("€")});

        // A system property is used here because its key is a text chosen by the caller, so a
        // second insert can meet the same key. A currency would simply get another id.
        TB::SystemProperty first(QStringLiteral("TB_TWICE"), QStringLiteral("probe"), TB::SystemProperty::Text,
                                 QStringLiteral("one"));
        QVERIFY2(TB::SystemProperty::table().insert(sql, first, QString(), error), qPrintable(error));
        TB::SystemProperty second = first;
        QSqlError failure;
        // The last argument receives the database's own error. The text in error is meant for
        // people; the decision whether the key was taken needs the QSqlError.
        QVERIFY(!TB::SystemProperty::table().insert(sql, second, QString(), error, &failure));
        QVERIFY(!error.isEmpty());
        // The kind is found from the driver name of the connection, since each database reports a
        // duplicate key in its own way.
        const TB::DatabaseKind* kind = TB::DatabaseKind::of(sql.driverName());
        QVERIFY(kind);
        QVERIFY2(kind->isUniqueViolation(failure), qPrintable(failure.text()));
    }

    // A write refused because another workstation was writing the same row runs again in a
    // fresh transaction, its refused attempts rolled back; other failures end it at once, and
    // inside a caller's transaction it runs once and the caller is told it collided.
    void retriedWrites_data()
    {
        // refusal picks the error to simulate, refusals is how many of the first calls fail with
        // it, and attempts is how many calls are expected in all.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("nested");
        QTest::addColumn<int>("refusals");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<bool>("written");
        // SQLite locks the whole file: a write there never meets another one half-way.
        QStringList servers = TestDatabase::drivers();
        servers.removeAll(QStringLiteral("QSQLITE"));
        if (servers.isEmpty())
            QSKIP("no test servers (run the tests through scripts/test.sh)");
        for (const QString& driver : servers) {
            const QByteArray name = driver.toLatin1();
            // Calls 1 and 2 are refused and call 3 succeeds, which makes 2 refusals, 3 attempts
            // and one row written.
            QTest::newRow(name + " collides twice") << driver << QStringLiteral("conflict") << false << 2 << 3 << true;
            // Only the first call is refused, so a second one would succeed. One attempt and no
            // row therefore show that this error was not retried.
            QTest::newRow(name + " fails otherwise") << driver << QStringLiteral("other") << false << 1 << 1 << false;
            // The numbers are those of the row above although the error is a conflict: the open
            // transaction of the caller is what rules out another attempt.
            QTest::newRow(name + " collides in a caller's transaction")
                << driver << QStringLiteral("conflict") << true << 1 << 1 << false;
        }
    }
    void retriedWrites()
    {
        QFETCH(QString, driver);
        QFETCH(QString, refusal);
        QFETCH(bool, nested);
        QFETCH(int, refusals);
        QFETCH(int, attempts);
        QFETCH(bool, written);
        TB_TEST_DATABASE(db, driver, Current);
        QSqlDatabase& sql = TB::mainDatabase();
        QSqlQuery clear(sql);
        // The final check counts the rows with the code RTW, so none may exist before the first
        // attempt.
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM TVALUTAK WHERE FKOD = 'RTW'")));
        // The error each database gives when another transaction wrote the row first.
        const QHash<QString, QString> conflictCodes{{QStringLiteral("QPSQL"), QStringLiteral("40001")},
                                                    {QStringLiteral("QMYSQL"), QStringLiteral("1213")},
                                                    {QStringLiteral("QIBASE"), QStringLiteral("-913")}};
        // The last argument is the native error code, the only part that differs between a
        // conflict and another failure. A driver without an entry in conflictCodes would get an
        // empty code, so a new server needs its own line there.
        const QSqlError refused(QString(), QStringLiteral("refused"), QSqlError::StatementError,
                                refusal == QLatin1String("conflict") ? conflictCodes.value(driver) : QStringLiteral("1"));
        int calls = 0;
        // Each attempt really inserts a row before it reports a refusal, so there is something to
        // roll back. If refused attempts were kept, the row that collides twice would end with 3
        // currencies instead of 1.
        const auto write = [&](QString& error, QSqlError& failure) {
            ++calls;
            Currency currency(-1, QStringLiteral("retried"), QStringLiteral("RTW"));
            if (!Currency::table().insert(sql, currency, QStringLiteral("anna"), error))
                return false;
            // calls is captured by reference and goes on counting across attempts. With refusals
            // at 2, calls 1 and 2 return false here and call 3 gets past.
            if (calls <= refusals) {
                error = QStringLiteral("refused");
                failure = refused;
                return false;
            }
            return true;
        };
        QString error;
        bool done = false;
        if (nested) {
            // The transaction lives only inside these braces and is never committed, so it is over
            // before the rows are counted below, where 0 is expected.
            TB::DBConnection::Transaction caller(sql);
            QVERIFY(caller.isActive());
            done = TB::runRetriedWrite(sql, write, error);
            // Asked while the caller's transaction is still open. Collided tells the caller that
            // the whole of its transaction is worth running again, which runRetriedWrite cannot do
            // on its behalf.
            QCOMPARE(TB::attemptOfWrite(sql, done, refused), TB::AttemptResult::Collided);
        } else {
            done = TB::runRetriedWrite(sql, write, error);
        }
        QCOMPARE(done, written);
        QCOMPARE(calls, attempts);
        // The refused attempts put a text into error. After a later success it must be gone, or a
        // caller would show a failure that was overcome.
        QCOMPARE(error.isEmpty(), written);
        QCOMPARE(column(QStringLiteral("SELECT COUNT(*) FROM TVALUTAK WHERE FKOD = 'RTW'")),
                 QStringList{written ? QStringLiteral("1") : QStringLiteral("0")});
    }

    // A text key names its row exactly, also where the database compares without case.
    void textKeyMatchesExactly_data() { addDriverRows(); }
    void textKeyMatchesExactly()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        TB::SystemProperty stored(QStringLiteral("TB_PROBE"), QStringLiteral("probe"), TB::SystemProperty::Text,
                                  QStringLiteral("value"));
        QString error;
        QVERIFY2(stored.saveToDB(TB::mainDatabase(), error), qPrintable(error));
        // Only the key is filled in; load finds the row by it and sets the remaining fields of the
        // same object.
        TB::SystemProperty found(QStringLiteral("TB_PROBE"), QString(), 0, QVariant());
        QVERIFY(TB::SystemProperty::table().load(TB::mainDatabase(), found, error));
        QCOMPARE(found.value, QVariant(QStringLiteral("value")));
        TB::SystemProperty otherCase(QStringLiteral("tb_probe"), QString(), 0, QVariant());
        // False with an empty error means that there is no such row. A failed query would also
        // return false, so the text has to be checked to tell the two apart.
        QVERIFY(!TB::SystemProperty::table().load(TB::mainDatabase(), otherCase, error));
        QCOMPARE(error, QString());
    }

    // A date and time bound through a statement is stored as the driver itself stores it (SQLite
    // keeps the text; the statement makes it), whatever its kind, and reads back the same.
    void dateTimesStoredAsTheDriverStoresThem_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QDateTime>("value");
        struct Value
        {
            const char* name;
            QDateTime value;
            bool serversTakeIt; // within the timestamps every server stores
        };
        const QList<Value> values{
            {"local, with milliseconds", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 45)), true},
            {"local, midnight", QDateTime(QDate(2026, 12, 31), QTime(0, 0)), true},
            {"local, last millisecond of a year", QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), true},
            {"local, first year", QDateTime(QDate(1, 1, 1), QTime(12, 0)), false},
            {"local, year 9999", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)), false},
            {"UTC", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 45), Qt::UTC), true},
            {"an offset from UTC", QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3, 45), Qt::OffsetFromUTC, 3600), true},
            {"invalid", QDateTime(), true},
        };
        // SQLite gets all 8 values, the other drivers 6: the years 1 and 9999 are left out for
        // them.
        for (const QString& driver : TestDatabase::drivers())
            for (const Value& row : values)
                if (row.serversTakeIt || driver == QLatin1String("QSQLITE"))
                    QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(row.name))) << driver << row.value;
    }
    void dateTimesStoredAsTheDriverStoresThem()
    {
        QFETCH(QString, driver);
        QFETCH(QDateTime, value);
        TB_TEST_DATABASE(db, driver, Opened);
        const bool file = driver == QLatin1String("QSQLITE");
        QSqlQuery query(TB::mainDatabase());
        // In SQLite the column is TEXT, so the comparison below sees the exact characters written.
        // The servers get a real TIMESTAMP.
        QVERIFY2(query.exec(file ? QStringLiteral("CREATE TABLE TSTAMPS (FKEY INTEGER, FIDO TEXT)")
                                 : QStringLiteral("CREATE TABLE TSTAMPS (FKEY INTEGER, FIDO TIMESTAMP)")),
                 qPrintable(query.lastError().text()));
        // Row 1 is bound through a plain QSqlQuery and shows what the driver itself stores. Row 2
        // binds the same value through TB::Statement and has to match it.
        QVERIFY(query.prepare(QStringLiteral("INSERT INTO TSTAMPS (FKEY, FIDO) VALUES (1, ?)")));
        query.addBindValue(value);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        TB::Statement insert(TB::mainDatabase(), QStringLiteral("INSERT INTO TSTAMPS (FKEY, FIDO) VALUES (2, :IDO)"));
        insert.bind(QStringLiteral(":IDO"), value);
        QString error;
        QVERIFY2(insert.exec(error), qPrintable(error));
        // Sorting by FKEY puts the driver's row first, so byDriver is the reference and the second
        // row is the one being tested.
        QVERIFY(query.exec(QStringLiteral("SELECT FIDO FROM TSTAMPS ORDER BY FKEY")));
        QVERIFY(query.next());
        const QVariant byDriver = query.value(0);
        QVERIFY(query.next());
        QCOMPARE(query.value(0), byDriver);
        // The original value is compared only in SQLite and only for local times. A server column
        // may keep fewer digits of the second, as MySQL's TIMESTAMP does by default; there it is
        // enough that both rows are equal.
        if (file && value.isValid() && value.timeSpec() == Qt::LocalTime)
            QCOMPARE(query.value(0).toDateTime(), value);
    }

    void failedStatementSaysWhy_data() { addDriverRows(); }
    void failedStatementSaysWhy()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        // No table TNINCS has been created, so the statement must fail, and exec has to be the
        // call that reports it.
        TB::Statement query(TB::mainDatabase(), QStringLiteral("SELECT FKOD FROM TNINCS WHERE FKOD = :KOD"));
        // The bound value contains a word that occurs nowhere else in the statement. If it turns
        // up in the error text, data has leaked into a message that may be shown or logged.
        query.bind(QStringLiteral(":KOD"), QStringLiteral("titkos-érték"));
        QVERIFY(!query.exec(error));
        QVERIFY(!error.trimmed().isEmpty());
        QVERIFY2(!error.contains(QLatin1String("titkos")), qPrintable(error));
        // An empty QSqlError has no text of its own, so describe has to supply a sentence;
        // otherwise the user would get a blank message.
        QCOMPARE(TB::Statement::describe(QSqlError()),
                 QCoreApplication::translate("Main", "The database reported an error without a message."));
    }

    // A statement on a connection that a failed reconnect left closed says so; it never fails
    // without a text.
    void closedConnectionSaysSo_data() { addDriverRows(); }
    void closedConnectionSaysSo()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        // Closes the connection underneath while the connection object stays in place, so
        // mainDatabase() still hands out a handle, but a closed one.
        TB::mainDbConnection.database()->close();
        MessageRecorder messages;
        Currency huf(-1, QStringLiteral("Ft"), QStringLiteral("HUF"));
        QString error;
        // A save hands the text to its caller through error. It raises no message itself, which
        // the count of 1 below confirms.
        QVERIFY(!huf.saveToDB(TB::mainDatabase(), QStringLiteral("anna"), error));
        QCOMPARE(error, QCoreApplication::translate("Main", "The connection to the database is lost; the program "
                                                            "reconnects by itself. Try again in a few seconds."));
        TB::CurrencyList list;
        // Loading a list has no error parameter, so the same failure must reach the user as a
        // message. Without it an empty list would look like an empty table.
        list.loadFromDB(TB::mainDatabase());
        QCOMPARE(messages.messages.size(), 1);
        // Only the end is compared, which leaves room for an introduction before the reason.
        QVERIFY(messages.messages.first().text.endsWith(error));
    }

    // Row limit, case-insensitive match and the existence of schema objects, per kind.
    void dialect_data() { addDriverRows(); }
    void dialect()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        // The kind comes from the connection that was just opened, and the methods called on it
        // below build SQL for that database.
        const TB::DatabaseKind* kind = TB::mainDbConnection.kind();
        QVERIFY(kind);
        QCOMPARE(kind->driver, driver);
        QSqlQuery query(TB::mainDatabase());
        QVERIFY2(query.exec(QStringLiteral("CREATE TABLE TPROBA (FKOD VARCHAR(20), FNEV VARCHAR(50))")),
                 qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("CREATE INDEX IX_PROBA_KOD ON TPROBA (FKOD)")));
        // The rows come in pairs. A1 and A2 differ in case, B% and x_y contain LIKE wildcards
        // while B5 and xzy would match if those wildcards worked, and C1 and C2 start with the
        // same accented letters in different case.
        const QList<QPair<QString, QString>> rows{{"A1", "Plain text"}, {"A2", "PLAIN"},     {"B%", "x_y"},
                                                  {"B5", "xzy"},        {"C1", "Árvíztűrő"}, {"C2", "árvíz"}};
        for (const auto& [code, name] : rows) {
            TB::Statement insert(TB::mainDatabase(), QStringLiteral("INSERT INTO TPROBA (FKOD, FNEV) VALUES (:KOD, :NEV)"));
            insert.bind(QStringLiteral(":KOD"), code).bind(QStringLiteral(":NEV"), name);
            QVERIFY2(insert.exec(error), qPrintable(error));
        }

        // The limit has to apply after the sorting: the first two codes in order are A1 and A2.
        QCOMPARE(column(kind->limitRows(QStringLiteral("SELECT FKOD FROM TPROBA ORDER BY FKOD"), 2)), (QStringList{"A1", "A2"}));
        // caseInsensitiveLike gives only the condition, with the placeholder in it. The value
        // bound to it has to come from likePattern, which makes the pattern fit that condition.
        const QString byName = QStringLiteral("SELECT FKOD FROM TPROBA WHERE ") +
                               kind->caseInsensitiveLike(QStringLiteral("FNEV"), QStringLiteral(":P")) +
                               QStringLiteral(" ORDER BY FKOD");
        const QString byCode = QStringLiteral("SELECT FKOD FROM TPROBA WHERE ") +
                               kind->caseInsensitiveLike(QStringLiteral("FKOD"), QStringLiteral(":P")) +
                               QStringLiteral(" ORDER BY FKOD");
        using Match = TB::DatabaseKind::Match;
        // Prefix matches from the start of the name and ignores case, so both "Plain text" and
        // "PLAIN" are found.
        QCOMPARE(matching(byName, TB::DatabaseKind::likePattern(QStringLiteral("pLaIn"), Match::Prefix)),
                 (QStringList{"A1", "A2"}));
        // Here the word stands at the end of "Plain text", which only Contains can reach.
        QCOMPARE(matching(byName, TB::DatabaseKind::likePattern(QStringLiteral("text"), Match::Contains)), QStringList{"A1"});
        // Wildcards typed by the user are plain characters.
        QCOMPARE(matching(byName, TB::DatabaseKind::likePattern(QStringLiteral("x_y"), Match::Contains)), QStringList{"B%"});
        // With a working wildcard, b% would also find B5.
        QCOMPARE(matching(byCode, TB::DatabaseKind::likePattern(QStringLiteral("b%"), Match::Prefix)), QStringList{"B%"});
        // No code contains this character, so the list must be empty. If it spoiled the pattern
        // and the database refused the statement, matching() would return an "<error ...>" entry
        // and the comparison would fail.
        QCOMPARE(matching(byCode, TB::DatabaseKind::likePattern(QStringLiteral("!"), Match::Contains)), QStringList());
        if (kind->server) // SQLite folds ASCII letters only
            QCOMPARE(matching(byName, TB::DatabaseKind::likePattern(QStringLiteral("ÁRVÍZ"), Match::Prefix)),
                     (QStringList{"C1", "C2"}));

        const QSqlDatabase& sql = TB::mainDatabase();
        QVERIFY(TB::hasTable(sql, QStringLiteral("TPROBA")));
        // In a LIKE search the underscore would stand for the final A and find TPROBA. Names of
        // schema objects have to match literally.
        QVERIFY(!TB::hasTable(sql, QStringLiteral("TPROB_")));
        // A quote in the name is part of the name and must not end the text in the lookup, so this
        // finds no table.
        QVERIFY(!TB::hasTable(sql, QStringLiteral("TPROBA'; --")));
        QVERIFY(TB::hasColumn(sql, QStringLiteral("TPROBA"), QStringLiteral("FNEV")));
        QVERIFY(!TB::hasColumn(sql, QStringLiteral("TPROBA"), QStringLiteral("FNINCS")));
        QVERIFY(TB::hasIndex(sql, QStringLiteral("IX_PROBA_KOD")));
        QVERIFY(!TB::hasIndex(sql, QStringLiteral("IX_PROBA_NINCS")));
    }

    // The lookup ignores case and surrounding blanks, and found is the driver name in its standard
    // spelling. Empty strings in the last two columns mean that no kind is expected.
    void kindsByDriverName_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("upper case") << "QPSQL"
                                    << "QPSQL"
                                    << "psql";
        QTest::newRow("lower case, blanks") << " qmysql "
                                            << "QMYSQL"
                                            << "mysql";
        QTest::newRow("Firebird") << "QIBASE"
                                  << "QIBASE"
                                  << "fb";
        QTest::newRow("SQLite") << "QSQLITE"
                                << "QSQLITE"
                                << "sqlite";
        QTest::newRow("unknown") << "QODBC"
                                 << ""
                                 << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void kindsByDriverName()
    {
        QFETCH(QString, driver);
        QFETCH(QString, found);
        QFETCH(QString, suffix);
        const TB::DatabaseKind* kind = TB::DatabaseKind::of(driver);
        // An unknown name gives a null pointer, so it is checked before use. A null QString
        // compares equal to the empty one in the table, and no separate flag is needed.
        QCOMPARE(kind ? kind->driver : QString(), found);
        QCOMPARE(kind ? kind->scriptSuffix : QString(), suffix);
    }

    // The two INI groups of connection parameters, read and written the same way.
    void connectionParameters_data()
    {
        // The test picks keys by position: 0 is the type, 2 the port and 5 the password. Both rows
        // must therefore list them in the same order.
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("main") << int(TB::ConnectionParameters::Group::Main)
                              << QStringList{"Database/Type", "Database/Host",     "Database/Port",
                                             "Database/Name", "Database/Username", "Database/Password"};
        QTest::newRow("partner system") << int(TB::ConnectionParameters::Group::PartnerSystem)
                                        << QStringList{"VEXO/DBType", "VEXO/DBHost",     "VEXO/DBPort",
                                                       "VEXO/DBName", "VEXO/DBUsername", "VEXO/DBPassword"};
    }
    void connectionParameters()
    {
        QFETCH(int, group);
        QFETCH(QStringList, keys);
        // The group travels through the test table as an int and is turned back into the enum
        // here.
        const auto g = TB::ConnectionParameters::Group(group);
        // The INI file lies in the home of this row's own environment. It starts out empty, which
        // the first isPresent check relies on.
        QSettings ini(environment->home() + QStringLiteral("/c.ini"), QSettings::IniFormat);
        QVERIFY(!TB::ConnectionParameters::isPresent(ini, g));
        TB::ConnectionParameters p;
        p.driver = QStringLiteral("QPSQL");
        p.host = QStringLiteral("db.example");
        p.port = 5433;
        p.databaseName = QStringLiteral("konyveles");
        p.userName = QStringLiteral("konyvelo");
        p.setPassword(QStringLiteral("titok"));
        p.write(ini, g);
        QVERIFY(TB::ConnectionParameters::isPresent(ini, g));
        QCOMPARE(ini.value(keys.at(0)).toString(), QStringLiteral("QPSQL"));
        QCOMPARE(ini.value(keys.at(2)).toInt(), 5433);
        // The file must not contain the password as typed, while password() below has to return
        // exactly that text. Together the two checks cover both directions of the conversion.
        QVERIFY(ini.value(keys.at(5)).toString() != QStringLiteral("titok"));
        const TB::ConnectionParameters back = TB::ConnectionParameters::read(ini, g);
        QCOMPARE(back.driver, QStringLiteral("QPSQL"));
        QCOMPARE(back.host, QStringLiteral("db.example"));
        QCOMPARE(back.port, 5433);
        QCOMPARE(back.databaseName, QStringLiteral("konyveles"));
        QCOMPARE(back.userName, QStringLiteral("konyvelo"));
        QCOMPARE(back.password(), QStringLiteral("titok"));
        // A password kept in clear by older files is read as it is.
        ini.setValue(keys.at(5), QStringLiteral("regi"));
        QCOMPARE(TB::ConnectionParameters::read(ini, g).password(), QStringLiteral("regi"));
    }
};

// Adds the class to the tests that the common runner executes. The moc file has to be included
// after it because a class with Q_OBJECT that is defined in a .cpp file needs its generated code
// in the same translation unit.
TB_REGISTER_TEST(TablesTest)

#include "tst_Tables.moc"
