#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentMigration.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/TableChanges.h"
#include "TB/foundation/Version.h"
#include "TB/masterdata/StarterMasterData.h"
#include "TB/masterdata/Vat.h"

#include <QDir>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using TB::DbVersion;

namespace {
const QStringList allTables = {QStringLiteral("TVERSION"),         QStringLiteral("TRENDSZERTULAJDONSAGOK"),
                               QStringLiteral("TBEALLIT"),         QStringLiteral("TUSERS"),
                               QStringLiteral("TAFATIPUSOK"),      QStringLiteral("TCSOPORTOK"),
                               QStringLiteral("TTIPUSOK"),         QStringLiteral("TKOLTSEGHELYEK"),
                               QStringLiteral("TFIZMOD"),          QStringLiteral("TORSZAGOK"),
                               QStringLiteral("TVALUTAK"),         QStringLiteral("TPARTNEREK"),
                               QStringLiteral("TTORZS"),           QStringLiteral("TTULAJDONSAGOK"),
                               QStringLiteral("TTULAJERTEK"),      QStringLiteral("TBIZONYLATFEJ"),
                               QStringLiteral("TBIZONYLATTETEL"),  QStringLiteral("TBIZTETELMEGJEGYZ"),
                               QStringLiteral("TNAVONLINESZAMLA"), QStringLiteral("TAUTOBIZONYLAT"),
                               QStringLiteral("TLOGINFAILURES"),   QStringLiteral("TLOGINTOKENS"),
                               QStringLiteral("TVXIMPORT")};

QPair<int, int> storedVersion()
{
    QSqlQuery query(*TB::mainDbConnection.database());
    if (!query.exec(QStringLiteral("SELECT FMAJOR, FMINOR FROM TVERSION")) || !query.next())
        return {-1, -1};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

QStringList missingTables()
{
    QStringList present;
    for (const QString& table : TB::mainDbConnection.database()->tables(QSql::Tables))
        present << table.toUpper();
    QStringList missing;
    for (const QString& table : allTables)
        if (!present.contains(table))
            missing << table;
    return missing;
}

bool exec(const QString& sql)
{
    QSqlQuery query(*TB::mainDbConnection.database());
    if (query.exec(sql))
        return true;
    qWarning().noquote() << sql << query.lastError().text();
    return false;
}

// A start that upgrades to the program's schema after a start that did not finish the step to
// 1.minor: killed after killedAfter statements of its run, or (-1) with the step's data
// migration failing after it did its work; 0: no such start before.
void upgradeAfterAFailedStart(quint16 minor, int killedAfter)
{
    QString error;
    MessageRecorder messages;
    if (killedAfter != 0) {
        DbVersion::DataSteps steps = TB::documentDataSteps();
        const DbVersion::DataMigration fill = steps.migrations.value(qMakePair(quint16(1), minor));
        QVERIFY(fill);
        if (killedAfter < 0)
            steps.migrations.insert(qMakePair(quint16(1), minor), [fill](QSqlDatabase& db, QString& text) {
                if (fill(db, text))
                    text = QStringLiteral("refused after the documents were filled");
                return false;
            });
        messages.answers << TB::Button::Yes;
        DbVersion first(steps);
        first.stopAfterStatements = killedAfter;
        QVERIFY(!first.checkDbVersion());
        QVERIFY(!TB::mainDbConnection.inTransaction());
        QVERIFY(storedVersion() < qMakePair(1, int(minor)));
        QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));
    }
    messages.answers << TB::Button::Yes;
    DbVersion version(TB::documentDataSteps());
    QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
    QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
}

// A copy of the installed scripts, with one of them changed or removed.
QString scriptCopy(QTemporaryDir& dir, const QString& changedScript, const QString& appended)
{
    QDir().mkpath(dir.path() + QStringLiteral("/sql"));
    const QDir source(TestPaths::sourceDir() + QStringLiteral("/sql"));
    for (const QString& name : source.entryList({QStringLiteral("*.sql")})) {
        if (name == changedScript && appended.isNull())
            continue;
        QFile::copy(source.filePath(name), dir.path() + QStringLiteral("/sql/") + name);
        if (name == changedScript) {
            QFile file(dir.path() + QStringLiteral("/sql/") + name);
            file.setPermissions(file.permissions() | QFile::WriteOwner);
            file.open(QIODevice::Append);
            file.write(appended.toUtf8());
        }
    }
    return dir.path() + QLatin1Char('/');
}
}

class DbVersionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment.reset(); }

    void emptyDatabaseIsBroughtToCurrentVersion_data() { addDriverRows(); }
    void emptyDatabaseIsBroughtToCurrentVersion()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        QCOMPARE(missingTables(), QStringList());
        QCOMPARE(messages.messages.size(), 1); // the question only
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);

        // The next start finds the current version and asks nothing.
        DbVersion again(TB::documentDataSteps());
        QVERIFY(again.checkDbVersion());
        QCOMPARE(messages.messages.size(), 1);
    }

    // A new database, set up at the first start (also after a start that was declined) or made
    // into the SQLite template, holds what a first item and a first invoice need; the question
    // says that an empty database is set up.
    void newDatabaseHoldsStartingData_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("declinedFirst");
        QTest::newRow("SQLite template") << QString() << false;
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers)
            QTest::newRow(qPrintable(driver)) << driver << false;
        QTest::newRow("QSQLITE, declined first") << QStringLiteral("QSQLITE") << true;
    }
    void newDatabaseHoldsStartingData()
    {
        QFETCH(QString, driver);
        QFETCH(bool, declinedFirst);
        MessageRecorder messages;
        std::unique_ptr<TestDatabase> server;
        QTemporaryDir copy;
        if (driver.isEmpty()) {
            const QString file = copy.filePath(QStringLiteral("template.sqlite"));
            QVERIFY(QFile::copy(TestPaths::runtimeDir() + QStringLiteral("/data/") + TB::sqliteTemplateName(), file));
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            QString error;
            QVERIFY2(TB::mainDbConnection.open(QStringLiteral("QSQLITE"), QString(), 0, file, QString(), QString(),
                                               QStringLiteral("QtTallowbridge"), error),
                     qPrintable(error));
            QVERIFY(DbVersion().checkDbVersion());
        } else {
            QString skipReason, failure;
            server = TestDatabase::make(driver, TestDatabase::State::Opened, skipReason, failure);
            if (!server && !failure.isEmpty())
                QFAIL(qPrintable(failure));
            if (!server)
                QSKIP(qPrintable(skipReason));
            DbVersion::DataSteps steps = TB::documentDataSteps();
            steps.setUp = TB::setUpNewDatabase;
            if (declinedFirst) {
                messages.answers << TB::Button::No;
                QVERIFY(!DbVersion(steps).checkDbVersion());
            }
            messages.answers << TB::Button::Yes;
            QVERIFY2(DbVersion(steps).checkDbVersion(), qPrintable(messages.all()));
            QCOMPARE(messages.messages.size(), declinedFirst ? 2 : 1); // the questions only
            QVERIFY(messages.messages.last().text.startsWith(QStringLiteral("The database is empty.")));
        }
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        const auto rows = [](const QString& sql) {
            QSqlQuery query(*TB::mainDbConnection.database());
            QStringList found;
            if (!query.exec(sql))
                return QStringList{query.lastError().text()};
            while (query.next())
                found << query.value(0).toString();
            return found;
        };
        QCOMPARE(rows(QStringLiteral("SELECT FKOD FROM TVALUTAK ORDER BY FKOD")),
                 QStringList({"CHF", "CZK", "EUR", "GBP", "HUF", "PLN", "RON", "USD"}));
        QCOMPARE(rows(QStringLiteral("SELECT FKOD FROM TORSZAGOK")), QStringList{QStringLiteral("HU")});
        QCOMPARE(rows(QStringLiteral("SELECT FNEV FROM TCSOPORTOK")), QStringList{QStringLiteral("Általános")});
        QCOMPARE(rows(QStringLiteral("SELECT T.FNEV FROM TTIPUSOK T JOIN TCSOPORTOK G ON T.FCSOPORT = G.FAZONOSITO")),
                 QStringList{QStringLiteral("Általános")});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM TAFATIPUSOK")), QStringList{QStringLiteral("14")});
        QCOMPARE(rows(QStringLiteral("SELECT FMENTESSEG FROM TAFATIPUSOK WHERE FAFA = 27")), QStringList{QStringLiteral("0")});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM TFIZMOD")), QStringList{QStringLiteral("3")});
        TB::Settings company;
        QString error;
        QVERIFY2(company.loadFromDB(*TB::mainDbConnection.database(), error), qPrintable(error));
        QCOMPARE(company.defaultCurrency.code(), QStringLiteral("HUF"));
        QCOMPARE(company.getCountryCode(), QStringLiteral("HU"));
        TB::mainDbConnection.close();
    }

    // A version table that cannot be read is reported as it is: it is neither made again nor
    // taken for an empty database to build.
    void unreadableVersionTableIsReported_data() { addDriverRows(); }
    void unreadableVersionTableIsReported()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QVERIFY(exec(QStringLiteral("CREATE TABLE TVERSION (FOTHER INT)")));
        MessageRecorder messages;
        DbVersion version(TB::documentDataSteps());
        QVERIFY(!version.checkDbVersion());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Critical);
        QVERIFY(!messages.messages.first().text.isEmpty());
        QCOMPARE(storedVersion(), qMakePair(-1, -1));
        QCOMPARE(missingTables().size(), allTables.size() - 1);
    }

    void documentHeadersAreMigrated_data() { addDriverRows(); }
    void documentHeadersAreMigrated()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        MessageRecorder messages;
        QVERIFY2(runChainTo(1, 7, error), qPrintable(error + messages.all()));
        // (id, type, old type value, format): invoice, pattern, two business documents, a worksheet.
        const int rows[][4] = {{1, 1, 2, 1005}, {2, 99, 0, 1005}, {3, 2, 0, 2101}, {4, 2, -1, 4711}, {5, 3, 0, 3001}};
        for (const auto& r : rows)
            QVERIFY(exec(QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FTIPUS, FSTATUS, FFORMATUM) "
                                        "VALUES (%1, %2, %3, 1, %4)")
                             .arg(r[0])
                             .arg(r[1])
                             .arg(r[2])
                             .arg(r[3])));
        QVERIFY(exec(QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) "
                                    "VALUES ('DOCUMENT_INVOICE_PREFIX', 'Invoice number prefix', 1, 'SZ', 0)")));

        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));

        QSqlQuery query(*TB::mainDbConnection.database());
        QVERIFY(query.exec(QStringLiteral("SELECT FAZONOSITO, FBIZTIP, FTIPUS, FSTATUS, FADOSZABALY, FSZSZAMELOTAG "
                                          "FROM TBIZONYLATFEJ ORDER BY FAZONOSITO")));
        QStringList result;
        while (query.next())
            result << QStringLiteral("%1:%2/%3/%4/%5/%6")
                          .arg(query.value(0).toInt())
                          .arg(query.value(1).toInt())
                          .arg(query.value(2).toInt())
                          .arg(query.value(3).toInt())
                          .arg(query.value(4).isNull() ? QStringLiteral("null") : query.value(4).toString().trimmed())
                          .arg(query.value(5).isNull() ? QStringLiteral("null") : query.value(5).toString().trimmed());
        QCOMPARE(result, (QStringList{QStringLiteral("1:1/2/1/null/SZ"), QStringLiteral("2:99/0/1/null/MT"),
                                      QStringLiteral("3:2/22/0/DEFAULT/PF"), QStringLiteral("4:2/21/5/DEFAULT/SL"),
                                      QStringLiteral("5:3/0/1/null/null")}));
    }

    void newerOrUnknownVersionIsRefused_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("message");
        const int next = TB::schemaMinor + 1;
        QTest::newRow("next minor") << 1 << next
                                    << QStringLiteral("is too old for the current version of the database (1.%1)!").arg(next);
        QTest::newRow("2.0") << 2 << 0
                             << QStringLiteral(
                                    "binary: 1.7.0 - database: 1.%1) is too old for the current version of the database (2.0)!")
                                    .arg(TB::schemaMinor);
        QTest::newRow("1.5") << 1 << 5 << QStringLiteral("The version of the database (1.5) is unknown");
        QTest::newRow("0.9") << 0 << 9 << QStringLiteral("The version of the database (0.9) is unknown");
    }
    void newerOrUnknownVersionIsRefused()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, message);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        QVERIFY(exec(QStringLiteral("CREATE TABLE TVERSION (FMAJOR INT, FMINOR INT)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO TVERSION VALUES (%1, %2)").arg(major).arg(minor)));
        MessageRecorder messages;
        DbVersion version(TB::documentDataSteps());
        QVERIFY(!version.checkDbVersion());
        QVERIFY2(messages.contains(message), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(major, minor));
    }

    void declinedOrEmptyVersionTable()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        MessageRecorder messages;
        messages.answers << TB::Button::No;
        DbVersion version(TB::documentDataSteps());
        QVERIFY(!version.checkDbVersion());
        QVERIFY2(messages.contains(QStringLiteral("The database is empty. The program will set it up")),
                 qPrintable(messages.all()));
        QVERIFY(!messages.contains(QStringLiteral("too old")));
        QCOMPARE(storedVersion(), qMakePair(1, 6)); // the version table stays for the next start
        QCOMPARE(missingTables().size(), allTables.size() - 1);

        QVERIFY(exec(QStringLiteral("DELETE FROM TVERSION")));
        DbVersion empty(TB::documentDataSteps());
        QVERIFY(!empty.checkDbVersion());
        QVERIFY(messages.contains(QStringLiteral("No record for DB version in the database")));
    }

    void failingStepRollsBack_data() { addDriverRows(); }
    void failingStepRollsBack()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QTemporaryDir scripts;
        const QString suffix = DbVersion::driverSuffix(driver);
        TB::applicationDir = scriptCopy(scripts, QStringLiteral("db_19_110_") + suffix + QStringLiteral(".sql"),
                                        QStringLiteral(";\nTHIS IS NOT SQL;\n"));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY(!version.checkDbVersion());
        QVERIFY2(messages.contains(QStringLiteral("Could not execute SQL script:\n\nTHIS IS NOT SQL")),
                 qPrintable(messages.all()));
        // The question came first; the error only after the rollback.
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);
        QVERIFY(!TB::mainDbConnection.inTransaction());
        if (driver == QLatin1String("QIBASE")) {
            // Firebird commits the structure of 1.8 before it migrates the documents.
            QCOMPARE(storedVersion(), qMakePair(1, 8));
        } else if (driver != QLatin1String("QMYSQL")) {
            // MySQL commits every structure change at once; the others roll everything back.
            QCOMPARE(storedVersion(), qMakePair(1, 6));
            QCOMPARE(missingTables().size(), allTables.size() - 1);
        }
    }

    // A run that fails half-way leaves a database that the next start upgrades: structure
    // changes that stayed (MySQL commits each at once) are not made a second time.
    void failedRunIsResumed_data() { addDriverRows(); }
    void failedRunIsResumed()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QTemporaryDir scripts;
        // The step to 1.11 fails after it has added its columns.
        TB::applicationDir =
            scriptCopy(scripts, QStringLiteral("db_110_111_") + DbVersion::driverSuffix(driver) + QStringLiteral(".sql"),
                       QStringLiteral(";\nTHIS IS NOT SQL;\n"));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion first(TB::documentDataSteps());
        QVERIFY(!first.checkDbVersion());
        QVERIFY(!TB::mainDbConnection.inTransaction());

        // The next start, with the scripts as installed.
        TB::applicationDir = TestPaths::runtimeDir() + QStringLiteral("/");
        messages.messages.clear();
        messages.answers << TB::Button::Yes;
        DbVersion second(TB::documentDataSteps());
        QVERIFY2(second.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        QCOMPARE(missingTables(), QStringList());
        QVERIFY(TB::hasColumn(TB::mainDatabase(), QStringLiteral("TPARTNEREK"), QStringLiteral("FAJTO")));
    }

    // The documents are moved into the structure of 1.8 after it is committed (Firebird): a
    // failure there leaves 1.7, and the next start moves them.
    void failedMigrationRunsAgain_data() { addDriverRows(); }
    void failedMigrationRunsAgain()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 7, error), qPrintable(error));
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FTIPUS, FSTATUS, FFORMATUM) VALUES (1, 1, 2, 1, 1005)")));
        QVERIFY(exec(QStringLiteral(
            "INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FTIPUS, FSTATUS, FFORMATUM) VALUES (3, 2, 0, 1, 2101)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) "
                                    "VALUES ('DOCUMENT_INVOICE_PREFIX', 'Invoice number prefix', 1, 'SZ', 0)")));
        // A trigger that refuses the move of business documents stands for any failure there.
        QStringList refuse, allow;
        if (driver == QLatin1String("QSQLITE")) {
            refuse << QStringLiteral("CREATE TRIGGER TR_PROBA BEFORE UPDATE ON TBIZONYLATFEJ WHEN NEW.FBIZTIP = 2 "
                                     "BEGIN SELECT RAISE(ABORT, 'migration refused'); END");
            allow << QStringLiteral("DROP TRIGGER TR_PROBA");
        } else if (driver == QLatin1String("QPSQL")) {
            refuse << QStringLiteral(
                          "CREATE FUNCTION tr_proba() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'migration refused'; END $$ "
                          "LANGUAGE plpgsql")
                   << QStringLiteral("CREATE TRIGGER tr_proba BEFORE UPDATE ON TBIZONYLATFEJ FOR EACH ROW WHEN (NEW.FBIZTIP = 2) "
                                     "EXECUTE FUNCTION tr_proba()");
            allow << QStringLiteral("DROP TRIGGER tr_proba ON TBIZONYLATFEJ");
        } else if (driver == QLatin1String("QMYSQL")) {
            refuse << QStringLiteral(
                "CREATE TRIGGER TR_PROBA BEFORE UPDATE ON TBIZONYLATFEJ FOR EACH ROW BEGIN IF NEW.FBIZTIP = 2 THEN "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'migration refused'; END IF; END");
            allow << QStringLiteral("DROP TRIGGER TR_PROBA");
        } else {
            refuse << QStringLiteral("CREATE EXCEPTION E_PROBA 'migration refused'")
                   << QStringLiteral("CREATE TRIGGER TR_PROBA FOR TBIZONYLATFEJ BEFORE UPDATE AS BEGIN "
                                     "IF (NEW.FBIZTIP = 2) THEN EXCEPTION E_PROBA; END");
            allow << QStringLiteral("DROP TRIGGER TR_PROBA");
        }
        for (const QString& sql : std::as_const(refuse))
            QVERIFY(exec(sql));

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion first(TB::documentDataSteps());
        QVERIFY(!first.checkDbVersion());
        QVERIFY2(messages.contains(QStringLiteral("migration refused")), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(1, 7));

        for (const QString& sql : std::as_const(allow))
            QVERIFY(exec(sql));
        messages.answers << TB::Button::Yes;
        DbVersion second(TB::documentDataSteps());
        QVERIFY2(second.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        QSqlQuery query(TB::mainDatabase());
        QVERIFY(query.exec(
            QStringLiteral("SELECT FAZONOSITO, FBIZTIP, FTIPUS, FSTATUS, FSZSZAMELOTAG FROM TBIZONYLATFEJ ORDER BY FAZONOSITO")));
        QStringList rows;
        while (query.next())
            rows << QStringLiteral("%1:%2/%3/%4/%5")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toInt())
                        .arg(query.value(2).toInt())
                        .arg(query.value(3).toInt())
                        .arg(query.value(4).toString().trimmed());
        QCOMPARE(rows, (QStringList{QStringLiteral("1:1/2/1/SZ"), QStringLiteral("3:2/22/0/PF")}));
    }

    // 1.21 fixes the number of each numbered document as it reads with the digits set at the
    // upgrade (a storno and its invoice name each other's), and gives every document the
    // individual VAT exemption set then. Killed after any statement of the step, or failing in
    // its data step, the next start ends where an uninterrupted run does.
    void issuedNumbersAtUpgrade_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("killedAfter"); // statements of the run; 0: not killed; -1: the data step fails
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            QTest::newRow(qPrintable(driver + QStringLiteral(": not killed"))) << driver << 0;
            QTest::newRow(qPrintable(driver + QStringLiteral(": data step fails"))) << driver << -1;
            // The step's three columns, then its version.
            for (int statement = 1; statement <= 4; ++statement)
                QTest::newRow(qPrintable(driver + QStringLiteral(": killed after statement %1").arg(statement)))
                    << driver << statement;
        }
    }
    void issuedNumbersAtUpgrade()
    {
        QFETCH(QString, driver);
        QFETCH(int, killedAfter);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 20, error), qPrintable(error));
        // (id, type, subtype, year, number, prefix, storno link): an invoice cancelled by the storno 3,
        // an invoice, the storno of 1, a delivery note, a save to continue, an invoice of a longer
        // number than the digits and without a prefix.
        const QStringList rows{"1, 1, 1, 2024, 7, 'SZ', 9",  "2, 1, 0, 2024, 8, 'SZ', 0",  "3, 1, 2, 2024, 9, 'SZ', 7",
                               "4, 2, 21, 2024, 3, 'SL', 0", "5, 1, 0, 2024, -5, 'SZ', 0", "6, 1, 0, 2023, 12345, '', 0"};
        for (const QString& row : rows)
            QVERIFY(exec(QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FTIPUS, FSZEV, FSZSZAM, FSZSZAMELOTAG, "
                                        "FSTORNOSZLA, FSTATUS) VALUES (%1, 0)")
                             .arg(row)));
        QVERIFY(exec(QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) "
                                    "VALUES ('DOCUMENT_NUMBER_LEADING_ZEROS', 'Leading zeros', 2, '', 4)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) "
                                    "VALUES ('INDIVIDUAL_VAT_EXEMPTON', 'Individual VAT Exemption', 2, '', 1)")));

        upgradeAfterAFailedStart(21, killedAfter);
        if (QTest::currentTestFailed())
            return;

        QSqlQuery query(TB::mainDatabase());
        QVERIFY(query.exec(QStringLiteral("SELECT FAZONOSITO, FSZSZAMSZOVEG, FSTORNOSZLASZOVEG, FALANYIADOMENTES "
                                          "FROM TBIZONYLATFEJ ORDER BY FAZONOSITO")));
        QStringList result;
        while (query.next())
            result << QStringLiteral("%1:%2/%3/%4")
                          .arg(query.value(0).toInt())
                          .arg(query.value(1).isNull() ? QStringLiteral("null") : query.value(1).toString().trimmed(),
                               query.value(2).isNull() ? QStringLiteral("null") : query.value(2).toString().trimmed())
                          .arg(query.value(3).toInt());
        QCOMPARE(result, (QStringList{"1:SZ 2024/0007/SZ 2024/0009/1", "2:SZ 2024/0008/null/1", "3:SZ 2024/0009/SZ 2024/0007/1",
                                      "4:SL 2024/0003/null/1", "5:null/null/1", "6:2023/12345/null/1"}));
    }

    // 1.22 gives the numbering the index each kind needs to find the highest number of a type
    // and year without reading the others (Firebird takes a maximum only from a descending
    // index). Killed after its index, the next start ends where an uninterrupted run does, and
    // the numbers go on from the stored ones.
    void numberingIndexAtUpgrade_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("killedAfter"); // statements of the run; 0: not killed
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(": not killed"))) << driver << 0;
            if (driver == QLatin1String("QIBASE"))
                QTest::newRow(qPrintable(driver + QStringLiteral(": killed after the index"))) << driver << 1;
        }
    }
    void numberingIndexAtUpgrade()
    {
        QFETCH(QString, driver);
        QFETCH(int, killedAfter);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 21, error), qPrintable(error));
        for (const QString& row :
             {QStringLiteral("1, 1, 2024, 7"), QStringLiteral("2, 1, 2024, 8"), QStringLiteral("3, 1, 2023, 9"),
              QStringLiteral("4, 2, 2024, 3"), QStringLiteral("5, 1, 2024, -5")})
            QVERIFY(exec(QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FSZEV, FSZSZAM, FSTATUS) "
                                        "VALUES (%1, 0)")
                             .arg(row)));
        MessageRecorder messages;
        if (killedAfter != 0) {
            messages.answers << TB::Button::Yes;
            DbVersion first(TB::documentDataSteps());
            first.stopAfterStatements = killedAfter;
            QVERIFY(!first.checkDbVersion());
            QVERIFY(!TB::mainDbConnection.inTransaction());
            QVERIFY(storedVersion() < qMakePair(1, 22));
            QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));
        }
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        QSqlQuery query(TB::mainDatabase());
        if (driver == QLatin1String("QIBASE")) {
            QVERIFY(query.exec(
                QStringLiteral("SELECT RDB$INDEX_TYPE FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_BIZFEJ_SZAM_DESC'")));
            QVERIFY(query.next());
            QCOMPARE(query.value(0).toInt(), 1); // descending
        }
        QVERIFY(query.exec(
            QStringLiteral("SELECT MAX(FSZSZAM) FROM TBIZONYLATFEJ WHERE FSZSZAM > 0 AND FBIZTIP = 1 AND FSZEV = 2024")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 8);
    }

    // 1.23 gives every document the company's single-entrepreneur flag set at the upgrade (none
    // without a company record). Killed after any statement of the step, or failing in its data
    // step, the next start ends where an uninterrupted run does.
    void singleEntrepreneurAtUpgrade_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QVariant>("stored"); // the company's flag; null: no company record
        QTest::addColumn<int>("killedAfter"); // statements of the run; 0: not killed; -1: the data step fails
        QTest::addColumn<int>("flag");        // every document's after the upgrade
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const QString& name) -> QTestData& {
                return QTest::newRow(qPrintable(driver + QStringLiteral(": ") + name)) << driver;
            };
            row(QStringLiteral("single entrepreneur")) << QVariant(1) << 0 << 1;
            row(QStringLiteral("a company")) << QVariant(0) << 0 << 0;
            row(QStringLiteral("no company record")) << QVariant() << 0 << 0;
            row(QStringLiteral("data step fails")) << QVariant(1) << -1 << 1;
            // The step's column, then its version.
            for (int statement = 1; statement <= 2; ++statement)
                row(QStringLiteral("killed after statement %1").arg(statement)) << QVariant(1) << statement << 1;
        }
    }
    void singleEntrepreneurAtUpgrade()
    {
        QFETCH(QString, driver);
        QFETCH(QVariant, stored);
        QFETCH(int, killedAfter);
        QFETCH(int, flag);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 22, error), qPrintable(error));
        // An invoice, a storno, a delivery note and a save to continue.
        for (const QString& row : {QStringLiteral("1, 1, 0, 7"), QStringLiteral("2, 1, 2, 8"), QStringLiteral("3, 2, 21, 3"),
                                   QStringLiteral("4, 1, 0, -5")})
            QVERIFY(exec(QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FTIPUS, FSZSZAM, FSZEV, FSTATUS) "
                                        "VALUES (%1, 2024, 0)")
                             .arg(row)));
        if (!stored.isNull())
            QVERIFY(exec(QStringLiteral("INSERT INTO TBEALLIT (FCEGNEV, FCEGVALLIGSZAM, FEGYENIVALLALKOZO) "
                                        "VALUES ('Faggyú Gyula', 'EV-111111', %1)")
                             .arg(stored.toInt())));

        upgradeAfterAFailedStart(23, killedAfter);
        if (QTest::currentTestFailed())
            return;

        QSqlQuery query(TB::mainDatabase());
        QVERIFY(query.exec(QStringLiteral("SELECT FAZONOSITO, FEGYENIVALLALKOZO FROM TBIZONYLATFEJ ORDER BY FAZONOSITO")));
        QStringList result;
        while (query.next())
            result << QStringLiteral("%1:%2")
                          .arg(query.value(0).toInt())
                          .arg(query.value(1).isNull() ? QStringLiteral("null") : query.value(1).toString());
        const QString expected = QString::number(flag);
        QCOMPARE(result, (QStringList{"1:" + expected, "2:" + expected, "3:" + expected, "4:" + expected}));
    }

    // 1.29 keeps the exemption case of each line's VAT rate with the line. The lines stored before
    // it get the case of their rate as it stands at the upgrade (none from a rate without one); a
    // line whose rate is gone, read until then without a case and with the negated percentage as
    // its rate's id, is stored so. An invoice stored at 1.28 then totals as it did, and a later
    // change of a rate's case no longer reaches it. Killed after any statement of the step, or
    // failing in its data step, the next start ends where an uninterrupted run does.
    void vatTreatmentOfLinesAtUpgrade_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("killedAfter"); // statements of the run; 0: not killed; -1: the data step fails
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(": not killed"))) << driver << 0;
            QTest::newRow(qPrintable(driver + QStringLiteral(": data step fails"))) << driver << -1;
            // The step's column, then its version.
            for (int statement = 1; statement <= 2; ++statement)
                QTest::newRow(qPrintable(driver + QStringLiteral(": killed after statement %1").arg(statement)))
                    << driver << statement;
        }
    }
    void vatTreatmentOfLinesAtUpgrade()
    {
        QFETCH(QString, driver);
        QFETCH(int, killedAfter);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 28, error), qPrintable(error));
        // (id, name, percentage, exemption): a rate of 5 % stored without a case.
        for (const QString& row :
             {QStringLiteral("1, '27%', 27, 0"), QStringLiteral("2, 'AAM', 0, 1000"), QStringLiteral("3, 'TAM', 0, 1001"),
              QStringLiteral("4, '5%', 5, 0"), QStringLiteral("5, 'Régi', 5, NULL")})
            QVERIFY(exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FAZONOSITO, FNEV, FAFA, FMENTESSEG) VALUES (%1)").arg(row)));
        // The invoice of 206 Ft net, 54 VAT on the format rounding each rate to whole forints, and
        // a draft whose lines point at a rate without a case, at deleted rates and at none.
        QVERIFY(exec(QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FTIPUS, FSZEV, FSZSZAM, FSTATUS, FFORMATUM, "
                                    "FVALUTA, FVALUTAKOD, FKEDVEZMENY) VALUES (1, 1, 0, 2024, 1, 0, 1005, 'Ft', 'HUF', 1)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FTIPUS, FSZEV, FSZSZAM, FSTATUS, FFORMATUM, "
                                    "FVALUTA, FVALUTAKOD, FKEDVEZMENY) VALUES (2, 1, 0, 2024, -1, 0, 1005, 'Ft', 'HUF', 1)")));
        // (id, header, quantity, price, percentage, rate name, rate id)
        for (const QString& row : {QStringLiteral("1, 1, 2, 100.25, 27, '27%', 1"), QStringLiteral("2, 1, 1, 0.5, 0, 'AAM', 2"),
                                   QStringLiteral("3, 1, 1, 0.5, 0, 'TAM', 3"), QStringLiteral("4, 1, 1, 2.7, 5, '5%', 4"),
                                   QStringLiteral("5, 2, 1, 10, 5, 'Régi', 5"), QStringLiteral("6, 2, 1, 10, 18, '18%', 9"),
                                   QStringLiteral("7, 2, 1, 10, 0, 'KBAET', 8"), QStringLiteral("8, 2, 1, 10, 27, '27%', NULL")})
            QVERIFY(exec(QStringLiteral("INSERT INTO TBIZONYLATTETEL (FAZONOSITO, FBIZONYLATFEJ, FMENNY, FEGYSEGAR, FAFA, "
                                        "FAFANEV, FAFAAZON) VALUES (%1)")
                             .arg(row)));

        upgradeAfterAFailedStart(29, killedAfter);
        if (QTest::currentTestFailed())
            return;

        QSqlQuery query(TB::mainDatabase());
        QVERIFY(
            query.exec(QStringLiteral("SELECT FAZONOSITO, FAFAAZON, FAFAMENTESSEG FROM TBIZONYLATTETEL ORDER BY FAZONOSITO")));
        QStringList lines;
        while (query.next())
            lines << QStringLiteral("%1|%2|%3")
                         .arg(query.value(0).toInt())
                         .arg(query.value(1).toInt())
                         .arg(query.value(2).isNull() ? QStringLiteral("null") : query.value(2).toString());
        QCOMPARE(lines, (QStringList{"1|1|0", "2|2|1000", "3|3|1001", "4|4|0", "5|5|0", "6|-18|0", "7|0|0", "8|-27|0"}));
        const auto totals = [] {
            TB::Document invoice;
            QString loadError;
            if (!invoice.loadFromDB(1, true, true, TB::mainDatabase(), loadError))
                return loadError;
            const TB::DocumentTotals sums = invoice.totals();
            return QStringLiteral("%1/%2/%3").arg(sums.net()).arg(sums.vat()).arg(sums.gross());
        };
        QCOMPARE(totals(), QStringLiteral("206/54/260"));
        QVERIFY(exec(QStringLiteral("UPDATE TAFATIPUSOK SET FMENTESSEG = 1000 WHERE FAZONOSITO = 3")));
        QVERIFY(TB::reloadVatList(TB::mainDatabase(), error));
        QCOMPARE(totals(), QStringLiteral("206/54/260"));
    }

    // 1.25 gives each service of the tax authority a technical user of its own: the one set a
    // database holds belongs to the service of its mode (the test service when the mode is test,
    // stored so or left at its default), and the reporting queue keeps whole messages.
    void credentialsServiceAtUpgrade_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("testMode"); // as stored: "1", "0", or no row (the default, test)
        QTest::addColumn<QString>("technicalUser");
        QTest::addColumn<QString>("service"); // of the first set after the upgrade; empty: no row
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s: test mode with a user", qPrintable(driver)) << driver << "1"
                                                                           << "technikus"
                                                                           << "TEST";
            QTest::addRow("%s: test mode by default with a user", qPrintable(driver)) << driver << QString() << "technikus"
                                                                                      << "TEST";
            QTest::addRow("%s: production mode with a user", qPrintable(driver)) << driver << "0"
                                                                                 << "technikus" << QString();
            QTest::addRow("%s: test mode without a user", qPrintable(driver)) << driver << "1" << QString() << QString();
        }
    }
    void credentialsServiceAtUpgrade()
    {
        QFETCH(QString, driver);
        QFETCH(QString, testMode);
        QFETCH(QString, technicalUser);
        QFETCH(QString, service);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 24, error), qPrintable(error));
        const auto property = [](const QString& key, int type, const QString& text, int number) {
            return exec(QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) "
                                       "VALUES ('%1', 'x', %2, '%3', %4)")
                            .arg(key)
                            .arg(type)
                            .arg(text)
                            .arg(number));
        };
        if (!testMode.isEmpty())
            QVERIFY(property(TB::NAV_ONLINE_INVOICE_TEST_MODE, 6, testMode == QLatin1String("1") ? "true" : "false",
                             testMode.toInt()));
        QVERIFY(property(TB::NAV_ONLINE_INVOICE_TECHNICAL_USER, 1, technicalUser, 0));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        QSqlQuery query(TB::mainDatabase());
        QVERIFY(query.exec(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = "
                                          "'NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE'")));
        QCOMPARE(query.next() ? query.value(0).toString() : QString(), service);
        query.finish();
        // A message as long as the queue keeps comes back whole.
        const QString message = QStringLiteral("Ü").repeated(int(TB::NAVOnlineInvoice::messageLength));
        QVERIFY(
            query.prepare(QStringLiteral("INSERT INTO TNAVONLINESZAMLA (FSZAMLA, FSTATUSZ, FUZENET) VALUES (1, '_SENT', ?)")));
        query.addBindValue(message);
        QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
        QVERIFY(query.exec(QStringLiteral("SELECT FUZENET FROM TNAVONLINESZAMLA WHERE FSZAMLA = 1")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), message);
        query.finish();
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM TNAVHOZZAFERES")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }

    // The unique final numbers of 1.15 meet documents that share a number: the step changes
    // nothing, the user learns which documents they are and at which version the database stays
    // (where earlier steps of the run committed on their own, the version they reached), and the
    // start after they are renumbered upgrades from there.
    void sharedNumbersAreNamedBeforeTheUpgrade_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("fromMinor");
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" from 1.14"))) << driver << 14;
            QTest::newRow(qPrintable(driver + QStringLiteral(" from 1.7"))) << driver << 7;
        }
    }
    void sharedNumbersAreNamedBeforeTheUpgrade()
    {
        QFETCH(QString, driver);
        QFETCH(int, fromMinor);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, fromMinor, error), qPrintable(error));
        // (id, type, year, number, and before 1.8 the old type and the format)
        const int rows[][6] = {{10, 1, 2024, 7, 2, 1005}, {11, 1, 2024, 7, 2, 1005}, {12, 1, 2024, 8, 2, 1005},
                               {13, 1, 2024, 0, 2, 1005}, {14, 1, 2024, 0, 2, 1005}, {15, 2, 2024, 7, 0, 2101}};
        for (const auto& r : rows)
            QVERIFY(exec(fromMinor < 8
                             ? QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FSZEV, FSZSZAM, FSTATUS, "
                                              "FTIPUS, FFORMATUM) VALUES (%1, %2, %3, %4, 1, %5, %6)")
                                   .arg(r[0])
                                   .arg(r[1])
                                   .arg(r[2])
                                   .arg(r[3])
                                   .arg(r[4])
                                   .arg(r[5])
                             : QStringLiteral("INSERT INTO TBIZONYLATFEJ (FAZONOSITO, FBIZTIP, FSZEV, FSZSZAM, FSTATUS) "
                                              "VALUES (%1, %2, %3, %4, 0)")
                                   .arg(r[0])
                                   .arg(r[1])
                                   .arg(r[2])
                                   .arg(r[3])));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion first(TB::documentDataSteps());
        QVERIFY(!first.checkDbVersion());
        QVERIFY2(messages.contains(QCoreApplication::translate("Main", "type %1, year %2, number %3: documents %4")
                                       .arg(1)
                                       .arg(2024)
                                       .arg(7)
                                       .arg(QStringLiteral("10, 11"))),
                 qPrintable(messages.all()));
        const QPair<int, int> left = storedVersion();
        // Where the structure changes and the data steps of the run were not committed on their own.
        if (fromMinor == 14 || driver == QLatin1String("QSQLITE") || driver == QLatin1String("QPSQL"))
            QCOMPARE(left, qMakePair(1, fromMinor));
        QVERIFY(left < qMakePair(1, 15));
        QVERIFY2(messages.all().endsWith(
                     left == qMakePair(1, fromMinor)
                         ? QStringLiteral("Give them different numbers, then start the program again.\n\nNothing was changed.")
                         : QStringLiteral("\n\nThe upgrade got as far as version %1.%2: the database stays at that version, "
                                          "and the next start goes on with the upgrade from there.")
                               .arg(left.first)
                               .arg(left.second)),
                 qPrintable(messages.all()));
        QVERIFY(!TB::hasIndex(TB::mainDatabase(), QStringLiteral("UX_BIZFEJ_SZAM")));
        QVERIFY(!TB::hasColumn(TB::mainDatabase(), QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("FSZSZAMVEGLEGES")));

        QVERIFY(exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSZSZAM = 9 WHERE FAZONOSITO = 11")));
        messages.answers << TB::Button::Yes;
        DbVersion second(TB::documentDataSteps());
        QVERIFY2(second.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        QVERIFY(TB::hasIndex(TB::mainDatabase(), QStringLiteral("UX_BIZFEJ_SZAM")));
    }

    // Master data stored before 1.18 keeps its rows: each reads with change number 0, a save of
    // it moves the number and the table's change counter, and a second save of what was read
    // before is refused.
    void masterDataBeforeChangeNumbers_data() { addDriverRows(); }
    void masterDataBeforeChangeNumbers()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 17, error), qPrintable(error));
        QVERIFY(exec(QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD, FUSER) VALUES ('Ft', 'HUF', 'anna')")));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));

        TB::CurrencyList read;
        QVERIFY2(read.load(TB::mainDatabase(), error), qPrintable(error));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().rowStamp().revision, 0);
        TB::TableChanges::instance().forget();
        QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
        QSignalSpy moved(&TB::TableChanges::instance(), &TB::TableChanges::changed);
        TB::Currency forint = read.first();
        forint.setName(QStringLiteral("forint"));
        QVERIFY2(forint.saveToDB(TB::mainDatabase(), QStringLiteral("bela"), error), qPrintable(error));
        QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
        QCOMPARE(moved.size(), 1);
        QCOMPARE(moved.first().first().toString(), QStringLiteral("TVALUTAK"));
        TB::Currency stale = read.first();
        stale.setCode(QStringLiteral("HUX"));
        QVERIFY(!stale.saveToDB(TB::mainDatabase(), QStringLiteral("anna"), error));
        QVERIFY2(error.contains(QStringLiteral("bela")), qPrintable(error));
    }

    // From 1.26 each change of a partner takes the counter's next number and logs the partner
    // under it: the partners stored before keep the counter where it was, a statement that writes
    // two partners moves it by two and logs both, and a deletion is logged as well. From 1.27 each
    // number carries a token of its own, which the counter keeps with its last number. From 1.28 a
    // file's counter is its log's last number (begun after the counter's last one), and on MariaDB
    // a statement takes one number, which the partners it writes keep, the log naming the move
    // (id 0) and the partners deleted under it.
    void partnerChangesLoggedAfterUpgrade_data() { addDriverRows(); }
    void partnerChangesLoggedAfterUpgrade()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QVERIFY2(runChainTo(1, 25, error), qPrintable(error));
        QVERIFY(exec(QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS) VALUES ('Zsolt Bt', 0)")));
        QVERIFY(exec(QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS) VALUES ('Csaba Zrt', 2)")));
        const auto number = [](const QString& sql) {
            QSqlQuery query(TB::mainDatabase());
            return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
        };
        const auto counter = [] {
            std::optional<TB::ChangeCounter> read;
            QString ignored;
            return TB::TableChanges::read(TB::mainDatabase(), QStringLiteral("TPARTNEREK"), read, ignored) && read
                       ? *read
                       : TB::ChangeCounter{-1, 0};
        };
        const int zsolt = number(QStringLiteral("SELECT FAZONOSITO FROM TPARTNEREK WHERE FNEV = 'Zsolt Bt'"));
        const int csaba = number(QStringLiteral("SELECT FAZONOSITO FROM TPARTNEREK WHERE FNEV = 'Csaba Zrt'"));
        const qint64 stored = number(QStringLiteral("SELECT FSORSZAM FROM TVALTOZASOK WHERE FTABLA = 'TPARTNEREK'"));
        QVERIFY(zsolt > 0 && csaba > 0 && stored > 0);

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY2(version.checkDbVersion(), qPrintable(messages.all()));
        QCOMPARE(storedVersion(), qMakePair(int(TB::schemaMajor), int(TB::schemaMinor)));
        const bool byLog = TB::TableChanges::partnersCountedByLog(TB::mainDatabase());
        const bool stamped = TB::TableChanges::partnersStamped(TB::mainDatabase());
        const qint64 before = counter().number;
        QCOMPARE(before, byLog ? stored + 1 : stored);
        QCOMPARE(number(QStringLiteral("SELECT COUNT(*) FROM TPARTNERVALTOZASOK")), byLog ? 1 : 0);

        QVERIFY(exec(QStringLiteral("UPDATE TPARTNEREK SET FNEV = 'Zsuzsa Bt' WHERE FNEV = 'Zsolt Bt'")));
        QVERIFY(exec(QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 1")));
        QVERIFY(exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FNEV = 'Zsuzsa Bt'")));
        const TB::ChangeCounter now = counter();
        QSqlQuery query(TB::mainDatabase());
        QVERIFY(query.exec(QStringLiteral("SELECT FSORSZAM, FAZONOSITO, FJEGY FROM TPARTNERVALTOZASOK WHERE FSORSZAM > %1 "
                                          "ORDER BY FSORSZAM, FAZONOSITO")
                               .arg(before)));
        QList<int> numbers, ids;
        QSet<qint64> tokens;
        while (query.next()) {
            numbers << query.value(0).toInt();
            ids << query.value(1).toInt();
            QVERIFY(!query.value(2).isNull());
            tokens << query.value(2).toLongLong();
        }
        if (stamped) {
            // The moves of the three statements, and the partner deleted by the last.
            QCOMPARE(now.number, before + 3);
            QCOMPARE(numbers, (QList<int>{int(before) + 1, int(before) + 2, int(before) + 3, int(before) + 3}));
            QCOMPARE(ids, (QList<int>{0, 0, 0, zsolt}));
            QCOMPARE(tokens.size(), 3);
            QCOMPARE(number(QStringLiteral("SELECT FNAPLOSZAM FROM TPARTNEREK WHERE FAZONOSITO = %1").arg(csaba)),
                     int(before) + 2);
        } else {
            QCOMPARE(now.number, before + 4);
            QCOMPARE(numbers, (QList<int>{int(before) + 1, int(before) + 2, int(before) + 3, int(before) + 4}));
            QCOMPARE(ids.first(), zsolt);
            QCOMPARE(ids.last(), zsolt);
            QCOMPARE(QSet<int>(ids.begin() + 1, ids.end() - 1), (QSet<int>{zsolt, csaba}));
            QCOMPARE(tokens.size(), 4);
        }
        QVERIFY(query.exec(QStringLiteral("SELECT FJEGY FROM TPARTNERVALTOZASOK WHERE FSORSZAM = %1").arg(now.number)) &&
                query.next());
        QCOMPARE(query.value(0).toLongLong(), now.token);
    }

    void missingScriptIsReported()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        QTemporaryDir scripts;
        TB::applicationDir = scriptCopy(scripts, QStringLiteral("db_16_17_sqlite.sql"), QString());
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DbVersion version(TB::documentDataSteps());
        QVERIFY(!version.checkDbVersion());
        const QString path = TB::applicationDir + QStringLiteral("sql/db_16_17_sqlite.sql");
        QVERIFY2(messages.contains(path + QStringLiteral(": doesn't exists")), qPrintable(messages.all()));
        QVERIFY(messages.contains(QStringLiteral("Could not load resource file: ") + path));
        QCOMPARE(storedVersion(), qMakePair(1, 6));

        TB::applicationDir = scripts.path() + QStringLiteral("/nothing/");
        QVERIFY(!QDir(QStringLiteral("/usr/share/QtTallowbridge/sql")).exists());
        DbVersion noFolder(TB::documentDataSteps());
        messages.answers << TB::Button::Yes;
        QVERIFY(!noFolder.checkDbVersion());
        QVERIFY(messages.contains(QStringLiteral("The resource folder doesn't exist: sql/")));
    }

    void readStatements_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("statements");
        QTest::newRow("last without separator")
            << QStringLiteral("A;\nB") << QStringList{QStringLiteral("A"), QStringLiteral("\nB")};
        QTest::newRow("trailing separator") << QStringLiteral("A;\n") << QStringList{QStringLiteral("A")};
        QTest::newRow("comment only piece") << QStringLiteral("-- note\n  -- more\n;A;") << QStringList{QStringLiteral("A")};
        QTest::newRow("comment with statement")
            << QStringLiteral("-- why\nCREATE X;") << QStringList{QStringLiteral("-- why\nCREATE X")};
        QTest::newRow("separator in quotes splits")
            << QStringLiteral("INSERT 'a;b';") << QStringList{QStringLiteral("INSERT 'a"), QStringLiteral("b'")};
        QTest::newRow("blank lines") << QStringLiteral("\n\n;\n  \n;X") << QStringList{QStringLiteral("X")};
        // A trigger's body ends its own statements: another terminator around it, as in isql.
        QTest::newRow("terminator changed around a body")
            << QStringLiteral("A;\nSET TERM ^ ;\nCREATE TRIGGER T BEGIN U; END^\nSET TERM ; ^\nB;")
            << QStringList{QStringLiteral("A"), QStringLiteral("CREATE TRIGGER T BEGIN U; END"), QStringLiteral("B")};
        QTest::newRow("terminator changed in lower case") << QStringLiteral("set term !! ;\nX; Y!!\nset term ; !!\nZ")
                                                          << QStringList{QStringLiteral("X; Y"), QStringLiteral("Z")};
    }
    void readStatements()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, statements);
        QTemporaryDir dir;
        QFile file(dir.path() + QStringLiteral("/s.sql"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        DbVersion version(TB::documentDataSteps());
        QStringList read{QStringLiteral("stale")};
        QVERIFY(version.readStatements(file.fileName(), read, QStringLiteral(";")));
        QCOMPARE(read, statements);
    }
};

TB_REGISTER_TEST(DbVersionTest)

#include "tst_DbVersion.moc"
