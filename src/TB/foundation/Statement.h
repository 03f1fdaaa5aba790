#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <functional>

class QSqlError;

namespace TB {

// One SQL statement: prepared once, its values bound by name, executed, and a failure turned
// into the database's error text. The text never holds a bound value, so a password or key
// that was bound cannot reach a message box or a log through it.
class Statement
{
public:
    Statement(const QSqlDatabase& database, const QString& text);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(const QString& placeholder, const QVariant& value);
    // Prepares on the first call, binds every value given so far and executes (a text without
    // values runs unprepared); on failure the error text is the database's (never empty).
    bool exec(QString& errorText);
    // exec, then the number of rows the statement changed must be at least minimumRows; when
    // it is not, the result is false with the error text left empty.
    bool execChanging(QString& errorText, int minimumRows = 1);

    bool next() { return query.next(); }
    // After exec: hands each row over, every fetch watched as exec is (Firebird takes the row
    // locks a read asks for while it fetches). False with the sentence when a fetch failed.
    bool fetchAll(const std::function<void(const QSqlQuery& row)>& take, QString& errorText);
    QVariant value(int column) const { return query.value(column); }
    QVariant value(const QString& column) const { return query.value(column); }
    int rowsAffected() const { return query.numRowsAffected(); }
    QSqlQuery& sqlQuery() { return query; }
    void finish() { query.finish(); }

    // The text of a database error for the user; a driver that gives none still yields a sentence.
    static QString describe(const QSqlError& error);
    // The same for a statement on the database: a lost connection, a server that did not answer
    // in time, a wait for another workstation that ran out, a NUL or a text too long for its
    // column said as a sentence.
    static QString describe(const QSqlError& error, const QSqlDatabase& database);

private:
    QString failure();

    QSqlDatabase database;
    QSqlQuery query;
    QString text;
    QList<QPair<QString, QVariant>> values;
    bool prepared = false;
    // SQLite's driver stores a date and time as text: the statement makes that text itself.
    bool dateTimesAsText = false;
};

// The clock that workstations compare (leases, login waits), so that every workstation reads the
// same one: the database server's date and time, or this workstation's for a SQLite file.
bool databaseNow(const QSqlDatabase& db, QDateTime& now, QString& error);

} // namespace TB
