#include "TB/foundation/References.h"

#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"

#include <QSet>
#include <QSqlError>

namespace TB {

const References::Target References::vatRate{QStringLiteral("TAFATIPUSOK"), QStringLiteral("FAZONOSITO"), QString()};
const References::Target References::group{QStringLiteral("TCSOPORTOK"), QStringLiteral("FAZONOSITO"), QString()};
const References::Target References::groupType{QStringLiteral("TTIPUSOK"), QStringLiteral("FAZONOSITO"), QString()};
const References::Target References::partner{QStringLiteral("TPARTNEREK"), QStringLiteral("FAZONOSITO"), QString()};
const References::Target References::paymentMethod{QStringLiteral("TFIZMOD"), QStringLiteral("FNEV"), QString()};
const References::Target References::currency{QStringLiteral("TVALUTAK"), QStringLiteral("FAZONOSITO"), QString()};
const References::Target References::currencyCode{QStringLiteral("TVALUTAK"), QStringLiteral("FKOD"), QString()};
const References::Target References::country{QStringLiteral("TORSZAGOK"), QStringLiteral("FKOD"), QString()};
const References::Target References::storage{QStringLiteral("TKOLTSEGHELYEK"), QStringLiteral("FAZONOSITO"), QString()};
const References::Target References::item{QStringLiteral("TTORZS"), QStringLiteral("FRAKTKOD"), QString()};
// A deleted pattern keeps its row with the state Deleted (5).
const References::Target References::pattern{QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("FAZONOSITO"),
                                             QStringLiteral("FBIZTIP = 99 AND (FSTATUS IS NULL OR FSTATUS <> 5)")};

namespace {
// Keys bound into one statement at most: Firebird takes no more than 1500 values in a list.
constexpr int keysPerStatement = 200;

bool isText(const QVariant& key) { return key.typeId() == QMetaType::QString; }

bool namesNothing(const QVariant& key)
{
    if (!key.isValid() || key.isNull())
        return true;
    return isText(key) ? key.toString().trimmed().isEmpty() : key.toLongLong() <= 0;
}

// A key as the database compares it: texts without trailing blanks, and without case where the
// kind compares so.
QString comparable(const QVariant& key, bool ignoreCase)
{
    if (!isText(key))
        return QString::number(key.toLongLong());
    QString text = key.toString();
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return ignoreCase ? text.toCaseFolded() : text;
}

bool sameTarget(const References::Target& a, const References::Target& b)
{
    return a.table == b.table && a.column == b.column && a.condition == b.condition;
}
} // namespace

References& References::require(const Target& target, const QVariant& key, const QString& refusal)
{
    return require(target, key, refusal, StoredAs());
}

References& References::require(const Target& target, const QVariant& key, const QString& refusal, const StoredAs& storedAs)
{
    if (!namesNothing(key))
        wanted.append({target, key, refusal, storedAs});
    return *this;
}

bool References::check(const QSqlDatabase& db, QString& error, QSqlError* failure, bool* refused, bool hold) const
{
    error.clear();
    if (refused)
        *refused = false;
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    const bool ignoreCase = kind && kind->textKeysIgnoreCase;
    const QString lock = kind && hold ? kind->shareLock : QString();
    const auto failed = [failure](Statement& statement) {
        if (failure)
            *failure = statement.sqlQuery().lastError();
        return false;
    };
    // The keys found, per table read: one statement for all the keys of a table.
    QList<Target> targets;
    QList<QSet<QString>> found;
    for (const Wanted& w : wanted) {
        bool known = false;
        for (const Target& t : std::as_const(targets))
            known = known || sameTarget(t, w.target);
        if (known)
            continue;
        targets.append(w.target);
        QStringList keys;
        QList<QVariant> values;
        for (const Wanted& other : wanted) {
            if (!sameTarget(other.target, w.target))
                continue;
            const QString key = comparable(other.key, ignoreCase);
            if (keys.contains(key))
                continue;
            keys << key;
            values << other.key;
        }
        QSet<QString> present;
        for (qsizetype from = 0; from < values.size(); from += keysPerStatement) {
            const qsizetype count = qMin<qsizetype>(keysPerStatement, values.size() - from);
            QStringList placeholders;
            for (qsizetype i = 0; i < count; ++i)
                placeholders << QStringLiteral(":R%1").arg(i);
            QString sql = QStringLiteral("SELECT ") + w.target.column + QStringLiteral(" FROM ") + w.target.table +
                          QStringLiteral(" WHERE ") + w.target.column + QStringLiteral(" IN (") +
                          placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
            if (!w.target.condition.isEmpty())
                sql += QStringLiteral(" AND ") + w.target.condition;
            Statement select(db, sql + lock);
            for (qsizetype i = 0; i < count; ++i)
                select.bind(placeholders.at(i), values.at(from + i));
            // Every row is fetched: Firebird locks a row as it hands it over.
            if (!select.exec(error) ||
                !select.fetchAll([&](const QSqlQuery& row) { present.insert(comparable(row.value(0), ignoreCase)); }, error))
                return failed(select);
        }
        found.append(present);
    }
    for (const Wanted& w : wanted) {
        if (w.refusal.isEmpty())
            continue;
        qsizetype at = 0;
        while (!sameTarget(targets.at(at), w.target))
            ++at;
        if (found.at(at).contains(comparable(w.key, ignoreCase)))
            continue;
        const bool keyed = !w.storedAs.keyColumn.isEmpty();
        if (!w.storedAs.table.isEmpty() && (!keyed || !namesNothing(w.storedAs.key))) {
            Statement stored(
                db, QStringLiteral("SELECT ") + w.storedAs.column + QStringLiteral(" FROM ") + w.storedAs.table +
                        QStringLiteral(" WHERE ") + w.storedAs.column + QStringLiteral(" = :VALUE") +
                        (keyed ? QStringLiteral(" AND ") + w.storedAs.keyColumn + QStringLiteral(" = :OWN") : QString()));
            stored.bind(QStringLiteral(":VALUE"), w.key);
            if (keyed)
                stored.bind(QStringLiteral(":OWN"), w.storedAs.key);
            if (!stored.exec(error))
                return failed(stored);
            if (stored.next())
                continue;
        }
        error = w.refusal;
        if (refused)
            *refused = true;
        return false;
    }
    return true;
}

bool References::holdForDelete(const QSqlDatabase& db, const QString& table, const QString& keyColumn, const QVariant& key,
                               QString& error, QSqlError* failure)
{
    error.clear();
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    if (!kind || kind->deleteLock.isEmpty())
        return true;
    Statement select(db, QStringLiteral("SELECT ") + keyColumn + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ") +
                             keyColumn + QStringLiteral(" = :KEY") + kind->deleteLock);
    select.bind(QStringLiteral(":KEY"), key);
    if (!select.exec(error) || !select.fetchAll([](const QSqlQuery&) {}, error)) {
        if (failure)
            *failure = select.sqlQuery().lastError();
        return false;
    }
    return true;
}

} // namespace TB
