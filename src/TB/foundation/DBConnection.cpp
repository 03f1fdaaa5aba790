/*
 * Wraps one named Qt SQL connection: it opens it, bounds how long its statements may wait, counts
 * nested transactions and turns failures into sentences for the user. Each way of opening ends in
 * finishOpen(), which runs the session statements, aims the statement watch and publishes the
 * endpoint that other threads may read. Statements and transaction steps run inside a BoundedWait,
 * and what that wait records later tells a lock wait, a time limit and an unconfirmed commit
 * apart. Static helpers that are given a plain QSqlDatabase find their wrapper by connection name.
 * Every path that drops the connection goes through forgetObject() before Qt's registry entry is
 * removed.
 */
#include "TB/foundation/DBConnection.h"

#include "TB/foundation/Statement.h"
#include "TB/foundation/StatementWatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace TB {

// wrapperOf() searches just these two objects. The static helpers treat a database of any other
// connection as unwatched and give their defaults for it.
DBConnection mainDbConnection;
DBConnection vexoDbConnection;

QSqlDatabase& mainDatabase()
{
    // Stands in when the main connection has no database, so callers get a reference to an invalid
    // QSqlDatabase instead of following a null pointer.
    static QSqlDatabase none;
    QSqlDatabase* db = mainDbConnection.database();
    return db ? *db : none;
}

bool isPlainIdentifier(const QString& name)
{
    // One leading letter or underscore plus up to 62 more characters makes 63 at most: "_a1"
    // passes, while "1a", "my table" and an empty name do not.
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return rx.match(name).hasMatch();
}

namespace {
// The member pointer picks which of the kind's catalogue statements is asked. False means "no" and
// also "could not be asked": unknown kind, no such statement, a name that is not plain, or a
// failed query.
bool schemaAnswers(const QSqlDatabase& database, const QString DatabaseKind::*statement,
                   const QList<QPair<QString, QString>>& names)
{
    const DatabaseKind* kind = DatabaseKind::of(database.driverName());
    if (!kind || (kind->*statement).isEmpty())
        return false;
    // One unfit name refuses the whole question before anything is prepared.
    for (const auto& [placeholder, name] : names)
        if (!isPlainIdentifier(name))
            return false;
    QSqlQuery query(database);
    if (!query.prepare(kind->*statement)) {
        qDebug() << "schemaAnswers" << query.lastError().text();
        return false;
    }
    // The value bound is the kind's catalogName() of the name, not the caller's spelling, because
    // it is compared with what the catalogue stores.
    for (const auto& [placeholder, name] : names)
        query.bindValue(placeholder, kind->catalogName(name));
    if (!query.exec()) {
        qDebug() << "schemaAnswers" << query.lastError().text();
        return false;
    }
    return query.next();
}
}

namespace {
// Begins a transaction the way the kind of database wants it; error receives the reason.
bool beginTransaction(QSqlDatabase& database, QSqlError& error)
{
    // Cleared first, so that after a successful begin the caller does not see the reason of an
    // earlier failure. A kind with its own begin statement gets it as plain SQL; without one, or
    // on a closed database, Qt's transaction() decides.
    error = QSqlError();
    const DatabaseKind* kind = DatabaseKind::of(database.driverName());
    if (kind && !kind->beginStatement.isEmpty() && database.isOpen()) {
        QSqlQuery query(database);
        if (query.exec(kind->beginStatement))
            return true;
        error = query.lastError();
        return false;
    }
    if (database.transaction())
        return true;
    error = database.lastError();
    return false;
}
}

bool hasTable(const QSqlDatabase& database, const QString& table)
{
    return schemaAnswers(database, &DatabaseKind::tableExistsStatement, {{QStringLiteral(":TABLE"), table.trimmed()}});
}

bool hasColumn(const QSqlDatabase& database, const QString& table, const QString& column)
{
    return schemaAnswers(database, &DatabaseKind::columnExistsStatement,
                         {{QStringLiteral(":TABLE"), table.trimmed()}, {QStringLiteral(":COLUMN"), column.trimmed()}});
}

