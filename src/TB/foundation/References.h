#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class QSqlError;

namespace TB {

// The rows a record being saved points at: its VAT rate, its partner, its payment method... The
// save reads them in its own transaction, one statement per table (one for all where the kind has
// no row lock), and holds them there with the kind's row lock (DatabaseKind::shareLock) until it
// ends. A delete of one of them then waits for the save and finds the use it made; a save that
// comes after the delete finds the row gone and is refused with the sentence given for it.
// Nothing is stored pointing at a deleted row.
class References
{
public:
    // A table that records point at: the column a reference holds, and what else a row must be
    // to count (a pattern is a document of its kind not deleted).
    struct Target
    {
        QString table;
        QString column;
        QString condition;
    };
    static const Target vatRate;
    static const Target group;
    static const Target groupType;
    static const Target partner;
    static const Target paymentMethod; // by its name
    static const Target currency;      // by its id
    static const Target currencyCode;  // by its code
    static const Target country;       // by its code
    static const Target storage;
    static const Target item; // by its storage code
    static const Target pattern;

    // Where the record being saved is stored (no key column: the one row of its table). A
    // reference that names no row is kept when the stored row holds it already (written before
    // saves checked it, or a text of its own that was never one of the rows: the user did not
    // touch it), and refused only when the save would put it there.
    struct StoredAs
    {
        QString table;
        QString keyColumn;
        QVariant key;
        QString column;
    };

    // The row of the target that the key names must exist, or the save is refused with the
    // sentence. An id of 0 or below and an empty text name no row and are not looked at. An empty
    // sentence only holds the row when there is one (a line's item code may be a text of its own).
    References& require(const Target& target, const QVariant& key, const QString& refusal);
    References& require(const Target& target, const QVariant& key, const QString& refusal, const StoredAs& storedAs);
    // The same with the sentence made only when the save is refused (none: the row is only held):
    // a document's lines would otherwise make one per line at every save.
    using Refusal = std::function<QString()>;
    References& require(const Target& target, const QVariant& key, Refusal refusal, const StoredAs& storedAs = StoredAs());
    bool isEmpty() const { return wanted.isEmpty(); }

    // Reads and holds the rows in the caller's transaction. False with the first refusal in the
    // order required (refused set), or with the database's text (failure receives its error: a
    // collision with another save on Firebird, say, which the caller's transaction runs again).
    // Without hold the rows are only read: a check before any question, which the save's
    // transaction makes again.
    bool check(const QSqlDatabase& db, QString& error, QSqlError* failure = nullptr, bool* refused = nullptr,
               bool hold = true) const;

    // Before a delete guarded by the uses of the row (RecordUses): takes the row of the key with
    // the kind's delete lock (DatabaseKind::deleteLock), in the caller's transaction. Nothing to do
    // where the kind needs none, or for a row that is gone.
    static bool holdForDelete(const QSqlDatabase& db, const QString& table, const QString& keyColumn, const QVariant& key,
                              QString& error, QSqlError* failure = nullptr);

private:
    struct Wanted
    {
        Target target;
        QVariant key;
        Refusal refusal;
        StoredAs storedAs;
    };
    QList<Wanted> wanted;
};

} // namespace TB
