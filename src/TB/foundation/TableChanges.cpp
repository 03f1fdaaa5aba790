/*
 * Reads the change counters out of TVALTOZASOK and turns the difference between two readings into
 * changed() signals. A check reads the counters into a local set, has rows added for listed tables
 * that have none, reads again if an insert was tried, and only then replaces the remembered state
 * and compares. On SQLite the partners' counter comes from TPARTNERVALTOZASOK instead. One
 * database is remembered at a time, so checking another one sets a new starting point and emits
 * nothing.
 */
#include "TB/foundation/TableChanges.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"

#include <QRandomGenerator>
#include <QtDebug>

namespace TB {

// The line feeds keep neighbouring parts apart: host "a" with port 11 and host "a1" with port 1
// would otherwise both read "a11".
QString databaseIdentity(const QSqlDatabase& db)
{
    return db.driverName() + QLatin1Char('\n') + db.hostName() + QLatin1Char('\n') + QString::number(db.port()) +
           QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + db.userName();
}

TableChanges& TableChanges::instance()
{
    static TableChanges changes;
    return changes;
}

const QStringList& TableChanges::tables()
{
    static const QStringList counted{
        QStringLiteral("TPARTNEREK"),     QStringLiteral("TAFATIPUSOK"),    QStringLiteral("TCSOPORTOK"),
        QStringLiteral("TTIPUSOK"),       QStringLiteral("TKOLTSEGHELYEK"), QStringLiteral("TFIZMOD"),
        QStringLiteral("TORSZAGOK"),      QStringLiteral("TVALUTAK"),       QStringLiteral("TTORZS"),
        QStringLiteral("TTULAJDONSAGOK"), QStringLiteral("TUSERS"),         QStringLiteral("TAUTOBIZONYLAT")};
    return counted;
}

namespace {
const QString partners = QStringLiteral("TPARTNEREK");

// A driver that DatabaseKind does not know counts as SQLite, so its partners are read from the
// log.
DatabaseKind::Id kindOf(const QSqlDatabase& db)
{
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    return kind ? kind->id : DatabaseKind::Id::SQLite;
}

// The partners' counter where it is their log's last number.
const QString partnersByLog = QStringLiteral("SELECT :PARTNEREK, FSORSZAM, FJEGY FROM TPARTNERVALTOZASOK "
                                             "WHERE FSORSZAM = (SELECT MAX(FSORSZAM) FROM TPARTNERVALTOZASOK)");
}

bool TableChanges::partnersCountedByLog(const QSqlDatabase& db) { return kindOf(db) == DatabaseKind::Id::SQLite; }

bool TableChanges::partnersStamped(const QSqlDatabase& db) { return kindOf(db) == DatabaseKind::Id::MySQL; }

bool TableChanges::read(const QSqlDatabase& db, ChangeCounters& counters, QString& error)
{
    error.clear();
    counters.clear();
    // With the log, the WHERE leaves out a partners row in TVALTOZASOK, so the hash gets its
    // partners entry from the log alone. While the log is empty, MAX gives NULL, no row matches
    // and the partners are absent.
    const bool byLog = partnersCountedByLog(db);
    Statement select(db, byLog ? QStringLiteral("SELECT FTABLA, FSORSZAM, FJEGY FROM TVALTOZASOK WHERE FTABLA <> :TABLA "
                                                "UNION ALL ") +
                                     partnersByLog
                               : QStringLiteral("SELECT FTABLA, FSORSZAM, FJEGY FROM TVALTOZASOK"));
    if (byLog)
        select.bind(QStringLiteral(":TABLA"), partners).bind(QStringLiteral(":PARTNEREK"), partners);
    select.sqlQuery().setForwardOnly(true);
    if (!select.exec(error))
        return false;
    // A row the upgrade found has no token until its counter first moves.
    while (select.next())
        counters.insert(select.value(0).toString().trimmed(),
                        ChangeCounter{select.value(1).toLongLong(), select.value(2).toLongLong()});
    return true;
}

bool TableChanges::read(const QSqlDatabase& db, const QString& table, std::optional<ChangeCounter>& counter, QString& error)
{
    error.clear();
    counter.reset();
    const bool byLog = table == partners && partnersCountedByLog(db);
    Statement select(db, byLog ? partnersByLog
                               : QStringLiteral("SELECT FTABLA, FSORSZAM, FJEGY FROM TVALTOZASOK WHERE FTABLA = :TABLA"));
    // Either text has a single placeholder, and the table's name fits both: one filters by it, the
    // other only returns it as the first column.
    select.bind(byLog ? QStringLiteral(":PARTNEREK") : QStringLiteral(":TABLA"), table);
    if (!select.exec(error))
        return false;
    // A missing row is no error: the result is still true, so callers must test the optional.
    if (select.next())
        counter = ChangeCounter{select.value(1).toLongLong(), select.value(2).toLongLong()};
    return true;
}

bool TableChanges::addCounter(const QSqlDatabase& db, const QString& table)
{
    if (DBConnection::holdsTransaction(db) || (table == partners && partnersCountedByLog(db)))
        return false;
    // Where the table's counter counts on from (the partners' last number logged) the database
    // itself knows; the row's own token tells it from any row read before.
    Statement add(db, QStringLiteral("INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM, FJEGY) VALUES (:TABLA, 0, :JEGY)"));
    // The shift leaves 53 random bits, so the token is never negative and is at most
    // 9007199254740991.
    add.bind(QStringLiteral(":TABLA"), table)
        .bind(QStringLiteral(":JEGY"), qint64(QRandomGenerator::global()->generate64() >> 11));
    QString ignored;
    add.exec(ignored);
    return true;
}

bool TableChanges::check(const QSqlDatabase& db, QString& error)
{
    ChangeCounters read;
    if (!TableChanges::read(db, read, error))
        return false;
    // A failed statement would spoil a caller's transaction; a later check adds the rows then.
    if (!DBConnection::holdsTransaction(db)) {
        bool added = false;
        // addCounter() stands before the ||, since the other order would skip the remaining tables
        // once one had been added.
        for (const QString& table : tables())
            if (!read.contains(table))
                added = addCounter(db, table) || added;
        if (added && !TableChanges::read(db, read, error))
            return false;
    }
    const QString identity = databaseIdentity(db);
    const bool known = identity == checkedDatabase;
    // The new state is in place before the first signal, and the loop runs over local copies, so a
    // slot may call check() or forget() without disturbing it.
    const ChangeCounters previous = counters;
    checkedDatabase = identity;
    counters = read;
    if (!known)
        return true;
    // A table absent from the previous reading counts as moved, while one absent from the new
    // reading is not reported.
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        if (const auto before = previous.constFind(it.key()); before == previous.cend() || *before != it.value())
            emit changed(it.key());
    return true;
}

void TableChanges::check()
{
    if (!mainDbConnection.database() || !mainDatabase().isOpen())
        return;
    QString error;
    if (!check(mainDatabase(), error))
        qDebug().noquote() << "TableChanges::check:" << error;
}

void TableChanges::forget()
{
    // An empty identity matches no database, because databaseIdentity() always contains its line
    // feeds.
    checkedDatabase.clear();
    counters.clear();
}

} // namespace TB