bool hasIndex(const QSqlDatabase& database, const QString& index)
{
    return schemaAnswers(database, &DatabaseKind::indexExistsStatement, {{QStringLiteral(":INDEX"), index.trimmed()}});
}

bool hasTrigger(const QSqlDatabase& database, const QString& trigger)
{
    return schemaAnswers(database, &DatabaseKind::triggerExistsStatement, {{QStringLiteral(":TRIGGER"), trigger.trimmed()}});
}

DBConnection::DBConnection() = default;

DBConnection::~DBConnection() { close(); }

void DBConnection::forgetObject()
{
    // The kept queries go first, while their driver object still exists, and the watch lets go of
    // its target before db is released. Callers run QSqlDatabase::removeDatabase() after this,
    // since Qt wants no live QSqlDatabase or query on a connection that is being removed.
    keptStatements.clear();
    transactionSpoilt = false;
    if (watch)
        watch->setTarget(DatabaseKind::Interrupt::None, 0);
    db = QSqlDatabase();
    hasObject = false;
    transactionDepth = 0;
    rollbackOnly = false;
    // The checker thread may be reading the endpoint at this moment, so it is emptied under the
    // same mutex that endpoint() takes.
    QMutexLocker lock(&sessionMutex);
    published = Endpoint();
}

bool DBConnection::init(const QString& driverName, const QString& connectionName)
{
    // Connect options and session statements belong to one driver, so another driver must not
    // inherit them. The comparison ignores case: a name that differs only in case keeps the
    // settings.
    if (driverName.compare(driver, Qt::CaseInsensitive) != 0) {
        driverConnectOptions.clear();
        driverStatements.clear();
    }
    driver = driverName;
    connName = connectionName;
    for (const QString& available : QSqlDatabase::drivers())
        qDebug() << "DBConnection::init driver:" << available;
    forgetObject();
    if (QSqlDatabase::contains(connName))
        QSqlDatabase::removeDatabase(connName);
    db = QSqlDatabase::addDatabase(driver, connName);
    hasObject = true;
    return true;
}

bool DBConnection::open(const ConnectionParameters& parameters, const QString& connectionName, QString& errorText)
{
    // A port the file does not give as a number would otherwise be the usual one; an empty
    // password in its place would only earn the server's refusal (SQLite takes neither).
    const DatabaseKind* known = DatabaseKind::of(parameters.driver);
    errorText = known && known->server ? parameters.portError() : QString();
    if (errorText.isEmpty() && known && known->server)
        errorText = parameters.passwordError();
    if (!errorText.isEmpty()) {
        // close() has to come before the two assignments, because it removes the connection
        // registered under the old connName.
        close();
        driver = parameters.driver;
        connName = connectionName;
        return false;
    }
    return open(parameters.driver, parameters.host, parameters.port, parameters.databaseName, parameters.userName,
                parameters.password(), connectionName, errorText);
}

bool DBConnection::open(const QString& driverName, const QString& host, int port, const QString& databaseName,
                        const QString& userName, const QString& password, const QString& connectionName, QString& errorText)
{
    const DatabaseKind* known = DatabaseKind::of(driverName);
    // A known kind supplies its own spelling of the driver name, and that spelling is what gets
    // checked, registered and stored.
    const QString name = known ? known->driver : driverName;
    if (name.trimmed().isEmpty() || !QSqlDatabase::isDriverAvailable(name)) {
        // Qt would only say "Driver not loaded".
        errorText = name.trimmed().isEmpty()
                        ? QCoreApplication::translate("Main", "The database type is not set.")
                        : QCoreApplication::translate("Main", "The database driver %1 is not installed.").arg(name);
        close();
        driver = name;
        connName = connectionName;
        return false;
    }
    // The driver would say it in English, or not at all.
    if (known && known->server && (port < 0 || port > 65535)) {
        // Port 0 passes the test above and is turned into -1 further down; -1 or 70000 given by
        // the caller end here.
        errorText = QCoreApplication::translate("Main", "The port number %1 in the connection settings is not valid: give a "
                                                        "number from 1 to 65535 (the usual port of %2 is %3).")
                        .arg(port)
                        .arg(known->title)
                        .arg(known->defaultPort);
        close();
        driver = name;
        connName = connectionName;
        return false;
    }
    init(name, connectionName);
    if (kind() && !kind()->server && !QFileInfo::exists(databaseName)) {
        // SQLite creates a missing file when it opens one, so a mistyped path would give a new
        // empty database instead of an error. The file must therefore exist before the driver sees
        // the name.
        errorText =
            databaseName.trimmed().isEmpty()
                ? QCoreApplication::translate("Main", "No SQLite database file is set in the connection settings.")
                : QCoreApplication::translate("Main", "The SQLite database file \"%1\" does not exist.").arg(databaseName);
        return false;
    }
    // No port given (0): the driver's usual one, as MySQL's client takes 0 anyway.
    configure(host, port > 0 ? port : -1, databaseName, userName, password);
    if (finishOpen(errorText))
        return true;
    // A first open that fails leaves no connection behind, unlike reopen(), which keeps the closed
    // object and its parameters for another try.
    forgetObject();
    QSqlDatabase::removeDatabase(connName);
    return false;
}

