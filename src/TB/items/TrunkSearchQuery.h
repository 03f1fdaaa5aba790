#pragma once

#include "TB/items/TrunkProperty.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace TB {

struct DatabaseKind;

// The search of the item master. Every condition added narrows the result; every value is bound,
// user text in LIKE patterns is taken literally and names and codes match without regard to case.
// Articles whose supplier, producer, group type, group or VAT rate is gone are still found, with
// an empty name in that column. The conditions on one property test one value row together.
class TrunkSearchQuery
{
public:
    // The result columns, in this order.
    enum Column {
        StorageCode,
        OrderCode,
        Name,
        Supplier,
        Producer,
        Group,
        GroupType,
        Vat,
        PurchasePrice,
        SalesPrice,
        MinimumStock,
        ProcurementDays,
        Unit,
        StatisticalCode,
        Modified,
        ModifiedBy,
        ColumnCount
    };

    explicit TrunkSearchQuery(const QSqlDatabase& db);

    // The code or name begins with the text.
    void addStorageCodePrefix(const QString& text);
    void addOrderCodePrefix(const QString& text);
    void addNamePrefix(const QString& text);
    // The id chosen in a list; no id (invalid or empty) adds no condition.
    void addSupplier(const QVariant& partnerId);
    void addProducer(const QVariant& partnerId);
    void addGroup(const QVariant& groupId);
    void addGroupType(const QVariant& groupTypeId);
    // A text property begins with the text.
    void addPropertyPrefix(const TrunkProperty& property, const QString& text);
    // A number, date or time property lies at or above / at or below the value.
    void addPropertyLowerBound(const TrunkProperty& property, const QVariant& value);
    void addPropertyUpperBound(const TrunkProperty& property, const QVariant& value);

    QString statement() const;
    // Placeholder to value, for every placeholder of the statement.
    QMap<QString, QVariant> bindValues() const;

    // Runs the search: one list of ColumnCount values per article, in name order.
    bool run(const QSqlDatabase& db, QList<QVariantList>& rows, QString& error) const;

private:
    struct PropertyTest
    {
        int propertyId;
        QStringList conditions;
    };

    void addPrefix(const QString& column, const QString& placeholder, const QString& text);
    void addId(const QString& column, const QString& placeholder, const QVariant& id);
    void addPropertyCondition(const TrunkProperty& property, const QString& condition);
    void addPropertyBound(const TrunkProperty& property, const QString& comparison, const QVariant& value);
    QString bind(const QString& prefix, const QVariant& value);

    const DatabaseKind* kind;
    QStringList conditions;
    QList<PropertyTest> propertyTests;
    QMap<QString, QVariant> values;
};

} // namespace TB
