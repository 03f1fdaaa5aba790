/*
 * Decides whether a master-data row may be deleted and words the refusal when it may not. The
 * small builders produce Use entries, each an SQL condition plus a function that names the user
 * found, and of() gathers them into one fixed list per kind of record. deleteGuard() turns such a
 * list into NOT EXISTS clauses for the DELETE, while refusal() runs the same conditions as selects
 * to find a user to name. Because both read the same list, a use added in of() takes effect in the
 * guard and in the sentence together. The record's table is written %T in the conditions and
 * replaced only when the SQL is made.
 */
#include "TB/foundation/RecordUses.h"

#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QDate>
#include <QSqlQuery>

namespace TB {

namespace {

// Must stay equal to the literal in the QT_TRANSLATE_NOOP calls: the translations are filed under
// that context, and with another one the lookup would give back the source text.
const char* const context = "TB::RecordUses";

// Looks the text up at each call. The static lists in of() therefore keep source literals, and a
// sentence comes out in the language installed when it is made.
QString translated(const char* text) { return QCoreApplication::translate(context, text); }

// A NULL column gives an empty string and blanks are trimmed, so the isEmpty() tests in the
// phrases cover NULL, empty and blank-only values alike.
QString text(const QSqlQuery& row, int column) { return row.value(column).toString().trimmed(); }

// Documents that are not issued yet read the record when they are opened, saved or issued;
// issued ones carry their own texts and figures. A deleted document is left out.
const QString notIssued =
    QStringLiteral("D.FBIZTIP <> 99 AND (D.FSZSZAM IS NULL OR D.FSZSZAM <= 0) AND (D.FSTATUS IS NULL OR D.FSTATUS <> 5)");
// The IS NULL test is needed because NULL <> 5 is not true in SQL: without it a pattern with no
// status would not count as a use. The alias D must be the document header in the tables this is
// combined with.
const QString pattern = QStringLiteral("D.FBIZTIP = 99 AND (D.FSTATUS IS NULL OR D.FSTATUS <> 5)");

// Takes a whole comparison that starts with a column of TTORZS, not just a column name: "FAFATIPUS
// = %T.FAZONOSITO" becomes "U.FAFATIPUS = %T.FAZONOSITO". Only the front gets the alias, so the
// argument must be a single comparison.
RecordUses::Use item(const QString& column)
{
    return {
        QStringLiteral("TTORZS U"), QStringLiteral("U.") + column, QStringLiteral("U.FNEV, U.FRAKTKOD"),
        QStringLiteral("U.FNEV, U.FRAKTKOD"), [](const QSqlQuery& row, int at) {
            return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the item \"%1\" (%2)")).arg(text(row, at), text(row, at + 1));
        }};
}

// The condition comes with its alias U already written, unlike the one for item(). The phrase is
// kept as a pointer and translated later, so it must be a string literal or live as long as the
// list. The row read is not used for the wording.
RecordUses::Use settings(const QString& condition, const char* phrase)
{
    return {QStringLiteral("TBEALLIT U"), condition, QStringLiteral("U.FCEGNEV"), QStringLiteral("U.FCEGNEV"),
            [phrase](const QSqlQuery&, int) { return translated(phrase); }};
}

RecordUses::Use partner(const QString& condition)
{
    return {QStringLiteral("TPARTNEREK U"), condition, QStringLiteral("U.FNEV"), QStringLiteral("U.FNEV"),
            [](const QSqlQuery& row, int at) {
                return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the partner \"%1\"")).arg(text(row, at));
            }};
}

// A document not issued yet, through its header (from is "TBIZONYLATFEJ D") or a line of it.
RecordUses::Use unissued(const QString& from, const QString& condition)
{
    // The condition is joined without parentheses of its own, so it must be a plain chain of ANDs;
    // an OR at its top level would escape the filter that follows.
    return {from, condition + QStringLiteral(" AND ") + notIssued, QStringLiteral("D.FVEVONEV, D.FAZONOSITO"),
            QStringLiteral("D.FAZONOSITO"), [](const QSqlQuery& row, int at) {
                const QString customer = text(row, at);
                return customer.isEmpty()
                           ? translated(QT_TRANSLATE_NOOP("TB::RecordUses", "an unissued document without a customer"))
                           : translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the unissued document of \"%1\"")).arg(customer);
            }};
}

