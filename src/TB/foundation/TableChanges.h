#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

// A key per database (not per connection object: a reconnect replaces that).
QString databaseIdentity(const QSqlDatabase& db);

// The change counters of the shared tables (TVALTOZASOK): the database moves a table's counter
// with every insert, update and delete of its rows, in the writer's transaction, whatever
// program or workstation writes. Windows that show a table's rows read them again when its
// counter moved: check() reads every counter in one small query and tells which moved since the
// last check, here or on another workstation. Lives on the GUI thread.
class TableChanges : public QObject
{
    Q_OBJECT

public:
    static TableChanges& instance();

    // The tables whose counters the database keeps.
    static const QStringList& tables();

    // Every counter as stored now, in one statement; a table whose row is missing is absent.
    // False with the database's text.
    static bool read(const QSqlDatabase& db, QHash<QString, qint64>& counters, QString& error);

    // Reads the counters and emits changed() for each table whose counter moved since the last
    // check of the same database; the first check of a database only takes note of them. A
    // counter's missing row is added (the first read after an upgrade). False with the
    // database's text when the counters cannot be read.
    bool check(const QSqlDatabase& db, QString& error);
    // The same on the main connection, when it is open; a failure goes to the log only (the
    // next check tries again).
    void check();
    // The next check only takes note of the counters.
    void forget();

Q_SIGNALS:
    void changed(const QString& table);

private:
    TableChanges() = default;

    QString checkedDatabase;
    QHash<QString, qint64> counters;
};

} // namespace TB
