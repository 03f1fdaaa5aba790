/*
 * Gives tests their fixtures: scratch databases, a private home folder, freshly reset globals,
 * recorded message boxes, stored company settings and parallel actor processes. A database goes
 * from TestDatabase::make through create to openMain and, for the current schema, runChainTo,
 * which works on the program's main connection and so needs it open first. Much of the state is
 * process-wide (TB::settings, the seams, HOME, the main connection), so the fixture objects set it
 * when built and reset it when destroyed. Values placed in TB::settings stay in memory until
 * storeSettings or setReportingLive writes them to a database.
 */
#include "TestSupport.h"

#include "TestPaths.h"

#include "TB/app/Wiring.h"
#include "TB/document/Document.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Version.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/Boolean.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/shell/User.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <map>

MessageRecorder::MessageRecorder()
{
    // The handler captures this, so the recorder must stay at its address and the seam must be
    // reset before its members go. The destructor does that, without bringing back a handler that
    // was set earlier.
    TB::setSeam(&TB::Seams::messages,
                [this](TB::MessageKind kind, const QString& title, const QString& text, int, int defaultButton) {
                    messages.append({kind, title, text});
                    // Only questions use up the queue. With one queued answer, a warning followed
                    // by a question leaves the answer for the question. A second question then
                    // finds the queue empty and gets its default button, or Ok when the default is
                    // 0.
                    if (kind == TB::MessageKind::Question && !answers.isEmpty())
                        return answers.takeFirst();
                    return defaultButton ? defaultButton : TB::Button::Ok;
                });
}

MessageRecorder::~MessageRecorder() { TB::resetSeam(&TB::Seams::messages); }

// Searches the texts only, not the titles, and the match is case-sensitive.
bool MessageRecorder::contains(const QString& fragment) const
{
    for (const Message& m : messages)
        if (m.text.contains(fragment))
            return true;
    return false;
}

// Joins the texts in the order the boxes appeared, which makes it useful as the failure text of an
// assertion. The result is empty when no box was shown.
QString MessageRecorder::all() const
{
    QStringList texts;
    for (const Message& m : messages)
        texts << m.text;
    return texts.join(QStringLiteral("\n---\n"));
}

static QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// A server counts as reachable when its host variable is set; no connection is tried here. SQLite
// must stay first, because addDriverRows drops the first entry to get the servers alone.
QStringList TestDatabase::drivers()
{
    QStringList result{QStringLiteral("QSQLITE")};
    if (!env("TB_PSQL_HOST").isEmpty())
        result << QStringLiteral("QPSQL");
    if (!env("TB_MYSQL_HOST").isEmpty())
        result << QStringLiteral("QMYSQL");
    if (!env("TB_FB_HOST").isEmpty())
        result << QStringLiteral("QIBASE");
    return result;
}