void DBConnection::configure(const QString& host, int port, const QString& databaseName, const QString& userName,
                             const QString& password)
{
    // Qt applies these settings at the next open(), so this must run before finishOpen(). The
    // options hold the time limits as they are now; a limit changed later reaches them at the next
    // open or reopen.
    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(databaseName);
    db.setUserName(userName);
    db.setPassword(password);
    db.setConnectOptions(effectiveConnectOptions());
}

bool DBConnection::finishOpen(QString& errorText)
{
    errorText.clear();
    // The order matters: the session statements need an open connection, and the first failure
    // skips the rest. A refused statement has already filled errorText; if it is still empty, the
    // driver's own error is put into words. The connection may be open when this returns false,
    // and the caller has to dispose of it or close it.
    if (!db.open() || db.lastError().isValid() || !runDriverStatements(errorText) || !runWaitStatements(errorText)) {
        if (errorText.isEmpty())
            errorText = openFailureText();
        if (errorText.trimmed().isEmpty())
            errorText = QCoreApplication::translate("Main", "The database connection could not be opened.");
        return false;
    }
    if (kind() && kind()->interrupt != DatabaseKind::Interrupt::None) {
        if (!watch)
            watch = std::make_unique<StatementWatch>();
        // The target comes from the driver's native handle, which differs after each open, so it
        // is set anew here although the watch object itself is kept. Without a target the client
        // side cannot interrupt a statement.
        const qintptr target = StatementWatch::targetOf(kind()->interrupt, db.driver()->handle());
        if (!target)
            qWarning() << "DBConnection: statements of" << connName << "are bounded by the server alone";
        watch->setTarget(kind()->interrupt, target);
    }
    // Stays 0 when the kind has no session statement or the query fails. The checker's Probe then
    // answers NoServer, and the checker tests the main connection with a statement of its own
    // instead.
    qint64 id = 0;
    if (kind() && !kind()->sessionIdStatement.isEmpty()) {
        QSqlQuery query(db);
        if (query.exec(kind()->sessionIdStatement) && query.next())
            id = query.value(0).toLongLong();
    }
    // Published as the last step, so another thread finds an endpoint here only once the session
    // is fully set up.
    QMutexLocker lock(&sessionMutex);
    published = {driver, db.hostName(), db.port(), db.databaseName(), db.userName(), db.password(), id};
    return true;
}

QString DBConnection::serverAddress() const
{
    // The callers make sure that kind() is known, which the default port needs. An empty host and
    // port -1 with a default port of 3306 give "localhost:3306".
    return (db.hostName().isEmpty() ? QStringLiteral("localhost") : db.hostName()) + QLatin1Char(':') +
           QString::number(db.port() > 0 ? db.port() : kind()->defaultPort);
}

