#include "TB/foundation/DatabaseKind.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace TB {

namespace {

DatabaseKind sqlite()
{
    DatabaseKind k;
    k.id = DatabaseKind::Id::SQLite;
    k.driver = QStringLiteral("QSQLITE");
    k.title = k.statusName = QStringLiteral("SQLite");
    k.scriptSuffix = QStringLiteral("sqlite");
    k.server = false;
    k.defaultPort = 0;
    // Temporary files in memory: each statement of a transaction whose triggers write other tables
    // (the partners' log) keeps its journal there, and a bulk load would write a file per statement.
    k.sessionStatements = {QStringLiteral("PRAGMA foreign_keys = ON;"), QStringLiteral("PRAGMA temp_store = MEMORY;")};
    k.busyTimeoutOption = QStringLiteral("QSQLITE_BUSY_TIMEOUT=");
    k.beginStatement = QStringLiteral("BEGIN IMMEDIATE");
    k.probeStatement = QStringLiteral("SELECT 1");
    k.tableExistsStatement =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND UPPER(name) = UPPER(:TABLE)");
    k.columnExistsStatement =
        QStringLiteral("SELECT name FROM pragma_table_info(:TABLE) WHERE UPPER(TRIM(name)) = UPPER(:COLUMN)");
    k.indexExistsStatement =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND UPPER(name) = UPPER(:INDEX)");
    k.triggerExistsStatement =
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND UPPER(name) = UPPER(:TRIGGER)");
    k.catalogCase = DatabaseKind::NameCase::AsGiven;
    k.offersExistenceChecks = true;
    // The declared type is kept as written: the width is the number after "VARCHAR(".
    k.textWidthsStatement = QStringLiteral("SELECT name, CAST(SUBSTR(type, INSTR(type, '(') + 1) AS INTEGER)"
                                           " FROM pragma_table_info(:TABLE) WHERE UPPER(type) LIKE '%CHAR(%'");
    k.ddlCommitsImplicitly = false;
    k.ddlNeedsCommitBeforeUse = false;
    k.foreignKeysOffStatement = QStringLiteral("PRAGMA foreign_keys = OFF;");
    k.foreignKeysOnStatement = QStringLiteral("PRAGMA foreign_keys = ON;");
    k.upgradeLeavesCopies = true;
    // BEGIN IMMEDIATE takes the file's write lock.
    k.upgradeLock = DatabaseKind::UpgradeLock::Transaction;
    k.monthOfDate = QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)");
    k.storedBytesOfText = QStringLiteral("CAST(%1 AS BLOB)");
    return k;
}

