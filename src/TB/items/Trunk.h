#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/SqlTable.h"
#include "TB/items/TrunkPropertyValue.h"

#include <QByteArray>
#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVariant>

class QIODevice;

namespace TB {

// One article of the item master, keyed by its storage code (the id; the name is the article's
// name), with its picture and its property values. A value class: the item window hands a copy
// to whoever picked it.
class Trunk : public KM::TAbstractID<QString, QString>, public StampedRow
{
public:
    Trunk() = default;
    // The article of the storage code, as far as it could be read (empty when not).
    Trunk(const QString& storageCode, const QSqlDatabase& db);
    Trunk(const Trunk& other) = default;
    Trunk& operator=(const Trunk& other) = default;

    // Reads the article of the storage code and its property values. False with the database's
    // text on failure, false with an empty text when no article has the code; the record is then
    // unchanged. Without withImage the picture is neither read nor, later, written back.
    bool loadFromDB(const QString& storageCode, const QSqlDatabase& db, QString& error, bool withImage);
    // Updates the article's row or inserts it, then stores every property value that differs
    // from what the table holds. Runs inside the caller's transaction. Saving and deleting need
    // the logged-in user's right "Maintenance". An article changed or deleted on another
    // workstation since it was read is refused with a sentence (see SqlTable::versioned);
    // failure, when asked, receives the database's error.
    bool saveToDB(const QSqlDatabase& db, const QString& userId, QString& error, QSqlError* failure = nullptr);
    // Deletes the article, then every property value row of the storage code; false with an
    // empty text when there was no article, and with the sentence naming the user when an
    // unissued document or a pattern still uses it. Runs inside the caller's transaction.
    // failure, when asked, receives the database's error (a collision with a save on Firebird).
    bool deleteFromDB(const QSqlDatabase& db, QString& error, QSqlError* failure = nullptr);
    // After the caller committed a save: the values now count as stored.
    void markStored();
    // This article as stored, with what the user changed taken over from edited: the columns in
    // which edited differs from read (the article as it was read before the edit), the picture
    // when it was read, and the property values the user set.
    void takeEdits(const Trunk& read, const Trunk& edited);

    QString orderCode() const { return order; }
    void setOrderCode(const QString& value) { order = value; }
    int supplier() const { return supplierId; }
    void setSupplier(int id) { supplierId = id; }
    int producer() const { return producerId; }
    void setProducer(int id) { producerId = id; }
    int groupType() const { return groupTypeId; }
    void setGroupType(int id) { groupTypeId = id; }
    int vatRate() const { return vatId; }
    void setVatRate(int id) { vatId = id; }
    double purchasePrice() const { return purchase; }
    void setPurchasePrice(double value) { purchase = value; }
    double salesPrice() const { return sales; }
    void setSalesPrice(double value) { sales = value; }
    double minimumStock() const { return minimum; }
    void setMinimumStock(double value) { minimum = value; }
    int procurementDays() const { return procurement; }
    void setProcurementDays(int days) { procurement = days; }
    QString unit() const { return unitText; }
    void setUnit(const QString& value) { unitText = value; }
    QString statisticalCode() const { return statistical; }
    void setStatisticalCode(const QString& value) { statistical = value; }
    QString description() const { return descriptionText; }
    void setDescription(const QString& value) { descriptionText = value; }
    // Any non-zero stored number means yes; what is stored (also NULL, from before the column
    // was filled) stays until the answer changes.
    bool isIntermediatedService() const { return intermediated.toInt() != 0; }
    void setIntermediatedService(bool value)
    {
        if (value != isIntermediatedService())
            intermediated = value ? 1 : 0;
    }

    // The unchanged bytes of an image file; empty when there is none.
    QByteArray image() const { return picture; }
    void setImage(const QByteArray& bytes);
    // Whether the picture is known (a new record, a load with the picture, or set since): only
    // then does a save write it.
    bool hasImageLoaded() const { return imageKnown; }
    // Replaces the picture by the whole content of the device, kept byte for byte. A device that
    // cannot be read, or whose content is no image, leaves the picture as it was.
    bool loadImage(QIODevice* device);

    TrunkPropertyValueList& propertyValues() { return values; }
    const TrunkPropertyValueList& propertyValues() const { return values; }

    // The table with or without the picture column.
    static const SqlTable<Trunk>& table(bool withImage);

private:
    friend SqlTable<Trunk> describeTrunkTable(bool withImage);

    QString order;
    int supplierId = 0;
    int producerId = 0;
    int groupTypeId = 0;
    int vatId = 0;
    double purchase = 0.0;
    double sales = 0.0;
    double minimum = 0.0;
    int procurement = 0;
    QString unitText;
    QString statistical;
    QString descriptionText;
    QByteArray picture;
    bool imageKnown = true;
    QVariant intermediated = 0;
    TrunkPropertyValueList values;
};

} // namespace TB

Q_DECLARE_METATYPE(TB::Trunk)
