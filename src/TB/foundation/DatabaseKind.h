#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;
class QSqlQuery;

namespace TB {

// Everything the program knows about one kind of database, in one row each. Code that would
// otherwise ask "which driver is this?" asks the connection for its kind and reads the row.
struct DatabaseKind
{
    enum class Id { SQLite, PostgreSQL, MySQL, Firebird };

    Id id = Id::SQLite;
    QString driver;       // the Qt driver, upper case
    QString title;        // offered in the connection dialog
    QString statusName;   // shown in the main window's status bar
    QString scriptSuffix; // of the upgrade scripts: "db_16_17_" + suffix + ".sql"
    bool server = false;  // false: a local file
    int defaultPort = 0;  // proposed by the connection dialog
    QString defaultHost;
    QString defaultUser;
    QString defaultDatabase; // empty: the user's SQLite file

    // Connect options every open applies. The probe connection of the connection checker also
    // bounds reads, so that a server that stops answering never holds it for long.
    QString connectOptions;
    QString probeConnectOptions;
    // The option that sets how long a statement waits for a file another program is writing
    // to, followed by the milliseconds (SQLite); empty where the server queues the sessions.
    QString busyTimeoutOption;
    // How a write transaction begins; empty: the driver's own begin. SQLite takes the write
    // lock at once, so that two programs on one file wait for each other in turn instead of
    // both reading first and one of them failing when it writes.
    QString beginStatement;

    // Bounded waits, by the kind's own means: the connect options and session statements that
    // end a statement running longer than its limit and a wait for rows another session holds,
    // with {statement_ms}, {lock_ms}, {statement_s} and {lock_s} standing for the two limits.
    QString waitConnectOptions;
    QStringList waitStatements;
    // What the program does itself once a statement has outlasted its limit by a little, where
    // the kind's own means need a server that still runs: close the session's socket, or cancel
    // through the client library (which also ends lock waits, as the kind offers no lock time-out
    // a session could set).
    enum class Interrupt { None, CloseSocket, CancelOperation };
    Interrupt interrupt = Interrupt::None;
    bool interruptsLockWaits = false;
    // A failed statement spoils the rest of its transaction: a prepared statement can then be
    // freed only after the rollback.
    bool failureSpoilsTransaction = false;

    // Statements that every new session runs, and the option that chooses the client character
    // set where the driver takes it as an option (Firebird).
    QStringList sessionStatements;
    QString characterSetOption;
    QString defaultCharacterSet;

    // The liveness statement, and how a second connection tells whether a session of the same
    // server still exists (empty for a file).
    QString probeStatement;
    QString sessionIdStatement;
    QString sessionExistsStatement; // binds :SESSION
    // Whether that statement sees the sessions of other database accounts too: MariaDB and
    // Firebird show an account without the right to see them only its own.
    bool sessionsOfOtherAccountsShown = false;

    // Existence of schema objects; they bind :TABLE, :COLUMN, :INDEX and :TRIGGER, each name as
    // the catalogue keeps unquoted names (catalogName).
    QString tableExistsStatement;
    QString columnExistsStatement;
    QString indexExistsStatement;
    QString triggerExistsStatement;
    enum class NameCase { AsGiven, Lower, Upper };
    NameCase catalogCase = NameCase::AsGiven;
    // tableExists and columnExists of the main connection answer false on Firebird, as they
    // always have; the upgrade checks through the statements above on every kind.
    bool offersExistenceChecks = true;
    // The text columns of a table (bound as :TABLE, named as catalogName gives it), one row
    // each: the column's name and the characters its declaration holds.
    QString textWidthsStatement;