QString DBConnection::openFailureText() const
{
    const QSqlError error = db.lastError();
    // The tests run from the special to the general: unknown kind (the driver's raw text), file
    // database, missing database, unreachable server, refused login, and last a sentence that fits
    // any other failure.
    if (!kind())
        return error.text();
    if (!kind()->server) {
        // SQLite's words ("unable to open database file") say neither which file nor what to do.
        qInfo() << "DBConnection:" << connName << "could not open" << db.databaseName() << ":" << error.text();
        return QCoreApplication::translate("Main", "The SQLite database file \"%1\" cannot be opened: it must be a file "
                                                   "that this user of the computer may read and write.")
            .arg(QDir::toNativeSeparators(db.databaseName()));
    }
    if (kind()->isMissingDatabase(error))
        return missingDatabaseText();
    // The driver's words are English and technical (libpq's ask whether the server runs): the
    // log keeps them beside the sentence, which the caller shows or logs as its warning.
    qInfo() << "DBConnection:" << connName << "could not connect to" << serverAddress() << ":" << error.text();
    if (kind()->isUnreachable(error))
        return QCoreApplication::translate("Main", "The %1 server cannot be reached at %2: nothing answered there, or the "
                                                   "connection was refused. Check that the server runs, and the host and the "
                                                   "port in the connection settings.")
            .arg(kind()->title, serverAddress());
    if (kind()->isLoginRefused(error))
        return QCoreApplication::translate("Main", "The %1 server at %2 did not accept the user name or the password of the "
                                                   "connection settings.")
            .arg(kind()->title, serverAddress());
    return QCoreApplication::translate("Main", "The connection to the %1 server at %2 could not be opened: check the "
                                               "connection settings.")
        .arg(kind()->title, serverAddress());
}

QString DBConnection::sessionRefusalText(const QSqlError& error) const
{
    // The server's words (an unknown collation, a setting the user may not change) are for the
    // administrator: the log keeps them, the user reads what to ask for.
    qWarning() << "DBConnection:" << connName << "session settings refused:" << error.text();
    if (!kind() || !kind()->server)
        return QCoreApplication::translate("Main", "The database did not accept the settings that the program gives each of "
                                                   "its connections, so it cannot be used. The program's log holds the "
                                                   "database's own words.");
    return QCoreApplication::translate("Main", "The %1 server at %2 did not accept the settings that the program gives each "
                                               "of its connections (character set, collation, time limits), so the database "
                                               "cannot be used. Ask the server's administrator whether the server and the "
                                               "database user allow them; the program's log holds the server's own words.")
        .arg(kind()->title, serverAddress());
}

QString DBConnection::missingDatabaseText() const
{
    qWarning() << "DBConnection:" << connName << "found no database:" << db.lastError().text();
    const QString server = serverAddress();
    if (kind()->id == DatabaseKind::Id::Firebird)
        return QCoreApplication::translate("Main", "The database file \"%1\" cannot be opened on the Firebird server %2: it "
                                                   "does not exist, or the server may not open it.\nCreate it on the server (an "
                                                   "empty database, which the program sets up at its first start), or choose an "
                                                   "existing database file in the connection settings.")
            .arg(db.databaseName(), server);
    return QCoreApplication::translate("Main", "The database \"%1\" does not exist on the %2 server %3.\nCreate it on the "
                                               "server (an empty database, which the program sets up at its first start), or "
                                               "choose an existing database in the connection settings.")
        .arg(db.databaseName(), kind()->title, server);
}

DBConnection::Endpoint DBConnection::endpoint() const
{
    // Hands out a copy taken under the lock. The checker thread can work from it without touching
    // db, which belongs to the thread that opened it.
    QMutexLocker lock(&sessionMutex);
    return published;
}

qint64 DBConnection::sessionId() const
{
    // The checker compares this with the session its verdict was about, so a late "session gone"
    // does not cut a connection that has been reopened since.
    QMutexLocker lock(&sessionMutex);
    return published.session;
}

bool DBConnection::close()
{
    if (!hasObject)
        return false;
    if (db.isOpen())
        db.close();
    if (db.connectionName() != connName)
        qWarning() << "Invalid DB Connection name: " << connName;
    // db must let go of the connection before Qt removes it. driver and connName keep their
    // values, so the wrapper still knows what it stood for.
    forgetObject();
    QSqlDatabase::removeDatabase(connName);
    return true;
}

