/*
 * Converts typed property values to and from the columns FSTRING and FDOUBLE of TTULAJERTEK, and
 * loads, saves and deletes those rows. A list load reads the definitions first, matches the
 * article's rows to them, adds empty entries for properties without a row, sorts by name and marks
 * the result as stored. Later edits change only the current value, and isStoredAs tells whether a
 * save is needed. Saving and deleting leave the stored mark alone, so markStored has to follow
 * once the transaction is committed.
 */
#include "TB/items/TrunkPropertyValue.h"

#include "TB/foundation/Collation.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Statement.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QTimeZone>
#include <algorithm>

namespace TB {

namespace {
// Both formats have a fixed width with the largest unit first, so the texts sort like the values:
// "2024-02-01" comes after "2024-01-15". TrunkSearchQuery compares FSTRING on that basis, and
// fromStored parses dates with the same format, so a change would affect existing rows too.
const QString dateFormat = QStringLiteral("yyyy-MM-dd");
const QString timeFormat = QStringLiteral("HH:mm:ss");

// Dates are kept as the instant of their midnight in Hungary, so that every workstation reads
// the same date back whatever its own time zone.
const QTimeZone& hungary()
{
    static const QTimeZone zone("Europe/Budapest");
    return zone;
}

QVariant nullText() { return QVariant(QMetaType::fromType<QString>()); }

QVariant nullNumber() { return QVariant(QMetaType::fromType<double>()); }
}

TrunkPropertyValue::TrunkPropertyValue(int id, const QString& storageCode, const TrunkProperty& property, const QVariant& value)
    : KM::TAbstractID<int, QString>(id, storageCode), definition(property), current(value)
{
}

TrunkProperty& TrunkPropertyValue::setProperty(const TrunkProperty& property)
{
    definition = property;
    return definition;
}

// The storage code is part of the test: after an article gets a new code, its unchanged values
// count as not stored and are written under that code. Two missing values are equal without being
// compared.
bool TrunkPropertyValue::isStoredAs(const QString& storageCode) const
{
    return storedCode == storageCode && stored.isValid() == current.isValid() && (!current.isValid() || stored == current);
}

void TrunkPropertyValue::markStored()
{
    stored = current;
    storedCode = name;
}

// For 2024-01-15 Hungary is one hour ahead of UTC, so the result is 2024-01-14 23:00 UTC, or
// 1705273200.
qint64 TrunkPropertyValue::hungarianMidnight(const QDate& date)
{
    return QDateTime(date, QTime(0, 0), hungary()).toSecsSinceEpoch();
}

QVariant TrunkPropertyValue::storedText(int type, const QVariant& value)
{
    switch (type) {
    case TrunkProperty::Text:
        return value.toString();
    case TrunkProperty::Integer:
        return QString::number(value.toInt());
    case TrunkProperty::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case TrunkProperty::Date:
        return value.toDate().toString(dateFormat);
    case TrunkProperty::Time:
        return value.toTime().toString(timeFormat);
    default:
        return value.isValid() ? QVariant(value.toString()) : nullText();
    }
}

// Text and time values have no numeric form and leave FDOUBLE NULL; an integer 7 becomes 7.0,
// which lets the search compare integers and doubles in the same column.
QVariant TrunkPropertyValue::storedNumber(int type, const QVariant& value)
{
    switch (type) {
    case TrunkProperty::Integer:
        return double(value.toInt());
    case TrunkProperty::Double:
        return value.toDouble();
    case TrunkProperty::Date:
        return value.toDate().isValid() ? QVariant(double(hungarianMidnight(value.toDate()))) : nullNumber();
    default:
        return nullNumber();
    }
}

QVariant TrunkPropertyValue::fromStored(int type, const QVariant& text, const QVariant& number)
{
    switch (type) {
    case TrunkProperty::Text:
        return text.toString();
    case TrunkProperty::Integer:
        return text.toString().trimmed().toInt();
    case TrunkProperty::Double: {
        // The number is preferred; the text serves only rows whose FDOUBLE is NULL.
        if (!number.isNull())
            return number.toDouble();
        return text.toString().toDouble();
    }
    case TrunkProperty::Date: {
        const QDate date = QDate::fromString(text.toString().trimmed(), dateFormat);
        // The text names the calendar day directly. Only when it does not parse is the day worked
        // out from the seconds, in the Hungarian zone in which they were made.
        if (date.isValid())
            return date;
        return QDateTime::fromSecsSinceEpoch(qint64(number.toDouble()), hungary()).date();
    }
    case TrunkProperty::Time:
        // This format reads "HH:mm:ss" as written by storedText and also accepts fractions of a
        // second.
        return QTime::fromString(text.toString().trimmed(), Qt::ISODateWithMs);
    default:
        return QVariant();
    }
}

bool TrunkPropertyValue::saveToDB(const QSqlDatabase& db, const QString& userId, QString& error)
{
    error.clear();
    if (!current.isValid()) {
        // deleteFromDB also returns false when there was no row, so success is judged by the error
        // text alone.
        deleteFromDB(db, error);
        return error.isEmpty();
    }
    const int type = definition.type();
    // UPDATE and INSERT use the same six placeholders, so one binding routine serves both.
    const auto bindAll = [&](Statement& statement) {
        statement.bind(QStringLiteral(":RAKTKOD"), name)
            .bind(QStringLiteral(":TULAJDONSAG"), definition.getId())
            .bind(QStringLiteral(":STRING"), storedText(type, current))
            .bind(QStringLiteral(":DOUBLE"), storedNumber(type, current))
            .bind(QStringLiteral(":USERID"), userId)
            .bind(QStringLiteral(":IDO"), currentDateTime());
    };
    Statement update(db,
                     QStringLiteral("UPDATE TTULAJERTEK SET FSTRING = :STRING, FDOUBLE = :DOUBLE, FUSER = :USERID, FIDO = :IDO "
                                    "WHERE FRAKTKOD = :RAKTKOD AND FTULAJDONSAG = :TULAJDONSAG"));
    bindAll(update);
    if (!update.exec(error))
        return false;
    // A row of this article and property existed and now holds the value; only when none was hit
    // does the insert follow.
    if (update.rowsAffected() > 0)
        return true;

    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    const QString insertText = QStringLiteral("INSERT INTO TTULAJERTEK (FRAKTKOD, FTULAJDONSAG, FSTRING, FDOUBLE, FUSER, FIDO) "
                                              "VALUES (:RAKTKOD, :TULAJDONSAG, :STRING, :DOUBLE, :USERID, :IDO)");
    // A driver without a known kind gets the plain INSERT, and the entry then keeps the id it had.
    Statement insert(db, kind ? kind->insertReturning(insertText, QStringLiteral("FAZONOSITO")) : insertText);
    bindAll(insert);
    if (!insert.exec(error))
        return false;
    const QVariant newId = kind ? kind->newId(insert.sqlQuery()) : QVariant();
    if (newId.isValid() && !newId.isNull())
        setId(newId.toInt());
    return true;
}

bool TrunkPropertyValue::deleteFromDB(const QSqlDatabase& db, QString& error) const
{
    error.clear();
    Statement remove(db, QStringLiteral("DELETE FROM TTULAJERTEK WHERE FRAKTKOD = :RAKTKOD AND FTULAJDONSAG = :TULAJDONSAG"));
    remove.bind(QStringLiteral(":RAKTKOD"), name).bind(QStringLiteral(":TULAJDONSAG"), definition.getId());
    return remove.execChanging(error);
}

void TrunkPropertyValueList::loadFromDB(const QString& storageCode, const QSqlDatabase& db)
{
    QString error;
    load(storageCode, db, error);
}

bool TrunkPropertyValueList::load(const QString& storageCode, const QSqlDatabase& db, QString& error)
{
    // Emptied before anything is read, and filled again only at the very end, so a failure on the
    // way leaves no half-built list. The code is kept even then, which lets a later refresh ask
    // for the same article.
    values.clear();
    code = storageCode;
    TrunkPropertyList definitions;
    if (!definitions.load(db, error))
        return false;

    Statement select(db,
                     QStringLiteral("SELECT FAZONOSITO, FRAKTKOD, FTULAJDONSAG, FSTRING, FDOUBLE, FUSER, FIDO FROM TTULAJERTEK "
                                    "WHERE FRAKTKOD = :RAKTKOD ORDER BY FAZONOSITO"));
    select.bind(QStringLiteral(":RAKTKOD"), storageCode);
    if (!select.exec(error))
        return false;
    QList<TrunkPropertyValue> found;
    int highestId = 0;
    while (select.next()) {
        // A text key matches exactly, also where the database compares without case.
        if (select.value(1).toString() != storageCode)
            continue;
        const int propertyId = select.value(2).toInt();
        for (int i = 0; i < definitions.size(); ++i) {
            if (definitions.at(i).getId() != propertyId)
                continue;
            // Taking the definition out of the list has two effects: a further row of the same
            // property finds no match and is skipped, so the lowest id wins, and what remains
            // after the loop are the properties without a row. Rows whose definition was deleted
            // match nothing either.
            const TrunkProperty definition = definitions.takeAt(i);
            const int rowId = select.value(0).toInt();
            highestId = qMax(highestId, rowId);
            found.append(TrunkPropertyValue(rowId, storageCode, definition,
                                            TrunkPropertyValue::fromStored(definition.type(), select.value(3), select.value(4))));
            break;
        }
    }
    // Entries without a row get provisional ids above the highest one used: with rows 12 and 15
    // and two properties left over, they get 16 and 17. These ids are not reserved in the
    // database; an insert replaces them when it reports the new id.
    for (int i = 0; i < definitions.size(); ++i)
        found.append(TrunkPropertyValue(highestId + 1 + i, storageCode, definitions.at(i), QVariant()));

    const QCollator collator = hungarianCollator();
    std::stable_sort(found.begin(), found.end(), [&collator](const TrunkPropertyValue& a, const TrunkPropertyValue& b) {
        const int order = collator.compare(a.property().getName(), b.property().getName());
        // Names the collator treats as equal are ordered by property id, which keeps the order the
        // same from load to load.
        return order != 0 ? order < 0 : a.property().getId() < b.property().getId();
    });
    // The empty entries are marked as well, so a property the user never filled in does not count
    // as changed.
    for (TrunkPropertyValue& value : found)
        value.markStored();
    values = found;
    return true;
}

} // namespace TB
