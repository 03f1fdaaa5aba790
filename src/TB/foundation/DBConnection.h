#pragma once

#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/DatabaseKind.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QSettings;

namespace TB {

class StatementWatch;

// One named connection of the Qt SQL layer. A connection is used only on the thread that
// opened it. The connection object is a member: a reopen replaces what it refers to, never
// the object itself, so nothing can be left pointing at a deleted connection.
class DBConnection
{
public:
    DBConnection();
    ~DBConnection();
    DBConnection(const DBConnection&) = delete;
    DBConnection& operator=(const DBConnection&) = delete;

    bool init(const QString& driverName, const QString& connectionName);
    bool open(const QString& driverName, const QString& host, int port, const QString& databaseName, const QString& userName,
              const QString& password, const QString& connectionName, QString& errorText);
    bool open(const ConnectionParameters& parameters, const QString& connectionName, QString& errorText);
    bool close();
    bool reopen(QString& errorText);
    // The connection object, null while there is none. Statements reach the main database
    // through TB::mainDatabase().
    QSqlDatabase* database() { return hasObject ? &db : nullptr; }
    QString driverName() const { return driver; }
    QString connectionName() const { return connName; }
    // The row of the table of kinds, null for a driver the program does not know.
    const DatabaseKind* kind() const { return DatabaseKind::of(driver); }

    // Options and statements that every open and reopen of this connection applies: the
    // server forgets session settings when the connection is cut.
    void setDriverSettings(const QString& connectOptions, const QStringList& statements);
    // The kind's session settings; the character set chosen for Firebird, or its default.
    void useSessionSettingsOfKind(const QString& characterSet);
    bool runDriverStatements(QString& errorText);
    // How long a statement on a database file waits while another program writes to it, before
    // it gives up (SQLite; the servers queue the sessions themselves). Takes effect at the next
    // open or reopen.
    static constexpr int defaultBusyTimeoutMs = 5000;
    void setBusyTimeout(int milliseconds) { busyTimeoutMs = milliseconds; }

    // How long a statement of a server database may run before it is ended, by the kind's own
    // means or by the program's watch (DatabaseKind), and a third of it for a wait for rows that
    // another session holds. The INI key "Database"/"StatementTimeout" (seconds) sets it for the
    // main connection. Takes effect at the next open or reopen.
    static constexpr int defaultStatementTimeoutMs = 30000;
    void setStatementTimeout(int milliseconds);
    int statementTimeout() const { return statementTimeoutMs; }
    int lockTimeout() const;
    // Another lock time-out than a third of the statement's; 0: a third again.
    void setLockTimeout(int milliseconds) { lockTimeoutMs = qMax(0, milliseconds); }
    // The statement time-out of the INI file, or the default.
    static int statementTimeoutOf(const QSettings& ini);

    // Held around one statement (or begin, commit, rollback) on a database that a wrapper holds:
    // its wait is watched, and afterwards the wrapper knows whether a limit ended it. Does nothing
    // on any other database.
    class BoundedWait
    {
    public:
        explicit BoundedWait(const QSqlDatabase& database) : BoundedWait(wrapperOf(database)) {}
        explicit BoundedWait(DBConnection* wrapper);
        ~BoundedWait() { end(); }
        BoundedWait(const BoundedWait&) = delete;
        BoundedWait& operator=(const BoundedWait&) = delete;
        void end();

    private:
        DBConnection* wrapper = nullptr;
    };
    // How the last watched wait of the database's wrapper ended.
    enum class WaitEnd { Answered, LockLimit, StatementLimit };
    static WaitEnd lastWaitEnd(const QSqlDatabase& database);
    // The same for this wrapper, also when it is neither the main nor the partner system's.
    WaitEnd lastWait() const { return waitEnd; }
    // Whether a failed statement gave up waiting for rows another session holds: the kind's lock
    // time-out, or the watch's cancel at the lock limit.
    static bool endedByLockWait(const QSqlDatabase& database, const QSqlError& error);
    // How long the last watched wait of the database's wrapper took (0 for any other database).
    static qint64 lastStatementMs(const QSqlDatabase& database);
    // The statement time-out of the database's wrapper (the default for any other database).
    static int statementTimeoutOf(const QSqlDatabase& database);

    // A statement failed inside the wrapper's transaction; where that spoils the transaction
    // (PostgreSQL), the prepared statements freed until it ends are kept until then, because
    // the server refuses to free them in a spoilt transaction and would keep them.
    static void noteFailedStatement(const QSqlDatabase& database);
    // Takes the query (a prepared statement that its owner is done with) when it must outlive
    // the transaction; false when the caller may free it now.
    static bool keepUntilTransactionEnds(const QSqlDatabase& database, QSqlQuery& query);