DatabaseKind postgreSql()
{
    DatabaseKind k;
    k.id = DatabaseKind::Id::PostgreSQL;
    k.driver = QStringLiteral("QPSQL");
    k.title = k.statusName = QStringLiteral("PostgreSQL");
    k.scriptSuffix = QStringLiteral("psql");
    k.server = true;
    k.defaultPort = 5432;
    k.defaultHost = QStringLiteral("localhost");
    k.defaultUser = QStringLiteral("postgres");
    k.defaultDatabase = QStringLiteral("Tallowbridge");
    k.connectOptions = QStringLiteral("connect_timeout=5");
    // A partition or a dead host ends the probe's wait: keepalives, and unacknowledged data.
    k.probeConnectOptions = QStringLiteral("connect_timeout=5;keepalives_idle=5;keepalives_interval=2;keepalives_count=2;"
                                           "tcp_user_timeout=10000");
    k.waitStatements = {QStringLiteral("SET statement_timeout = {statement_ms}"), QStringLiteral("SET lock_timeout = {lock_ms}")};
    // The server cannot end a statement while it is stopped, and a stopped server's machine still
    // acknowledges the packets, so that neither keepalives nor tcp_user_timeout end the wait.
    k.interrupt = DatabaseKind::Interrupt::CloseSocket;
    k.failureSpoilsTransaction = true;
    k.probeStatement = QStringLiteral("SELECT 1");
    k.sessionIdStatement = QStringLiteral("SELECT pg_backend_pid()");
    k.sessionExistsStatement = QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid = :SESSION");
    k.sessionsOfOtherAccountsShown = true;
    k.tableExistsStatement =
        QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"
                       " AND table_name = :TABLE");
    k.columnExistsStatement =
        QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema()"
                       " AND table_name = :TABLE AND column_name = :COLUMN");
    k.indexExistsStatement =
        QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND indexname = :INDEX");
    k.triggerExistsStatement = QStringLiteral("SELECT trigger_name FROM information_schema.triggers"
                                              " WHERE trigger_schema = current_schema() AND trigger_name = :TRIGGER");
    k.catalogCase = DatabaseKind::NameCase::Lower;
    k.offersExistenceChecks = true;
    k.textWidthsStatement =
        QStringLiteral("SELECT column_name, character_maximum_length FROM information_schema.columns"
                       " WHERE table_schema = current_schema() AND table_name = :TABLE AND character_maximum_length IS NOT NULL");
    k.ddlCommitsImplicitly = false;
    k.ddlNeedsCommitBeforeUse = false;
    k.shareLock = QStringLiteral(" FOR SHARE");
    k.deleteLock = QStringLiteral(" FOR UPDATE");
    // An advisory lock of the database (the keys are the program's own, used for nothing else).
    k.upgradeLock = DatabaseKind::UpgradeLock::Session;
    k.upgradeLockStatement = QStringLiteral("SELECT pg_try_advisory_lock(5469, 1105)");
    k.upgradeUnlockStatement = QStringLiteral("SELECT pg_advisory_unlock(5469, 1105)");
    k.upgradeLockHolderStatement = QStringLiteral(
        "SELECT COALESCE(NULLIF(a.application_name, ''), a.client_hostname, host(a.client_addr)) FROM pg_locks l"
        " JOIN pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory' AND l.granted AND l.classid = 5469"
        " AND l.objid = 1105 AND l.objsubid = 2 AND l.database = (SELECT oid FROM pg_database WHERE datname = "
        "current_database())");
    k.workstationNameStatement = QStringLiteral("SELECT set_config('application_name', :NAME, false)");
    return k;
}

