#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>

class QSqlQuery;

namespace TB {

// What still uses a master-data record: items, patterns, recurring definitions, the defaults in
// Settings, documents not yet issued, delivery notes not yet invoiced, and for a VAT rate any
// document whose lines name it, issued ones included; and what uses a pattern: recurring
// definitions. A record in use is not deleted; the refusal names one
// user and says to change it first. The delete itself carries the same conditions, so a use
// that another workstation adds after the question still stops it.
class RecordUses
{
public:
    enum Kind { VatRate, PaymentMethod, Currency, Group, GroupType, Storage, Country, Partner, Item, Pattern };

    static const RecordUses& of(Kind kind);

    // The conditions the DELETE of the record's row adds to its key condition: none of the uses
    // exists (" AND NOT EXISTS (...) ...").
    QString deleteGuard() const;

    // The sentence refusing the delete of the row of the key, naming its first user; empty when
    // nothing uses it (or the row is gone). False with the database's text when it cannot be read.
    bool refusal(const QSqlDatabase& db, const QVariant& key, QString& sentence, QString& error) const;

    // After a guarded delete that changed no row: the refusal when a use stopped it, an empty
    // text when the row is gone.
    QString whyNotDeleted(const QSqlDatabase& db, const QVariant& key) const;

    // "%1 is still in use: %2 uses it. ..." made of the record's and the user's phrases.
    static QString refusalText(const QString& record, const QString& user);

    struct Use
    {
        // The tables of the use ("TTORZS U"), and the condition tying them to the record, whose
        // table is written as %T ("U.FAFATIPUS = %T.FAZONOSITO").
        QString from;
        QString condition;
        // The columns read to name the user, and their order (the first row is named).
        QString shown;
        QString order;
        std::function<QString(const QSqlQuery&, int firstColumn)> phrase;
        // The refusal's sentence ("%1" the record, "%2" the user) where changing the user first is
        // no way out; none: refusalText.
        const char* sentence = nullptr;
    };

private:
    RecordUses(QString table, QString key, QString name, const char* recordPhrase, QList<Use> uses);

    QString table;
    QString key;
    QString nameColumn;
    const char* recordPhrase;
    QList<Use> uses;
};

} // namespace TB