// Makes an empty database and fills in the connection data, without opening the main connection. A
// null result comes with a reason, which make reports as a failure because it has already ruled
// out a server that is not configured.
std::unique_ptr<TestDatabase> TestDatabase::create(const QString& driver, QString& skipReason)
{
    auto db = std::make_unique<TestDatabase>();
    db->driver = driver;
    // The Id128 form has neither braces nor hyphens, so the name (7 characters plus 12 hex digits)
    // can stand unquoted in CREATE DATABASE and DROP DATABASE. Test processes sharing a server
    // thus keep apart.
    const QString unique = QStringLiteral("tbtest_%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    if (driver == QLatin1String("QSQLITE")) {
        // The file lies in the object's own temporary folder and is deleted with it, so SQLite
        // needs no admin connection and no DROP.
        db->name = db->dir.path() + QStringLiteral("/test.sqlite");
        QFile file(db->name);
        if (!file.open(QIODevice::WriteOnly)) {
            skipReason = QStringLiteral("cannot create a SQLite file");
            return nullptr;
        }
        return db;
    }
    // Whatever is neither PostgreSQL nor MySQL takes the Firebird variables. An unknown driver
    // does not get this far, since make accepts only names from drivers().
    const char* prefix = driver == QLatin1String("QPSQL")    ? "TB_PSQL_"
                         : driver == QLatin1String("QMYSQL") ? "TB_MYSQL_"
                                                             : "TB_FB_";
    // Joins prefix and name: for QPSQL, var("HOST") reads TB_PSQL_HOST.
    const auto var = [prefix](const char* name) { return env((QByteArray(prefix) + name).constData()); };
    db->host = var("HOST");
    if (db->host.isEmpty()) {
        skipReason = driver + QStringLiteral(": no test server (run the tests through scripts/test.sh)");
        return nullptr;
    }
    db->port = var("PORT").toInt();
    db->user = var("USER");
    db->password = var("PASSWORD");

    if (driver == QLatin1String("QIBASE")) {
        db->name = var("DIR") + QLatin1Char('/') + unique + QStringLiteral(".fdb");
        // The script makes the database file, so this path opens no admin connection and leaves
        // adminName empty. The result is also nonzero when the script cannot be started or crashes
        // (-2 and -1).
        const int rc = QProcess::execute(TestPaths::sourceDir() + QStringLiteral("/scripts/fbcreatedb.sh"), {db->name});
        if (rc != 0) {
            skipReason = QStringLiteral("fbcreatedb.sh failed");
            return nullptr;
        }
        return db;
    }

    // A connection name of its own for each database lets several test databases exist side by
    // side. A non-empty adminName also tells the destructor that there is an admin connection to
    // use and remove.
    db->adminName = QStringLiteral("tbadmin_") + unique;
    {
        // Qt keeps the connection registered under its name after this local handle is gone, so
        // adminConnection and the destructor can fetch it again.
        QSqlDatabase admin = QSqlDatabase::addDatabase(driver, db->adminName);
        admin.setHostName(db->host);
        admin.setPort(db->port);
        admin.setUserName(db->user);
        admin.setPassword(db->password);
        // PostgreSQL always connects to some existing database, while MySQL can connect without
        // naming one.
        if (driver == QLatin1String("QPSQL"))
            admin.setDatabaseName(var("DB"));
        if (!admin.open()) {
            skipReason = admin.lastError().text();
            return nullptr;
        }
        QSqlQuery create(admin);
        if (!create.exec(QStringLiteral("CREATE DATABASE ") + unique)) {
            skipReason = create.lastError().text();
            return nullptr;
        }
    }
    db->name = unique;
    return db;
}

// Keeps two kinds of null apart: skipReason when the driver has no server configured, failure for
// everything that goes wrong after that. Both are cleared first, so a caller may reuse its strings
// and test failure alone to tell which case it has.
std::unique_ptr<TestDatabase> TestDatabase::make(const QString& driver, State state, QString& skipReason, QString& failure)
{
    skipReason.clear();
    failure.clear();
    const bool server = driver != QLatin1String("QSQLITE");
    if (server && !drivers().contains(driver)) {
        skipReason = driver + QStringLiteral(": no test server (run the tests through scripts/test.sh)");
        return nullptr;
    }
    QString reason;
    auto db = create(driver, reason);
    if (!db) {
        failure = driver + QStringLiteral(": the test database could not be made: ") + reason;
        return nullptr;
    }
    if (state == State::Created)
        return db;
    QString error;
    // The order of the conditions matters: the upgrade chain runs on the main connection, so it is
    // tried only once openMain has succeeded, and only for State::Current. State::Opened leaves
    // the database without tables.
    if (!db->openMain(error) || (state == State::Current && !runChainTo(TB::schemaMajor, TB::schemaMinor, error))) {
        failure = driver + QStringLiteral(": ") + error;
        return nullptr;
    }
    return db;
}

// The false argument hands out the connection as it is, without trying to open it.
QSqlDatabase TestDatabase::adminConnection() const { return QSqlDatabase::database(adminName, false); }

TestDatabase::~TestDatabase()
{
    // The main connection is closed first because a server such as PostgreSQL refuses to drop a
    // database that is still in use. The name is compared so that a main connection already moved
    // to another database stays open.
    if (TB::mainDbConnection.database() && TB::mainDbConnection.database()->databaseName() == name)
        TB::mainDbConnection.close();
    if (!adminName.isEmpty()) {
        {
            // The inner block ends the handle and the query before removeDatabase, which warns
            // about a connection still in use when copies of it are alive.
            QSqlDatabase admin = QSqlDatabase::database(adminName);
            QSqlQuery drop(admin);
            drop.exec(QStringLiteral("DROP DATABASE ") + name);
            admin.close();
        }
        QSqlDatabase::removeDatabase(adminName);
    }
}

bool TestDatabase::openMain(QString& error) const
{
    return TB::mainDbConnection.open(driver, host, port, name, user, password, QStringLiteral("QtTallowbridge"), error);
}