DatabaseKind mySql()
{
    DatabaseKind k;
    k.id = DatabaseKind::Id::MySQL;
    k.driver = QStringLiteral("QMYSQL");
    k.title = QStringLiteral("MySQL/MariaDB");
    k.statusName = QStringLiteral("MySQL");
    k.scriptSuffix = QStringLiteral("mysql");
    k.server = true;
    k.defaultPort = 3306;
    k.defaultHost = QStringLiteral("localhost");
    k.defaultUser = QStringLiteral("root");
    k.defaultDatabase = QStringLiteral("Tallowbridge");
    // An UPDATE must report the rows it matched, not only those it changed, or an
    // update-then-insert save would insert a second row for an unchanged record.
    k.connectOptions = QStringLiteral("CLIENT_FOUND_ROWS=1;MYSQL_OPT_CONNECT_TIMEOUT=5");
    k.probeConnectOptions = k.connectOptions + QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=5;MYSQL_OPT_WRITE_TIMEOUT=5");
    k.sessionStatements = {QStringLiteral("SET NAMES 'utf8' COLLATE 'utf8_hungarian_ci'")};
    // The client gives up reading after the time-out and drops the session, which rolls back.
    k.waitConnectOptions = QStringLiteral("MYSQL_OPT_READ_TIMEOUT={statement_s};MYSQL_OPT_WRITE_TIMEOUT={statement_s}");
    k.waitStatements = {QStringLiteral("SET SESSION innodb_lock_wait_timeout = {lock_s}")};
    k.probeStatement = QStringLiteral("SELECT 1");
    k.sessionIdStatement = QStringLiteral("SELECT CONNECTION_ID()");
    k.sessionExistsStatement = QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE ID = :SESSION");
    k.tableExistsStatement = QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = database()"
                                            " AND TABLE_NAME = :TABLE");
    k.columnExistsStatement = QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = database()"
                                             " AND TABLE_NAME = :TABLE AND COLUMN_NAME = :COLUMN");
    k.indexExistsStatement = QStringLiteral("SELECT INDEX_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = database()"
                                            " AND INDEX_NAME = :INDEX");
    k.triggerExistsStatement = QStringLiteral("SELECT TRIGGER_NAME FROM information_schema.TRIGGERS"
                                              " WHERE TRIGGER_SCHEMA = database() AND TRIGGER_NAME = :TRIGGER");
    k.catalogCase = DatabaseKind::NameCase::AsGiven;
    k.offersExistenceChecks = true;
    k.textWidthsStatement = QStringLiteral(
        "SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = database()"
        " AND TABLE_NAME = :TABLE AND DATA_TYPE IN ('varchar', 'char')");
    k.ddlCommitsImplicitly = true;
    k.ddlNeedsCommitBeforeUse = false;
    k.shareLock = QStringLiteral(" LOCK IN SHARE MODE");
    k.deleteLock = QStringLiteral(" FOR UPDATE");
    k.textKeysIgnoreCase = true;
    // Named locks are the server's: the name holds the database's (at most 64 characters).
    k.upgradeLock = DatabaseKind::UpgradeLock::Session;
    k.upgradeLockStatement = QStringLiteral("SELECT GET_LOCK(CONCAT('tallowbridge-upgrade-', MD5(DATABASE())), 0)");
    k.upgradeUnlockStatement = QStringLiteral("SELECT RELEASE_LOCK(CONCAT('tallowbridge-upgrade-', MD5(DATABASE())))");
    // The client's host as the server sees it, without its port.
    k.upgradeLockHolderStatement = QStringLiteral(
        "SELECT CASE WHEN LOCATE(':', HOST) > 0 THEN LEFT(HOST, CHAR_LENGTH(HOST) - LOCATE(':', REVERSE(HOST))) ELSE HOST END"
        " FROM information_schema.PROCESSLIST WHERE ID = IS_USED_LOCK(CONCAT('tallowbridge-upgrade-', MD5(DATABASE())))");
    return k;
}

DatabaseKind firebird()
{
    DatabaseKind k;
    k.id = DatabaseKind::Id::Firebird;
    k.driver = QStringLiteral("QIBASE");
    k.title = QStringLiteral("Firebird");
    k.statusName = QStringLiteral("Firebird/Interbase");
    k.scriptSuffix = QStringLiteral("fb");
    k.server = true;
    k.defaultPort = 3050;
    k.defaultHost = QStringLiteral("localhost");
    k.defaultUser = QStringLiteral("sysdba");
    k.defaultDatabase = QStringLiteral("Tallowbridge.gdb");
    k.characterSetOption = QStringLiteral("ISC_DPB_LC_CTYPE=");
    k.defaultCharacterSet = QStringLiteral("Latin2");
    // A lock time-out is a parameter of the transaction, which the driver begins with none.
    k.interrupt = DatabaseKind::Interrupt::CancelOperation;
    k.interruptsLockWaits = true;
    k.probeStatement = QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    k.sessionIdStatement = QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    k.sessionExistsStatement = QStringLiteral("SELECT MON$ATTACHMENT_ID FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :SESSION");
    k.tableExistsStatement = QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE TRIM(RDB$RELATION_NAME) = :TABLE");
    k.columnExistsStatement =
        QStringLiteral("SELECT RDB$FIELD_NAME FROM RDB$RELATION_FIELDS WHERE TRIM(RDB$RELATION_NAME) = :TABLE"
                       " AND TRIM(RDB$FIELD_NAME) = :COLUMN");
    k.indexExistsStatement = QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = :INDEX");
    k.triggerExistsStatement =
        QStringLiteral("SELECT RDB$TRIGGER_NAME FROM RDB$TRIGGERS WHERE TRIM(RDB$TRIGGER_NAME) = :TRIGGER");
    k.catalogCase = DatabaseKind::NameCase::Upper;
    k.offersExistenceChecks = false;
    // 14: CHAR, 37: VARCHAR.
    k.textWidthsStatement = QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF"
                                           " JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                                           " WHERE TRIM(RF.RDB$RELATION_NAME) = :TABLE AND F.RDB$FIELD_TYPE IN (14, 37)");
    k.ddlCommitsImplicitly = false;
    k.ddlNeedsCommitBeforeUse = true;
    k.shareLock = QStringLiteral(" WITH LOCK");
    // A second inserter of the same key waits until the first transaction ends.
    k.upgradeLock = DatabaseKind::UpgradeLock::Row;
    k.upgradeLockTable = QStringLiteral("TUPGRADELOCK");
    k.upgradeLockTableStatement = QStringLiteral("CREATE TABLE TUPGRADELOCK (FID INTEGER NOT NULL PRIMARY KEY)");
    k.upgradeLockStatement = QStringLiteral("INSERT INTO TUPGRADELOCK (FID) VALUES (1)");
    return k;
}

} // namespace

