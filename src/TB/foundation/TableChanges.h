#pragma once

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace TB {

// A key per database (not per connection object: a reconnect replaces that).
QString databaseIdentity(const QSqlDatabase& db);

// A table's change counter as read: its number and the token that its last move drew. A database
// restored from a backup may bring a counter back to a number read before, never with its token.
struct ChangeCounter
{
    qint64 number = 0;
    qint64 token = 0;

    bool operator==(const ChangeCounter& other) const { return number == other.number && token == other.token; }
    bool operator!=(const ChangeCounter& other) const { return !(*this == other); }
};
using ChangeCounters = QHash<QString, ChangeCounter>;

// The change counters of the shared tables (TVALTOZASOK): the database moves a table's counter
// with every insert, update and delete of its rows (MariaDB the partners' with every statement
// that writes them, and a file's partners are counted by their log), in the writer's transaction,
// whatever program or workstation writes. Windows that show a table's rows read them again when its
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
    static bool read(const QSqlDatabase& db, ChangeCounters& counters, QString& error);
    // One table's counter as stored now; none when its row is missing.
    static bool read(const QSqlDatabase& db, const QString& table, std::optional<ChangeCounter>& counter, QString& error);
    // Whether the partners' counter is the last number of their log, which then has no row of its
    // own to add (a file: one writer at a time, so the log's numbers follow the commits).
    static bool partnersCountedByLog(const QSqlDatabase& db);
    // Whether each partner keeps the number it was last written under (FNAPLOSZAM), the log naming
    // only the partners deleted or given another id.
    static bool partnersStamped(const QSqlDatabase& db);
    // Adds the missing row of a table's counter, outside a transaction only (a failed statement
    // would spoil the caller's). Another workstation may add it at the same moment: its key
    // refuses the second row, and either does. False when nothing was tried: in a transaction, or
    // for a counter that has no row (a file's partners).
    static bool addCounter(const QSqlDatabase& db, const QString& table);

    // Reads the counters and emits changed() for each table whose counter moved since the last
    // check of the same database, or holds another token at the same number (the database was
    // restored); the first check of a database only takes note of them. A counter's missing row
    // is added (the first read after an upgrade). False with the database's text when the
    // counters cannot be read.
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
    ChangeCounters counters;
};

} // namespace TB
