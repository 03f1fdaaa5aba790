#include "TB/partners/PartnerChoices.h"

#include "TB/foundation/Collation.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Statement.h"
#include "TB/foundation/TableChanges.h"
#include "TB/partners/Partner.h"

#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace TB {

namespace {
// The collation keys of the names last read: a name's key never changes, and making one costs
// more than reading its row, so a list read again makes keys only for names it has not met.
using SortKeys = std::unordered_map<QString, QCollatorSortKey>;

struct Shared
{
    ChangeCounter marker;
    PartnerChoices::List list;
};

struct Records
{
    ChangeCounter marker;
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

// The partners' change counter that a list or record was read under; none while its row is missing.
using Marker = std::optional<ChangeCounter>;

// The database keeps the log of the last 1000 changes (its triggers prune it): more changes than
// that are read in full.
constexpr qint64 loggedChanges = 1000;

// A partner changed after one counter, as stored now.
struct Change
{
    bool stored = false;
    PartnerChoice choice;
};
// The changed partners by id.
using Changes = QHash<int, Change>;

// Reads the changes logged after the marker `since` up to at least the marker `upTo`, with the
// partners as stored now when `readPartners`. The numbers are committed in their order without
// gaps, so the log holds every change of the span exactly when it still shows the number `since`
// with the token read then and its numbers run on one by one from there to `upTo` (with its token)
// or beyond; where the partners keep their numbers themselves, the log names only those deleted.
// A gap (pruned, or the log begun by an upgrade meanwhile), more changes than it keeps, a counter
// gone back or another token (a database restored from a backup, or a counter being moved in this
// very transaction) leave `complete` false and the caller reads everything. A partner changed
// after `upTo` and read here as it is now is read again at the next change: reading a partner
// again is never wrong.
bool readChanges(const QSqlDatabase& db, const ChangeCounter& since, const ChangeCounter& upTo, bool readPartners,
                 Changes& changes, bool& complete, QString& error)
{
    complete = false;
    const qint64 from = since.number;
    const qint64 to = upTo.number;
    if (to <= from || to - from > loggedChanges)
        return true;
    Statement logged(db, QStringLiteral("SELECT FSORSZAM, FAZONOSITO, FJEGY FROM TPARTNERVALTOZASOK WHERE FSORSZAM >= :SINCE "
                                        "ORDER BY FSORSZAM"));
    logged.sqlQuery().setForwardOnly(true);
    logged.bind(QStringLiteral(":SINCE"), from);
    if (!logged.exec(error))
        return false;
    bool sinceFound = false;
    qint64 last = from;
    while (logged.next()) {
        const qint64 number = logged.value(0).toLongLong();
        const qint64 token = logged.value(2).toLongLong();
        if (number == from) {
            if (token != since.token)
                return true;
            sinceFound = true;
            continue;
        }
        // One number may name several ids (a partner given another id, the partners a statement
        // deleted), each under the number's one token.
        if (!sinceFound || (number != last + 1 && number != last) || changes.size() >= 2 * loggedChanges ||
            (number == to && token != upTo.token))
            return true;
        last = number;
        // Id 0 marks a move that names no partner by itself.
        if (const int id = logged.value(1).toInt(); id != 0)
            changes.insert(id, Change());
    }
    if (last < to)
        return true;
    // Where each partner keeps the number it was last written under, those written since, read
    // as stored now by the same statement.
    if (TableChanges::partnersStamped(db)) {
        Statement stamped(db, QStringLiteral("SELECT FAZONOSITO, FNEV, FTIPUS FROM TPARTNEREK WHERE FNAPLOSZAM > :SINCE"));
        stamped.sqlQuery().setForwardOnly(true);
        stamped.bind(QStringLiteral(":SINCE"), from);
        if (!stamped.exec(error))
            return false;
        while (stamped.next()) {
            if (changes.size() >= 2 * loggedChanges)
                return true;
            const int id = stamped.value(0).toInt();
            changes.insert(id, Change{true, PartnerChoice{id, stamped.value(1).toString(), stamped.value(2).toInt()}});
        }
    }
    if (!readPartners) {
        complete = true;
        return true;
    }
    // The partners not read yet by their keys, whatever the database knows of the tables' sizes;
    // those not found are deleted.
    QList<int> ids;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change)
        if (!change->stored)
            ids << change.key();
    constexpr qsizetype perRead = 100;
    for (qsizetype at = 0; at < ids.size(); at += perRead) {
        const QList<int> some = ids.mid(at, perRead);
        QStringList placeholders;
        for (qsizetype i = 0; i < some.size(); ++i)
            placeholders << QStringLiteral(":ID%1").arg(i);
        Statement read(db, QStringLiteral("SELECT FAZONOSITO, FNEV, FTIPUS FROM TPARTNEREK WHERE FAZONOSITO IN (%1)")
                               .arg(placeholders.join(QLatin1Char(','))));
        for (qsizetype i = 0; i < some.size(); ++i)
            read.bind(placeholders.at(i), some.at(i));
        if (!read.exec(error))
            return false;
        while (read.next()) {
            const int id = read.value(0).toInt();
            changes.insert(id, Change{true, PartnerChoice{id, read.value(1).toString(), read.value(2).toInt()}});
        }
    }
    complete = true;
    return true;
}

// The rows of a list read before with the changed partners taken out and put in again where a
// read of every partner puts them, and the id index moved along for the rows that moved only.
PartnerChoices::List patched(const PartnerChoices::List& list, const QList<int>& types, const Changes& changes,
                             const SortKeys* known)
{
    const QCollator collator = hungarianCollator();
    const auto sortKeyOf = [&](const QString& name) {
        const auto found = known ? known->find(name) : SortKeys::const_iterator();
        return known && found != known->end() ? found->second : collator.sortKey(name);
    };
    std::vector<qsizetype> leaving;
    std::vector<std::pair<QCollatorSortKey, PartnerChoice>> coming;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        if (const auto row = list.rowById.constFind(change.key()); row != list.rowById.cend())
            leaving.push_back(*row);
        const Change& now = change.value();
        if (now.stored && (types.isEmpty() || types.contains(now.choice.type)))
            coming.emplace_back(collator.sortKey(now.choice.name), now.choice);
    }
    if (leaving.empty() && coming.empty())
        return list;
    const auto before = [](const QCollatorSortKey& key, int id, const QCollatorSortKey& otherKey, int otherId) {
        const int order = key.compare(otherKey);
        return order != 0 ? order < 0 : id < otherId;
    };
    std::sort(leaving.begin(), leaving.end());
    std::sort(coming.begin(), coming.end(),
              [&](const auto& a, const auto& b) { return before(a.first, a.second.id, b.first, b.second.id); });
    // Where each comes among the rows read before: the first row that it does not follow.
    std::vector<qsizetype> places;
    places.reserve(coming.size());
    for (const auto& [key, choice] : coming) {
        qsizetype low = places.empty() ? 0 : places.back();
        qsizetype high = list.rows.size();
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            const PartnerChoice& row = list.rows.at(middle);
            if (before(sortKeyOf(row.name), row.id, key, choice.id))
                low = middle + 1;
            else
                high = middle;
        }
        places.push_back(low);
    }

    PartnerChoices::List result;
    result.rows.reserve(list.rows.size() - qsizetype(leaving.size()) + qsizetype(coming.size()));
    result.rowById = list.rowById;
    for (qsizetype row : leaving)
        result.rowById.remove(list.rows.at(row).id);
    size_t next = 0;
    size_t left = 0;
    for (qsizetype row = 0; row <= list.rows.size(); ++row) {
        for (; next < coming.size() && places[next] == row; ++next)
            result.rows.append(coming[next].second);
        if (row == list.rows.size())
            break;
        if (left < leaving.size() && leaving[left] == row)
            ++left;
        else
            result.rows.append(list.rows.at(row));
    }
    // The rows before the first change keep their places; so do those after the last one when as
    // many rows came as left.
    const qsizetype first =
        std::min(leaving.empty() ? list.rows.size() : leaving.front(), places.empty() ? list.rows.size() : places.front());
    qsizetype last = result.rows.size() - 1;
    if (leaving.size() == coming.size())
        last = std::min(last, std::max(leaving.back(), places.back()));
    for (qsizetype row = first; row <= last; ++row)
        result.rowById.insert(result.rows.at(row).id, row);
    return result;
}