const QList<DatabaseKind>& DatabaseKind::all()
{
    static const QList<DatabaseKind> kinds{sqlite(), postgreSql(), mySql(), firebird()};
    return kinds;
}

const DatabaseKind* DatabaseKind::of(const QString& driver)
{
    const QString wanted = driver.trimmed().toUpper();
    for (const DatabaseKind& kind : all())
        if (kind.driver == wanted)
            return &kind;
    return nullptr;
}

QString DatabaseKind::catalogName(const QString& name) const
{
    switch (catalogCase) {
    case NameCase::Lower:
        return name.trimmed().toLower();
    case NameCase::Upper:
        return name.trimmed().toUpper();
    case NameCase::AsGiven:
        break;
    }
    return name.trimmed();
}

QString DatabaseKind::limitRows(const QString& select, int rows) const
{
    const QString count = QString::number(qMax(rows, 0));
    if (id == Id::Firebird)
        return select + QStringLiteral(" ROWS ") + count;
    return select + QStringLiteral(" LIMIT ") + count;
}

QString DatabaseKind::caseInsensitiveLike(const QString& column, const QString& placeholder) const
{
    // SQLite folds only ASCII letters; the servers fold every letter of the character set.
    if (id == Id::PostgreSQL)
        return column + QStringLiteral(" ILIKE ") + placeholder + QStringLiteral(" ESCAPE '!'");
    return QStringLiteral("UPPER(") + column + QStringLiteral(") LIKE UPPER(") + placeholder + QStringLiteral(") ESCAPE '!'");
}

QString DatabaseKind::likePattern(const QString& text, Match match)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == QLatin1Char('!') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('!');
        escaped += c;
    }
    return match == Match::Contains ? QLatin1Char('%') + escaped + QLatin1Char('%') : escaped + QLatin1Char('%');
}

QString DatabaseKind::insertReturning(const QString& insert, const QString& keyColumn) const
{
    if (id == Id::Firebird)
        return insert + QStringLiteral(" RETURNING ") + keyColumn;
    return insert;
}

QVariant DatabaseKind::newId(QSqlQuery& query) const
{
    if (id == Id::Firebird)
        return query.next() ? query.value(0) : QVariant();
    return query.lastInsertId();
}

bool DatabaseKind::isUniqueViolation(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode();
    switch (id) {
    case Id::SQLite:
        // SQLITE_CONSTRAINT covers every kind of constraint; the message names the unique one.
        return (code == QLatin1String("19") || code == QLatin1String("2067") || code == QLatin1String("1555")) &&
               error.databaseText().contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive);
    case Id::PostgreSQL:
        return code == QLatin1String("23505");
    case Id::MySQL:
        return code == QLatin1String("1062");
    case Id::Firebird:
        return code == QLatin1String("-803");
    }
    return false;
}

