/*
 * Maps an article to its TTORZS row and loads, saves, merges and deletes it together with its
 * property values. The picture travels only on request: imageKnown tells whether the object holds
 * the stored one, and a save leaves the picture column out when it does not. Saving and deleting
 * take several statements and open no transaction, so the caller has to hold one and roll it back
 * on false. After the commit the caller calls markStored, since the save itself does not mark the
 * property values as stored.
 */
#include "TB/items/Trunk.h"

#include "TB/foundation/RecordUses.h"
#include "TB/foundation/References.h"
#include "TB/foundation/Statement.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QLoggingCategory>

namespace TB {

namespace {
// The category starts at info level, so the qCDebug lines about image sizes stay silent until a
// logging rule turns them on.
Q_LOGGING_CATEGORY(trunkLog, "tb.items", QtInfoMsg)
}

SqlTable<Trunk> describeTrunkTable(bool withImage)
{
    auto table = SqlTable<Trunk>(QStringLiteral("TTORZS"))
                     .givenKey(QStringLiteral("FRAKTKOD"), &Trunk::getId, &Trunk::setId)
                     .column(QStringLiteral("FRENDKOD"), &Trunk::orderCode, &Trunk::setOrderCode)
                     .column(QStringLiteral("FNEV"), &Trunk::getName, &Trunk::setName)
                     .column(QStringLiteral("FBESZALLITO"), &Trunk::supplier, &Trunk::setSupplier)
                     .column(QStringLiteral("FGYARTO"), &Trunk::producer, &Trunk::setProducer)
                     .column(QStringLiteral("FCSOPTIP"), &Trunk::groupType, &Trunk::setGroupType)
                     .column(QStringLiteral("FAFATIPUS"), &Trunk::vatRate, &Trunk::setVatRate)
                     .column(QStringLiteral("FDEFBESZAR"), &Trunk::purchasePrice, &Trunk::setPurchasePrice)
                     .column(QStringLiteral("FDEFELADAR"), &Trunk::salesPrice, &Trunk::setSalesPrice)
                     .column(QStringLiteral("FMINKESZLET"), &Trunk::minimumStock, &Trunk::setMinimumStock)
                     .column(QStringLiteral("FBESZIDO"), &Trunk::procurementDays, &Trunk::setProcurementDays)
                     .column(QStringLiteral("FEGYSEG"), &Trunk::unit, &Trunk::setUnit)
                     .column(QStringLiteral("FITJ"), &Trunk::statisticalCode, &Trunk::setStatisticalCode)
                     .column(QStringLiteral("FLEIRAS"), &Trunk::description, &Trunk::setDescription)
                     .column(
                         QStringLiteral("FKOZVSZOLGALTATAS"), [](const Trunk& t) { return t.intermediated; },
                         [](Trunk& t, const QVariant& v) { t.intermediated = v; });
    // The two descriptions differ only in this column. Its setter goes through setImage, so
    // reading a row with it also sets imageKnown.
    if (withImage) {
        table.column(
            QStringLiteral("FIMAGE"), [](const Trunk& t) { return QVariant(t.image()); },
            [](Trunk& t, const QVariant& v) { t.setImage(v.toByteArray()); });
    }
    return table
        .widths({{"FRAKTKOD", 50},
                 {"FRENDKOD", 50},
                 {"FNEV", 200, QT_TRANSLATE_NOOP("Basic", "Name")},
                 {"FEGYSEG", 50},
                 {"FITJ", 50},
                 {"FLEIRAS", 1000, QT_TRANSLATE_NOOP("Basic", "Description")}})
        .editorWidths({{"FLEIRAS", 255}})
        .versioned();
}

// Both descriptions are built on the first call, whichever is asked for, and live until the
// program ends, so the reference may be kept.
const SqlTable<Trunk>& Trunk::table(bool withImage)
{
    static const SqlTable<Trunk> withPicture = describeTrunkTable(true);
    static const SqlTable<Trunk> withoutPicture = describeTrunkTable(false);
    return withImage ? withPicture : withoutPicture;
}

// The article is read without its picture. When the load fails, the object stays a default article
// with no code, and the reason is not passed on; a caller that needs it uses loadFromDB.
Trunk::Trunk(const QString& storageCode, const QSqlDatabase& db)
{
    QString error;
    loadFromDB(storageCode, db, error, false);
}

// Empty bytes count as known too: the next save then writes the picture column and empties it.
void Trunk::setImage(const QByteArray& bytes)
{
    picture = bytes;
    imageKnown = true;
}

// Everything is read into a separate object that replaces this one at the end, so a failed load of
// the row leaves the article as it was.
bool Trunk::loadFromDB(const QString& storageCode, const QSqlDatabase& db, QString& error, bool withImage)
{
    error.clear();
    Trunk loaded;
    loaded.setId(storageCode);
    // The picture already held is carried over, as the whole object is replaced below.
    if (!withImage)
        loaded.picture = picture;
    if (!table(withImage).load(db, loaded, error))
        return false;
    // Without the picture this becomes false even though an old one was carried over. That one may
    // be outdated, and a save must not write it over the stored one.
    loaded.imageKnown = withImage;
    if (withImage)
        qCDebug(trunkLog) << "Trunk -> Image size (from DB) =" << loaded.picture.size();
    // A failed read of the values leaves the article without values, which then stay untouched.
    loaded.values.loadFromDB(loaded.getId(), db);
    *this = loaded;
    return true;
}

bool Trunk::saveToDB(const QSqlDatabase& db, const QString& userId, QString& error, QSqlError* failure)
{
    error.clear();
    if (!currentUserHas(User::RIGHT_MAINTENANCE, error))
        return false;
    if (imageKnown)
        qCDebug(trunkLog) << "Trunk -> Image size (bind: insert, save) =" << picture.size();
    // What the article points at is held until the caller's transaction ends, so that none of it
    // is deleted under it; one deleted already refuses the save, unless the stored article holds
    // it from before (the user did not touch it).
    const auto chosen = [this](const char* text) { return QCoreApplication::translate("TB::Trunk", text).arg(getName()); };
    // Names the stored row and column that the chosen id is compared with. An article stored with
    // VAT rate 5 can still be saved after rate 5 was deleted, while one switched to 5 just now is
    // refused. The picture does not affect the table's name or key, so table(false) serves.
    const auto stored = [this](const char* column) {
        return References::StoredAs{table(false).name(), table(false).keyName(), id, QLatin1String(column)};
    };
    References pointedAt;
    pointedAt
        .require(References::vatRate, vatId,
                 chosen(QT_TRANSLATE_NOOP("TB::Trunk", "The VAT rate chosen for the item \"%1\" was deleted on another "
                                                       "workstation, so the item was not saved. Choose another VAT rate.")),
                 stored("FAFATIPUS"))
        .require(References::groupType, groupTypeId,
                 chosen(QT_TRANSLATE_NOOP("TB::Trunk", "The group type chosen for the item \"%1\" was deleted on another "
                                                       "workstation, so the item was not saved. Choose another group type.")),
                 stored("FCSOPTIP"))
        .require(References::partner, supplierId,
                 chosen(QT_TRANSLATE_NOOP("TB::Trunk", "The supplier chosen for the item \"%1\" was deleted on another "
                                                       "workstation, so the item was not saved. Choose another supplier.")),
                 stored("FBESZALLITO"))
        .require(References::partner, producerId,
                 chosen(QT_TRANSLATE_NOOP("TB::Trunk", "The producer chosen for the item \"%1\" was deleted on another "
                                                       "workstation, so the item was not saved. Choose another producer.")),
                 stored("FGYARTO"));
    // Runs before the article is written, so that a refusal here leaves nothing to undo.
    if (!pointedAt.check(db, error, failure))
        return false;
    // An article read from the table is updated while nobody changed it since; one changed or
    // deleted meanwhile is refused, and a new code is inserted.
    if (!table(imageKnown).save(db, *this, userId, error, failure))
        return false;
    // The entries are saved as copies: they count as stored only once the caller has committed.
    for (const TrunkPropertyValue& entry : std::as_const(values.entries())) {
        // The test takes the code the article has now: an entry stored under another code does not
        // pass for stored and is written for this one.
        if (entry.isStoredAs(id))
            continue;
        TrunkPropertyValue copy(entry);
        // The name of a property value is the article's code, which ties the copy to the article
        // just saved.
        copy.setName(id);
        if (!copy.saveToDB(db, userId, error))
            return false;
    }
    return true;
}

// To be called only after the commit. Called before a transaction that is then rolled back, it
// would make the next saveToDB skip entries that never reached the database.
void Trunk::markStored()
{
    values.setStorageCode(id);
    for (TrunkPropertyValue& entry : values.entries()) {
        entry.setName(id);
        entry.markStored();
    }
}

// Brings the user's changes into this article: read is what the editing started from, edited is
// what it ended with.
void Trunk::takeEdits(const Trunk& read, const Trunk& edited)
{
    // The picture takes part only when both articles hold it; otherwise one that was merely not
    // loaded could pass for a change.
    table(edited.imageKnown && imageKnown).takeEdits(read, edited, *this);
    for (const TrunkPropertyValue& changed : std::as_const(edited.values.entries())) {
        // What is not stored under the edited article's code is taken as changed by the user. If
        // property 7 was set to "red", the entry of property 7 here becomes "red" and the others
        // keep their values. When this article has no entry for property 7, none is added.
        if (changed.isStoredAs(edited.id))
            continue;
        for (TrunkPropertyValue& entry : values.entries())
            if (entry.property().getId() == changed.property().getId())
                entry.setValue(changed.value());
    }
}

bool Trunk::deleteFromDB(const QSqlDatabase& db, QString& error, QSqlError* failure)
{
    error.clear();
    if (!currentUserHas(User::RIGHT_MAINTENANCE, error))
        return false;
    // An article that an unissued document or a pattern still uses stays, checked by the
    // delete itself; the sentence names the user.
    const RecordUses& uses = RecordUses::of(RecordUses::Item);
    if (!References::holdForDelete(db, table(false).name(), table(false).keyName(), id, error, failure))
        return false;
    // False with an empty error is no database failure: the delete did not take the row, for
    // instance because the guard found a use. Only then is the reason looked up, so a database
    // error keeps its own text.
    if (!table(false).remove(db, *this, error, failure, uses.deleteGuard())) {
        if (error.isEmpty())
            error = uses.whyNotDeleted(db, id);
        return false;
    }
    // Also the values of properties whose definition is gone: nothing may outlive the article.
    Statement values(db, QStringLiteral("DELETE FROM TTULAJERTEK WHERE FRAKTKOD = :RAKTKOD"));
    // Deletes by the article's code, not through the entries in memory; the local statement hides
    // the member of the same name. The article's row is already gone here, so a failure has to be
    // rolled back by the caller.
    values.bind(QStringLiteral(":RAKTKOD"), id);
    return values.exec(error);
}

bool Trunk::loadImage(QIODevice* device)
{
    // A closed device is opened here and not closed again; null and a device that cannot be read
    // are refused.
    if (!device || !(device->isOpen() || device->open(QIODevice::ReadOnly)) || !device->isReadable())
        return false;
    // Reads from the current position to the end, so a device that is already open has to stand at
    // the start of the picture.
    const QByteArray bytes = device->readAll();
    QImage decoded;
    // Decoding only proves that the bytes are a picture Qt can read. The bytes are kept as they
    // came, not encoded again, and a file that fails the test leaves the present picture and
    // imageKnown alone.
    if (bytes.isEmpty() || !decoded.loadFromData(bytes))
        return false;
    setImage(bytes);
    qCDebug(trunkLog) << "Trunk -> Image size (from file) =" << picture.size();
    return true;
}

} // namespace TB
