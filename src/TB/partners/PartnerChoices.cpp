#include "TB/partners/PartnerChoices.h"

#include "TB/foundation/Collation.h"
#include "TB/foundation/Statement.h"

#include <QAtomicInteger>
#include <QMutex>
#include <QMutexLocker>

namespace TB {

namespace {
struct Shared
{
    QString marker;
    int generation = -1;
    PartnerChoices::List list;
};

QMutex sharedLock;
QHash<QString, Shared> sharedLists;
QAtomicInteger<int> writeGeneration;

// A key per database (not per connection object: a reconnect replaces that) and set of types.
QString keyOf(const QSqlDatabase& db, const QList<int>& types)
{
    QString key = db.driverName() + QLatin1Char('\n') + db.hostName() + QLatin1Char('\n') + QString::number(db.port()) +
                  QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + db.userName() + QLatin1Char('\n');
    for (int type : types)
        key += QString::number(type) + QLatin1Char(',');
    return key;
}

// Any insert or delete moves the count or the highest id, any save moves the latest stamp.
bool readMarker(const QSqlDatabase& db, QString& marker, QString& error)
{
    Statement query(db, QStringLiteral("SELECT COUNT(*), MAX(FAZONOSITO), MAX(FIDO) FROM TPARTNEREK"));
    if (!query.exec(error))
        return false;
    if (!query.next()) {
        marker.clear();
        return true;
    }
    marker =
        query.value(0).toString() + QLatin1Char('/') + query.value(1).toString() + QLatin1Char('/') + query.value(2).toString();
    return true;
}

bool readList(const QSqlDatabase& db, const QList<int>& types, PartnerChoices::List& list, QString& error)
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
    sortByName(rows);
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
    const int generation = writeGeneration.loadAcquire();
    QString marker;
    if (!readMarker(db, marker, error))
        return false;
    const QString key = keyOf(db, types);
    {
        QMutexLocker locked(&sharedLock);
        const auto found = sharedLists.constFind(key);
        if (found != sharedLists.cend() && found->marker == marker && found->generation == generation) {
            choices = found->list;
            return true;
        }
    }
    List read;
    if (!readList(db, types, read, error))
        return false;
    QMutexLocker locked(&sharedLock);
    // Stored under the marker read before the list: a write in between only costs a read more.
    sharedLists.insert(key, Shared{marker, generation, read});
    choices = read;
    return true;
}

void PartnerChoices::partnersChanged() { writeGeneration.fetchAndAddRelease(1); }

} // namespace TB