bool DatabaseKind::isUpdateConflict(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode();
    switch (id) {
    case Id::SQLite:
        return false;
    case Id::PostgreSQL:
        // Serialization failure and deadlock.
        return code == QLatin1String("40001") || code == QLatin1String("40P01");
    case Id::MySQL:
        // Deadlock found when trying to get a lock.
        return code == QLatin1String("1213");
    case Id::Firebird:
        // "update conflicts with concurrent update" comes as a deadlock.
        return code == QLatin1String("-913") ||
               error.databaseText().contains(QLatin1String("update conflicts"), Qt::CaseInsensitive);
    }
    return false;
}

bool DatabaseKind::isBusy(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode();
    switch (id) {
    case Id::SQLite:
        // SQLITE_BUSY and SQLITE_LOCKED, also as their extended codes.
        return (code.toInt() & 0xff) == 5 || (code.toInt() & 0xff) == 6;
    case Id::PostgreSQL:
        return code == QLatin1String("55P03");
    case Id::MySQL:
        // Lock wait timeout exceeded.
        return code == QLatin1String("1205");
    case Id::Firebird:
        return error.databaseText().contains(QLatin1String("lock time-out"), Qt::CaseInsensitive);
    }
    return false;
}

bool DatabaseKind::isStatementTimeout(const QSqlError& error) const
{
    // query_canceled: the statement time-out, or a cancel the program did not send.
    return id == Id::PostgreSQL && error.nativeErrorCode() == QLatin1String("57014");
}

bool DatabaseKind::isConnectionLost(const QSqlError& error) const
{
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    switch (id) {
    case Id::SQLite:
        return false;
    case Id::PostgreSQL:
        // The session ended by the server (admin_shutdown, crash_shutdown, cannot_connect_now), or
        // the socket closed; the driver then closes the connection itself.
        return code.startsWith(QLatin1String("57P0")) || text.contains(QLatin1String("server closed the connection")) ||
               text.contains(QLatin1String("no connection to the server"));
    case Id::MySQL:
        // Server has gone away, lost connection during a query, lost connection at a stage.
        return code == QLatin1String("2006") || code == QLatin1String("2013") || code == QLatin1String("2055");
    case Id::Firebird:
        // -902 also names errors of other kinds; the texts tell the lost connection.
        return code == QLatin1String("-902") && (text.contains(QLatin1String("connection shutdown"), Qt::CaseInsensitive) ||
                                                 text.contains(QLatin1String("connection lost"), Qt::CaseInsensitive) ||
                                                 text.contains(QLatin1String("from the connection"), Qt::CaseInsensitive) ||
                                                 text.contains(QLatin1String("to the connection"), Qt::CaseInsensitive));
    }
    return false;
}

bool DatabaseKind::isMissingDatabase(const QSqlError& error) const
{
    const QString text = error.databaseText();
    switch (id) {
    case Id::SQLite:
        return false;
    case Id::PostgreSQL:
        // The server refuses the session before any statement, so the driver gives no code: the
        // text of libpq tells it (invalid_catalog_name, where a code is given).
        return error.nativeErrorCode() == QLatin1String("3D000") ||
               (text.contains(QLatin1String("FATAL:  database \"")) && text.contains(QLatin1String("\" does not exist")));
    case Id::MySQL:
        // ER_BAD_DB_ERROR, "Unknown database".
        return error.nativeErrorCode() == QLatin1String("1049");
    case Id::Firebird:
        return text.contains(QLatin1String("I/O error during \"open\" operation"), Qt::CaseInsensitive);
    }
    return false;
}