// An invoice pattern, named as its list shows it: by its remark, else by its customer.
RecordUses::Use patternOf(const QString& from, const QString& condition)
{
    return {from, condition + QStringLiteral(" AND ") + pattern, QStringLiteral("D.FMEGJEGYZES, D.FVEVONEV, D.FAZONOSITO"),
            QStringLiteral("D.FAZONOSITO"), [](const QSqlQuery& row, int at) {
                // Only the first line of the remark is used: "Monthly rent\nfrom May" gives
                // "Monthly rent". A remark whose first line is blank counts as having none.
                QString name = text(row, at).section(QLatin1Char('\n'), 0, 0).trimmed();
                if (name.isEmpty())
                    name = text(row, at + 1);
                // With neither remark nor customer the pattern's FAZONOSITO is shown, so that the
                // quotes do not stand empty.
                if (name.isEmpty())
                    name = text(row, at + 2);
                return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the invoice pattern \"%1\"")).arg(name);
            }};
}

// An issued delivery note not yet invoiced: the invoice made of it reads its customer's record,
// the VAT rates and the items of its lines. from names the note's header D.
RecordUses::Use openDeliveryNote(const QString& from, const QString& condition)
{
    // A NULL status counts as open, since NULL NOT IN (4, 5) is not true by itself. Sorting by
    // FKIALLDATUM first makes the note named the one with the earliest date, where all have one.
    return {from,
            condition + QStringLiteral(" AND D.FBIZTIP = 2 AND D.FTIPUS = 21 AND D.FSZSZAM > 0 "
                                       "AND (D.FSTATUS IS NULL OR D.FSTATUS NOT IN (4, 5))"),
            QStringLiteral("D.FKIALLDATUM, D.FAZONOSITO"), QStringLiteral("D.FKIALLDATUM, D.FAZONOSITO"),
            [](const QSqlQuery& row, int at) {
                // The date is written the same way in every language: 5 March 2024 becomes
                // 2024.03.05.
                return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the delivery note of %1, not invoiced yet"))
                    .arg(row.value(at).toDate().toString(QStringLiteral("yyyy.MM.dd")));
            }};
}

// Any document through a line of it, issued or not: named by its number as issued, else (a
// deleted draft: the other uses name the drafts in use) by its customer. from names its header D.
RecordUses::Use anyDocument(const QString& from, const QString& condition)
{
    // There is no filter on kind or status here, so this also matches the drafts, patterns and
    // delivery notes of the narrower uses. It has to come after them in a list, or its sentence
    // would replace theirs, which tell the user what to change. It is the one builder that sets a
    // sentence of its own.
    return {from,
            condition,
            QStringLiteral("D.FSZSZAMSZOVEG, D.FVEVONEV, D.FAZONOSITO"),
            QStringLiteral("D.FAZONOSITO"),
            [](const QSqlQuery& row, int at) {
                const QString number = text(row, at);
                if (!number.isEmpty())
                    return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the document %1")).arg(number);
                const QString customer = text(row, at + 1);
                return customer.isEmpty()
                           ? translated(QT_TRANSLATE_NOOP("TB::RecordUses", "a document without a customer"))
                           : translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the document of \"%1\"")).arg(customer);
            },
            QT_TRANSLATE_NOOP("TB::RecordUses",
                              "%1 cannot be deleted: %2 uses it, and a stored document keeps it for its storno and its copies.")};
}

// Both through the documents' headers and through their lines.
QList<RecordUses::Use> documents(const QString& headerCondition)
{
    const QString header = QStringLiteral("TBIZONYLATFEJ D");
    // The two conditions exclude each other through FBIZTIP, so a document is found by one of them
    // at most.
    return {unissued(header, headerCondition), patternOf(header, headerCondition)};
}
QList<RecordUses::Use> documentLines(const QString& lineCondition)
{
    const QString lines = QStringLiteral("TBIZONYLATTETEL L, TBIZONYLATFEJ D");
    // The join of line and header is put in front here, so callers give only the comparison on L:
    // "L.FTETELKOD = %T.FRAKTKOD" becomes "L.FBIZONYLATFEJ = D.FAZONOSITO AND L.FTETELKOD =
    // %T.FRAKTKOD".
    const QString condition = QStringLiteral("L.FBIZONYLATFEJ = D.FAZONOSITO AND ") + lineCondition;
    return {unissued(lines, condition), patternOf(lines, condition), openDeliveryNote(lines, condition)};
}
// The same, and after them any other document, issued ones included: its storno and its copies
// name the record again, and a record made anew in its place would not be the one they name.
QList<RecordUses::Use> everyDocumentLine(const QString& lineCondition)
{
    const QString lines = QStringLiteral("TBIZONYLATTETEL L, TBIZONYLATFEJ D");
    return documentLines(lineCondition) +
           QList<RecordUses::Use>{anyDocument(lines, QStringLiteral("L.FBIZONYLATFEJ = D.FAZONOSITO AND ") + lineCondition)};
}

} // namespace

