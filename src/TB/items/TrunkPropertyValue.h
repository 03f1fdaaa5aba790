#pragma once

#include "KM/TAbstractID.h"
#include "TB/items/TrunkProperty.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace TB {

// The value of one property of one article; its name is the article's storage code. An invalid
// value means that the property has none. In memory a value is a QString, int, double, QDate or
// QTime by the property's type.
class TrunkPropertyValue : public KM::TAbstractID<int, QString>
{
public:
    // The width of FSTRING, which holds a text value: its editor takes no more. The statements
    // of TTULAJERTEK are written out here, so no table description carries it.
    static constexpr int TextWidth = 1000;

    TrunkPropertyValue() : KM::TAbstractID<int, QString>(-1) {}
    TrunkPropertyValue(int id, const QString& storageCode, const TrunkProperty& property, const QVariant& value);
    TrunkPropertyValue(const TrunkPropertyValue& other) = default;
    TrunkPropertyValue& operator=(const TrunkPropertyValue& other) = default;

    TrunkProperty& property() { return definition; }
    const TrunkProperty& property() const { return definition; }
    TrunkProperty& setProperty(const TrunkProperty& property);
    QVariant& value() { return current; }
    const QVariant& value() const { return current; }
    void setValue(const QVariant& value) { current = value; }

    // True when the table holds this very value for the article of the storage code, as far
    // as the last load or committed save tells: saving it again would change nothing.
    bool isStoredAs(const QString& storageCode) const;
    // Remembers the value as stored for its article (after a load, or a committed save).
    void markStored();

    // Stores the value: updates the row of the article and property or inserts one; with no
    // value it deletes the row (no row to delete counts as success).
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& error);
    // Deletes the row of the article and property; false with an empty error text when there
    // was none.
    bool deleteFromDB(const QSqlDatabase& db, QString& error) const;

    // How a value of a type is kept in the table: FSTRING and FDOUBLE (a null QVariant for NULL).
    // Dates are "yyyy-MM-dd" and the seconds of their midnight in Hungary, whatever the machine's
    // time zone; times "HH:mm:ss"; doubles the shortest text that reads back the same.
    static QVariant storedText(int type, const QVariant& value);
    static QVariant storedNumber(int type, const QVariant& value);
    // The value of a type read back from the two columns; invalid for a type without values.
    static QVariant fromStored(int type, const QVariant& text, const QVariant& number);
    // The seconds since the epoch of the date's midnight in Hungary.
    static qint64 hungarianMidnight(const QDate& date);

private:
    TrunkProperty definition;
    QVariant current;
    // As stored for the article storedCode; an article that had no row has an invalid value.
    QVariant stored;
    QString storedCode;
};

// The values of one article: one entry per defined property, in the Hungarian order of the
// property names.
class TrunkPropertyValueList
{
public:
    explicit TrunkPropertyValueList(const QString& storageCode = QString()) : code(storageCode) {}
    TrunkPropertyValueList(const TrunkPropertyValueList& other) = default;
    TrunkPropertyValueList& operator=(const TrunkPropertyValueList& other) = default;

    // Rebuilds the entries from the definitions and the article's stored rows. A failed read
    // leaves no entries; of several rows of one property the oldest counts.
    void loadFromDB(const QString& storageCode, const QSqlDatabase& db);
    // The same, false with the database's text.
    bool load(const QString& storageCode, const QSqlDatabase& db, QString& error);

    QList<TrunkPropertyValue>& entries() { return values; }
    const QList<TrunkPropertyValue>& entries() const { return values; }
    QString storageCode() const { return code; }
    void setStorageCode(const QString& storageCode) { code = storageCode; }

private:
    QList<TrunkPropertyValue> values;
    QString code;
};

} // namespace TB