// The database moves the partners' change counter as partners are inserted, updated and deleted,
// in the writer's transaction: one row read by its key, whatever the number of partners. None
// while its row is missing (the first read after the upgrade on Firebird adds it).
bool readMarker(const QSqlDatabase& db, Marker& marker, QString& error)
{
    const QString table = Partner::table().name();
    if (!TableChanges::read(db, table, marker, error))
        return false;
    if (!marker)
        TableChanges::addCounter(db, table);
    return true;
}

// Whether what was read under the marker may be shared: not without a marker, nor when read
// inside a transaction, which may hold rows that are never committed.
bool mayShare(const QSqlDatabase& db, const Marker& marker) { return marker && !DBConnection::holdsTransaction(db); }

// The shared records of the key, read as of `since`, taken as of `marker`: the partners changed
// in between dropped. False when they were not read as of `since`. Called under sharedLock.
bool recordsMovedOn(const QString& key, const ChangeCounter& since, const ChangeCounter& marker, const Changes& changes)
{
    const auto records = sharedRecords.find(key);
    if (records == sharedRecords.end() || records->marker != since)
        return false;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change)
        records->byId.remove(change.key());
    records->marker = marker;
    return true;
}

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
    Marker marker;
    if (!readMarker(db, marker, error))
        return false;
    return currentUnder(db, types, marker, choices, error);
}