    // Transactions through the wrapper nest: only the outermost one reaches the database,
    // and the connection checker never reopens while one is open.
    bool transaction();
    bool commit();
    bool rollback();
    bool inTransaction() const { return transactionDepth > 0; }
    // Why the last begin failed, as a sentence for the user.
    QString transactionFailure() const;
    // Whether the last begin failed because another program held the database (a file's write lock).
    bool beginWaitedForLock() const;
    // Whether a wrapper holds a transaction open on the database (the caller's transaction).
    static bool holdsTransaction(const QSqlDatabase& database);
    // Whether the last commit on the database's wrapper went unanswered: what it wrote may be
    // stored or not.
    static bool commitWentUnconfirmed(const QSqlDatabase& database);
    // Whether a wrapper holds the database at all (not a worker's or a test's own connection).
    static bool isWrapped(const QSqlDatabase& database) { return wrapperOf(database) != nullptr; }

    // A transaction for a scope: begun by the constructor (nested when one is open already),
    // rolled back by the destructor unless commit was called. On a database that no wrapper
    // holds (a worker's own connection) it is a plain transaction of that database.
    class Transaction
    {
    public:
        explicit Transaction(DBConnection& connection);
        explicit Transaction(const QSqlDatabase& database);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        bool isActive() const { return started && !finished; }
        bool commit();
        bool rollback();
        // Why the begin or the commit failed, as a sentence for the user.
        QString failure() const;
        // Whether the begin gave up waiting for a lock that another workstation or program held
        // (SQLite takes the file's write lock at the begin).
        bool beginWaitedForLock() const;

    private:
        DBConnection* wrapper = nullptr;
        QSqlDatabase database;
        QSqlError error;
        bool started = false;
        bool finished = false;
    };

    // Where the connection goes and the server's id of its session (0 for a file or when
    // unknown), as of the last successful open; another thread (the connection checker) reads
    // it to look at the session from a connection of its own.
    struct Endpoint
    {
        QString driver;
        QString host;
        int port = 0;
        QString databaseName;
        QString userName;
        QString password;
        qint64 session = 0;
    };
    Endpoint endpoint() const;
    qint64 sessionId() const;

    static bool isMySQL();
    static bool isPostgreSQL();
    static bool isSQLite();
    static bool isFirebird();
    static bool tableExists(const QString& table);
    static bool columnExists(const QString& table, const QString& column);
    static QString queryText(const QSqlQuery& query);

private:
    static bool isMainKind(DatabaseKind::Id id);
    QString effectiveConnectOptions() const;
    void configure(const QString& host, int port, const QString& databaseName, const QString& userName, const QString& password);
    bool finishOpen(QString& errorText);
    // What the user reads when the open failed: the driver's words only in the log.
    QString openFailureText() const;
    // What the user reads when the server has no database of the configured name.
    QString missingDatabaseText() const;
    // Said when the server refuses a statement that sets up each session.
    QString sessionRefusalText(const QSqlError& error) const;
    // Host and port of the server as the user knows them.
    QString serverAddress() const;
    void forgetObject();
    static DBConnection* wrapperOf(const QSqlDatabase& database);
    void beginWait();
    void endWait();
    bool runWaitStatements(QString& errorText);
    void endTransaction();

    QString driver;
    QString connName;
    QSqlDatabase db;
    bool hasObject = false;
    QString driverConnectOptions;
    QStringList driverStatements;
    int transactionDepth = 0;
    bool rollbackOnly = false;
    int busyTimeoutMs = defaultBusyTimeoutMs;
    QSqlError transactionError;
    // The commit's answer did not come: whether the changes were stored is not known.
    bool commitUnconfirmed = false;
    int statementTimeoutMs = defaultStatementTimeoutMs;
    int lockTimeoutMs = 0;
    std::unique_ptr<StatementWatch> watch;
    QElapsedTimer waitClock;
    bool waiting = false;
    WaitEnd waitEnd = WaitEnd::Answered;
    qint64 lastWaitMs = 0;
    bool transactionSpoilt = false;
    std::vector<QSqlQuery> keptStatements;
    mutable QMutex sessionMutex;
    Endpoint published;
};

extern DBConnection mainDbConnection;
extern DBConnection vexoDbConnection;

// The main database: the one way to it. An invalid database, whose statements fail with the
// driver's message, while the main connection holds none.
QSqlDatabase& mainDatabase();

// True when the text is a plain SQL identifier that may be written into a statement.
bool isPlainIdentifier(const QString& name);

// Whether a table, a column, an index or a trigger exists, on a database of any known kind;
// false when the name is no plain identifier or the statement fails (logged).
bool hasTable(const QSqlDatabase& database, const QString& table);
bool hasColumn(const QSqlDatabase& database, const QString& table, const QString& column);
bool hasIndex(const QSqlDatabase& database, const QString& index);
bool hasTrigger(const QSqlDatabase& database, const QString& trigger);

} // namespace TB