bool DBConnection::reopen(QString& errorText)
{
    // A fresh driver object: the old one may keep the error or the dead transaction handle
    // of a connection the server has cut, and would report the new connection as failed.
    QString host, databaseName, userName, password;
    int port = -1;
    // The parameters are read from the old object now, because forgetObject() replaces it with an
    // empty one. It also sets the transaction depth to 0, which is why the checker does not reopen
    // while a transaction is in progress.
    if (hasObject) {
        host = db.hostName();
        port = db.port();
        databaseName = db.databaseName();
        userName = db.userName();
        password = db.password();
        if (db.isOpen())
            db.close();
    }
    forgetObject();
    QSqlDatabase::removeDatabase(connName);
    db = QSqlDatabase::addDatabase(driver, connName);
    hasObject = true;
    configure(host, port, databaseName, userName, password);
    if (finishOpen(errorText))
        return true;
    // finishOpen() can fail on a session statement after the connection itself has opened. Closing
    // it here leaves an object that says it is closed and still holds its parameters, so the
    // checker's next cycle tries again.
    db.close();
    return false;
}

void DBConnection::setStatementTimeout(int milliseconds)
{
    // Zero or less means the default, and more than a day is cut to 86,400,000 ms. The watch uses
    // the new value from the next wait on; the session statements and connect options follow at
    // the next open.
    statementTimeoutMs = milliseconds > 0 ? qMin(milliseconds, 24 * 3600 * 1000) : defaultStatementTimeoutMs;
}

int DBConnection::lockTimeout() const
{
    // Without a limit of its own, a lock wait gets a third of the statement limit but at least a
    // second: 30000 gives 10000, and 2000 gives 1000 instead of 666. A limit set explicitly cannot
    // exceed the statement limit.
    return lockTimeoutMs > 0 ? qMin(lockTimeoutMs, statementTimeoutMs) : qMax(1000, statementTimeoutMs / 3);
}

int DBConnection::statementTimeoutOf(const QSettings& ini)
{
    bool number = false;
    const int seconds = ini.value(QStringLiteral("Database/StatementTimeout")).toInt(&number);
    // The setting is in seconds, the result in milliseconds: 45 gives 45000. A missing key, text,
    // 0 or 86401 gives the default; a value that is too large is not cut to a day as in
    // setStatementTimeout().
    return number && seconds > 0 && seconds <= 24 * 3600 ? seconds * 1000 : defaultStatementTimeoutMs;
}

int DBConnection::statementTimeoutOf(const QSqlDatabase& database)
{
    const DBConnection* wrapper = wrapperOf(database);
    return wrapper ? wrapper->statementTimeoutMs : defaultStatementTimeoutMs;
}

bool DBConnection::runWaitStatements(QString& errorText)
{
    if (!kind())
        return true;
    for (const QString& statement : kind()->waitSessionStatements(statementTimeoutMs, lockTimeout())) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            errorText = sessionRefusalText(query.lastError());
            return false;
        }
    }
    return true;
}

DBConnection::BoundedWait::BoundedWait(DBConnection* connection)
{
    // One watch at a time: a statement inside another watched wait is watched by that one.
    if (connection && connection->hasObject && !connection->waiting) {
        wrapper = connection;
        wrapper->beginWait();
    }
}

void DBConnection::BoundedWait::end()
{
    // Clearing the pointer makes a second end() do nothing, so commit() can end its wait early to
    // read the outcome.
    if (wrapper)
        wrapper->endWait();
    wrapper = nullptr;
}

void DBConnection::beginWait()
{
    waiting = true;
    waitEnd = WaitEnd::Answered;
    waitClock.start();
    if (watch) {
        // The lock limit is armed only inside a transaction. The outermost begin, commit and
        // rollback run at depth 0 and so have the statement limit alone. The last argument is a
        // tenth of that limit, at least a second: 30000 gives 3000, 5000 gives 1000.
        const bool lockLimit = kind() && kind()->interruptsLockWaits && transactionDepth > 0;
        watch->arm(lockLimit ? lockTimeout() : 0, statementTimeoutMs, qMax(1000, statementTimeoutMs / 10));
    }
}