namespace {
// The tests are one workstation: the database keys made stay from one scratch folder to the
// next, as key files stay in a settings folder from one run to the next. The test processes of
// one run share the database servers, and with them the folder.
QString keptDatabaseKeys()
{
    // Static, so the folder lasts until the process ends and the keys pass from one ScratchHome to
    // the next. It serves when no shared server folder exists.
    static QTemporaryDir own;
    const QString servers = qEnvironmentVariable("TB_DBSERVERS_DIR");
    if (servers.isEmpty() || !QFileInfo(servers).isDir())
        return own.path();
    const QString shared = servers + QStringLiteral("/databasekeys");
    QDir().mkpath(shared);
    return shared;
}

// A key already present in the target is kept, so the first one stored under a name wins. This
// allows copying in both directions without replacing a key that a database may already depend on.
void copyDatabaseKeys(const QString& from, const QString& to)
{
    const QDir source(from);
    for (const QString& name : source.entryList({QStringLiteral("databasekey-*.key")}, QDir::Files))
        if (!QFileInfo::exists(to + QLatin1Char('/') + name))
            QFile::copy(source.filePath(name), to + QLatin1Char('/') + name);
}
}

// The old HOME is saved in the initializer list, before the body overwrites it. The kept keys are
// copied in at once, so code that runs later finds them in the new home.
ScratchHome::ScratchHome() : oldHome(qgetenv("HOME"))
{
    qputenv("HOME", dir.path().toLocal8Bit());
    copyDatabaseKeys(keptDatabaseKeys(), dir.path());
    TB::setCipherKeyFile(dir.path() + QStringLiteral("/cipherkeys.ini"));
}

ScratchHome::~ScratchHome()
{
    // Must happen here: the temporary folder is deleted right after this body, and keys made
    // during the test would go with it.
    copyDatabaseKeys(dir.path(), keptDatabaseKeys());
    qputenv("HOME", oldHome);
    TB::setCipherKeyFile(QString());
}

void addDriverRows(bool serversOnly)
{
    QTest::addColumn<QString>("driver");
    // Dropping the first entry relies on drivers() listing SQLite first. The skip below can
    // therefore be reached only with serversOnly.
    const QStringList drivers = serversOnly ? TestDatabase::drivers().mid(1) : TestDatabase::drivers();
    if (drivers.isEmpty())
        QSKIP("no test servers (run the tests through scripts/test.sh)");
    for (const QString& driver : drivers)
        QTest::newRow(qPrintable(driver)) << driver;
}

void resetGlobals()
{
    TB::wireLayers();
    TB::currentUser = TB::User();
    TB::currentUserId = QString();
    // Comes before the spare editor delay is set, since resetting the seams afterwards would undo
    // it. A test installs its own replacements after this call for the same reason.
    TB::resetSeams();
    // No editor is built ahead behind a test's back; the tests of that ask for it.
    TB::setSeam(&TB::Seams::spareEditorDelayMs, -1);
    TB::mainDbConnection.close();
    TB::vexoDbConnection.close();
    TB::settings = TB::Settings(nullptr);
    TB::settings.iniSettings = nullptr;
    TB::vexoAvailable = false;
    TB::applicationDir = TestPaths::runtimeDir() + QStringLiteral("/");
    TB::yesNoList.clear();
    TB::trueFalseList.clear();
    TB::notificationList.clear();
    TB::taxPolicyList.clear();
    TB::passwordHashAlgirythmList.clear();
    TB::passwordHashEncoderList.clear();
    TB::passwordSaltMergeFunctionList.clear();
    TB::smtpConnectionTypeList.clear();
    TB::DocumentFormats::clear();
}

// Needs a fresh database on the open main connection: it creates TVERSION itself, so a second call
// on the same database fails at the first statement. The chain starts at version 1.6.
bool runChainTo(int major, int minor, QString& error)
{
    QSqlQuery query(TB::mainDatabase());
    if (!query.exec(QStringLiteral("CREATE TABLE TVERSION (FMAJOR INT, FMINOR INT)")) ||
        !query.exec(QStringLiteral("INSERT INTO TVERSION (FMAJOR, FMINOR) VALUES (1, 6)"))) {
        error = query.lastError().text();
        return false;
    }
    TB::DbVersion version;
    for (const TB::UpgradeStep& step : TB::DbVersion::steps()) {
        // Stops at the first step that starts at or beyond the target, which relies on the steps
        // being in ascending order. For target 2.3, a step from 2.2 still runs, while one from 2.3
        // or 3.0 ends the loop.
        if (step.fromMajor > major || (step.fromMajor == major && step.fromMinor >= minor))
            break;
        if (!version.runScript(QLatin1String(step.script))) {
            error = QStringLiteral("script %1 failed").arg(QLatin1String(step.script));
            return false;
        }
    }
    if (!query.exec(QStringLiteral("UPDATE TVERSION SET FMAJOR = %1, FMINOR = %2").arg(major).arg(minor))) {
        error = query.lastError().text();
        return false;
    }
    return true;
}

