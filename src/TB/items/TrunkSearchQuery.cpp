/*
 * Builds and runs the article search. The add methods each turn one filter into SQL text plus
 * bound values, and filters left empty by the user add nothing where an id or a bound is expected.
 * Conditions on the article go straight into the WHERE clause, while those on properties are
 * grouped by property and become EXISTS tests. statement and bindValues then produce matching text
 * and values, which run executes before it sorts the rows by Hungarian rules.
 */
#include "TB/items/TrunkSearchQuery.h"

#include "TB/foundation/Collation.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"
#include "TB/items/TrunkPropertyValue.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace TB {

namespace {
// run reads these columns by position and sorts by the one at Name, so a change of their order or
// number has to go along with ColumnCount and the column constants. The outer joins keep articles
// whose supplier, producer, type or VAT entry is missing. The group is reached through the type,
// not from the article itself.
const char* const selectText =
    "SELECT T1.FRAKTKOD AS RAKTKOD, T1.FRENDKOD AS RENDKOD, T1.FNEV AS NEV, PBE.FNEV AS BESZALLITO, PGY.FNEV AS GYARTO, "
    "CS.FNEV AS CSOPORT, T3.FNEV AS TIPUS, A1.FNEV AS AFA, T1.FDEFBESZAR AS BESZAR, T1.FDEFELADAR AS ELADAR, "
    "T1.FMINKESZLET AS MINKESZLET, T1.FBESZIDO AS BESZIDO, T1.FEGYSEG AS EGYSEG, T1.FITJ AS VTSZSZJ, T1.FIDO AS MODOSITVA, "
    "T1.FUSER AS FELHASZNALO FROM TTORZS T1 "
    "LEFT OUTER JOIN TPARTNEREK PBE ON PBE.FAZONOSITO = T1.FBESZALLITO "
    "LEFT OUTER JOIN TPARTNEREK PGY ON PGY.FAZONOSITO = T1.FGYARTO "
    "LEFT OUTER JOIN TTIPUSOK T3 ON T3.FAZONOSITO = T1.FCSOPTIP "
    "LEFT OUTER JOIN TCSOPORTOK CS ON CS.FAZONOSITO = T3.FCSOPORT "
    "LEFT OUTER JOIN TAFATIPUSOK A1 ON A1.FAZONOSITO = T1.FAFATIPUS";
}

TrunkSearchQuery::TrunkSearchQuery(const QSqlDatabase& db) : kind(DatabaseKind::of(db.driverName()))
{
    // The other methods use kind without testing it, so an unknown driver falls back to the first
    // kind.
    if (!kind)
        kind = &DatabaseKind::all().constFirst();
}

QString TrunkSearchQuery::bind(const QString& prefix, const QVariant& value)
{
    // The suffix is the number of values bound so far, which grows with each call and keeps the
    // names unique: a name prefix followed by a property prefix gives :PNEV0 and :PEXT1. The :PID
    // names are numbered separately in statement and bindValues, so PID must not be used as a
    // prefix here.
    const QString placeholder = QStringLiteral(":%1%2").arg(prefix).arg(values.size());
    values.insert(placeholder, value);
    return placeholder;
}

void TrunkSearchQuery::addPrefix(const QString& column, const QString& placeholder, const QString& text)
{
    const QString name = bind(placeholder, DatabaseKind::likePattern(text, DatabaseKind::Match::Prefix));
    conditions << kind->caseInsensitiveLike(column, name);
}

void TrunkSearchQuery::addId(const QString& column, const QString& placeholder, const QVariant& id)
{
    bool isNumber = false;
    const int value = id.toString().trimmed().toInt(&isNumber);
    // Without a readable number there is no condition, so an empty choice leaves the search
    // unrestricted; " 12 " counts as 12.
    if (!id.isValid() || !isNumber)
        return;
    conditions << column + QStringLiteral(" = ") + bind(placeholder, value);
}

void TrunkSearchQuery::addStorageCodePrefix(const QString& text)
{
    addPrefix(QStringLiteral("T1.FRAKTKOD"), QStringLiteral("PRAKTKOD"), text);
}

void TrunkSearchQuery::addOrderCodePrefix(const QString& text)
{
    addPrefix(QStringLiteral("T1.FRENDKOD"), QStringLiteral("PRENDKOD"), text);
}

void TrunkSearchQuery::addNamePrefix(const QString& text) { addPrefix(QStringLiteral("T1.FNEV"), QStringLiteral("PNEV"), text); }

void TrunkSearchQuery::addSupplier(const QVariant& partnerId)
{
    addId(QStringLiteral("T1.FBESZALLITO"), QStringLiteral("PBESZALLITO"), partnerId);
}

void TrunkSearchQuery::addProducer(const QVariant& partnerId)
{
    addId(QStringLiteral("T1.FGYARTO"), QStringLiteral("PGYARTO"), partnerId);
}

void TrunkSearchQuery::addGroup(const QVariant& groupId)
{
    // The group belongs to the joined type row, so once this filter is set, articles without a
    // type drop out because their T3.FCSOPORT is NULL.
    addId(QStringLiteral("T3.FCSOPORT"), QStringLiteral("PCSOPORT"), groupId);
}

void TrunkSearchQuery::addGroupType(const QVariant& groupTypeId)
{
    addId(QStringLiteral("T1.FCSOPTIP"), QStringLiteral("PCSOPTIP"), groupTypeId);
}