bool PartnerChoices::current(const QSqlDatabase& db, const QList<int>& types, const ChangeCounters& counters, List& choices,
                             QString& error)
{
    const auto counter = counters.constFind(Partner::table().name());
    if (counter == counters.cend())
        return current(db, types, choices, error);
    return currentUnder(db, types, *counter, choices, error);
}

bool PartnerChoices::currentUnder(const QSqlDatabase& db, const QList<int>& types, const std::optional<ChangeCounter>& marker,
                                  List& choices, QString& error)
{
    const QString key = keyOf(db, types);
    std::optional<Shared> earlier;
    std::shared_ptr<const SortKeys> previous;
    {
        QMutexLocker locked(&sharedLock);
        const auto found = sharedLists.constFind(key);
        if (found != sharedLists.cend() && marker && found->marker == *marker) {
            choices = found->list;
            return true;
        }
        if (found != sharedLists.cend())
            earlier = *found;
        previous = sortKeys.value(key);
    }
    // The partners changed since the list was read, when the log still holds them all.
    Changes changes;
    bool complete = false;
    if (earlier && marker && !readChanges(db, earlier->marker, *marker, true, changes, complete, error))
        return false;
    List read;
    if (complete) {
        read = patched(earlier->list, types, changes, previous.get());
    } else {
        auto made = std::make_shared<SortKeys>();
        if (!readList(db, types, previous.get(), read, *made, error))
            return false;
        QMutexLocker locked(&sharedLock);
        sortKeys.insert(key, std::move(made));
    }
    choices = read;
    if (!mayShare(db, marker))
        return true;
    QMutexLocker locked(&sharedLock);
    // Stored under the marker read before the list: a write in between only costs a read more.
    sharedLists.insert(key, Shared{*marker, read});
    // The same changes tell which of the shared records to read again: the log is read once.
    if (complete)
        recordsMovedOn(keyOf(db, {}), earlier->marker, *marker, changes);
    return true;
}

bool PartnerRecords::read(const QSqlDatabase& db, int id, Partner& partner, QString& error)
{
    Marker marker;
    if (!readMarker(db, marker, error))
        return false;
    return readUnder(db, id, marker, partner, error);
}

bool PartnerRecords::read(const QSqlDatabase& db, int id, const ChangeCounters& counters, Partner& partner, QString& error)
{
    const auto counter = counters.constFind(Partner::table().name());
    if (counter == counters.cend())
        return read(db, id, partner, error);
    return readUnder(db, id, *counter, partner, error);
}

bool PartnerRecords::readUnder(const QSqlDatabase& db, int id, const std::optional<ChangeCounter>& marker, Partner& partner,
                               QString& error)
{
    const QString key = keyOf(db, {});
    Marker earlier;
    {
        QMutexLocker locked(&sharedLock);
        const auto records = sharedRecords.constFind(key);
        if (records != sharedRecords.cend() && marker && records->marker == *marker) {
            const auto found = records->byId.constFind(id);
            if (found != records->byId.cend()) {
                partner = *found;
                return true;
            }
        } else if (records != sharedRecords.cend()) {
            earlier = records->marker;
        }
    }
    // Only the partners changed since are dropped, when the log still holds them all; inside a
    // transaction the log may hold changes that are never committed.
    if (earlier && mayShare(db, marker)) {
        Changes changes;
        bool complete = false;
        if (!readChanges(db, *earlier, *marker, false, changes, complete, error))
            return false;
        QMutexLocker locked(&sharedLock);
        if (complete && recordsMovedOn(key, *earlier, *marker, changes)) {
            const Records& records = sharedRecords[key];
            const auto found = records.byId.constFind(id);
            if (found != records.byId.cend()) {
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
    if (records.marker != *marker || records.byId.size() >= maxSharedRecords) {
        records.marker = *marker;
        records.byId.clear();
    }
    records.byId.insert(id, read);
    return true;
}

} // namespace TB
