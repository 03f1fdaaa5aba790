/*
 * Prepares the two databases and the program state that tests of order import work on, and can run
 * an import in a separate process. useDatabases comes first: it inserts reference rows into the
 * main database, sets the global settings, user and clock, and opens a partner database with empty
 * order tables. Orders are then added with insertOrder and insertLine and imported with
 * importOrder or an Importer; tearDown resets the globals. Partner databases are kept per driver
 * until the application ends, so a change of their tables must go through reshapeTables, which
 * marks them for rebuilding.
 */
#include "VxFixture.h"

#include "TestPaths.h"

#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/shell/User.h"
#include "VX/ImportClaim.h"
#include "VX/Order.h"
#include "VX/VexoPainters.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QtTest>
#include <map>
#include <memory>

namespace Vx {

namespace {
std::map<QString, std::unique_ptr<TestDatabase>>& partnerDatabases()
{
    static std::map<QString, std::unique_ptr<TestDatabase>> made;
    return made;
}

// Runs as a post routine, while the application object is being destroyed, and not with the static
// objects later on. The connection is closed first because clearing the map destroys the databases
// it may still be using.
void dropPartnerDatabases()
{
    TB::vexoDbConnection.close();
    partnerDatabases().clear();
}

std::unique_ptr<ScratchHome> home;
// Not owned here. It stays null until useDatabases succeeds in getting a database, and Importer
// reads its connection data from it.
const TestDatabase* mainDatabase = nullptr;
int alfa = -1;
int beta = -1;
// Name of the second partner connection; empty means that none has been made since the last
// tearDown.
QString otherName;

bool partnerExec(const QString& sql, const QVariantList& values = {}) { return SharedDatabases::exec(partnerDb(), sql, values); }

// The drivers whose order tables were made with other column definitions.
QStringList& reshapedDrivers()
{
    static QStringList drivers;
    return drivers;
}

// Structure is changed by plain statements: PostgreSQL prepares no DROP. A table that is not
// there (a test that failed half-way) is no failure.
void dropTables()
{
    QSqlQuery query(partnerDb());
    query.exec(QStringLiteral("DROP TABLE tpreinvitem"));
    query.exec(QStringLiteral("DROP TABLE tpreinvhead"));
}

bool createTables(const QString& driver, const QMap<QString, QString>& definitions = {})
{
    QFile file(TestPaths::sourceDir() + QStringLiteral("/tests/data/vx/") + driver + QStringLiteral(".sql"));
    if (!file.open(QIODevice::ReadOnly)) {
        QTest::qFail(qPrintable(file.fileName() + QStringLiteral(": cannot be read")), __FILE__, __LINE__);
        return false;
    }
    QString script = QString::fromUtf8(file.readAll());
    // Each key is a column name, each value its new definition. The pattern keeps the indentation
    // and the name, then swallows everything up to the next comma or line end, taking a bracketed
    // group whole so that a comma inside it does not stop the match. With the key frate and the
    // value VARCHAR(20), "frate NUMERIC(10,2) NOT NULL," becomes "frate VARCHAR(20),".
    for (auto it = definitions.cbegin(); it != definitions.cend(); ++it)
        script.replace(QRegularExpression(QStringLiteral("^(\\s*%1\\s)(?:[^,(\\n]|\\([^)]*\\))+").arg(it.key()),
                                          QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption),
                       QStringLiteral("\\1") + it.value());
    // The split is made at every semicolon, so the scripts must not have one inside a text literal
    // or a comment.
    const QStringList statements = script.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& statement : statements) {
        // The line break after the last semicolon leaves a blank piece, which is not a statement
        // to execute.
        if (statement.trimmed().isEmpty())
            continue;
        QSqlQuery query(partnerDb());
        if (!query.exec(statement)) {
            QTest::qFail(qPrintable(query.lastError().text()), __FILE__, __LINE__);
            return false;
        }
    }
    return true;
}

// Connects to the driver's partner database, making it on first use, and leaves both order tables
// empty in their standard form. When it returns false, the running test has already been marked as
// failed or skipped, so the caller only has to return.
bool openPartner(const QString& driver)
{
    auto& made = partnerDatabases();
    if (made.empty())
        qAddPostRoutine(dropPartnerDatabases);
    auto found = made.find(driver);
    const bool fresh = found == made.end();
    if (fresh) {
        QString skip, failure;
        std::unique_ptr<TestDatabase> db = TestDatabase::make(driver, TestDatabase::State::Created, skip, failure);
        if (!db) {
            // A missing database with a failure text fails the test; without one, the driver
            // counts as unavailable and the test is skipped.
            if (!failure.isEmpty())
                QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
            else
                QTest::qSkip(qPrintable(skip), __FILE__, __LINE__);
            return false;
        }
        found = made.emplace(driver, std::move(db)).first;
    }
    const TestDatabase& db = *found->second;
    QString error;
    if (!TB::vexoDbConnection.open(db.driver, db.host, db.port, db.name, db.user, db.password, QStringLiteral("VEXO"), error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    }
    // Tables reshaped by an earlier test are still in the kept database and would spoil this one,
    // so they are made anew from the unchanged script.
    if (!fresh && reshapedDrivers().contains(driver)) {
        // A test may reshape the tables more than once and so list the driver repeatedly; all its
        // marks go together.
        reshapedDrivers().removeAll(driver);
        dropTables();
        if (!createTables(driver))
            return false;
    }
    if (fresh && !createTables(driver))
        return false;
    // Lines are deleted before the heads they refer to.
    return partnerExec(QStringLiteral("DELETE FROM tpreinvitem")) && partnerExec(QStringLiteral("DELETE FROM tpreinvhead"));
}

int insertMain(const QString& table, const QStringList& columns, const QVariantList& values)
{
    // A negative id means that the insert failed. The failure is reported here, so callers only
    // compare the result with zero.
    const int id = SharedDatabases::insert(table, columns, values);
    if (id < 0)
        QTest::qFail(qPrintable(QStringLiteral("insert into ") + table), __FILE__, __LINE__);
    return id;
}
} // namespace

bool useDatabases(const QString& driver)
{
    mainDatabase = SharedDatabases::current(
        driver, {QStringLiteral("TVXIMPORT"), QStringLiteral("TNAVONLINESZAMLA"), QStringLiteral("TBIZTETELMEGJEGYZ"),
                 QStringLiteral("TBIZONYLATTETEL"), QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("TAFATIPUSOK"),
                 QStringLiteral("TVALUTAK"), QStringLiteral("TPARTNEREK"), QStringLiteral("TFIZMOD")});
    if (!mainDatabase)
        return false;
    // The payment method the orders name is one of the program's too: a copy of an imported
    // invoice is issued with it.
    if (insertMain(QStringLiteral("TFIZMOD"), {QStringLiteral("FNEV"), QStringLiteral("FFIZHAT")},
                   {QStringLiteral("Átutalás"), 8}) < 0)
        return false;
    int forint = -1;
    const QStringList vatColumns{QStringLiteral("FNEV"), QStringLiteral("FAFA"), QStringLiteral("FMENTESSEG")};
    const QStringList currencyColumns{QStringLiteral("FJEL"), QStringLiteral("FKOD")};
    const QStringList partnerColumns{
        QStringLiteral("FNEV"),       QStringLiteral("FTIPUS"),    QStringLiteral("FORSZAG"),
        QStringLiteral("FORSZAGKOD"), QStringLiteral("FIRSZ"),     QStringLiteral("FTELEPULES"),
        QStringLiteral("FADOSZAM"),   QStringLiteral("FBANKSZLA"), QStringLiteral("FELEKTRONIKUSADATSZOLG")};
    // The inserts run in order and the first failure ends the chain. The id of the forint row is
    // caught on the way because the default currency set further down must point to that row.
    if (insertMain(QStringLiteral("TAFATIPUSOK"), vatColumns, {QStringLiteral("27%"), 27.0, 0}) < 0 ||
        insertMain(QStringLiteral("TAFATIPUSOK"), vatColumns, {QStringLiteral("AAM"), 0.0, 1000}) < 0 ||
        insertMain(QStringLiteral("TAFATIPUSOK"), vatColumns, {QStringLiteral("KBAET"), 0.0, 1003}) < 0 ||
        (forint = insertMain(QStringLiteral("TVALUTAK"), currencyColumns, {QStringLiteral("Ft"), QStringLiteral("HUF")})) < 0 ||
        insertMain(QStringLiteral("TVALUTAK"), currencyColumns, {QStringLiteral("€"), QStringLiteral("EUR")}) < 0)
        return false;
    // The two partners differ in what an import can find: Alfa is Hungarian with a tax number and
    // a bank account, Beta is German with neither. Alfa is also the customer of orders that name
    // none.
    alfa =
        insertMain(QStringLiteral("TPARTNEREK"), partnerColumns,
                   {QStringLiteral("Alfa Kft."), 2, QStringLiteral("Magyarország"), QStringLiteral("HU"), QStringLiteral("4025"),
                    QStringLiteral("Debrecen"), QStringLiteral("87654321-1-09"), QStringLiteral("22222222-33333333"), 1});
    beta = insertMain(QStringLiteral("TPARTNEREK"), partnerColumns,
                      {QStringLiteral("Beta GmbH"), 2, QStringLiteral("Deutschland"), QStringLiteral("DE"),
                       QStringLiteral("80331"), QStringLiteral("München"), QString(), QString(), 0});
    if (alfa < 0 || beta < 0)
        return false;
    QString error;
    // Read only now, so that the list can hold the VAT rows inserted above.
    if (!TB::reloadVatList(mainDb(), error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    }

    home = std::make_unique<ScratchHome>();
    // The automatic output folder: the documents folder of the home.
    QDir(home->path()).mkpath(QStringLiteral("Documents"));
    TB::Document::initTypeNames();
    TB::DocumentFormats::registerBuiltIn();
    VX::registerDocumentFormats();
    TB::settings.initPropertyCatalogue();
    TB::settings.setDocumentInvoicePrefix(QStringLiteral("SZ"));
    TB::settings.setDocumentNumberLeadingZeros(5);
    TB::settings.setTaxPolicy(QStringLiteral("DEFAULT"));
    TB::settings.setVendorBankName(QStringLiteral("Faggyú Bank"));
    TB::settings.defaultCurrency = TB::Currency(forint, QStringLiteral("Ft"), QStringLiteral("HUF"));
    setCompanyAddress();
    TB::settings.setCountry(QStringLiteral("Magyarország"));
    TB::settings.bankAccount = QStringLiteral("99999999-99999999");
    TB::settings.defaultInvoiceComment = QStringLiteral("Köszönjük!");
    TB::settings.copies = 2;
    // Only the keys of the rights map count as rights.
    if (TB::userRightNames.isEmpty())
        TB::initUserRightNames();
    TB::currentUser = TB::User(QStringLiteral("anna"), QString(), QString(), TB::User::allRights());
    TB::currentUserId = QStringLiteral("anna");
    setReportingLive(false);
    // The clock stands still, so dates taken from it are the same on every run. Importer passes
    // this time on to its process.
    TB::setSeam(&TB::Seams::clock, [] { return QDateTime(QDate(2024, 3, 5), QTime(10, 0)); });
    // An order is imported with the company as stored.
    return storeSettings(TB::settings) && openPartner(driver);
}

void tearDown()
{
    if (!otherName.isEmpty()) {
        // The handle is a temporary that is gone at the end of the statement; removeDatabase must
        // not find one still in use. The false argument keeps the lookup from opening the
        // connection again.
        QSqlDatabase::database(otherName, false).close();
        QSqlDatabase::removeDatabase(otherName);
        otherName.clear();
    }
    setReportingLive(false);
    resetGlobals();
    home.reset();
}

QSqlDatabase& mainDb() { return TB::mainDatabase(); }

QSqlDatabase partnerDb()
{
    // The returned object is a handle to the same connection, not a new session. Before a partner
    // is opened it is an invalid database, on which queries fail.
    QSqlDatabase* db = TB::vexoDbConnection.database();
    return db ? *db : QSqlDatabase();
}

// Gives a second session on the partner database, with transactions of its own, for tests where
// another program touches the same orders. It is made on the first call and reused until tearDown.
// If it cannot be opened, only a warning is logged and the handle returned is not open.
QSqlDatabase otherPartnerConnection()
{
    if (otherName.isEmpty()) {
        otherName = QStringLiteral("other_vexo_") + QUuid::createUuid().toString(QUuid::Id128);
        QSqlDatabase other = QSqlDatabase::cloneDatabase(partnerDb(), otherName);
        if (!other.open())
            qWarning() << "second connection:" << other.lastError().text();
    }
    return QSqlDatabase::database(otherName, false);
}

QString outputFolder() { return home ? home->path() + QStringLiteral("/Documents") : QString(); }

int alfaId() { return alfa; }

int betaId() { return beta; }

bool loadLists(Lists& lists)
{
    QString error;
    // Loading stops at the first list that fails, so error holds the text of that one.
    if (lists.partners.load(mainDb(), error) && lists.currencies.load(mainDb(), error) && lists.vats.load(mainDb(), error))
        return true;
    QTest::qFail(qPrintable(error), __FILE__, __LINE__);
    return false;
}

// Loads the lists and the order afresh on each call, so the import sees what the databases hold
// now. If the lists cannot be loaded, the test has already failed and error is left as it was;
// later failures are left to the caller to judge.
bool importOrder(int id, QString& error, VX::ImportWarnings& warnings)
{
    Lists lists;
    if (!loadLists(lists))
        return false;
    VX::Order order;
    if (!order.loadById(id, true, partnerDb(), error))
        return false;
    return order.import(mainDb(), partnerDb(), lists.partners, lists.currencies, lists.vats, error, warnings,
                        acceptingTaxpayerCheck());
}

bool insertOrder(const OrderRow& row)
{
    // The values are bound by position and must stay in the order of the columns. A customer that
    // was never set stands for Alfa, whereas a typed null is a valid QVariant and is stored as
    // NULL. The workflow time lies 25 hours before the fixed clock.
    return partnerExec(
        QStringLiteral("INSERT INTO tpreinvhead (fid, fcustomer_QTfaz, fcustorgname, fsuppbankaccnum, fpaymentcond, "
                       "fcurrency, frate, fperformancedate, finvoicedate, fduedate, fordernum, fiflowstate, "
                       "fiflowstate_user, fiflowstate_time, finvoicestate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {row.id, row.customer.isValid() ? row.customer : QVariant(alfa), row.orgUnit, row.bankAccount, QStringLiteral("Átutalás"),
         row.currency, row.rate, row.performanceDate, row.invoiceDate, row.dueDate, row.orderNumber, row.flowState,
         QStringLiteral("iflow"), QDateTime(QDate(2024, 3, 4), QTime(9, 0)), row.state});
}

bool insertLine(int id, int orderId, const QString& description, const QVariant& quantity, const QVariant& price,
                const QVariant& vatPercent, const QString& notes, int special)
{
    // A text is stored as it is written, as a partner system may store it.
    const auto number = [](const QVariant& value) {
        // The integer 3 is bound as 3.0, while the text "3,5" goes in unchanged and a null stays
        // null.
        return value.isNull() || value.typeId() == QMetaType::QString ? value : QVariant(value.toDouble());
    };
    return partnerExec(QStringLiteral("INSERT INTO tpreinvitem (fid, fid_tpreinvhead, fitem, fdescription, famountunit, "
                                      "fquantity, funitprice, fnetamount, fvatpercent, fnotes, fspecialvalues) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {id, orderId, QStringLiteral("K-%1").arg(id), description, QStringLiteral("db"), number(quantity),
                        number(price), quantity.toDouble() * price.toDouble(), number(vatPercent), notes, special});
}

// Rebuilds the order tables with some columns defined differently; the orders in them are lost, so
// it must be called before any are inserted.
bool reshapeTables(const QMap<QString, QString>& definitions)
{
    const QString driver = partnerDb().driverName();
    // Marked before the tables are dropped, so that the next openPartner restores them even if
    // creating them fails here.
    reshapedDrivers().append(driver);
    dropTables();
    return createTables(driver, definitions);
}

QVariant partnerValue(const QString& sql, const QVariantList& values) { return SharedDatabases::value(partnerDb(), sql, values); }

QStringList partnerRows(const QString& sql, const QVariantList& values)
{
    return SharedDatabases::rows(partnerDb(), sql, values);
}

int invoiceCount() { return SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ")).toInt(); }

// Starts the actor program on the same two databases and returns without waiting for it; ready()
// is the first call that waits. The partner database is looked up by driver name, and at() throws
// if useDatabases has not opened one.
Importer::Importer(const QString& user, const QString& step, const QList<int>& orders) : user(user)
{
    const TestDatabase& partner = *partnerDatabases().at(partnerDb().driverName());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TB_ACTOR_PASSWORD"), mainDatabase->password);
    environment.insert(QStringLiteral("TB_ACTOR_PARTNER_PASSWORD"), partner.password);
    // The process has its own clock, so it is given the time of this one; the format carries whole
    // seconds.
    environment.insert(QStringLiteral("TB_ACTOR_CLOCK"), TB::currentDateTime().toString(Qt::ISODate));
    process.setProcessEnvironment(environment);
    // The order of the arguments is fixed: main database, command, user, step, partner database,
    // then any number of order ids. An empty step is sent as a dash to hold its place.
    QStringList arguments{mainDatabase->driver,
                          mainDatabase->host,
                          QString::number(mainDatabase->port),
                          mainDatabase->name,
                          mainDatabase->user,
                          QStringLiteral("vximport"),
                          user,
                          step.isEmpty() ? QStringLiteral("-") : step,
                          partner.driver,
                          partner.host,
                          QString::number(partner.port),
                          partner.name,
                          partner.user};
    for (int order : orders)
        arguments << QString::number(order);
    process.start(TestPaths::runtimeDir() + QStringLiteral("/tst_actor"), arguments);
}

Importer::~Importer()
{
    // A test that ends early leaves the process running. It is killed and waited for here, before
    // the QProcess member is destroyed.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(kWaitLimitMs);
    }
}

// Waits for one complete line of output, at most kWaitLimitMs. The wait ends early once the
// process has stopped, since no more can come; whatever is left is then returned, even without a
// line end. An empty result means silence or a blank line, and only lines with text are kept in
// said.
QString Importer::nextLine()
{
    for (QDeadlineTimer limit(kWaitLimitMs); !process.canReadLine() && !limit.hasExpired();)
        if (!process.waitForReadyRead(int(qMax<qint64>(1, limit.remainingTime()))) && process.state() == QProcess::NotRunning)
            break;
    const QString line = QString::fromUtf8(process.readLine()).trimmed();
    if (!line.isEmpty())
        said << line;
    return line;
}

// Takes one line from the output, as reached() does, so the two must be called in the order in
// which the process reports. A line that does not match is used up too, but stays in said.
bool Importer::ready() { return nextLine() == QLatin1String("ready"); }

bool Importer::reached(const QString& step) { return nextLine() == QStringLiteral("at ") + step; }

bool Importer::release()
{
    // The line break belongs to the message, which is a full line on the process's standard input.
    process.write("go\n");
    return process.waitForBytesWritten(kWaitLimitMs);
}

QString Importer::result()
{
    // Closing the input lets a process that still reads from it see the end instead of waiting on.
    process.closeWriteChannel();
    process.waitForFinished(kWaitLimitMs);
    // The second condition catches a last line without a line end. The result is the last line of
    // the whole run, so a process that stopped early may give an earlier report such as "ready".
    while (process.canReadLine() || process.bytesAvailable() > 0)
        nextLine();
    return said.isEmpty() ? QString() : said.last();
}

// Reading empties the buffer, so a second call returns only what has arrived since.
QString Importer::errors() { return QString::fromUtf8(process.readAllStandardError()); }

// Ends the process abruptly and returns once the database server has noticed, so that the claims
// it left behind can be seen as abandoned. The claims themselves are not removed.
bool Importer::kill()
{
    process.kill();
    if (!process.waitForFinished(kWaitLimitMs))
        return false;
    // The server ends the session of a killed program once it sees its connection closed.
    const QStringList orders =
        SharedDatabases::rows(mainDb(), QStringLiteral("SELECT FRENDELES FROM TVXIMPORT WHERE FUSER = ?"), {user});
    for (const QString& order : orders) {
        // Each order has its own time limit and is asked about every 20 ms, because the end of the
        // session cannot be waited for directly.
        for (QDeadlineTimer limit(kWaitLimitMs);; QTest::qWait(20)) {
            VX::ImportClaim claim;
            bool found = false;
            bool runs = false;
            QString error;
            // A claim that cannot be read or checked gives false at once, as its state is then
            // unknown.
            if (!VX::ImportClaim::read(mainDb(), order.toInt(), claim, found, error) ||
                (found && !claim.stillRuns(mainDb(), runs, error)))
                return false;
            // Either the claim is gone or its session has ended; both settle this order.
            if (!found || !runs)
                break;
            if (limit.hasExpired())
                return false;
        }
    }
    return true;
}

} // namespace Vx
