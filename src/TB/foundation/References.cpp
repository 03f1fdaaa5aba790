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
    return require(target, key, refusal.isEmpty() ? Refusal() : Refusal([refusal] { return refusal; }), storedAs);
}

References& References::require(const Target& target, const QVariant& key, Refusal refusal, const StoredAs& storedAs)
{
    if (!namesNothing(key))
        wanted.append({target, key, std::move(refusal), storedAs});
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
    // The tables read, each with its keys once: one statement for all the keys of a table.
    struct Read
    {
        Target target;
        QList<QVariant> values;
        QSet<QString> keys;
        bool refusing = false;
        QSet<QString> present;
    };
    QList<Read> reads;
    // Of each reference: its read and its key as compared.
    QList<qsizetype> readOf;
    QStringList keyOf;
    readOf.reserve(wanted.size());
    keyOf.reserve(wanted.size());
    for (const Wanted& w : wanted) {
        qsizetype at = 0;
        while (at < reads.size() && !sameTarget(reads.at(at).target, w.target))
            ++at;
        if (at == reads.size())
            reads.append(Read{w.target, {}, {}, false, {}});
        Read& read = reads[at];
        const QString key = comparable(w.key, ignoreCase);
        if (!read.keys.contains(key)) {
            read.keys.insert(key);
            read.values << w.key;
        }
        read.refusing = read.refusing || bool(w.refusal);
        readOf << at;
        keyOf << key;
    }
    // The keys to look up, a table's at most keysPerStatement in one list. Where the read holds
    // nothing (the kind has no row lock, or none is asked for), a table that no refusal is made of
    // is not read: nothing would come of it.
    struct Part
    {
        qsizetype read;
        qsizetype from;
        qsizetype count;
    };
    QList<Part> parts;
    for (qsizetype r = 0; r < reads.size(); ++r) {
        const Read& read = reads.at(r);
        if (lock.isEmpty() && !read.refusing)
            continue;
        for (qsizetype from = 0; from < read.values.size(); from += keysPerStatement)
            parts.append({r, from, qMin<qsizetype>(keysPerStatement, read.values.size() - from)});
    }
    // A kind without row locks (SQLite, whose write transaction holds the whole file) reads them
    // all in one statement, each row tagged with its table: every statement costs a parse. A
    // locking read takes no union, so elsewhere each list is read by a statement of its own.
    const bool inOne = kind && kind->shareLock.isEmpty();
    for (qsizetype first = 0; first < parts.size();) {
        const qsizetype end = inOne ? parts.size() : first + 1;
        QStringList selects;
        QList<QPair<QString, QVariant>> bound;
        for (qsizetype p = first; p < end; ++p) {
            const Part& part = parts.at(p);
            const Read& read = reads.at(part.read);
            QStringList placeholders;
            for (qsizetype i = 0; i < part.count; ++i) {
                placeholders << QStringLiteral(":R%1").arg(bound.size());
                bound.append({placeholders.last(), read.values.at(part.from + i)});
            }
            QString sql = QStringLiteral("SELECT %1, ").arg(part.read) + read.target.column + QStringLiteral(" FROM ") +
                          read.target.table + QStringLiteral(" WHERE ") + read.target.column + QStringLiteral(" IN (") +
                          placeholders.join(QLatin1Char(',')) + QLatin1Char(')');
            if (!read.target.condition.isEmpty())
                sql += QStringLiteral(" AND ") + read.target.condition;
            selects << sql + lock;
        }
        first = end;
        Statement select(db, selects.join(QStringLiteral(" UNION ALL ")));
        for (const auto& [placeholder, value] : std::as_const(bound))
            select.bind(placeholder, value);
        // Every row is fetched: Firebird locks a row as it hands it over.
        if (!select.exec(error) ||
            !select.fetchAll(
                [&](const QSqlQuery& row) { reads[row.value(0).toInt()].present.insert(comparable(row.value(1), ignoreCase)); },
                error))
            return failed(select);
    }
    for (qsizetype i = 0; i < wanted.size(); ++i) {
        const Wanted& w = wanted.at(i);
        if (!w.refusal || reads.at(readOf.at(i)).present.contains(keyOf.at(i)))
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
        error = w.refusal();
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
