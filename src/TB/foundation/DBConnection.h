#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQuery;

namespace TB {

// One named connection of the Qt SQL layer. A connection is used only on the thread that
// opened it.
class DBConnection
{
public:
    DBConnection() = default;
    ~DBConnection();
    DBConnection(const DBConnection&) = delete;
    DBConnection& operator=(const DBConnection&) = delete;

    bool init(const QString& driverName, const QString& connectionName);
    bool open(const QString& driverName, const QString& host, int port, const QString& databaseName,
              const QString& userName, const QString& password, const QString& connectionName,
              QString& errorText);
    bool close();
    bool reopen(QString& errorText);
    QSqlDatabase* database() const { return db; }
    QString driverName() const { return driver; }
    QString connectionName() const { return connName; }

    // Options and statements that every open and reopen of this connection applies: the
    // server forgets session settings when the connection is cut.
    void setDriverSettings(const QString& connectOptions, const QStringList& statements);
    bool runDriverStatements(QString& errorText);

    // Transactions through the wrapper nest: only the outermost one reaches the database,
    // and the connection checker never reopens while one is open.
    bool transaction();
    bool commit();
    bool rollback();
    bool inTransaction() const { return transactionDepth > 0; }

    static bool isMySQL();
    static bool isPostgreSQL();
    static bool isSQLite();
    static bool isFirebird();
    static bool tableExists(const QString& table);
    static bool columnExists(const QString& table, const QString& column);
    static QString queryText(const QSqlQuery& query);

private:
    static bool isMainDriver(const char* name);
    QString effectiveConnectOptions() const;

    QString driver;
    QString connName;
    QSqlDatabase* db = nullptr;
    QString driverConnectOptions;
    QStringList driverStatements;
    int transactionDepth = 0;
    bool rollbackOnly = false;
};

extern DBConnection mainDbConnection;
extern DBConnection vexoDbConnection;

// True when the text is a plain SQL identifier that may be written into a statement.
bool isPlainIdentifier(const QString& name);

} // namespace TB