// Gathers the conditions of one property in one test. A lower bound of 10 and an upper bound of 20
// on the same property become two conditions of a single entry, in the order they were added.
void TrunkSearchQuery::addPropertyCondition(const TrunkProperty& property, const QString& condition)
{
    for (PropertyTest& test : propertyTests) {
        if (test.propertyId == property.getId()) {
            test.conditions << condition;
            return;
        }
    }
    propertyTests.append({property.getId(), {condition}});
}

// Compares the stored text whatever the type of the property, so the prefix of a date is matched
// against its "yyyy-MM-dd" form.
void TrunkSearchQuery::addPropertyPrefix(const TrunkProperty& property, const QString& text)
{
    const QString name = bind(QStringLiteral("PEXT"), DatabaseKind::likePattern(text, DatabaseKind::Match::Prefix));
    addPropertyCondition(property, kind->caseInsensitiveLike(QStringLiteral("TE.FSTRING"), name));
}

void TrunkSearchQuery::addPropertyBound(const TrunkProperty& property, const QString& comparison, const QVariant& value)
{
    // An empty field means no limit on this side, so a range may be open at either end.
    if (!value.isValid() || value.toString().trimmed().isEmpty())
        return;
    // Numbers compare as numbers; dates and times as their stored texts, whose fixed-width form
    // orders like the values and reads the same on every workstation.
    QString column;
    QVariant bound;
    switch (property.type()) {
    case TrunkProperty::Integer:
    case TrunkProperty::Double:
        column = QStringLiteral("TE.FDOUBLE");
        bound = TrunkPropertyValue::storedNumber(property.type(), value);
        break;
    case TrunkProperty::Date:
        // An invalid date would be stored as an empty text, which is no usable limit, so the bound
        // is left out.
        if (!value.toDate().isValid())
            return;
        column = QStringLiteral("TE.FSTRING");
        bound = TrunkPropertyValue::storedText(property.type(), value);
        break;
    case TrunkProperty::Time:
        if (!value.toTime().isValid())
            return;
        column = QStringLiteral("TE.FSTRING");
        bound = TrunkPropertyValue::storedText(property.type(), value);
        break;
    default:
        return;
    }
    // The value is bound only here, after the early returns, so no placeholder is registered that
    // the statement does not contain. A lower bound of 10 on an integer property, added first,
    // reads TE.FDOUBLE >= :PEXT0 with 10.0 bound.
    addPropertyCondition(property,
                         column + QLatin1Char(' ') + comparison + QLatin1Char(' ') + bind(QStringLiteral("PEXT"), bound));
}

void TrunkSearchQuery::addPropertyLowerBound(const TrunkProperty& property, const QVariant& value)
{
    addPropertyBound(property, QStringLiteral(">="), value);
}

void TrunkSearchQuery::addPropertyUpperBound(const TrunkProperty& property, const QVariant& value)
{
    addPropertyBound(property, QStringLiteral("<="), value);
}

QString TrunkSearchQuery::statement() const
{
    QStringList all = conditions;
    // One test per property: its bounds hold for the same value row, and several properties
    // each need a row of their own.
    int number = 0;
    for (const PropertyTest& test : propertyTests) {
        // The number is filled in before the conditions are appended, so a percent sign in them
        // cannot be taken for a place marker.
        all << QStringLiteral(
                   "EXISTS (SELECT 1 FROM TTULAJERTEK TE WHERE TE.FRAKTKOD = T1.FRAKTKOD AND TE.FTULAJDONSAG = :PID%1 AND ")
                       .arg(number++) +
                   test.conditions.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    QString sql = QLatin1String(selectText);
    // Without any filter the WHERE clause is left out and every article is listed.
    if (!all.isEmpty())
        sql += QStringLiteral(" WHERE ") + all.join(QStringLiteral(" AND "));
    return sql + QStringLiteral(" ORDER BY T1.FNEV, T1.FRAKTKOD");
}

// Must number the property tests exactly as statement does: both walk propertyTests from 0, so the
// first test's id belongs to :PID0. Neither changes the query, so it can be run again.
QMap<QString, QVariant> TrunkSearchQuery::bindValues() const
{
    QMap<QString, QVariant> all = values;
    int number = 0;
    for (const PropertyTest& test : propertyTests)
        all.insert(QStringLiteral(":PID%1").arg(number++), test.propertyId);
    return all;
}

bool TrunkSearchQuery::run(const QSqlDatabase& db, QList<QVariantList>& rows, QString& error) const
{
    // Cleared first, so a failed search returns no rows of an earlier one.
    rows.clear();
    Statement select(db, statement());
    const QMap<QString, QVariant> bound = bindValues();
    for (auto it = bound.cbegin(); it != bound.cend(); ++it)
        select.bind(it.key(), it.value());
    if (!select.exec(error))
        return false;
    while (select.next()) {
        QVariantList row;
        row.reserve(ColumnCount);
        for (int column = 0; column < ColumnCount; ++column)
            row << select.value(column);
        rows << row;
    }
    // The databases order names by collations of their own; the result reads the Hungarian way.
    const QCollator collator = hungarianCollator();
    // The sort is stable, so articles of the same name stay in the storage code order that the
    // statement's ORDER BY gave them.
    std::stable_sort(rows.begin(), rows.end(), [&collator](const QVariantList& a, const QVariantList& b) {
        return collator.compare(a.at(Name).toString(), b.at(Name).toString()) < 0;
    });
    return true;
}

} // namespace TB
