/*
 * Checks that an article keeps its data when it is saved, loaded, copied and deleted. The methods
 * that need a database get a driver from their _data partner and must call Items::useDatabase
 * before the first save. They then build a Trunk with article(), write it with save() and read it
 * back with load(). Where the stored form itself matters, plain SQL through Items::value,
 * Items::rows and Items::exec goes past Trunk, to inspect a row or to prepare one.
 * copiesAreIndependent works in memory alone.
 */
#include "TestRegistry.h"

#include "ItemsFixture.h"
#include "TB/foundation/MessageService.h"
#include "TB/items/Trunk.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryFile>
#include <QtTest>

using TB::Trunk;
using TB::TrunkPropertyValue;

namespace {
// Passed to each save and to Items::actAs, and expected again in the FUSER column, so the literals
// "anna" in the expected rows must change with it.
const QString user = QStringLiteral("anna");

// Fills an article in memory without storing it. The order code is derived from the storage code,
// so "A" gives "A-R", which copiesAreIndependent relies on.
Trunk article(const QString& code, const QString& name)
{
    Trunk trunk;
    trunk.setId(code);
    trunk.setName(name);
    trunk.setOrderCode(code + QStringLiteral("-R"));
    trunk.setUnit(QStringLiteral("db"));
    trunk.setStatisticalCode(QStringLiteral("8471"));
    return trunk;
}

// Logs the error text before returning, because a failed QVERIFY(save(...)) would show no more
// than the expression.
bool save(Trunk& trunk)
{
    QString error;
    const bool saved = trunk.saveToDB(Items::db(), user, error);
    if (!saved)
        qWarning() << "save:" << error;
    return saved;
}

// A failed load is logged and the trunk is returned all the same, so callers notice it through the
// fields they compare.
Trunk load(const QString& code, bool withImage = true)
{
    Trunk trunk;
    QString error;
    if (!trunk.loadFromDB(code, Items::db(), error, withImage))
        qWarning() << "load:" << code << error;
    return trunk;
}

// A picture of more than a mebibyte whose bytes hold many NULs: an uncompressed BMP.
QByteArray bigPicture()
{
    // Three bytes a pixel make 1920 bytes a row, and 600 rows make 1,152,000 bytes, which is above
    // the 1,048,576 of a mebibyte even before the BMP header.
    QImage image(640, 600, QImage::Format_RGB888);
    // Black pixels are stored as zero bytes, which is where the many NULs come from.
    image.fill(Qt::black);
    // Scattered red pixels keep the content from being uniform, so shifted bytes would show. The
    // modulo keeps the row inside the image, which is wider than it is high: column 602 lands in
    // row 2.
    for (int x = 0; x < image.width(); x += 7)
        image.setPixelColor(x, x % image.height(), Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Reads the column directly, so a comparison sees what the table holds and not what Trunk makes of
// it.
QByteArray storedImage(const QString& code)
{
    return Items::value(QStringLiteral("SELECT FIMAGE FROM TTORZS WHERE FRAKTKOD = ?"), {code}).toByteArray();
}
}

// The article record: its row, its picture and what it does with its property values.
class ItemRecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around every data row, so each row starts with the same clock
    // and user.
    void init()
    {
        TB::setSeam(&TB::Seams::clock, [] { return Items::stampTime(); });
        Items::actAs(user, QStringLiteral("Maintenance"));
    }
    // Undoes init even when a check has failed, so neither the clock nor the user leaks into the
    // next test.
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::clock);
        Items::actAs(QString(), QString());
    }

    // Qt Test calls the method with the _data suffix first and then runs its partner once for each
    // row added there.
    void pricesSurviveSaveAndLoad_data() { addDriverRows(); }
    void pricesSurviveSaveAndLoad()
    {
        QFETCH(QString, driver);
        // A false result ends the row here, before anything is written or compared.
        if (!Items::useDatabase(driver))
            return;
        // These values expose a detour through short text: with six significant digits 1234567.89
        // would become 1.23457e+06. QCOMPARE allows doubles a relative difference of about 1e-12,
        // while a lost hundredth in 999999999.99 is about 1e-11 and still fails.
        const QList<double> prices{0.1, 123456.78, 1234567.89, 999999999.99};
        for (int i = 0; i < prices.size(); ++i) {
            Trunk trunk = article(QStringLiteral("P%1").arg(i), QStringLiteral("Price %1").arg(i));
            trunk.setPurchasePrice(prices.at(i));
            trunk.setSalesPrice(prices.at(i));
            trunk.setMinimumStock(prices.at(i));
            QVERIFY(save(trunk));
        }
        // Reading starts after all four articles are stored, so a save that touched a neighbour's
        // row would be noticed as well.
        for (int i = 0; i < prices.size(); ++i) {
            Trunk loaded = load(QStringLiteral("P%1").arg(i));
            QCOMPARE(loaded.purchasePrice(), prices.at(i));
            QCOMPARE(loaded.salesPrice(), prices.at(i));
            QCOMPARE(loaded.minimumStock(), prices.at(i));
            // Loaded and saved again, the stored numbers stay what they were.
            QVERIFY(save(loaded));
            QCOMPARE(
                Items::value(QStringLiteral("SELECT FDEFELADAR FROM TTORZS WHERE FRAKTKOD = ?"), {loaded.getId()}).toDouble(),
                prices.at(i));
        }
    }

    void everyFieldRoundTrips_data() { addDriverRows(); }
    void everyFieldRoundTrips()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        // The code is also the key that load() searches by, so its accents have to survive as a
        // bound value and not just as text to display.
        Trunk trunk = article(QStringLiteral("ÁRVÍZ-1"), QStringLiteral("Árvíztűrő tükörfúrógép"));
        // What the article points at is stored: a save refuses a reference to nothing.
        const int supplier = Items::partner(QStringLiteral("Szállító Kft"), 1);
        // Supplier and producer are separate partners, so their two references cannot be swapped
        // unnoticed.
        const int producer = Items::partner(QStringLiteral("Gyártó Zrt"), 0);
        const int type = Items::groupType(QStringLiteral("Fúrók"), Items::group(QStringLiteral("Áruk")));
        const int rate = Items::vat(QStringLiteral("27%"), 27.0);
        trunk.setSupplier(supplier);
        trunk.setProducer(producer);
        trunk.setGroupType(type);
        trunk.setVatRate(rate);
        trunk.setProcurementDays(30);
        trunk.setDescription(QStringLiteral("Első sor\nmásodik sor"));
        trunk.setIntermediatedService(true);
        QVERIFY(save(trunk));
        const Trunk loaded = load(trunk.getId());
        QCOMPARE(loaded.getId(), trunk.getId());
        QCOMPARE(loaded.getName(), trunk.getName());
        QCOMPARE(loaded.orderCode(), trunk.orderCode());
        QCOMPARE(loaded.supplier(), supplier);
        QCOMPARE(loaded.producer(), producer);
        QCOMPARE(loaded.groupType(), type);
        QCOMPARE(loaded.vatRate(), rate);
        QCOMPARE(loaded.procurementDays(), 30);
        QCOMPARE(loaded.unit(), trunk.unit());
        QCOMPARE(loaded.statisticalCode(), trunk.statisticalCode());
        QCOMPARE(loaded.description(), trunk.description());
        QVERIFY(loaded.isIntermediatedService());
        // The query needs no WHERE because one article is stored so far. Items::rows gives one
        // string per row with the columns joined by a bar, here the flag as 1 and the saving user.
        QCOMPARE(Items::rows(QStringLiteral("SELECT FKOZVSZOLGALTATAS, FUSER FROM TTORZS")),
                 QStringList{QStringLiteral("1|anna")});

        // The storage code is the row's identity: saved under another code it is a second article.
        Trunk second(loaded);
        second.setId(QStringLiteral("ÁRVÍZ-2"));
        QVERIFY(save(second));
        // Two rows show that the changed code inserted a new article and did not rename the first.
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTORZS")).toInt(), 2);
    }

    void missingArticle_data() { addDriverRows(); }
    // An article that is not there is no database error: both calls answer false and leave the
    // error text empty, which lets a caller tell absence from failure.
    void missingArticle()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        Trunk trunk = article(QStringLiteral("KEEP"), QStringLiteral("Kept"));
        // The old text is there on purpose: an empty string afterwards proves that the call
        // cleared it. The same is done before the delete.
        QString error = QStringLiteral("old");
        QVERIFY(!trunk.loadFromDB(QStringLiteral("NONE"), Items::db(), error, true));
        QVERIFY(error.isEmpty());
        // A load that finds nothing must leave the fields of the object as they were.
        QCOMPARE(trunk.getName(), QStringLiteral("Kept"));
        error = QStringLiteral("old");
        // The article was built in memory and not saved, so there is no row to delete.
        QVERIFY(!trunk.deleteFromDB(Items::db(), error));
        QVERIFY(error.isEmpty());
    }

    void pictureKeepsItsBytes_data() { addDriverRows(); }
    void pictureKeepsItsBytes()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        const QByteArray picture = bigPicture();
        // This and the next check guard the sample itself: a small picture, or one without NULs,
        // would let truncation at a size limit or at the first zero byte pass.
        QVERIFY(picture.size() > 1024 * 1024);
        QVERIFY(picture.count('\0') > 1000);
        QTemporaryFile file;
        QVERIFY(file.open());
        file.write(picture);
        // Closing flushes the bytes so that the second handle can read them. The temporary file
        // stays on disk until its object is destroyed.
        file.close();

        Trunk trunk = article(QStringLiteral("PIC"), QStringLiteral("Picture"));
        QFile reread(file.fileName());
        // The device is handed over unopened, so opening it is left to loadImage.
        QVERIFY(trunk.loadImage(&reread));
        QVERIFY(save(trunk));
        // Equality with the original bytes means that the picture is stored as read, without being
        // decoded and encoded again.
        QCOMPARE(storedImage(QStringLiteral("PIC")), picture);
        QCOMPARE(load(QStringLiteral("PIC")).image(), picture);

        // A file that is no picture is refused and the old picture stays.
        QBuffer text;
        // The explicit length keeps the bytes behind the embedded NUL: 21 characters of text,
        // three control bytes and the literal's own terminator make 25.
        text.setData("this is not a picture\0\1\2", 25);
        QVERIFY(!trunk.loadImage(&text));
        QCOMPARE(trunk.image(), picture);
        QFile missing(file.fileName() + QStringLiteral(".missing"));
        QVERIFY(!trunk.loadImage(&missing));
        QCOMPARE(trunk.image(), picture);
    }

    void articleLoadedWithoutPictureKeepsIt_data() { addDriverRows(); }
    void articleLoadedWithoutPictureKeepsIt()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        Trunk trunk = article(QStringLiteral("IMG"), QStringLiteral("With picture"));
        // The first 5000 bytes are enough, because here the bytes are compared and not decoded as
        // a picture.
        trunk.setImage(bigPicture().left(5000));
        QVERIFY(save(trunk));

        Trunk withoutPicture = load(QStringLiteral("IMG"), false);
        // An image that was not loaded and an empty image both read as empty bytes. hasImageLoaded
        // tells them apart, and the save below depends on that difference.
        QVERIFY(!withoutPicture.hasImageLoaded());
        QVERIFY(withoutPicture.image().isEmpty());
        withoutPicture.setName(QStringLiteral("Renamed"));
        QVERIFY(save(withoutPicture));
        // Had the save written the empty image() of the partly loaded article, the stored picture
        // would be gone after a mere renaming.
        QCOMPARE(storedImage(QStringLiteral("IMG")), trunk.image());
        QCOMPARE(load(QStringLiteral("IMG")).getName(), QStringLiteral("Renamed"));

        // Cleared on purpose, the picture goes.
        Trunk cleared = load(QStringLiteral("IMG"));
        // Here the picture was loaded first, so the same empty value now counts as a removal.
        cleared.setImage(QByteArray());
        QVERIFY(save(cleared));
        QVERIFY(storedImage(QStringLiteral("IMG")).isEmpty());
    }

    void deletingRemovesEveryValueRow_data() { addDriverRows(); }
    void deletingRemovesEveryValueRow()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        const int colour = Items::property(QStringLiteral("Szín"), 1);
        Trunk first = article(QStringLiteral("DEL"), QStringLiteral("Deleted"));
        Trunk other = article(QStringLiteral("OTHER"), QStringLiteral("Stays"));
        QVERIFY(save(first));
        QVERIFY(save(other));
        // The rows are written by plain SQL, since one of them belongs to a property id without a
        // definition. A delete that walked only over known properties would leave that row behind.
        const QString insertValue = QStringLiteral("INSERT INTO TTULAJERTEK (FRAKTKOD, FTULAJDONSAG, FSTRING) VALUES (?, ?, ?)");
        QVERIFY(Items::exec(insertValue, {QStringLiteral("DEL"), colour, QStringLiteral("piros")}));
        // A value of a property whose definition is gone.
        QVERIFY(Items::exec(insertValue, {QStringLiteral("DEL"), colour + 1000, QStringLiteral("orphan")}));
        QVERIFY(Items::exec(insertValue, {QStringLiteral("OTHER"), colour, QStringLiteral("kék")}));

        Trunk loaded = load(QStringLiteral("DEL"));
        QString error;
        QVERIFY(loaded.deleteFromDB(Items::db(), error));
        // The surviving row has the same property as a deleted one, so the delete must go by
        // article code.
        QCOMPARE(Items::rows(QStringLiteral("SELECT FRAKTKOD, FSTRING FROM TTULAJERTEK")),
                 QStringList{QStringLiteral("OTHER|kék")});
        QCOMPARE(Items::rows(QStringLiteral("SELECT FRAKTKOD FROM TTORZS")), QStringList{QStringLiteral("OTHER")});
    }

    void savingWithoutEditsChangesNoValue_data() { addDriverRows(); }
    void savingWithoutEditsChangesNoValue()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        const int colour = Items::property(QStringLiteral("Szín"), 1);
        const int retired = Items::property(QStringLiteral("Régi"), 0);
        const int weight = Items::property(QStringLiteral("Súly"), 3);
        Trunk trunk = article(QStringLiteral("SAME"), QStringLiteral("Same"));
        QVERIFY(save(trunk));
        // The user "old" marks the rows: a row that is rewritten would carry "anna" instead and
        // differ from the snapshot.
        const QString insertValue =
            QStringLiteral("INSERT INTO TTULAJERTEK (FRAKTKOD, FTULAJDONSAG, FSTRING, FDOUBLE, FUSER) VALUES (?, ?, ?, ?, ?)");
        QVERIFY(Items::exec(insertValue,
                            {QStringLiteral("SAME"), colour, QStringLiteral("zöld"), QVariant(), QStringLiteral("old")}));
        // A property now of no type, and a double written with more digits than the grid shows.
        QVERIFY(Items::exec(insertValue,
                            {QStringLiteral("SAME"), retired, QStringLiteral("kept"), QVariant(), QStringLiteral("old")}));
        QVERIFY(Items::exec(insertValue,
                            {QStringLiteral("SAME"), weight, QStringLiteral("1.23456"), 1.23456, QStringLiteral("old")}));
        const QString allValues =
            QStringLiteral("SELECT FTULAJDONSAG, FSTRING, FDOUBLE, FUSER FROM TTULAJERTEK ORDER BY FTULAJDONSAG");
        const QStringList before = Items::rows(allValues);

        Trunk loaded = load(QStringLiteral("SAME"));
        // The value of the property without a type has to be loaded too, along with the other two.
        QCOMPARE(loaded.propertyValues().entries().size(), 3);
        QVERIFY(save(loaded));
        QCOMPARE(Items::rows(allValues), before);

        // A changed value is written, with the saving user; a cleared one loses its row.
        for (TrunkPropertyValue& entry : loaded.propertyValues().entries()) {
            if (entry.property().getId() == colour)
                entry.setValue(QStringLiteral("fekete"));
            if (entry.property().getId() == weight)
                entry.setValue(QVariant());
        }
        QVERIFY(save(loaded));
        // The empty third column is the NULL FDOUBLE of a text value. The weight row is gone, and
        // the untouched row still shows "old" although its neighbours changed.
        QCOMPARE(Items::rows(allValues),
                 (QStringList{QStringLiteral("%1|fekete||anna").arg(colour), QStringLiteral("%1|kept||old").arg(retired)}));
    }

    // An article saved unchanged keeps the flag as stored; a changed answer is written as 0 or 1.
    void intermediatedServiceKeptAsStored_data()
    {
        QTest::addColumn<QString>("driver");
        // A QVariant column can carry both NULL and a number. NULL is to be read as no, and 7 as
        // yes.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("yes");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" NULL"))) << driver << QVariant() << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" 7"))) << driver << QVariant(7) << true;
        }
    }
    void intermediatedServiceKeptAsStored()
    {
        QFETCH(QString, driver);
        QFETCH(QVariant, stored);
        QFETCH(bool, yes);
        if (!Items::useDatabase(driver))
            return;
        // Plain SQL is used because the setter takes a yes or no and could not produce NULL or 7.
        QVERIFY(Items::exec(QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FKOZVSZOLGALTATAS) VALUES (?, ?, ?)"),
                            {QStringLiteral("FLAG"), QStringLiteral("Flag"), stored}));
        const QString flag = QStringLiteral("SELECT FKOZVSZOLGALTATAS FROM TTORZS");
        const QStringList before = Items::rows(flag);
        Trunk trunk = load(QStringLiteral("FLAG"));
        QCOMPARE(trunk.isIntermediatedService(), yes);
        // Setting the answer the article already gives must not count as a change, or NULL would
        // be stored as 0 and 7 as 1.
        trunk.setIntermediatedService(yes);
        QVERIFY(save(trunk));
        QCOMPARE(Items::rows(flag), before);
        // The opposite answer is a real change: the NULL row becomes 1 and the row with 7 becomes
        // 0.
        trunk.setIntermediatedService(!yes);
        QVERIFY(save(trunk));
        QCOMPARE(Items::rows(flag), QStringList{yes ? QStringLiteral("0") : QStringLiteral("1")});
    }

    void copiesAreIndependent()
    {
        Trunk trunk = article(QStringLiteral("A"), QStringLiteral("Alma"));
        trunk.setImage(QByteArray("\x89PNG", 4));
        trunk.propertyValues().entries().append(TrunkPropertyValue(
            1, QStringLiteral("A"), TB::TrunkProperty(3, QStringLiteral("x"), 1, QString()), QStringLiteral("v")));
        // Constructed first and assigned afterwards, so that the assignment operator is exercised
        // and not the copy constructor.
        Trunk copy;
        copy = trunk;
        copy.setName(QStringLiteral("Körte"));
        // Changes an entry inside the list of the copy. If the two articles shared their entries,
        // the original would lose its "v" below.
        copy.propertyValues().entries()[0].setValue(QStringLiteral("w"));
        QCOMPARE(trunk.getName(), QStringLiteral("Alma"));
        QCOMPARE(trunk.propertyValues().entries().at(0).value().toString(), QStringLiteral("v"));
        QCOMPARE(copy.image(), trunk.image());
        QCOMPARE(copy.orderCode(), QStringLiteral("A-R"));
        // Passing through a QVariant makes further copies, which must keep the changed name.
        const QVariant travelling = QVariant::fromValue(copy);
        QCOMPARE(travelling.value<Trunk>().getName(), QStringLiteral("Körte"));
    }
};
TB_REGISTER_TEST(ItemRecordTest)

#include "tst_ItemRecord.moc"