bool DatabaseKind::isUnreachable(const QSqlError& error) const
{
    const QString text = error.databaseText();
    switch (id) {
    case Id::SQLite:
        return false;
    case Id::PostgreSQL:
        // libpq gives no code before a session exists; its texts tell the cause.
        for (const char* cause : {"Connection refused", "could not translate host name", "timeout expired", "No route to host",
                                  "Network is unreachable", "Connection timed out", "could not connect to server"})
            if (text.contains(QLatin1String(cause), Qt::CaseInsensitive))
                return true;
        return false;
    case Id::MySQL:
        // Can't connect (no server at the socket or the port), unknown host.
        return error.nativeErrorCode() == QLatin1String("2002") || error.nativeErrorCode() == QLatin1String("2003") ||
               error.nativeErrorCode() == QLatin1String("2005");
    case Id::Firebird:
        return text.contains(QLatin1String("Unable to complete network request"), Qt::CaseInsensitive);
    }
    return false;
}

bool DatabaseKind::isLoginRefused(const QSqlError& error) const
{
    const QString text = error.databaseText();
    switch (id) {
    case Id::SQLite:
        return false;
    case Id::PostgreSQL:
        return error.nativeErrorCode() == QLatin1String("28P01") ||
               text.contains(QLatin1String("password authentication failed"), Qt::CaseInsensitive);
    case Id::MySQL:
        // Access denied for the user.
        return error.nativeErrorCode() == QLatin1String("1045");
    case Id::Firebird:
        return text.contains(QLatin1String("user name and password are not defined"), Qt::CaseInsensitive);
    }
    return false;
}

namespace {
QString withLimits(QString text, int statementMs, int lockMs)
{
    // Whole seconds, at least one: MySQL counts in seconds and takes no 0 as a limit.
    const auto seconds = [](int ms) { return QString::number(qMax(1, (ms + 999) / 1000)); };
    return text.replace(QLatin1String("{statement_ms}"), QString::number(statementMs))
        .replace(QLatin1String("{lock_ms}"), QString::number(lockMs))
        .replace(QLatin1String("{statement_s}"), seconds(statementMs))
        .replace(QLatin1String("{lock_s}"), seconds(lockMs));
}
} // namespace

QString DatabaseKind::waitOptions(int statementMs, int lockMs) const
{
    return withLimits(waitConnectOptions, statementMs, lockMs);
}

QStringList DatabaseKind::waitSessionStatements(int statementMs, int lockMs) const
{
    QStringList statements;
    for (const QString& statement : waitStatements)
        statements << withLimits(statement, statementMs, lockMs);
    return statements;
}

bool DatabaseKind::isValueTooLong(const QSqlError& error, int& limit) const
{
    limit = 0;
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    bool tooLong = false;
    QRegularExpression width;
    switch (id) {
    case Id::SQLite:
        break;
    case Id::PostgreSQL:
        // "value too long for type character varying(200)"
        tooLong = code == QLatin1String("22001");
        width.setPattern(QStringLiteral("\\((\\d+)\\)"));
        break;
    case Id::MySQL:
        // "Data too long for column 'FNEV' at row 1"
        tooLong = code == QLatin1String("1406");
        break;
    case Id::Firebird:
        // "string right truncation", "expected length 200, actual 10000"
        tooLong = text.contains(QLatin1String("string right truncation"), Qt::CaseInsensitive);
        width.setPattern(QStringLiteral("expected length (\\d+)"));
        break;
    }
    if (tooLong && !width.pattern().isEmpty()) {
        const QRegularExpressionMatch match = width.match(text);
        if (match.hasMatch())
            limit = match.captured(1).toInt();
    }
    return tooLong;
}

bool DatabaseKind::isTextCutAtNul(const QSqlError& error) const
{
    return id == Id::PostgreSQL && error.databaseText().contains(QLatin1String("unterminated quoted string"));
}

QString DatabaseKind::currentTimeStatement() const
{
    switch (id) {
    case Id::SQLite:
        break;
    case Id::PostgreSQL:
        return QStringLiteral("SELECT CURRENT_TIMESTAMP");
    case Id::MySQL:
        return QStringLiteral("SELECT NOW(3)");
    case Id::Firebird:
        return QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE");
    }
    return QString();
}

} // namespace TB