// Works as a starting gate: start all the processes, wait for a line from each, release them, then
// collect the output. The answers follow the order of the actions, not the order in which the
// processes finish.
QStringList actAtOnce(const TestDatabase& db, const QList<QStringList>& actions)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& action : actions) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Passed through the environment, which keeps the password off the command line, where
        // other processes could read it.
        environment.insert(QStringLiteral("TB_ACTOR_PASSWORD"), db.password);
        process->setProcessEnvironment(environment);
        process->start(TestPaths::runtimeDir() + QStringLiteral("/tst_actor"),
                       QStringList{db.driver, db.host, QString::number(db.port), db.name, db.user} + action);
        processes.push_back(std::move(process));
    }
    // Each one says when it has started and connected (or has failed); then all are released
    // together.
    for (auto& process : processes) {
        // The line is only detected here, not read, so it is still in the output collected at the
        // end. The limit applies to each process separately, and one that has already stopped ends
        // its wait early. The minimum of 1 ms covers a deadline that passes between the check and
        // the call.
        for (QDeadlineTimer limit(kWaitLimitMs); !process->canReadLine() && !limit.hasExpired();) {
            if (!process->waitForReadyRead(int(qMax<qint64>(1, limit.remainingTime()))) &&
                process->state() == QProcess::NotRunning)
                break;
        }
    }
    // Writing only fills the buffers; without a running event loop the data leaves in
    // waitForBytesWritten. Doing the two in separate loops keeps the releases close together.
    for (auto& process : processes)
        process->write("go\n");
    for (auto& process : processes)
        process->waitForBytesWritten(kWaitLimitMs);
    QStringList answers;
    for (auto& process : processes) {
        // No time limit: many saves at once on a loaded machine may take long.
        process->waitForFinished(-1);
        QString answer = QString::fromUtf8(process->readAllStandardOutput()).trimmed();
        // Removes the start signal: "ready", a line break and "ok" become "ok". A process that
        // failed before it was ready has no such prefix, and its message is kept whole.
        if (answer.startsWith(QLatin1String("ready")))
            answer = answer.mid(5).trimmed();
        answers << answer;
    }
    return answers;
}

TestEnvironment::TestEnvironment()
{
    // The scratch member is built before this body, so HOME already points at the new folder. The
    // property catalogue has to come after the reset, which replaces the settings object. On
    // destruction the globals are reset first, and HOME is restored after that.
    resetGlobals();
    TB::initUserRightNames();
    TB::settings.initPropertyCatalogue();
}

TestEnvironment::~TestEnvironment() { resetGlobals(); }

void setReportingLive(bool live)
{
    TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
    configuration.testMode = !live;
    configuration.productionRoot = configuration.testRoot;
    TB::NAVOnlineCommunicator::setConfiguration(configuration);
    // The save queues by the mode as stored.
    TB::settings.setNAVOnlineInvoiceTestMode(!live);
    // Without an open main database the mode changes in memory only.
    if (!TB::mainDbConnection.database() || !TB::mainDatabase().isOpen())
        return;
    // Picks out the mode property alone, so other settings a test has changed in memory are not
    // stored along with it.
    TB::SystemPropertyList mode;
    for (const TB::SystemProperty& property : TB::settings.propertyList())
        if (property.getId() == TB::NAV_ONLINE_INVOICE_TEST_MODE)
            mode.append(property);
    QString error;
    if (!mode.saveAll(TB::mainDatabase(), error))
        qWarning() << "setReportingLive:" << error;
}

bool storeSettings(const TB::Settings& company) { return storeSettings(company, TB::mainDatabase()); }

