/*
 * Brings the schema of the main database up to the version this program works on, one numbered
 * step at a time. checkDbVersion reads the row of TVERSION into dbMajor and dbMinor, compares it
 * with major and minor, asks the user and hands over to upgradeAlone, which takes the lock, reads
 * the version again and calls upgrade. For a step that applies, upgrade runs the data check, the
 * script, the data migration if the step has one, and then writes the new version. Messages raised
 * on the way are queued and shown once the transaction has ended.
 */
#include "TB/foundation/DbVersion.h"

#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/UpgradeLock.h"
#include "TB/foundation/Version.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtDebug>

namespace TB {

namespace {
// A statement of a script without the comment lines before it.
QString withoutComments(const QString& statement)
{
    // Drops the lines that begin with "--" wherever they stand and trims the rest, so that the
    // patterns of alreadyApplied, which are anchored at the start of the text, meet the first
    // keyword. A "--" behind code on the same line stays.
    QStringList lines;
    for (const QString& line : statement.split(QLatin1Char('\n')))
        if (!line.trimmed().startsWith(QLatin1String("--")))
            lines << line;
    return lines.join(QLatin1Char('\n')).trimmed();
}

// The column names of a CREATE TABLE body: the first word of each item at the top level.
QStringList createdColumns(const QString& body)
{
    QStringList items;
    int depth = 0;
    QString item;
    for (const QChar c : body) {
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        // Only a comma outside parentheses ends an item. "ID INT, PRICE DECIMAL(15,2), PRIMARY KEY
        // (ID)" gives three items, because the comma in (15,2) is met at depth 1; the result is ID
        // and PRICE.
        if (c == QLatin1Char(',') && depth == 0) {
            items << item;
            item.clear();
        } else {
            item += c;
        }
    }
    // No comma follows the last item, so it is added here; an empty one is dropped below by its
    // empty name.
    items << item;
    // An item that starts with one of these words describes a key or a constraint of the table.
    // Taken for a column, it would be missed in the database and stop the upgrade.
    static const QStringList notColumns{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"), QStringLiteral("FOREIGN"),
                                        QStringLiteral("UNIQUE"),     QStringLiteral("CHECK"),   QStringLiteral("KEY"),
                                        QStringLiteral("INDEX")};
    QStringList columns;
    for (const QString& part : std::as_const(items)) {
        // Trimmed first: with the line break that usually follows a comma still in front, the
        // first section would be empty and the column lost.
        const QString name = part.trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
        if (!name.isEmpty() && !notColumns.contains(name.toUpper()))
            columns << name;
    }
    return columns;
}

QSqlDatabase& mainDb() { return mainDatabase(); }
}

// A row holds the version it starts from, the base name of its script, the version it leads to and
// whether data must be moved as well. Keep the rows ascending, each starting where the one before
// ends: upgrade walks the list once, so a row standing ahead of its predecessor would be passed
// over. A row marked true also needs a migration in dataSteps under its target version, otherwise
// migrateData stops the upgrade.
const QList<UpgradeStep>& DbVersion::steps()
{
    static const QList<UpgradeStep> list{
        {1, 6, "db_16_17_", 1, 7, false},     {1, 7, "db_17_18_", 1, 8, true},      {1, 8, "db_18_19_", 1, 9, false},
        {1, 9, "db_19_110_", 1, 10, false},   {1, 10, "db_110_111_", 1, 11, false}, {1, 11, "db_111_112_", 1, 12, false},
        {1, 12, "db_112_113_", 1, 13, false}, {1, 13, "db_113_114_", 1, 14, false}, {1, 14, "db_114_115_", 1, 15, false},
        {1, 15, "db_115_116_", 1, 16, false}, {1, 16, "db_116_117_", 1, 17, false}, {1, 17, "db_117_118_", 1, 18, false},
        {1, 18, "db_118_119_", 1, 19, false}, {1, 19, "db_119_120_", 1, 20, false}, {1, 20, "db_120_121_", 1, 21, true},
        {1, 21, "db_121_122_", 1, 22, false}, {1, 22, "db_122_123_", 1, 23, true},  {1, 23, "db_123_124_", 1, 24, false},
        {1, 24, "db_124_125_", 1, 25, false}, {1, 25, "db_125_126_", 1, 26, false}, {1, 26, "db_126_127_", 1, 27, false},
        {1, 27, "db_127_128_", 1, 28, false}, {1, 28, "db_128_129_", 1, 29, true},  {1, 29, "db_129_130_", 1, 30, false},
    };
    return list;
}

// Inside the parentheses dataSteps is the parameter, which hides the member of the same name; it
// came by value and is moved into the member.
DbVersion::DbVersion(DataSteps dataSteps) : major(schemaMajor), minor(schemaMinor), dataSteps(std::move(dataSteps)) {}

void DbVersion::report(int kind, const QString& text)
{
    // Nothing modal runs while the upgrade transaction is open: messages wait for its end.
    if (deferMessages)
        pending.append({kind, QString(), text});
    else
        showMessage(MessageKind(kind), QString(), text);
}

void DbVersion::flushMessages()
{
    // The list is copied and emptied before the first message is shown, so the loop runs over a
    // list that nothing changes meanwhile, and a later call does not show the same messages again.
    const QList<PendingMessage> messages = pending;
    pending.clear();
    for (const PendingMessage& message : messages)
        showMessage(MessageKind(message.kind), message.title, message.text);
}

// An unknown driver gives an empty suffix; runScript would then look for "db_16_17_.sql".
QString DbVersion::driverSuffix(const QString& driverName)
{
    const DatabaseKind* kind = DatabaseKind::of(driverName);
    return kind ? kind->scriptSuffix : QString();
}

// dbMajor and dbMinor change only when a row was read; with the other outcomes they keep their
// former values. NoRecord means that the table stands but holds no row.
DbVersion::Stored DbVersion::readVersion(QString& errorText)
{
    // The version is read at once; the table list, slow to read on some servers, is only asked
    // when that fails, to tell a database without the version table from a failing one.
    Statement select(mainDb(), QStringLiteral("SELECT FMAJOR, FMINOR FROM TVERSION"));
    if (!select.exec(errorText)) {
        bool exists = false;
        // Compared without case, since servers keep unquoted names differently: PostgreSQL in
        // lower case, Firebird in upper case.
        for (const QString& table : mainDb().tables(QSql::Tables))
            exists = exists || table.compare(QLatin1String("TVERSION"), Qt::CaseInsensitive) == 0;
        if (!exists)
            return Stored::NoTable;
        // Another workstation may have made the table between the read and the list.
        errorText.clear();
        if (!select.exec(errorText))
            return Stored::Failed;
    }
    if (!select.next()) {
        errorText = QCoreApplication::translate("Main", "No record for DB version in the database");
        return Stored::NoRecord;
    }
    // A NULL reads as 0, so a row of NULLs counts as version 0.0, which no step starts from.
    dbMajor = quint16(select.value(0).toUInt());
    dbMinor = quint16(select.value(1).toUInt());
    return Stored::Found;
}

// A new database starts as 1.6, where the first row of steps() begins, so it is built by the same
// scripts that upgrade an old one. The caller sets dbMajor and dbMinor to the same numbers; this
// method leaves them alone.
bool DbVersion::createVersionTable(QString& errorText)
{
    Statement create(mainDb(), QStringLiteral("CREATE TABLE TVERSION (FMAJOR INT, FMINOR INT)"));
    Statement insert(mainDb(), QStringLiteral("INSERT INTO TVERSION (FMAJOR, FMINOR) VALUES (:MAJOR,:MINOR)"));
    insert.bind(QStringLiteral(":MAJOR"), 1).bind(QStringLiteral(":MINOR"), 6);
    return create.exec(errorText) && insert.exec(errorText);
}

// The minor number decides only between equal major numbers, and both compare as numbers, not as
// text: 1.10 is newer than 1.9, and 2.0 is newer than 1.30.
bool DbVersion::isNewer() const { return dbMajor > major || (dbMajor == major && dbMinor > minor); }

// Shows its message at once instead of going through report, so call it only with the lock
// released and no upgrade transaction open, as both callers do.
void DbVersion::refuseNewer()
{
    critical(QString(), QCoreApplication::translate("Main", "The version of the program (binary: %1.%2.%3 - database: %4.%5) is "
                                                            "too old for the current version of the database (%6.%7)!")
                            .arg(programMajor)
                            .arg(programMinor)
                            .arg(programPatch)
                            .arg(major)
                            .arg(minor)
                            .arg(dbMajor)
                            .arg(dbMinor));
}

// True when the schema matches already or the upgrade the user agreed to went through. False when
// the version is newer, unknown or cannot be read, when the user declines, or when the upgrade
// fails.
bool DbVersion::checkDbVersion()
{
    qDebug() << "checkDbVersion";
    if (!mainDbConnection.database() || !mainDb().isOpen()) {
        critical(QString(), QCoreApplication::translate("Main", "The database connection is not open."));
        return false;
    }

    QString errorText;
    // This first read takes no lock, so an ordinary start on a current database neither waits for
    // another workstation nor holds one up.
    Stored stored = readVersion(errorText);
    // Where a structure change commits at once, the table of a workstation making it is seen
    // before its row: the lock waits for that workstation.
    if (stored == Stored::NoTable || stored == Stored::NoRecord) {
        // Two workstations starting on a new database at once would both make the table.
        UpgradeLock lock(mainDbConnection);
        if (!lock.take())
            return false;
        // Read again under the lock, as another workstation may have finished the table while this
        // one waited. Only a missing table is made here: one that still has no row ends the start
        // with the message of readVersion.
        stored = readVersion(errorText);
        if (stored == Stored::NoTable) {
            dbMajor = 1;
            dbMinor = 6;
            // Where the lock is a transaction, the table lasts only if that transaction is
            // committed, so the commit counts as part of making it. Otherwise no transaction has
            // been opened here and there is nothing to commit.
            stored = createVersionTable(errorText) && (!lock.isTransaction() || mainDbConnection.commit()) ? Stored::Found
                                                                                                           : Stored::Failed;
            if (stored == Stored::Failed && lock.isTransaction() && errorText.isEmpty())
                errorText = mainDbConnection.transactionFailure();
        }
        // Given back before a message or the question below can appear, so that other workstations
        // do not wait for this user. upgradeAlone takes a lock of its own.
        lock.release();
    }
    if (stored != Stored::Found) {
        critical(QString(), errorText);
        return false;
    }

    if (dbMajor == major && dbMinor == minor)
        return true;

    // Tested before the steps are searched: a version beyond the last step has no row either and
    // would be reported as unknown instead of telling the user that the program is too old.
    if (isNewer()) {
        refuseNewer();
        return false;
    }

    // An older version that no step starts from cannot be brought up to date: refusing it
    // keeps the program off a schema it does not know.
    bool knownStep = false;
    // The list covers 1.6 to 1.29 as starting points; a database at 1.5, for example, is refused
    // here.
    for (const UpgradeStep& step : steps())
        knownStep = knownStep || (step.fromMajor == dbMajor && step.fromMinor == dbMinor);
    if (!knownStep) {
        critical(QString(),
                 QCoreApplication::translate("Main", "The version of the database (%1.%2) is unknown, it cannot be upgraded!")
                     .arg(dbMajor)
                     .arg(dbMinor));
        return false;
    }

    // A database of 1.6 without any other table is a new one, also when an earlier start that
    // was declined or failed made its version table.
    const DatabaseKind* kind = mainDbConnection.kind();
    // Starts from the version and is turned off by the first table that is neither TVERSION nor
    // the table of the upgrade lock. The member is kept because it chooses the question below and
    // later tells upgradeAlone whether to write the starting master data.
    emptyDatabase = dbMajor == 1 && dbMinor == 6;
    if (emptyDatabase)
        for (const QString& table : mainDb().tables(QSql::Tables))
            emptyDatabase = emptyDatabase && (table.compare(QLatin1String("TVERSION"), Qt::CaseInsensitive) == 0 ||
                                              (kind && table.compare(kind->upgradeLockTable, Qt::CaseInsensitive) == 0));
    // The user is asked while no lock is held, however long the answer takes. The version may
    // therefore be out of date once the answer comes, which is why upgradeAlone reads it again.
    const bool confirmed =
        emptyDatabase
            ? askYesNo(QString(),
                       QCoreApplication::translate("Main", "The database is empty. The program will set it up: it creates its "
                                                           "tables and the starting master data (currencies, Hungary, the VAT "
                                                           "rates, payment methods, an item group and type). Do you want to "
                                                           "continue?"),
                       Button::Yes)
            : askYesNo(QString(),
                       QCoreApplication::translate("Main", "Database version is too old: %1.%2! Update is required! Do you "
                                                           "have backup and really want to continue?")
                           .arg(dbMajor)
                           .arg(dbMinor),
                       Button::No);
    return confirmed && upgradeAlone();
}

bool DbVersion::upgradeAlone()
{
    const DatabaseKind* kind = mainDbConnection.kind();
    // Where the lock is the upgrade's transaction, what must run outside a transaction runs first.
    QSqlQuery query(mainDb());
    // SQLite ignores a change of its foreign key setting while a transaction is open. Moved behind
    // lock.take(), this statement would have no effect and the scripts would copy their tables
    // with the checks on.
    if (kind && !kind->foreignKeysOffStatement.isEmpty() && !query.exec(kind->foreignKeysOffStatement))
        return false;
    // For the case where nothing is left to upgrade; upgrade runs the same statement itself after
    // its commit. True as well where the kind has no such statement.
    const auto foreignKeysBack = [&]() {
        return !kind || kind->foreignKeysOnStatement.isEmpty() || query.exec(kind->foreignKeysOnStatement);
    };

    UpgradeLock lock(mainDbConnection);
    if (!lock.take())
        return false;
    // Read again under the lock: another workstation may have upgraded the database meanwhile.
    QString errorText;
    if (readVersion(errorText) != Stored::Found) {
        lock.release();
        critical(QString(), errorText);
        return false;
    }
    // Another workstation did the work while the question was open. Leaving here also keeps the
    // starting master data from being written a second time, although emptyDatabase may still be
    // true. The release comes first because the foreign key statement needs the transaction
    // closed.
    if (dbMajor == major && dbMinor == minor) {
        lock.release();
        return foreignKeysBack();
    }
    if (isNewer()) {
        lock.release();
        refuseNewer();
        return false;
    }
    if (!upgrade(lock))
        return false;
    // The starting master data are written before another workstation finds the schema current.
    QString setUpProblem;
    // Runs only for a database that checkDbVersion found empty, and no setUp in dataSteps counts
    // as no failure. The problem is only remembered here, so that the warning appears after the
    // lock is released.
    const bool setUpFailed = emptyDatabase && dataSteps.setUp && !dataSteps.setUp(mainDb(), setUpProblem);
    lock.release();
    // The schema stands and is committed: a failure here leaves a database to fill in by hand.
    if (setUpFailed)
        warning(QString(), QCoreApplication::translate("Main", "The database is set up, but its starting master data "
                                                               "could not be written: %1\nAdd the currencies, countries, "
                                                               "VAT rates and payment methods in their lists.")
                               .arg(setUpProblem));
    return true;
}

// Counts script statements that ran and version updates, not statements skipped as already
// applied. A negative stopAfterStatements sets no limit. With 3, the first two calls answer true
// and the third false, after its statement has run; callers treat that like a failure, and
// interrupted tells the difference.
bool DbVersion::countStatement()
{
    ++statementsRun;
    interrupted = stopAfterStatements >= 0 && statementsRun >= stopAfterStatements;
    return !interrupted;
}

// Expects the lock to be held and dbMajor and dbMinor to have been read under it. Apart from the
// commits around a data migration, the whole run is one transaction, so on a kind that can roll
// back structure changes a failure undoes all the steps of the run.
bool DbVersion::upgrade(UpgradeLock& lock)
{
    statementsRun = 0;
    interrupted = false;
    const DatabaseKind* kind = mainDbConnection.kind();
    // Firebird uses new columns only after the structure change is committed, and MySQL
    // commits every structure change at once: there the data a step moves is committed
    // together with the step's version, so that a failure leaves a version that tells the truth.
    const bool commitAroundMigration = kind && (kind->ddlNeedsCommitBeforeUse || kind->ddlCommitsImplicitly);

    // Where the lock is a transaction, the upgrade runs in it.
    if (!lock.isTransaction() && !mainDbConnection.transaction()) {
        lock.release();
        critical(QString(), QCoreApplication::translate("QApplication", "Could not start SQL transaction"));
        return false;
    }

    deferMessages = true;
    const quint16 startMajor = dbMajor;
    const quint16 startMinor = dbMinor;
    // Whether the step that failed was refused by its data check, before it changed anything.
    bool refusedByCheck = false;
    // The rollback comes first, so that reachedVersionText reads the version that really remained
    // and no message box opens inside a transaction. That text is added to the last message only,
    // to be read once. An interrupted run drops its messages and ends silently.
    const auto fail = [&]() {
        mainDbConnection.rollback();
        // The next workstation need not wait while the user reads why.
        lock.release();
        deferMessages = false;
        if (interrupted)
            pending.clear();
        else if (!pending.isEmpty())
            pending.last().text += reachedVersionText(startMajor, startMinor, refusedByCheck);
        flushMessages();
        return false;
    };
    // The next transaction is opened right after the commit, so that what follows can still be
    // rolled back.
    const auto commitAndGoOn = [this]() {
        if (mainDbConnection.commit() && mainDbConnection.transaction())
            return true;
        report(int(MessageKind::Critical), QCoreApplication::translate("QApplication", "Could not commit SQL transaction") +
                                               QLatin1Char('\n') + mainDb().lastError().text());
        return false;
    };

    // One pass is enough because writeVersion moves dbMajor and dbMinor on. From 1.28 the earlier
    // rows are skipped, the row of 1.28 runs and sets 1.29, and the next row then matches.
    for (const UpgradeStep& step : steps()) {
        // The run ends at the version this program works on.
        if (dbMajor > major || (dbMajor == major && dbMinor >= minor))
            break;
        if (dbMajor != step.fromMajor || dbMinor != step.fromMinor)
            continue;
        // Asked before the script runs, so a refused step has changed nothing itself; steps before
        // it may already be committed.
        if (!checkData(step)) {
            refusedByCheck = true;
            return fail();
        }
        if (!runScript(QLatin1String(step.script)))
            return fail();
        // For 1.7 to 1.8 on Firebird or MySQL the order is script, commit, migration, version,
        // commit. If the migration fails, its data is rolled back and the row still says 1.7,
        // while the new columns stay. The next start runs the same script again, and
        // alreadyApplied passes over what is there.
        if (step.migratesData) {
            if (commitAroundMigration && !commitAndGoOn())
                return fail();
            if (!migrateData(step))
                return fail();
        }
        // Written last, and in the same transaction as the moved data: a version committed earlier
        // would make the next start skip a migration that never finished.
        if (!writeVersion(step.toMajor, step.toMinor))
            return fail();
        if (step.migratesData && commitAroundMigration && !commitAndGoOn())
            return fail();
    }

    deferMessages = false;
    if (!mainDbConnection.commit()) {
        // Copied before the release, since lastError tells only of the latest failure and a later
        // statement may replace it.
        const QString failure = mainDb().lastError().text();
        lock.release();
        flushMessages();
        critical(QString(),
                 QCoreApplication::translate("QApplication", "Could not commit SQL transaction") + QLatin1Char('\n') + failure);
        return false;
    }
    flushMessages();

    // Only now, after the commit, does SQLite accept the foreign key setting again.
    QSqlQuery after(mainDb());
    if (kind && !kind->foreignKeysOnStatement.isEmpty() && !after.exec(kind->foreignKeysOnStatement))
        return false;
    if (kind && kind->upgradeLeavesCopies) {
        // The old tables that the scripts leave behind on such a kind; a new script that leaves
        // another copy needs its name added here. A database that started at a later version has
        // only some of them, hence IF EXISTS. The result is not checked, as the upgrade is already
        // committed.
        const char* const backups[] = {"TUSERS_OLD_V16",      "TBEALLIT_V18",  "TPARTNEREK_V18",  "TBIZONYLATFEJ_V18",
                                       "TBIZONYLATTETEL_V18", "TBEALLIT_V111", "TPARTNEREK_V111", "TNAVONLINESZAMLA_V112"};
        for (const char* table : backups)
            after.exec(QStringLiteral("DROP TABLE IF EXISTS %1;").arg(QLatin1String(table)));
    }
    return true;
}

// Reads the table rather than dbMajor and dbMinor, which may be ahead of it after a rollback.
// Started at 1.20 with 1.23 stored, it names 1.23. With the version unchanged it says that nothing
// was changed only if the data check refused the step: a script that broke off may have left
// structure changes where these commit at once.
QString DbVersion::reachedVersionText(quint16 startMajor, quint16 startMinor, bool refusedByCheck)
{
    // Where the steps commit on their own (MySQL's structure changes, Firebird's data steps), the
    // steps before the failed one stay done.
    QString errorText;
    Statement select(mainDb(), QStringLiteral("SELECT FMAJOR, FMINOR FROM TVERSION"));
    if (!select.exec(errorText) || !select.next())
        return QString();
    const int storedMajor = select.value(0).toInt();
    const int storedMinor = select.value(1).toInt();
    if (storedMajor != startMajor || storedMinor != startMinor)
        return QStringLiteral("\n\n") +
               QCoreApplication::translate("Main", "The upgrade got as far as version %1.%2: the database stays at that "
                                                   "version, and the next start goes on with the upgrade from there.")
                   .arg(storedMajor)
                   .arg(storedMinor);
    return refusedByCheck ? QStringLiteral("\n\n") + QCoreApplication::translate("Main", "Nothing was changed.") : QString();
}

bool DbVersion::writeVersion(quint16 newMajor, quint16 newMinor)
{
    // Set before the update, so that upgrade finds the next step by them; if the update fails they
    // no longer agree with the table until readVersion runs again. The update has no WHERE because
    // TVERSION holds a single row.
    dbMajor = newMajor;
    dbMinor = newMinor;
    Statement update(mainDb(), QStringLiteral("UPDATE TVERSION SET FMAJOR = :MAJOR, FMINOR = :MINOR"));
    update.bind(QStringLiteral(":MAJOR"), int(newMajor)).bind(QStringLiteral(":MINOR"), int(newMinor));
    QString errorText;
    if (!update.exec(errorText)) {
        report(int(MessageKind::Critical), errorText);
        return false;
    }
    return countStatement();
}

// Puts the file name together from the base name, the suffix of the kind and ".sql". The folder
// must come back with its closing slash, as the name is appended directly. A missing folder or
// file fails the step, so a version is never written for a script that did not run.
bool DbVersion::runScript(const QString& baseName)
{
    qDebug() << "scripBaseName: " << baseName;
    const QString suffix = driverSuffix(mainDbConnection.driverName());
    bool found = false;
    scriptFolder = findResourcePath(QStringLiteral("sql/"), found);
    if (!found) {
        const QString text = QCoreApplication::translate("Main", "The resource folder doesn't exist: %1").arg(scriptFolder);
        qDebug() << text;
        report(int(MessageKind::Information), text);
        return false;
    }
    const QString path = scriptFolder + baseName + suffix + QStringLiteral(".sql");
    qDebug() << "PATH: " << path;
    QStringList statements;
    if (!readStatements(path, statements, QStringLiteral(";"))) {
        const QString text = QCoreApplication::translate("Main", "Could not load resource file: %1").arg(path);
        qDebug() << text;
        report(int(MessageKind::Information), text);
        return false;
    }
    return executeStatements(statements);
}

// Splits a script into statements without their terminators and answers false only when the file
// cannot be opened. The search for the terminator knows neither quotes nor comments, so a script
// must keep it out of both or change it with SET TERM.
bool DbVersion::readStatements(const QString& fileName, QStringList& statements, const QString& separator)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        report(int(MessageKind::Critical), QCoreApplication::translate("QApplication", "%1: doesn't exists").arg(fileName));
        return false;
    }
    statements.clear();
    // Drops a piece made up of blank and comment lines, such as a remark after the last statement,
    // which would reach the database as an empty statement. Comments in front of a real statement
    // stay with it.
    const auto add = [&statements](const QString& piece) {
        const QStringList lines = piece.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        bool hasStatement = false;
        for (const QString& line : lines)
            hasStatement = hasStatement || (!line.trimmed().isEmpty() && !line.trimmed().startsWith(QLatin1String("--")));
        if (hasStatement)
            statements.append(piece);
    };
    // A trigger's body holds statements of its own: as in isql, "SET TERM ^ ;" makes "^" end
    // the statements until "SET TERM ; ^".
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s+\\S+\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString terminator = separator;
    QString piece;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype at = 0; at < lines.size(); ++at) {
        // SET TERM is a command of the isql tool, not SQL, so the line is never sent. It closes
        // the piece collected so far, and its first word becomes the terminator: "^" from "SET
        // TERM ^ ;" and ";" from "SET TERM ; ^".
        if (const auto match = setTerm.match(lines.at(at)); match.hasMatch()) {
            add(piece);
            piece.clear();
            terminator = match.captured(1);
            continue;
        }
        piece += lines.at(at);
        if (at + 1 < lines.size())
            piece += QLatin1Char('\n');
        // Repeated because one line may end several statements: "DROP TABLE A; DROP TABLE B;"
        // gives two. What follows the last terminator stays in piece and grows with the next
        // lines.
        for (qsizetype end = piece.indexOf(terminator); end >= 0; end = piece.indexOf(terminator)) {
            add(piece.left(end));
            piece.remove(0, end + terminator.size());
        }
    }
    // The last statement of a file counts even without a terminator.
    add(piece);
    file.close();
    return true;
}