// The phrase is stored as a pointer, not copied, so it must be a literal. The constructor is
// private: a new kind of record is set up in of().
RecordUses::RecordUses(QString table, QString key, QString name, const char* recordPhrase, QList<Use> uses)
    : table(std::move(table)), key(std::move(key)), nameColumn(std::move(name)), recordPhrase(recordPhrase), uses(std::move(uses))
{
}

// All the lists are built at the first call, whichever kind is asked for, and stay for the life of
// the program, so the reference may be kept. The order within a list matters: refusal() names a
// user from the first use that finds a row.
const RecordUses& RecordUses::of(Kind kind)
{
    static const RecordUses vatRate(QStringLiteral("TAFATIPUSOK"), QStringLiteral("FAZONOSITO"), QStringLiteral("FNEV"),
                                    QT_TRANSLATE_NOOP("TB::RecordUses", "The VAT rate \"%1\""),
                                    QList<Use>{item(QStringLiteral("FAFATIPUS = %T.FAZONOSITO"))} +
                                        everyDocumentLine(QStringLiteral("L.FAFAAZON = %T.FAZONOSITO")));
    // The row is found by its id, but Settings and the documents hold the method's name, so the
    // uses compare FNEV.
    static const RecordUses paymentMethod(
        QStringLiteral("TFIZMOD"), QStringLiteral("FAZONOSITO"), QStringLiteral("FNEV"),
        QT_TRANSLATE_NOOP("TB::RecordUses", "The payment method \"%1\""),
        QList<Use>{settings(QStringLiteral("U.FDEFFIZMOD = %T.FNEV"),
                            QT_TRANSLATE_NOOP("TB::RecordUses", "the default payment method in Settings"))} +
            documents(QStringLiteral("D.FFIZMOD = %T.FNEV")));
    // Settings and partners hold the currency's id while documents hold its code, hence the two
    // different columns of the same record.
    static const RecordUses currency(QStringLiteral("TVALUTAK"), QStringLiteral("FAZONOSITO"), QStringLiteral("FKOD"),
                                     QT_TRANSLATE_NOOP("TB::RecordUses", "The currency \"%1\""),
                                     QList<Use>{settings(QStringLiteral("U.FDEFVALUTA = %T.FAZONOSITO"),
                                                         QT_TRANSLATE_NOOP("TB::RecordUses", "the default currency in Settings")),
                                                partner(QStringLiteral("U.FDEFVALUTA = %T.FAZONOSITO"))} +
                                         documents(QStringLiteral("D.FVALUTAKOD = %T.FKOD")));
    static const RecordUses group(
        QStringLiteral("TCSOPORTOK"), QStringLiteral("FAZONOSITO"), QStringLiteral("FNEV"),
        QT_TRANSLATE_NOOP("TB::RecordUses", "The group \"%1\""),
        {{QStringLiteral("TTIPUSOK U"), QStringLiteral("U.FCSOPORT = %T.FAZONOSITO"), QStringLiteral("U.FNEV"),
          QStringLiteral("U.FNEV"), [](const QSqlQuery& row, int at) {
              return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the group type \"%1\"")).arg(text(row, at));
          }}});
    static const RecordUses groupType(QStringLiteral("TTIPUSOK"), QStringLiteral("FAZONOSITO"), QStringLiteral("FNEV"),
                                      QT_TRANSLATE_NOOP("TB::RecordUses", "The group type \"%1\""),
                                      {item(QStringLiteral("FCSOPTIP = %T.FAZONOSITO"))});
    // Two entries on the same Settings table instead of one with an OR, so that the refusal can
    // say which default is meant.
    static const RecordUses storage(QStringLiteral("TKOLTSEGHELYEK"), QStringLiteral("FAZONOSITO"), QStringLiteral("FNEV"),
                                    QT_TRANSLATE_NOOP("TB::RecordUses", "The storage \"%1\""),
                                    {settings(QStringLiteral("U.FDEFRAKTAR = %T.FAZONOSITO"),
                                              QT_TRANSLATE_NOOP("TB::RecordUses", "the default storage in Settings")),
                                     settings(QStringLiteral("U.FDEFKTGH = %T.FAZONOSITO"),
                                              QT_TRANSLATE_NOOP("TB::RecordUses", "the default cost centre in Settings"))});
    // Addresses keep the country as texts; the editors pick the entry of the code.
    static const RecordUses country(QStringLiteral("TORSZAGOK"), QStringLiteral("FAZONOSITO"), QStringLiteral("FNEV"),
                                    QT_TRANSLATE_NOOP("TB::RecordUses", "The country \"%1\""),
                                    {settings(QStringLiteral("U.FCEGORSZAGKOD = %T.FKOD"),
                                              QT_TRANSLATE_NOOP("TB::RecordUses", "the company's address in Settings")),
                                     partner(QStringLiteral("U.FORSZAGKOD = %T.FKOD"))});
    // An issued delivery note not yet invoiced is invoiced from its customer's record.
    static const RecordUses partnerUses(
        QStringLiteral("TPARTNEREK"), QStringLiteral("FAZONOSITO"), QStringLiteral("FNEV"),
        QT_TRANSLATE_NOOP("TB::RecordUses", "The partner \"%1\""),
        QList<Use>{item(QStringLiteral("FBESZALLITO = %T.FAZONOSITO")),
                   item(QStringLiteral("FGYARTO = %T.FAZONOSITO")),
                   {QStringLiteral("TAUTOBIZONYLAT U"), QStringLiteral("U.FSZLAVEVO = %T.FAZONOSITO"),
                    QStringLiteral("U.FAZONOSITO"), QStringLiteral("U.FAZONOSITO"),
                    [](const QSqlQuery& row, int) {
                        // Reads column 0, the name of the partner being deleted, which refusal()
                        // selects ahead of the use's own columns. This relies on the partner
                        // having its name as the first name column.
                        return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the recurring invoice of partner \"%1\""))
                            .arg(text(row, 0));
                    }},
                   openDeliveryNote(QStringLiteral("TBIZONYLATFEJ D"), QStringLiteral("D.FVEVOAZONOSITO = %T.FAZONOSITO"))} +
            documents(QStringLiteral("D.FVEVOAZONOSITO = %T.FAZONOSITO")));
    // The key here is the storage code FRAKTKOD, not FAZONOSITO, so callers must pass the code to
    // refusal().
    static const RecordUses itemUses(QStringLiteral("TTORZS"), QStringLiteral("FRAKTKOD"), QStringLiteral("FNEV"),
                                     QT_TRANSLATE_NOOP("TB::RecordUses", "The item \"%1\""),
                                     documentLines(QStringLiteral("L.FTETELKOD = %T.FRAKTKOD")));
    // A pattern is named as its list shows it: by its remark, else by its customer.
    static const RecordUses patternUses(
        QStringLiteral("TBIZONYLATFEJ"), QStringLiteral("FAZONOSITO"), QStringLiteral("FMEGJEGYZES,FVEVONEV"),
        QT_TRANSLATE_NOOP("TB::RecordUses", "The invoice pattern \"%1\""),
        {{QStringLiteral("TAUTOBIZONYLAT U LEFT JOIN TPARTNEREK P ON P.FAZONOSITO = U.FSZLAVEVO"),
          QStringLiteral("U.FSZLAMINTA = %T.FAZONOSITO"), QStringLiteral("P.FNEV, U.FAZONOSITO"), QStringLiteral("U.FAZONOSITO"),
          [](const QSqlQuery& row, int at) {
              // The pattern has two name columns, so at is 2 here and points at P.FNEV. The left
              // join keeps a recurring definition whose partner row is gone; an inner join would
              // drop it and let its pattern be deleted.
              const QString customer = text(row, at);
              return customer.isEmpty()
                         ? translated(QT_TRANSLATE_NOOP("TB::RecordUses", "a recurring invoice whose customer no longer exists"))
                         : translated(QT_TRANSLATE_NOOP("TB::RecordUses", "the recurring invoice of partner \"%1\""))
                               .arg(customer);
          }}});
    // Item leaves the switch and shares the final return, which gives every path a value. A kind
    // added to the enum needs its own case, or it would get the item's uses.
    switch (kind) {
    case VatRate:
        return vatRate;
    case PaymentMethod:
        return paymentMethod;
    case Currency:
        return currency;
    case Group:
        return group;
    case GroupType:
        return groupType;
    case Storage:
        return storage;
    case Country:
        return country;
    case Partner:
        return partnerUses;
    case Pattern:
        return patternUses;
    case Item:
        break;
    }
    return itemUses;
}

