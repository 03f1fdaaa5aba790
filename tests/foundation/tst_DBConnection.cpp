/*
 * Exercises the program's main connection from opening to closing: which settings are refused,
 * what the user is told when opening fails, and how reopening, session statements and nested
 * transactions behave. The connection is the global mainDbConnection, so cleanup() resets the
 * globals after each test row. Tests that ask TB_TEST_DATABASE for Created open the connection
 * themselves, while those that ask for Opened use it at once. The expected sentences are written
 * out here in full, so a change of wording has to be made in both places.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

using TB::DBConnection;
using TB::mainDbConnection;

class DBConnectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { resetGlobals(); }

    // The statement time-out of the INI file, in seconds; anything but a sensible number leaves
    // the default, so that no wait becomes unbounded (0) by a typing error.
    void statementTimeoutSetting_data()
    {
        // The values are strings, as an INI file holds them; an invalid QVariant stands for a key
        // that is not there.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("milliseconds");
        QTest::newRow("not set") << QVariant() << TB::DBConnection::defaultStatementTimeoutMs;
        QTest::newRow("45 seconds") << QVariant(QStringLiteral("45")) << 45000;
        QTest::newRow("zero") << QVariant(QStringLiteral("0")) << TB::DBConnection::defaultStatementTimeoutMs;
        QTest::newRow("negative") << QVariant(QStringLiteral("-5")) << TB::DBConnection::defaultStatementTimeoutMs;
        QTest::newRow("not a number") << QVariant(QStringLiteral("soon")) << TB::DBConnection::defaultStatementTimeoutMs;
        // 90000 seconds are 25 hours, more than the 86400 of a day.
        QTest::newRow("over a day") << QVariant(QStringLiteral("90000")) << TB::DBConnection::defaultStatementTimeoutMs;
    }
    void statementTimeoutSetting()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, milliseconds);
        QTemporaryDir dir;
        QSettings ini(dir.path() + QStringLiteral("/qttallow.ini"), QSettings::IniFormat);
        // Storing an invalid QVariant would still create the key, so the "not set" row writes
        // nothing.
        if (stored.isValid())
            ini.setValue(QStringLiteral("Database/StatementTimeout"), stored);
        QCOMPARE(TB::DBConnection::statementTimeoutOf(ini), milliseconds);
    }

    // SQLite by itself can create a missing file on opening, and a mistyped path would then give
    // an empty database. The open therefore has to fail with the path in its message, and no file
    // may be there afterwards.
    void missingSQLiteFileIsNotCreated()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/none.sqlite");
        QString error;
        QVERIFY(!mainDbConnection.open(QStringLiteral("QSQLITE"), QString(), 0, path, QString(), QString(),
                                       QStringLiteral("QtTallowbridge"), error));
        QCOMPARE(error, QStringLiteral("The SQLite database file \"%1\" does not exist.").arg(path));
        QVERIFY(!QFile::exists(path));
    }

    // A SQLite file that is there but cannot be opened is said as such, not in SQLite's words.
    void sqliteFileThatCannotBeOpened()
    {
        QTemporaryDir dir;
        // A folder in the place of the file: SQLite cannot open it, whoever runs the test.
        const QString path = dir.path();
        QString error;
        // ignoreMessage() does more than keep the output quiet: the test fails if no such message
        // comes. This is how it checks that the technical reason reaches the log.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^DBConnection: .* could not open .+")));
        QVERIFY(!mainDbConnection.open(QStringLiteral("QSQLITE"), QString(), 0, path, QString(), QString(),
                                       QStringLiteral("QtTallowbridge"), error));
        QCOMPARE(error, QStringLiteral("The SQLite database file \"%1\" cannot be opened: it must be a file that this user "
                                       "of the computer may read and write.")
                            .arg(path));
        QVERIFY(!mainDbConnection.database());
    }

    // A port no server can have is refused in a sentence before the driver is asked (which would
    // answer in English); none given (0) is the kind's usual port.
    void serverPort_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("error"); // empty: not about the port
        // Each arg() fills the lowest marker left, so the order is port, database title, usual
        // port: 70000, PostgreSQL and 5432 in the first row.
        const QString sentence = QStringLiteral("The port number %1 in the connection settings is not valid: give a number "
                                                "from 1 to 65535 (the usual port of %2 is %3).");
        QTest::newRow("PostgreSQL, above 65535") << "QPSQL" << 70000 << sentence.arg(70000).arg("PostgreSQL").arg(5432);
        QTest::newRow("PostgreSQL, negative") << "QPSQL" << -5 << sentence.arg(-5).arg("PostgreSQL").arg(5432);
        QTest::newRow("MySQL, 65536") << "QMYSQL" << 65536 << sentence.arg(65536).arg("MySQL/MariaDB").arg(3306);
        QTest::newRow("Firebird, above 65535") << "QIBASE" << 99999 << sentence.arg(99999).arg("Firebird").arg(3050);
        QTest::newRow("PostgreSQL, none given") << "QPSQL" << 0 << QString();
    }
    void serverPort()
    {
        QFETCH(QString, driver);
        QFETCH(int, port);
        QFETCH(QString, error);
        if (!QSqlDatabase::isDriverAvailable(driver))
            QSKIP("the driver is not installed");
        QString text;
        // A database that no server here has: the open fails either way.
        QVERIFY(!mainDbConnection.open(driver, QStringLiteral("127.0.0.1"), port, QStringLiteral("tb_no_such_database"),
                                       QStringLiteral("nobody"), QStringLiteral("x"), QStringLiteral("QtTallowbridge"), text));
        // With port 0 the open fails for another reason, which depends on whether a server runs on
        // this computer. The text is therefore not compared but only searched for a complaint
        // about the port.
        if (!error.isEmpty())
            QCOMPARE(text, error);
        else
            QVERIFY2(!text.contains(QLatin1String("invalid port"), Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!mainDbConnection.database());
    }

    void openCloseLifecycle()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Created);
        // Filled beforehand to show that a successful open empties it.
        QString error = QStringLiteral("stale");
        QVERIFY(db->openMain(error));
        QVERIFY(error.isEmpty());
        QVERIFY(DBConnection::isSQLite());
        QVERIFY(!DBConnection::isPostgreSQL());
        QVERIFY(mainDbConnection.reopen(error));
        QVERIFY(error.isEmpty());
        QVERIFY(mainDbConnection.close());
        // The second close() finds nothing to close and returns false. isSQLite() turns false as
        // well, since it answers for the open connection.
        QVERIFY(!mainDbConnection.close());
        QVERIFY(!DBConnection::isSQLite());
    }

    void failedOpenLeavesNoStaleConnection()
    {
        QString error;
        QVERIFY(!mainDbConnection.open(QStringLiteral("QNOSUCHDRIVER"), QString(), 0, QStringLiteral("x"), QString(), QString(),
                                       QStringLiteral("QtTallowbridge"), error));
        QVERIFY(!error.isEmpty());
        // close() returned true for an open connection in the test above, so false here shows that
        // the failed open left none behind. The next open must not be hindered by the failed one
        // either.
        QVERIFY(!mainDbConnection.close());
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Created);
        QVERIFY(db->openMain(error));
    }

    // The port of the connection file: a whole number from 1 to 65535; without the key, the
    // kind's usual one. Anything else, an empty port and 0 among it, is not read as 0, which
    // would connect to the usual port without a word: the open is refused with a sentence naming
    // the file, the key and the value, before the driver is asked. The partner system's group is
    // read the same way.
    void portOfTheConnectionFile_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QVariant>("stored"); // invalid: no key
        QTest::addColumn<int>("port");        // -1: not readable
        for (bool partner : {false, true}) {
            // Starts a row for the current group and already feeds it the partner column, so the
            // lines below add only the stored value and the port. The 12 cases run for both
            // groups, which makes 24 rows.
            const auto row = [partner](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QLatin1String(partner ? "partner system, " : "main, ") + QLatin1String(name)))
                       << partner;
            };
            row("a port") << QVariant(QStringLiteral("5433")) << 5433;
            row("blanks around it") << QVariant(QStringLiteral(" 5433 ")) << 5433;
            row("the highest") << QVariant(QStringLiteral("65535")) << 65535;
            row("zero") << QVariant(QStringLiteral("0")) << -1;
            row("empty") << QVariant(QStringLiteral("")) << -1;
            row("blanks") << QVariant(QStringLiteral("  ")) << -1;
            // A missing key is read as port 0 and accepted, whereas a stored "0" is refused.
            row("no key") << QVariant() << 0;
            row("letters") << QVariant(QStringLiteral("abc")) << -1;
            row("digits and letters") << QVariant(QStringLiteral("5432x")) << -1;
            row("above 65535") << QVariant(QStringLiteral("70000")) << -1;
            row("negative") << QVariant(QStringLiteral("-1")) << -1;
            row("a list") << QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")}) << -1;
        }
    }
    void portOfTheConnectionFile()
    {
        QFETCH(bool, partner);
        QFETCH(QVariant, stored);
        QFETCH(int, port);
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
            QSKIP("the driver is not installed");
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/qttallow.ini");
        // The keys are made by plain joining, so the main group brings its own slash and the other
        // has none before the key: "Database/Port" against "VEXO/DBPort".
        const QString group = partner ? QStringLiteral("VEXO/DB") : QStringLiteral("Database/");
        {
            // QSettings writes its pending changes when it is destroyed, so the block ends the
            // writer before the file is read through a second object.
            QSettings file(path, QSettings::IniFormat);
            file.setValue(group + QStringLiteral("Type"), QStringLiteral("QPSQL"));
            file.setValue(group + QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
            if (stored.isValid())
                file.setValue(group + QStringLiteral("Port"), stored);
        }
        QSettings ini(path, QSettings::IniFormat);
        const TB::ConnectionParameters parameters = TB::ConnectionParameters::read(
            ini, partner ? TB::ConnectionParameters::Group::PartnerSystem : TB::ConnectionParameters::Group::Main);
        QCOMPARE(parameters.portIsReadable(), port >= 0);
        // A readable port ends the row here without a connection being tried; what follows is for
        // the refused values.
        if (port >= 0) {
            QCOMPARE(parameters.port, port);
            QCOMPARE(parameters.portError(), QString());
            return;
        }
        // A list of two entries has no single string form and toString() would give an empty text,
        // so the expected value is written out as "1, 2".
        const QString sentence =
            QStringLiteral("The connection file %1 gives \"%2\" as the port (%3), which is not a number from 1 to 65535.")
                .arg(QDir::toNativeSeparators(path),
                     stored.typeId() == QMetaType::QStringList ? QStringLiteral("1, 2") : stored.toString(),
                     group + QStringLiteral("Port"));
        QCOMPARE(parameters.portError(), sentence);
        QString error;
        QVERIFY(!mainDbConnection.open(parameters, QStringLiteral("QtTallowbridge"), error));
        QCOMPARE(error, sentence);
        QVERIFY(!mainDbConnection.database());
    }

    // A server that cannot be reached and one that refuses the login are told in the program's
    // sentences; the driver's own words (libpq asks whether the server runs) go to the log only.
    void unreachableServerAndWrongPassword_data() { addDriverRows(true); }
    void unreachableServerAndWrongPassword()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Created);
        const TB::DatabaseKind* kind = TB::DatabaseKind::of(driver);
        // A port nobody listens on: grab a free one and release it.
        QTcpServer probe;
        // Given no port, listen() lets the system pick a free one. The number has to be read
        // before close(), as a closed server reports 0.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int freePort = probe.serverPort();
        probe.close();
        QString error;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^DBConnection: .* could not connect to .+")));
        QVERIFY(!mainDbConnection.open(driver, QStringLiteral("127.0.0.1"), freePort, db->name, db->user, db->password,
                                       QStringLiteral("QtTallowbridge"), error));
        QCOMPARE(error, QStringLiteral("The %1 server cannot be reached at 127.0.0.1:%2: nothing answered there, or the "
                                       "connection was refused. Check that the server runs, and the host and the port in the "
                                       "connection settings.")
                            .arg(kind->title)
                            .arg(freePort));
        QVERIFY(!mainDbConnection.database());

        // An expected message covers one occurrence, so the second failure needs its own. This
        // time host and port are right and only the password is wrong, by one added letter.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^DBConnection: .* could not connect to .+")));
        QVERIFY(!mainDbConnection.open(driver, db->host, db->port, db->name, db->user, db->password + QStringLiteral("x"),
                                       QStringLiteral("QtTallowbridge"), error));
        QCOMPARE(error, QStringLiteral("The %1 server at %2:%3 did not accept the user name or the password of the "
                                       "connection settings.")
                            .arg(kind->title, db->host)
                            .arg(db->port));
        // The same database opens with its unchanged settings, so the two refusals came from the
        // changed port and password and left nothing behind that blocks an open.
        QVERIFY(db->openMain(error));
    }

    void queryTextWritesBoundValues()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        QSqlQuery query(*mainDbConnection.database());
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE T (A TEXT, B TEXT, C INT)")));
        // Three values are bound to three markers; the question mark between quotes is text and
        // takes no value.
        QVERIFY(query.prepare(QStringLiteral("UPDATE T SET A = ?, B = ?, C = ? WHERE A <> '?'")));
        query.addBindValue(QStringLiteral("x?"));
        // A null of type QString, which has to be written as NULL and not as an empty text in
        // quotes.
        query.addBindValue(QVariant(QMetaType(QMetaType::QString)));
        query.addBindValue(5);
        QVERIFY(query.exec());
        // The "?" inside the inserted literal stays; the one in the quoted text is not reached.
        QCOMPARE(DBConnection::queryText(query), QStringLiteral("UPDATE T SET A = 'x?', B = NULL, C = 5 WHERE A <> '?'"));
    }

    void existenceChecks_data() { addDriverRows(); }
    void existenceChecks()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QSqlQuery query(*mainDbConnection.database());
        // The names are not quoted, so PostgreSQL stores them in lower case, and the checks below
        // must still find them under their upper-case names.
        QVERIFY2(query.exec(QStringLiteral("CREATE TABLE TPROBA (FNAME VARCHAR(10), FMASIK INT)")),
                 qPrintable(query.lastError().text()));
        if (driver == QLatin1String("QIBASE")) {
            // These checks are not offered on Firebird.
            QVERIFY(!DBConnection::tableExists(QStringLiteral("TPROBA")));
            return;
        }
        QVERIFY(DBConnection::tableExists(QStringLiteral("TPROBA")));
        QVERIFY(!DBConnection::tableExists(QStringLiteral("TPROB_"))); // no wildcard match
        QVERIFY(!DBConnection::tableExists(QStringLiteral("TPRO%")));
        // The whole string has to be taken as one name that no table has. If the quote in it ended
        // the literal, the DROP could run; the last check shows that TPROBA is still there.
        QVERIFY(!DBConnection::tableExists(QStringLiteral("TPROBA'); DROP TABLE TPROBA; --")));
        // Case and surrounding blanks do not count in a column name. The underscore in the next
        // check must match only itself, as a wildcard would take it for the E of FNAME.
        QVERIFY(DBConnection::columnExists(QStringLiteral("TPROBA"), QStringLiteral(" Fname ")));
        QVERIFY(!DBConnection::columnExists(QStringLiteral("TPROBA"), QStringLiteral("FNAM_")));
        QVERIFY(!DBConnection::columnExists(QStringLiteral("TPROBA"), QStringLiteral("FNINCS")));
        QVERIFY(DBConnection::tableExists(QStringLiteral("TPROBA")));
    }

    void reopenRunsDriverStatementsAgain()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        // In SQLite this setting belongs to the single connection and is normally off in a new
        // one. Reading 1 after reopen() therefore shows that the statement ran again, since the
        // first connection's value went with it.
        mainDbConnection.setDriverSettings(QString(), {QStringLiteral("PRAGMA foreign_keys = ON;")});
        QVERIFY(mainDbConnection.runDriverStatements(error));
        QVERIFY(mainDbConnection.reopen(error));
        QSqlQuery query(*mainDbConnection.database());
        QVERIFY(query.exec(QStringLiteral("PRAGMA foreign_keys")) && query.next());
        QCOMPARE(query.value(0).toInt(), 1);
    }

    // A session setting the server refuses (an unknown collation, a setting the user may not
    // change) is said as what to ask the administrator for; the server's words go to the log.
    void refusedSessionSettingIsASentence_data() { addDriverRows(); }
    void refusedSessionSettingIsASentence()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        const TB::DatabaseKind* kind = TB::DatabaseKind::of(driver);
        // Any statement that fails will do. MySQL gets a collation it does not know, the others a
        // query on a table that does not exist.
        const QString refused = kind->id == TB::DatabaseKind::Id::MySQL
                                    ? QStringLiteral("SET NAMES 'utf8' COLLATE 'utf8_no_such_ci'")
                                    : QStringLiteral("SELECT FNOSUCH FROM TNOSUCHTABLE");
        mainDbConnection.setDriverSettings(QString(), {refused});
        // The connection object outlives the test: the next ones open without the statement.
        const auto restore = qScopeGuard([] { mainDbConnection.setDriverSettings(QString(), {}); });
        QString error;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DBConnection: .* session settings refused: .+")));
        QVERIFY(!mainDbConnection.runDriverStatements(error));
        // A database without a server has no host and port to name and no server administrator to
        // ask, hence two sentences.
        const QString sentence =
            kind->server ? QStringLiteral("The %1 server at %2:%3 did not accept the settings that the program gives each of "
                                          "its connections (character set, collation, time limits), so the database cannot be "
                                          "used. Ask the server's administrator whether the server and the database user allow "
                                          "them; the program's log holds the server's own words.")
                               .arg(kind->title, db->host)
                               .arg(db->port)
                         : QStringLiteral("The database did not accept the settings that the program gives each of its "
                                          "connections, so it cannot be used. The program's log holds the database's own words.");
        QCOMPARE(error, sentence);
        // The same when the connection is opened again with it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^DBConnection: .* session settings refused: .+")));
        QVERIFY(!mainDbConnection.reopen(error));
        QCOMPARE(error, sentence);
    }

    void mysqlUpdateReportsMatchedRows()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QMYSQL"), Opened);
        QString error;
        // The first round checks the connection as it was opened, the second one after reopen(),
        // so the option that makes MySQL count matched rows has to be set both times. By default
        // MySQL counts only changed rows, and the UPDATE below would report 0.
        for (int round = 0; round < 2; ++round) {
            // Made anew in each round, because a query belongs to the connection it was created on
            // and that one is gone after reopen().
            QSqlQuery query(*mainDbConnection.database());
            QVERIFY(query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS TPROBA (FKOD VARCHAR(10), FSZAM INT)")));
            // The table still holds the row of the round before. Without this the second round
            // would match two rows and report 2.
            QVERIFY(query.exec(QStringLiteral("DELETE FROM TPROBA")));
            QVERIFY(query.exec(QStringLiteral("INSERT INTO TPROBA VALUES ('A', 1)")));
            // The same value again: the row is matched though nothing changes.
            QVERIFY(query.exec(QStringLiteral("UPDATE TPROBA SET FSZAM = 1 WHERE FKOD = 'A'")));
            QCOMPARE(query.numRowsAffected(), 1);
            QVERIFY(mainDbConnection.reopen(error));
        }
    }

    // Two levels are open when the inner one is rolled back. That rollback() succeeds, but the
    // outer work can no longer be kept: commit() returns false and ends the transaction, and the
    // inserted row is gone, so the count is 0 and not 1. A caller therefore has to look at what
    // commit() returns.
    void nestedTransactions()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Opened);
        QString error;
        QSqlQuery query(*mainDbConnection.database());
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE T (A INT)")));
        QVERIFY(mainDbConnection.transaction());
        QVERIFY(mainDbConnection.transaction());
        QVERIFY(mainDbConnection.inTransaction());
        QVERIFY(query.exec(QStringLiteral("INSERT INTO T VALUES (1)")));
        QVERIFY(mainDbConnection.rollback()); // inner failure dooms the outer one
        QVERIFY(!mainDbConnection.commit());
        QVERIFY(!mainDbConnection.inTransaction());
        QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM T")) && query.next());
        QCOMPARE(query.value(0).toInt(), 0);
    }
};

TB_REGISTER_TEST(DBConnectionTest)

#include "tst_DBConnection.moc"