bool DbVersion::executeStatements(const QStringList& statements)
{
    QSqlQuery query(mainDb());
    for (const QString& statement : statements) {
        QString problem;
        // Three outcomes: true skips the statement, false with an empty problem runs it, and false
        // with a problem stops the script before the statement is tried.
        if (alreadyApplied(statement, problem)) {
            qDebug() << "already in the database:" << statement;
            continue;
        }
        if (!problem.isEmpty()) {
            report(int(MessageKind::Critical), problem);
            return false;
        }
        if (query.exec(statement)) {
            qDebug() << statement;
            if (!countStatement())
                return false;
            continue;
        }
        const QString text = QCoreApplication::translate("QApplication", "Could not execute SQL script:\n%1").arg(statement) +
                             QLatin1Char('\n') + query.lastError().text();
        qDebug() << text;
        report(int(MessageKind::Critical), text);
        return false;
    }
    return true;
}

// Lets a script run again after a failure that left part of it committed. It recognises new
// tables, columns, indexes and triggers; other statements answer false and are executed on each
// run.
bool DbVersion::alreadyApplied(const QString& statement, QString& problem)
{
    // The body reaches to the last closing parenthesis, so VARCHAR(20) inside does not cut it
    // short, and table options without parentheses may follow it. The dot must match line breaks
    // because a body usually spans several lines.
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\((.*)\\)[^)]*$"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression addColumn(QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Firebird writes the direction before the word INDEX, as in CREATE DESCENDING INDEX.
    static const QRegularExpression createIndex(
        QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)\\s+ON\\s"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression createTrigger(QStringLiteral("^CREATE\\s+TRIGGER\\s+(\\w+)\\s"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const QString text = withoutComments(statement);
    const QSqlDatabase& db = mainDb();
    if (const auto match = addColumn.match(text); match.hasMatch())
        return hasColumn(db, match.captured(1), match.captured(2));
    if (const auto match = createIndex.match(text); match.hasMatch())
        return hasIndex(db, match.captured(1));
    if (const auto match = createTrigger.match(text); match.hasMatch())
        return hasTrigger(db, match.captured(1));
    const auto match = createTable.match(text);
    if (!match.hasMatch() || !hasTable(db, match.captured(1)))
        return false;
    // A table of the right name may still be a foreign one, so its columns are compared too. If
    // the script creates ID and NAME and the table has only ID, then NAME is missing and the
    // upgrade stops instead of failing later on that column.
    QStringList missing;
    for (const QString& column : createdColumns(match.captured(2)))
        if (!hasColumn(db, match.captured(1), column))
            missing << column;
    if (missing.isEmpty())
        return true;
    // Not one of ours: the upgrade does not build on it.
    problem = QCoreApplication::translate("Main", "The table %1 is in the database already, but without the columns %2. "
                                                  "Rename or remove that table, then start the program again.")
                  .arg(match.captured(1), missing.join(QStringLiteral(", ")));
    return false;
}