QString RecordUses::deleteGuard() const
{
    // For a group type the result is " AND NOT EXISTS (SELECT 1 FROM TTORZS U WHERE U.FCSOPTIP =
    // TTIPUSOK.FAZONOSITO)". It starts with AND, so the DELETE must already have a condition, and
    // it must name its table without an alias. No values need binding.
    QString guard;
    for (const Use& use : uses) {
        // A copy, because replace() changes the string in place and the list is shared by all
        // callers.
        QString condition = use.condition;
        guard += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ") + use.from + QStringLiteral(" WHERE ") +
                 condition.replace(QStringLiteral("%T."), table + QLatin1Char('.')) + QLatin1Char(')');
    }
    return guard;
}

bool RecordUses::refusal(const QSqlDatabase& db, const QVariant& keyValue, QString& sentence, QString& error) const
{
    sentence.clear();
    error.clear();
    // The record's name: the first line of the first of its name columns that holds one.
    const QStringList names = nameColumn.split(QLatin1Char(','));
    // One select per use, stopping at the first that finds a row; later uses are not looked at, so
    // the sentence names one user even when there are several.
    for (const Use& use : uses) {
        QString condition = use.condition;
        condition.replace(QStringLiteral("%T."), QStringLiteral("R."));
        // For a group this reads "SELECT R.FNEV, U.FNEV FROM TCSOPORTOK R, TTIPUSOK U WHERE
        // R.FAZONOSITO = :KEY AND U.FCSOPORT = R.FAZONOSITO ORDER BY U.FNEV". The record's name
        // columns come first, so the use's columns begin at names.size(), the number handed to the
        // phrase.
        Statement select(db, QStringLiteral("SELECT R.") + names.join(QStringLiteral(", R.")) + QStringLiteral(", ") + use.shown +
                                 QStringLiteral(" FROM ") + table + QStringLiteral(" R, ") + use.from +
                                 QStringLiteral(" WHERE R.") + key + QStringLiteral(" = :KEY AND ") + condition +
                                 QStringLiteral(" ORDER BY ") + use.order);
        select.bind(QStringLiteral(":KEY"), keyValue);
        if (!select.exec(error))
            return false;
        if (select.next()) {
            QString name;
            for (int i = 0; i < names.size() && name.isEmpty(); ++i)
                name = text(select.sqlQuery(), i).section(QLatin1Char('\n'), 0, 0).trimmed();
            const QString record = QCoreApplication::translate(context, recordPhrase).arg(name);
            const QString user = use.phrase(select.sqlQuery(), int(names.size()));
            // Both texts go into a single arg() call: a "%2" inside a record's name then stays as
            // it is, where chained calls would take it for a marker.
            sentence = use.sentence ? translated(use.sentence).arg(record, user) : refusalText(record, user);
            return true;
        }
    }
    return true;
}

QString RecordUses::whyNotDeleted(const QSqlDatabase& db, const QVariant& keyValue) const
{
    // The database's error and the refusal come back through the same string, so the caller can
    // show either but not tell them apart. The text is also empty when the use that stopped the
    // delete has disappeared since.
    QString sentence, error;
    if (!refusal(db, keyValue, sentence, error))
        return error;
    return sentence;
}

QString RecordUses::refusalText(const QString& record, const QString& user)
{
    return translated(QT_TRANSLATE_NOOP("TB::RecordUses", "%1 is still in use: %2 uses it. Change that first, then delete it."))
        .arg(record, user);
}

} // namespace TB
