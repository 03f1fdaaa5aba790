#include "TB/foundation/DBConnection.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtDebug>

namespace TB {

DBConnection mainDbConnection;
DBConnection vexoDbConnection;

bool isPlainIdentifier(const QString& name)
{
    static const QRegularExpression rx(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return rx.match(name).hasMatch();
}

DBConnection::~DBConnection()
{
    close();
}

bool DBConnection::init(const QString& driverName, const QString& connectionName)
{
    if (driverName.compare(driver, Qt::CaseInsensitive) != 0) {
        driverConnectOptions.clear();
        driverStatements.clear();
    }
    driver = driverName;
    connName = connectionName;
    for (const QString& available : QSqlDatabase::drivers())
        qDebug() << "DBConnection::init driver:" << available;
    delete db;
    db = nullptr;
    transactionDepth = 0;
    rollbackOnly = false;
    if (QSqlDatabase::contains(connName))
        QSqlDatabase::removeDatabase(connName);
    db = new QSqlDatabase(QSqlDatabase::addDatabase(driver, connName));
    return true;
}

bool DBConnection::open(const QString& driverName, const QString& host, int port, const QString& databaseName,
                        const QString& userName, const QString& password, const QString& connectionName,
                        QString& errorText)
{
    init(driverName, connectionName);
    if (driverName.trimmed().compare(QLatin1String("QSQLITE"), Qt::CaseInsensitive) == 0
        && !QFileInfo::exists(databaseName)) {
        errorText = QStringLiteral("SQLite: database file does not exist!");
        return false;
    }
    db->setHostName(host);
    db->setPort(port);
    db->setDatabaseName(databaseName);
    db->setUserName(userName);
    db->setPassword(password);
    db->setConnectOptions(effectiveConnectOptions());

    if (db->open() && !db->lastError().isValid() && runDriverStatements(errorText)) {
        errorText.clear();
        return true;
    }
    if (errorText.isEmpty())
        errorText = db->lastError().text();
    delete db;
    db = nullptr;
    return false;
}

bool DBConnection::close()
{
    if (!db)
        return false;
    if (db->isOpen())
        db->close();
    if (db->connectionName() != connName)
        qWarning() << "Invalid DB Connection name: " << connName;
    delete db;
    db = nullptr;
    transactionDepth = 0;
    rollbackOnly = false;
    QSqlDatabase::removeDatabase(connName);
    return true;
}

bool DBConnection::reopen(QString& errorText)
{
    // A fresh driver object: the old one may keep the error or the dead transaction handle
    // of a connection the server has cut, and would report the new connection as failed.
    QString host, databaseName, userName, password;
    int port = -1;
    if (db) {
        host = db->hostName();
        port = db->port();
        databaseName = db->databaseName();
        userName = db->userName();
        password = db->password();
        if (db->isOpen())
            db->close();
        delete db;
        db = nullptr;
        QSqlDatabase::removeDatabase(connName);
    }
    db = new QSqlDatabase(QSqlDatabase::addDatabase(driver, connName));
    db->setHostName(host);
    db->setPort(port);
    db->setDatabaseName(databaseName);
    db->setUserName(userName);
    db->setPassword(password);
    transactionDepth = 0;
    rollbackOnly = false;
    db->setConnectOptions(effectiveConnectOptions());
    errorText.clear();
    if (db->open() && !db->lastError().isValid() && runDriverStatements(errorText)) {
        errorText.clear();
        return true;
    }
    if (errorText.isEmpty())
        errorText = db->lastError().text();
    db->close();
    return false;
}

QString DBConnection::effectiveConnectOptions() const
{
    // An UPDATE must report the rows it matched, not only those it changed, or an
    // update-then-insert save would insert a second row for an unchanged record.
    if (driver.toUpper() != QLatin1String("QMYSQL") || driverConnectOptions.contains(QLatin1String("CLIENT_FOUND_ROWS")))
        return driverConnectOptions;
    return driverConnectOptions.isEmpty() ? QStringLiteral("CLIENT_FOUND_ROWS=1")
                                          : driverConnectOptions + QStringLiteral(";CLIENT_FOUND_ROWS=1");
}

void DBConnection::setDriverSettings(const QString& connectOptions, const QStringList& statements)
{
    driverConnectOptions = connectOptions;
    driverStatements = statements;
}

bool DBConnection::runDriverStatements(QString& errorText)
{
    if (!db || !db->isOpen())
        return driverStatements.isEmpty();
    for (const QString& statement : driverStatements) {
        QSqlQuery query(*db);
        if (!query.exec(statement)) {
            errorText = query.lastError().text();
            return false;
        }
    }
    return true;
}

bool DBConnection::transaction()
{
    if (!db || !db->isOpen())
        return false;
    if (transactionDepth == 0) {
        if (!db->transaction())
            return false;
        rollbackOnly = false;
    }
    ++transactionDepth;
    return true;
}

bool DBConnection::commit()
{
    if (!db || transactionDepth == 0)
        return false;
    if (--transactionDepth > 0)
        return !rollbackOnly;
    if (rollbackOnly) {
        db->rollback();
        rollbackOnly = false;
        return false;
    }
    if (db->commit())
        return true;
    // A failed commit leaves the server transaction open on some drivers.
    db->rollback();
    return false;
}

bool DBConnection::rollback()
{
    if (!db || transactionDepth == 0)
        return false;
    if (--transactionDepth > 0) {
        rollbackOnly = true;
        return true;
    }
    rollbackOnly = false;
    return db->rollback();
}

bool DBConnection::isMainDriver(const char* name)
{
    return mainDbConnection.db && mainDbConnection.driver.toUpper() == QLatin1String(name);
}

bool DBConnection::isMySQL() { return isMainDriver("QMYSQL"); }
bool DBConnection::isPostgreSQL() { return isMainDriver("QPSQL"); }
bool DBConnection::isSQLite() { return isMainDriver("QSQLITE"); }
bool DBConnection::isFirebird() { return isMainDriver("QIBASE"); }

bool DBConnection::tableExists(const QString& table)
{
    if (!mainDbConnection.db || !isPlainIdentifier(table))
        return false;
    QSqlQuery query(*mainDbConnection.db);
    if (isSQLite())
        query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:TABLE)"));
    else if (isMySQL())
        query.prepare(QStringLiteral("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = database()"
                                     " AND TABLE_NAME = :TABLE"));
    else if (isPostgreSQL())
        query.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_name = :TABLE"));
    else
        return false;
    query.bindValue(QStringLiteral(":TABLE"), isPostgreSQL() ? table.toLower() : table);
    if (!query.exec()) {
        qDebug() << "DBConnection::tableExists" << query.lastError().text();
        return false;
    }
    return query.next();
}

bool DBConnection::columnExists(const QString& table, const QString& column)
{
    if (!mainDbConnection.db || !isPlainIdentifier(table) || !isPlainIdentifier(column.trimmed()))
        return false;
    QSqlQuery query(*mainDbConnection.db);
    if (isSQLite()) {
        query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(:TABLE)"));
        query.bindValue(QStringLiteral(":TABLE"), table);
        if (!query.exec()) {
            qDebug() << "DBConnection::columnExists" << query.lastError().text();
            return false;
        }
        const QString wanted = column.trimmed().toLower();
        while (query.next())
            if (query.value(0).toString().trimmed().toLower() == wanted)
                return true;
        return false;
    }
    if (isMySQL())
        query.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = database()"
                                     " AND table_name = :TABLE AND column_name = :COLUMN"));
    else if (isPostgreSQL())
        query.prepare(QStringLiteral("SELECT column_name FROM information_schema.columns"
                                     " WHERE table_name = :TABLE AND column_name = :COLUMN"));
    else
        return false;
    query.bindValue(QStringLiteral(":TABLE"), isPostgreSQL() ? table.toLower() : table);
    query.bindValue(QStringLiteral(":COLUMN"), isPostgreSQL() ? column.trimmed().toLower() : column.trimmed());
    if (!query.exec()) {
        qDebug() << "DBConnection::columnExists" << query.lastError().text();
        return false;
    }
    return query.next();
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
        if (!value.isNull())
            field.setValue(value);
        const QString literal = sqlDriver ? sqlDriver->formatValue(field, false) : value.toString();
        text.replace(mark, 1, literal);
        position = mark + literal.size();
    }
    return text;
}

} // namespace TB