bool DbVersion::checkData(const UpgradeStep& step)
{
    // Checks are filed under the version a step leads to: 1.7 to 1.8 looks for (1, 8). A step
    // without a check passes, unlike a marked step without its migration.
    const auto found = dataSteps.checks.constFind(qMakePair(step.toMajor, step.toMinor));
    return found == dataSteps.checks.constEnd() || !*found || runHook(*found, MessageKind::Critical);
}

// Shared by checks and migrations. The hook's text is used only when it answers false, and it goes
// through report, so it waits for the end of the transaction like the others.
bool DbVersion::runHook(const DataMigration& hook, MessageKind failure)
{
    QString text;
    if (hook(mainDb(), text))
        return true;
    report(int(failure), text);
    return false;
}

bool DbVersion::migrateData(const UpgradeStep& step)
{
    // Called only for steps marked in steps(). A missing migration is an error here, because going
    // on would write a version that claims data was moved when it was not.
    const auto found = dataSteps.migrations.constFind(qMakePair(step.toMajor, step.toMinor));
    if (found == dataSteps.migrations.constEnd() || !*found) {
        report(int(MessageKind::Critical),
               QCoreApplication::translate("Main", "The upgrade to %1.%2 needs a data migration that this program does not have.")
                   .arg(step.toMajor)
                   .arg(step.toMinor));
        return false;
    }
    return runHook(*found, MessageKind::Warning);
}

} // namespace TB