void DBConnection::endWait()
{
    waiting = false;
    lastWaitMs = waitClock.elapsed();
    // The watch's own answer counts first. The clock is the second sign, for server kinds only:
    // with a limit of 30000, a wait of 30000 ms or more counts as ended by the limit even if the
    // watch did not interrupt it.
    const StatementWatch::Ended ended = watch ? watch->disarm() : StatementWatch::Ended::No;
    if (ended == StatementWatch::Ended::LockLimit)
        waitEnd = WaitEnd::LockLimit;
    else if (ended == StatementWatch::Ended::StatementLimit || (kind() && kind()->server && lastWaitMs >= statementTimeoutMs))
        // The kinds that bound the client's reads themselves (MySQL) fail at the limit.
        waitEnd = WaitEnd::StatementLimit;
    else
        waitEnd = WaitEnd::Answered;
}

DBConnection::WaitEnd DBConnection::lastWaitEnd(const QSqlDatabase& database)
{
    const DBConnection* wrapper = wrapperOf(database);
    // Describes the latest watched wait, so it has to be asked before another watched statement
    // runs on the connection.
    return wrapper ? wrapper->waitEnd : WaitEnd::Answered;
}

qint64 DBConnection::lastStatementMs(const QSqlDatabase& database)
{
    const DBConnection* wrapper = wrapperOf(database);
    return wrapper ? wrapper->lastWaitMs : 0;
}

bool DBConnection::endedByLockWait(const QSqlDatabase& database, const QSqlError& error)
{
    const DatabaseKind* kind = DatabaseKind::of(database.driverName());
    // A wait that the watch cut at the lock limit counts too, even if the driver's error does not
    // look like a busy one.
    return (kind && kind->isBusy(error)) || lastWaitEnd(database) == WaitEnd::LockLimit;
}

void DBConnection::noteFailedStatement(const QSqlDatabase& database)
{
    DBConnection* wrapper = wrapperOf(database);
    if (wrapper && wrapper->transactionDepth > 0 && wrapper->kind() && wrapper->kind()->failureSpoilsTransaction)
        wrapper->transactionSpoilt = true;
}

bool DBConnection::keepUntilTransactionEnds(const QSqlDatabase& database, QSqlQuery& query)
{
    DBConnection* wrapper = wrapperOf(database);
    if (!wrapper || !wrapper->transactionSpoilt || wrapper->transactionDepth == 0)
        return false;
    // The query is moved from, so after true the caller must not use its own any more. It is freed
    // when the transaction ends or the connection is dropped.
    wrapper->keptStatements.push_back(std::move(query));
    return true;
}

void DBConnection::endTransaction()
{
    // Freed now, in a session whose transaction is over.
    BoundedWait wait(this);
    keptStatements.clear();
    transactionSpoilt = false;
}

QString DBConnection::effectiveConnectOptions() const
{
    QStringList options;
    if (kind() && !kind()->connectOptions.isEmpty())
        options << kind()->connectOptions;
    if (kind() && !kind()->waitConnectOptions.isEmpty())
        options << kind()->waitOptions(statementTimeoutMs, lockTimeout());
    // The number is appended directly, so the option text must bring its own equals sign. A
    // negative timeout counts as 0.
    if (kind() && !kind()->busyTimeoutOption.isEmpty())
        options << kind()->busyTimeoutOption + QString::number(qMax(0, busyTimeoutMs));
    if (!driverConnectOptions.isEmpty())
        options << driverConnectOptions;
    return options.join(QLatin1Char(';'));
}

void DBConnection::setDriverSettings(const QString& connectOptions, const QStringList& statements)
{
    // Only stored here: the options and statements take effect at the next open or reopen, and
    // init() discards them if the driver changes.
    driverConnectOptions = connectOptions;
    driverStatements = statements;
}

void DBConnection::useSessionSettingsOfKind(const QString& characterSet)
{
    const DatabaseKind* k = kind();
    if (!k) {
        setDriverSettings(QString(), {});
        return;
    }
    const QString options = k->characterSetOption.isEmpty()
                                ? QString()
                                : k->characterSetOption + (characterSet.isEmpty() ? k->defaultCharacterSet : characterSet);
    setDriverSettings(options, k->sessionStatements);
}