bool storeSettings(const TB::Settings& company, const QSqlDatabase& db)
{
    // This list drives the column names, the placeholders and the bound values, so a new column
    // needs one entry here and nothing else.
    const QList<std::pair<const char*, QVariant>> columns{{"FCEGNEV", company.companyName},
                                                          {"FCEGORSZAG", company.getCountry()},
                                                          {"FCEGORSZAGKOD", company.getCountryCode()},
                                                          {"FCEGIRSZ", company.getPostalCode()},
                                                          {"FCEGTELEP", company.getCity()},
                                                          {"FCEGTEL", company.phone},
                                                          {"FCEGFAX", company.fax},
                                                          {"FCEGEMAIL", company.email},
                                                          {"FCEGBANKSZLA", company.bankAccount},
                                                          {"FCEGDEVIZASZLA1", company.currencyAccount1},
                                                          {"FCEGDEVIZASZLA2", company.currencyAccount2},
                                                          {"FCEGDEVIZASZLA3", company.currencyAccount3},
                                                          {"FCEGADOSZAM", company.taxNumber},
                                                          {"FCEGADOSZAMEU", company.taxNumberEU},
                                                          {"FCEGVALLIGSZAM", company.registrationId},
                                                          {"FDEFRAKTAR", company.defaultStorageId},
                                                          {"FDEFKTGH", company.defaultCostCentreId},
                                                          {"FDEFFIZHATARIDO", company.defaultPaymentDeadline},
                                                          {"FDEFFIZMOD", company.defaultPaymentMethod},
                                                          {"FDEFSZAMLAMEGJEGYZ", company.defaultInvoiceComment},
                                                          {"FDEFVALUTA", company.defaultCurrency.getId()},
                                                          {"FDEFARRES", company.defaultRabat},
                                                          {"FSZLAEMBLEMA", company.logo},
                                                          {"FSZLAPELDANY", company.copies},
                                                          {"FKOZTER_NEV", company.getPublicPlaceName()},
                                                          {"FKOZTER_JELLEG", company.getPublicPlaceType()},
                                                          {"FHAZSZAM", company.getHouseNumber()},
                                                          {"FKERULET", company.getDistrict()},
                                                          {"FEPULET", company.getBuilding()},
                                                          {"FLEPCSOHAZ", company.getStaircase()},
                                                          {"FSZINT", company.getFloor()},
                                                          {"FAJTO", company.getDoor()},
                                                          {"FEGYENIVALLALKOZO", company.isSingleEntrepreneur() ? 1 : 0},
                                                          {"FUSER", QStringLiteral("tests")},
                                                          {"FIDO", TB::currentDateTime()}};
    QStringList names;
    QStringList marks;
    for (const auto& column : columns) {
        names << QLatin1String(column.first);
        marks << QStringLiteral("?");
    }
    QSqlQuery query(db);
    // The table is emptied first, so it holds exactly one row afterwards. Column names are joined
    // into the statement because they cannot be bound; the values are. Three columns would give
    // "VALUES (?,?,?)".
    if (!query.exec(QStringLiteral("DELETE FROM TBEALLIT")) ||
        !query.prepare(QStringLiteral("INSERT INTO TBEALLIT (%1) VALUES (%2)")
                           .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))) {
        qWarning() << "storeSettings:" << query.lastError().text();
        return false;
    }
    // Placeholders are filled by position, so this has to run through the list in the same order
    // as the names above.
    for (const auto& column : columns)
        query.addBindValue(column.second);
    if (!query.exec()) {
        qWarning() << "storeSettings:" << query.lastError().text();
        return false;
    }
    // A copied QSqlDatabase refers to the same connection, so the properties go to the same
    // database as the row.
    QSqlDatabase target = db;
    QString error;
    if (!company.propertyList().saveAll(target, error)) {
        qWarning() << "storeSettings:" << error;
        return false;
    }
    return true;
}

std::function<QList<TB::TaxNumberCheck>(const QStringList& taxNumbers)> acceptingTaxpayerCheck()
{
    return [](const QStringList& numbers) {
        // Gives one Valid result for each number asked, so three numbers give three results and an
        // empty list gives none.
        return QList<TB::TaxNumberCheck>(numbers.size(), {TB::TaxNumberCheck::Outcome::Valid, {}});
    };
}

// Changes TB::settings in memory only. A test that issues documents has to pass the settings to
// storeSettings afterwards.
void setCompanyAddress()
{
    TB::settings.companyName = QStringLiteral("Faggyú Kft.");
    TB::settings.setCountryCode(QStringLiteral("HU"));
    TB::settings.setPostalCode(QStringLiteral("1111"));
    TB::settings.setCity(QStringLiteral("Budapest"));
    TB::settings.setPublicPlaceName(QString::fromUtf8("Fő"));
    TB::settings.setPublicPlaceType(QStringLiteral("utca"));
    TB::settings.setHouseNumber(QStringLiteral("1"));
    TB::settings.taxNumber = QStringLiteral("12345678-2-41");
}
