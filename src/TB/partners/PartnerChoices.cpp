#include "TB/partners/PartnerChoices.h"

#include "TB/foundation/Collation.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/TableChanges.h"
#include "TB/partners/Partner.h"

#include <QMutex>
#include <QMutexLocker>
#include <memory>
#include <unordered_map>

namespace TB {

namespace {
// The collation keys of the names last read: a name's key never changes, and making one costs
// more than reading its row, so a list read again makes keys only for names it has not met.
using SortKeys = std::unordered_map<QString, QCollatorSortKey>;

struct Shared
{
    QString marker;
    PartnerChoices::List list;
};

struct Records
{
    QString marker;
    QHash<int, Partner> byId;
};
// Enough for the customers of a day's documents; more are read again.
constexpr qsizetype maxSharedRecords = 512;

QMutex sharedLock;
QHash<QString, Shared> sharedLists;
QHash<QString, Records> sharedRecords;
QHash<QString, std::shared_ptr<const SortKeys>> sortKeys;

// A key per database (not per connection object: a reconnect replaces that) and set of types.
QString keyOf(const QSqlDatabase& db, const QList<int>& types)
{
    QString key = databaseIdentity(db) + QLatin1Char('\n');
    for (int type : types)
        key += QString::number(type) + QLatin1Char(',');
    return key;
}

QString markerText(qint64 counter) { return QString::number(counter); }

// The database moves the partners' change counter with every insert, update and delete of a
// partner, in the writer's transaction: one row read by its key, whatever the number of partners.
// Empty when the row is missing (the first read after the upgrade on Firebird adds it).
bool readMarker(const QSqlDatabase& db, QString& marker, QString& error)
{
    const QString table = QStringLiteral("TPARTNEREK");
    Statement query(db, QStringLiteral("SELECT FSORSZAM FROM TVALTOZASOK WHERE FTABLA = :TABLA"));
    query.bind(QStringLiteral(":TABLA"), table);
    if (!query.exec(error))
        return false;
    marker.clear();
    if (query.next()) {
        marker = markerText(query.value(0).toLongLong());
        return true;
    }
    // A failed statement would spoil the caller's transaction; the next read adds the row then.
    if (DBConnection::holdsTransaction(db))
        return true;
    // Another workstation may add it at the same moment: its key refuses the second row.
    Statement add(db, QStringLiteral("INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM) VALUES (:TABLA, 0)"));
    add.bind(QStringLiteral(":TABLA"), table);
    QString ignored;
    add.exec(ignored);
    return true;
}

// Whether what was read under the marker may be shared: not without a marker, nor when read
// inside a transaction, which may hold rows that are never committed.
bool mayShare(const QSqlDatabase& db, const QString& marker) { return !marker.isEmpty() && !DBConnection::holdsTransaction(db); }

bool readList(const QSqlDatabase& db, const QList<int>& types, const SortKeys* previous, PartnerChoices::List& list,
              SortKeys& made, QString& error)
{
    Statement query(db, QStringLiteral("SELECT FAZONOSITO, FNEV, FTIPUS FROM TPARTNEREK"));
    query.sqlQuery().setForwardOnly(true);
    if (!query.exec(error))
        return false;
    QList<PartnerChoice> rows;
    while (query.next()) {
        // An empty type reads as 0, "both", as the partner record reads it.
        PartnerChoice choice{query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()};
        if (types.isEmpty() || types.contains(choice.type))
            rows.append(std::move(choice));
    }
    const QCollator collator = hungarianCollator();
    std::vector<std::pair<QCollatorSortKey, qsizetype>> keys;
    keys.reserve(rows.size());
    made.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString& name = rows.at(row).name;
        auto key = made.find(name);
        if (key == made.end()) {
            const auto known = previous ? previous->find(name) : SortKeys::const_iterator();
            key = made.emplace(name, previous && known != previous->end() ? known->second : collator.sortKey(name)).first;
        }
        keys.emplace_back(key->second, row);
    }
    sortByKeys(rows, keys);
    list.rows = rows;
    list.rowById.clear();
    list.rowById.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row)
        list.rowById.insert(rows.at(row).id, row);
    return true;
}
}

bool PartnerChoices::current(const QSqlDatabase& db, const QList<int>& types, List& choices, QString& error)
{
    QString marker;
    if (!readMarker(db, marker, error))
        return false;
    return currentUnder(db, types, marker, choices, error);
}

bool PartnerChoices::current(const QSqlDatabase& db, const QList<int>& types, const QHash<QString, qint64>& counters,
                             List& choices, QString& error)
{
    const auto counter = counters.constFind(Partner::table().name());
    if (counter == counters.cend())
        return current(db, types, choices, error);
    return currentUnder(db, types, markerText(*counter), choices, error);
}

bool PartnerChoices::currentUnder(const QSqlDatabase& db, const QList<int>& types, const QString& marker, List& choices,
                                  QString& error)
{
    const QString key = keyOf(db, types);
    {
        QMutexLocker locked(&sharedLock);
        const auto found = sharedLists.constFind(key);
        if (found != sharedLists.cend() && !marker.isEmpty() && found->marker == marker) {
            choices = found->list;
            return true;
        }
    }
    std::shared_ptr<const SortKeys> previous;
    {
        QMutexLocker locked(&sharedLock);
        previous = sortKeys.value(key);
    }
    List read;
    auto made = std::make_shared<SortKeys>();
    if (!readList(db, types, previous.get(), read, *made, error))
        return false;
    choices = read;
    {
        QMutexLocker locked(&sharedLock);
        sortKeys.insert(key, std::move(made));
    }
    if (!mayShare(db, marker))
        return true;
    QMutexLocker locked(&sharedLock);
    // Stored under the marker read before the list: a write in between only costs a read more.
    sharedLists.insert(key, Shared{marker, read});
    return true;
}

bool PartnerRecords::read(const QSqlDatabase& db, int id, Partner& partner, QString& error)
{
    QString marker;
    if (!readMarker(db, marker, error))
        return false;
    return readUnder(db, id, marker, partner, error);
}

bool PartnerRecords::read(const QSqlDatabase& db, int id, const QHash<QString, qint64>& counters, Partner& partner,
                          QString& error)
{
    const auto counter = counters.constFind(Partner::table().name());
    if (counter == counters.cend())
        return read(db, id, partner, error);
    return readUnder(db, id, markerText(*counter), partner, error);
}

bool PartnerRecords::readUnder(const QSqlDatabase& db, int id, const QString& marker, Partner& partner, QString& error)
{
    const QString key = keyOf(db, {});
    {
        QMutexLocker locked(&sharedLock);
        const auto records = sharedRecords.constFind(key);
        if (records != sharedRecords.cend() && !marker.isEmpty() && records->marker == marker) {
            const auto found = records->byId.constFind(id);
            if (found != records->byId.cend()) {
                partner = *found;
                return true;
            }
        }
    }
    Partner read;
    read.setId(id);
    if (!Partner::table().load(db, read, error))
        return false;
    partner = read;
    if (!mayShare(db, marker))
        return true;
    QMutexLocker locked(&sharedLock);
    // Kept under the marker read before the partner: a write in between only costs a read more.
    Records& records = sharedRecords[key];
    if (records.marker != marker || records.byId.size() >= maxSharedRecords) {
        records.marker = marker;
        records.byId.clear();
    }
    records.byId.insert(id, read);
    return true;
}

} // namespace TB