bool DBConnection::runDriverStatements(QString& errorText)
{
    // With no open connection this succeeds only if there was nothing to run.
    if (!hasObject || !db.isOpen())
        return driverStatements.isEmpty();
    for (const QString& statement : driverStatements) {
        QSqlQuery query(db);
        if (!query.exec(statement)) {
            errorText = sessionRefusalText(query.lastError());
            return false;
        }
    }
    return true;
}

bool DBConnection::transaction()
{
    if (!hasObject || !db.isOpen()) {
        // An empty error marks a begin that did not reach the database, and
        // Transaction::beginWaitedForLock() relies on that.
        transactionError = QSqlError();
        return false;
    }
    // Only the outermost call begins a transaction in the database; inner calls just raise the
    // count. A failed begin leaves the depth at 0, so no commit or rollback is owed for it.
    if (transactionDepth == 0) {
        commitUnconfirmed = false;
        BoundedWait wait(this);
        if (!beginTransaction(db, transactionError))
            return false;
        rollbackOnly = false;
    }
    ++transactionDepth;
    return true;
}

bool DBConnection::commit()
{
    if (!hasObject || transactionDepth == 0)
        return false;
    // An inner commit stores nothing yet. Its false says that an inner rollback has already doomed
    // the whole transaction.
    if (--transactionDepth > 0)
        return !rollbackOnly;
    // Example: at depth 2 an inner rollback() sets the flag and leaves depth 1; the outer commit()
    // then reaches 0, rolls everything back and returns false.
    if (rollbackOnly) {
        {
            // The block ends this wait before endTransaction() begins its own, as waits do not
            // nest.
            BoundedWait wait(this);
            db.rollback();
        }
        rollbackOnly = false;
        endTransaction();
        return false;
    }
    bool committed = false;
    {
        BoundedWait wait(this);
        committed = db.commit();
        if (!committed) {
            transactionError = db.lastError();
            // waitEnd is set when the wait ends, so the wait must be over before the next line
            // reads it. The rollback and endTransaction() below overwrite it again.
            wait.end();
            commitUnconfirmed =
                waitEnd == WaitEnd::StatementLimit || !db.isOpen() || (kind() && kind()->isConnectionLost(transactionError));
        }
    }
    if (!committed) {
        // A failed commit leaves the server transaction open on some drivers.
        BoundedWait wait(this);
        db.rollback();
    }
    endTransaction();
    return committed;
}

QString DBConnection::transactionFailure() const
{
    // Comes before the error text, because the server may have carried out the commit before the
    // answer was lost. The flag holds until the next outermost transaction().
    if (commitUnconfirmed)
        return QCoreApplication::translate("Main", "The database server did not confirm the changes, so it is not known "
                                                   "whether they were stored. Look them up (in the document lists, say) "
                                                   "before you enter them again; the program reconnects by itself.");
    return Statement::describe(transactionError, db);
}

bool DBConnection::beginWaitedForLock() const
{
    return hasObject && transactionDepth == 0 && transactionError.isValid() && kind() && kind()->isBusy(transactionError);
}

bool DBConnection::holdsTransaction(const QSqlDatabase& database)
{
    const DBConnection* wrapper = wrapperOf(database);
    return wrapper && wrapper->inTransaction();
}

bool DBConnection::commitWentUnconfirmed(const QSqlDatabase& database)
{
    const DBConnection* wrapper = wrapperOf(database);
    return wrapper && wrapper->commitUnconfirmed;
}

bool DBConnection::rollback()
{
    if (!hasObject || transactionDepth == 0)
        return false;
    if (--transactionDepth > 0) {
        // An inner level cannot be undone alone, so the whole transaction is marked and the
        // outermost commit() will roll back. True here means noted, not yet undone.
        rollbackOnly = true;
        return true;
    }
    rollbackOnly = false;
    bool rolledBack = false;
    {
        BoundedWait wait(this);
        rolledBack = db.rollback();
    }
    endTransaction();
    return rolledBack;
}

DBConnection* DBConnection::wrapperOf(const QSqlDatabase& database)
{
    // The name is compared because copies of a QSqlDatabase share one connection and its name. A
    // wrapper without a connection object does not match.
    for (DBConnection* wrapper : {&mainDbConnection, &vexoDbConnection})
        if (wrapper->hasObject && wrapper->connName == database.connectionName())
            return wrapper;
    return nullptr;
}