    // Structure changes: MySQL commits each one at once; Firebird uses a new column only after
    // the change has been committed.
    bool ddlCommitsImplicitly = false;
    bool ddlNeedsCommitBeforeUse = false;
    // SQLite changes a column by copying its table: its upgrade scripts run with the foreign
    // key checks off (these statements, empty elsewhere) and leave the old tables behind as
    // copies, dropped when the upgrade is done.
    QString foreignKeysOffStatement;
    QString foreignKeysOnStatement;
    bool upgradeLeavesCopies = false;
    // A save reads the rows its record points at with this lock, held until it ends: a delete of
    // one of them waits for it and then finds the use it made. Shared where the kind has a shared
    // row lock; Firebird's is exclusive, so two saves pointing at the same row meet as a collision
    // and the later one runs again. SQLite needs none: a write transaction holds the whole file.
    QString shareLock;
    // A delete guarded by the uses of its row takes the row with this lock first, so that its
    // guard is read after a save holding the row has ended (PostgreSQL would read it as of its
    // start and delete the row under the use just made). Empty where the delete itself waits and
    // then sees the use, or collides.
    QString deleteLock;
    // Whether the kind compares texts without case and trailing blanks (MySQL's collations).
    bool textKeysIgnoreCase = false;
    // One upgrade of the schema at a time, held from before the version is read to the end of
    // the upgrade. Session: a lock of the main session itself (advisory, named), which the server
    // frees only when the session ends, so that a program killed in the middle of a structure
    // change holds it until that statement is over on the server. Row: a row of a table of its
    // own that a second connection inserts and never commits (the kind has no named lock, and its
    // upgrade commits on the way). Transaction: the upgrade's own write transaction, which locks
    // the file.
    enum class UpgradeLock { Transaction, Session, Row };
    UpgradeLock upgradeLock = UpgradeLock::Transaction;
    // Session: one row, true when the lock was taken now, without waiting; Row: the insert of the
    // lock row, which waits while another connection holds it.
    QString upgradeLockStatement;
    QString upgradeUnlockStatement;
    // Row: the table, made when it is missing.
    QString upgradeLockTable;
    QString upgradeLockTableStatement;
    // One row: the name of the workstation that holds the lock, where the server tells it.
    QString upgradeLockHolderStatement;
    // Binds :NAME: the session shows the workstation's name to the statement above.
    QString workstationNameStatement;
    // The month (1 to 12) of a date column as an integer; %1 is the column.
    QString monthOfDate = QStringLiteral("EXTRACT(MONTH FROM %1)");
    // A text column read as the bytes stored, %1 the column: where a file keeps whatever bytes a
    // program wrote and the driver would read bytes that are not UTF-8 as other characters
    // (SQLite). Empty where the server decodes the text by the encoding it declares.
    QString storedBytesOfText;

    QString catalogName(const QString& name) const;
    QString monthOf(const QString& column) const { return monthOfDate.arg(column); }
    // The column, or where the kind has it, the expression of its stored bytes.
    QString textAsStored(const QString& column) const
    {
        return storedBytesOfText.isEmpty() ? column : storedBytesOfText.arg(column);
    }

    // The first rows of a SELECT (rows is a count of the program's own, never user input).
    QString limitRows(const QString& select, int rows) const;
    // A condition that matches a column against a pattern made by likePattern, ignoring case.
    QString caseInsensitiveLike(const QString& column, const QString& placeholder) const;
    // An INSERT that hands back the new key where the driver cannot (Firebird): read it with
    // newId after the statement ran.
    QString insertReturning(const QString& insert, const QString& keyColumn) const;
    QVariant newId(QSqlQuery& query) const;
    // Whether a statement failed because a row with the same key of a unique index exists
    // (another session stored it first).
    bool isUniqueViolation(const QSqlError& error) const;
    // Whether a guarded UPDATE failed because another session changed the same row at the same
    // moment (Firebird reports an update conflict where the others wait and find 0 rows).
    bool isUpdateConflict(const QSqlError& error) const;
    // Whether a statement gave up waiting for a lock that another session or program held
    // longer than the connection waits.
    bool isBusy(const QSqlError& error) const;
    // Whether the server ended the statement because it ran longer than the session allows.
    bool isStatementTimeout(const QSqlError& error) const;
    // Whether the session is gone: the server ended it, or the connection to it broke.
    bool isConnectionLost(const QSqlError& error) const;
    // Whether an open failed because the server has no database of the name given (Firebird:
    // cannot open the file, which mostly means that there is none).
    bool isMissingDatabase(const QSqlError& error) const;
    // Whether an open failed because no server answered at the address: none listens at the port,
    // the host name is unknown, or the wait for it ran out.
    bool isUnreachable(const QSqlError& error) const;
    // Whether an open failed because the server refused the user name or the password.
    bool isLoginRefused(const QSqlError& error) const;
    // The wait options and statements with the limits written in.
    QString waitOptions(int statementMs, int lockMs) const;
    QStringList waitSessionStatements(int statementMs, int lockMs) const;
    // Whether a text was longer than its column; limit receives the column's width where the
    // database tells it (0 otherwise).
    bool isValueTooLong(const QSqlError& error, int& limit) const;
    // Whether the statement failed because a bound text held a NUL character, which ends the
    // text PostgreSQL's driver sends.
    bool isTextCutAtNul(const QSqlError& error) const;
    // One row, one column: the server's current date and time, the clock that every workstation
    // of a shared database agrees on. Empty for a file (SQLite): the workstation's clock is its.
    QString currentTimeStatement() const;

    // Bound as the value of caseInsensitiveLike: the text with its wildcards made literal,
    // followed by "%" (prefix) or surrounded by it (contains).
    enum class Match { Prefix, Contains };
    static QString likePattern(const QString& text, Match match);

    // The row of a driver name (any case); null when the program does not know the driver.
    static const DatabaseKind* of(const QString& driver);
    static const QList<DatabaseKind>& all();
};

} // namespace TB