DBConnection::Transaction::Transaction(DBConnection& connection) : wrapper(&connection) { started = wrapper->transaction(); }

DBConnection::Transaction::Transaction(const QSqlDatabase& database) : wrapper(wrapperOf(database)), database(database)
{
    // A database without a wrapper is begun directly, with no nesting count and the error kept in
    // this object. this-> is needed because the parameter of the same name is const.
    started = wrapper ? wrapper->transaction() : beginTransaction(this->database, error);
}

DBConnection::Transaction::~Transaction()
{
    // Leaving the scope without commit() undoes the work. Inside an outer transaction this dooms
    // the outer one as well.
    if (isActive())
        rollback();
}

bool DBConnection::Transaction::commit()
{
    if (!isActive())
        return false;
    // Set before the attempt: after a failed commit the destructor must not roll back again, which
    // would take a level away from an enclosing transaction.
    finished = true;
    if (wrapper)
        return wrapper->commit();
    if (database.commit())
        return true;
    // Read before the rollback, which could replace the driver's last error.
    error = database.lastError();
    database.rollback();
    return false;
}

QString DBConnection::Transaction::failure() const
{
    return wrapper ? wrapper->transactionFailure() : Statement::describe(error, database);
}

bool DBConnection::Transaction::beginWaitedForLock() const
{
    if (started)
        return false;
    // A begin refused before it reached the database carries no error.
    const QSqlError& refusal = wrapper ? wrapper->transactionError : error;
    return refusal.isValid() && endedByLockWait(wrapper ? wrapper->db : database, refusal);
}

bool DBConnection::Transaction::rollback()
{
    if (!isActive())
        return false;
    finished = true;
    return wrapper ? wrapper->rollback() : database.rollback();
}

bool DBConnection::isMainKind(DatabaseKind::Id id)
{
    const DatabaseKind* k = mainDbConnection.kind();
    // After close() the driver name is still set, so hasObject is what makes the four tests below
    // false. They do not need the connection to be open.
    return mainDbConnection.hasObject && k && k->id == id;
}

bool DBConnection::isMySQL() { return isMainKind(DatabaseKind::Id::MySQL); }
bool DBConnection::isPostgreSQL() { return isMainKind(DatabaseKind::Id::PostgreSQL); }
bool DBConnection::isSQLite() { return isMainKind(DatabaseKind::Id::SQLite); }
bool DBConnection::isFirebird() { return isMainKind(DatabaseKind::Id::Firebird); }

bool DBConnection::tableExists(const QString& table)
{
    const DatabaseKind* k = mainDbConnection.kind();
    // False also covers kinds that offer no existence checks, so it does not prove that the table
    // is missing.
    return mainDbConnection.hasObject && k && k->offersExistenceChecks && hasTable(mainDatabase(), table);
}

bool DBConnection::columnExists(const QString& table, const QString& column)
{
    const DatabaseKind* k = mainDbConnection.kind();
    return mainDbConnection.hasObject && k && k->offersExistenceChecks && hasColumn(mainDatabase(), table, column);
}

QString DBConnection::queryText(const QSqlQuery& query)
{
    QString text = query.executedQuery();
    const QVariantList values = query.boundValues();
    const QSqlDriver* sqlDriver = query.driver();
    qsizetype position = 0;
    for (const QVariant& value : values) {
        const qsizetype mark = text.indexOf(QLatin1Char('?'), position);
        if (mark <= 0)
            break;
        QSqlField field(QString(), value.metaType());
        // A null value leaves the field empty, and the driver's formatValue() then writes NULL.
        if (!value.isNull())
            field.setValue(value);
        const QString literal = sqlDriver ? sqlDriver->formatValue(field, false) : value.toString();
        text.replace(mark, 1, literal);
        // The search goes on behind the inserted literal, so a question mark inside a value is not
        // taken for a placeholder. In "a=? AND b=?" the first mark is at 2; the literal 'x?' is 4
        // long, so the next search starts at 6.
        position = mark + literal.size();
    }
    return text;
}

} // namespace TB
