/*
 * Saves documents and lines through the real storage code, reads them back and compares them as
 * lists of text, once per database driver. The helpers at the top flatten a header or a line to a
 * QStringList, so one comparison covers many fields. The fixture prepares the company data before
 * a row and tears it down afterwards, and a test first picks its database by the driver column.
 * Row counts over whole tables therefore rely on the row starting with no documents of an earlier
 * one. The clock and the current user are global seams, which some tests move between save and
 * load to see which values come from storage.
 */
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/document/DateRange.h"
#include "TB/document/Document.h"
#include "TB/foundation/Statement.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/masterdata/Vat.h"
#include "TB/shell/User.h"

#include <QtTest>

using TB::Document;
using TB::DocumentItem;

namespace {
// Every stored field of the header, as text, for comparing two documents.
QStringList storedFields(const Document& d)
{
    // partyFields leaves out the organisational unit and the id, so both are added here. They
    // matter because storage treats them differently per party: the customer's survive a save, the
    // seller's do not.
    const auto party = [](const TB::DocumentParty& p) {
        return Docs::partyFields(p) << p.organisationalUnit << QString::number(p.id);
    };
    // An unset date becomes the word null, so a date that was stored as missing cannot be mistaken
    // for an empty text, and a date invented on load shows up in the comparison.
    const auto date = [](const QDate& value) { return value.isValid() ? value.toString(Qt::ISODate) : QStringLiteral("null"); };
    // Seventeen significant digits tell two different doubles apart, so an exchange rate such as
    // 392.17 must come back bit for bit. The save stamp, the user and the totals are not in this
    // list; tests that care about them compare them on their own.
    QStringList fields{QString::number(d.getId()),
                       QString::number(d.serialNumber()),
                       QString::number(d.stornoReference()),
                       QString::number(d.type()),
                       QString::number(d.subtype()),
                       QString::number(d.state()),
                       QString::number(d.formatId()),
                       QString::number(d.exchangeRate(), 'g', 17),
                       date(d.issueDate()),
                       date(d.paymentDueDate()),
                       date(d.fulfilmentDate()),
                       date(d.stornoDate()),
                       QString::number(d.year()),
                       d.paymentMethod(),
                       d.remark(),
                       d.registrationCode(),
                       d.referenceNumber(),
                       d.orderNumber(),
                       QString::number(d.printedCount()),
                       QString::number(d.copies()),
                       d.currency(),
                       d.currencyCode(),
                       d.taxPolicy(),
                       QString::number(d.cashAccounting()),
                       d.numberPrefix(),
                       date(d.periodStart()),
                       date(d.periodEnd()),
                       date(d.accountingFulfilmentDate()),
                       QString::number(d.electronicInvoice())};
    // The parts are joined by position, seller before customer. A mismatch is reported by index,
    // so the order here is what leads back from a failed comparison to the field.
    return fields + d.spareTexts() + party(d.seller()) + party(d.customer());
}

// The line's own id, its header id and its stamp are left out, which lets a line built in memory
// be compared with the stored one, as linesAndRemarks does with first27.
QStringList lineFields(const DocumentItem& item)
{
    // Remark lines are joined with a slash, so {"A", ""} gives "A/" and differs from {"A"}. An
    // empty list and a list of one empty text both give an empty string, so a test that cares
    // about that difference has to look at remarkLines itself.
    return {item.getName(),
            item.itemCode(),
            item.statisticalCode(),
            QString::number(item.quantity(), 'g', 17),
            item.unit(),
            QString::number(item.price(), 'g', 17),
            QString::number(item.vat().percentage()),
            item.vat().getName(),
            QString::number(item.vat().getId()),
            QString::number(item.vat().exemption()),
            QString::number(item.materialMovement()),
            QString::number(item.takeBack()),
            QString::number(item.discountPercent()),
            QString::number(item.intermediatedService()),
            item.remarkLines().join(QLatin1Char('/'))};
}

// What lists and their exports show of a header and of a line.
QStringList listedFields(const Document& d)
{
    // Same marker for an unset date as in storedFields.
    const auto date = [](const QDate& value) { return value.isValid() ? value.toString(Qt::ISODate) : QStringLiteral("null"); };
    // A subset of storedFields: remark, seller, spare texts, tax policy and period are absent
    // because a listed load leaves them unread. When a listed load starts to read a further field,
    // it has to be added here to be checked.
    return {QString::number(d.getId()),
            QString::number(d.type()),
            QString::number(d.subtype()),
            QString::number(d.state()),
            QString::number(d.serialNumber()),
            QString::number(d.year()),
            d.numberPrefix(),
            QString::number(d.formatId()),
            QString::number(d.exchangeRate(), 'g', 17),
            date(d.issueDate()),
            date(d.paymentDueDate()),
            date(d.fulfilmentDate()),
            date(d.stornoDate()),
            d.paymentMethod(),
            d.orderNumber(),
            d.currency(),
            d.currencyCode(),
            QString::number(d.stornoReference()),
            QString::number(d.printedCount()),
            QString::number(d.copies()),
            d.customer().name,
            QString::number(d.customer().id)};
}

// Statistical code, take-back, material movement and the rate's id are left out, since this covers
// just what a listed line shows. Percentage and discount use 17 digits here, so a lighter query
// that rounds 12.5 or a rate differently is noticed.
QStringList listedLineFields(const DocumentItem& item)
{
    // The rate's name is not in this list; listedLoad compares it separately because the expected
    // value depends on the kind of load.
    return {item.getName(),
            item.itemCode(),
            QString::number(item.quantity(), 'g', 17),
            item.unit(),
            QString::number(item.price(), 'g', 17),
            QString::number(item.vat().percentage(), 'g', 17),
            QString::number(item.discountPercent(), 'g', 17),
            item.remarkLines().join(QLatin1Char('/'))};
}

// What a line reads of an article of the item master.
struct Article
{
    // Article is filled by an aggregate initialiser, so the order of these members is the order of
    // the values in lineFromArticle. Moving one silently gives the texts to other fields, as the
    // first four share a type.
    QString code, name, statistical, unitText;
    double sales = 0;
    int vat = 0;
    bool intermediated = false;
    // These getters are what setFromTrunk calls on its argument. Article derives from nothing, so
    // it fits by the names and return types of its methods alone, and no item master has to be
    // stored for the test.
    QString getId() const { return code; }
    QString getName() const { return name; }
    QString statisticalCode() const { return statistical; }
    QString unit() const { return unitText; }
    double salesPrice() const { return sales; }
    // This is the id of a stored rate, not a percentage: lineFromArticle passes exemptRateId() and
    // expects the line to look up the name and exemption case from it.
    int vatRate() const { return vat; }
    bool isIntermediatedService() const { return intermediated; }
};

// Keeps the order of the lines, which is the point where it is used: the result is compared with
// an ordered list.
QStringList namesOf(const Document& document)
{
    // Names are enough to tell the lines apart because the test gives each of them its own.
    QStringList names;
    for (const DocumentItem& item : document.items())
        names << item.getName();
    return names;
}
}

// Headers, lines and remark lines as the databases keep them.
class DocumentStorageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init and cleanup around each data row, not once per test function. A clock or
    // user changed in one row is thus followed by a tear-down before the next row starts.
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    // Qt Test pairs a slot with the one of the same name plus _data. The rows must offer a column
    // called driver, because QFETCH looks it up by that name.
    void headerRoundTrip_data() { addDriverRows(); }
    void headerRoundTrip()
    {
        // The database is chosen before a document is built, since the helpers and the storage
        // calls below work on the connection that Docs::db() returns. If the driver cannot be
        // used, the row ends here.
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        // The values set below differ from one another where the type allows it, so two columns
        // swapped in the SQL would show up. The two dates set to an invalid QDate check that a
        // missing date stays missing instead of turning into some default.
        Document document = Docs::ofKind(Document::Worksheet, 0);
        document.setState(Document::Active);
        document.setStornoReference(12);
        document.setExchangeRate(392.17);
        document.setCurrency(QStringLiteral("€"));
        document.setCurrencyCode(QStringLiteral("EUR"));
        document.setStornoDate(QDate(2024, 12, 31));
        document.setPaymentDueDate(QDate());
        document.setPeriodStart(QDate(2024, 1, 1));
        document.setAccountingFulfilmentDate(QDate());
        // Contains ő, ű and the euro sign, which Latin-1 lacks. A driver or column that narrows
        // text to that encoding would lose them here.
        document.setRemark(QStringLiteral("Árvíztűrő tükörfúrógép, ő és ű, 100 €"));
        document.setRegistrationCode(QStringLiteral("ABC-123"));
        document.setReferenceNumber(QStringLiteral("REF/7"));
        document.setOrderNumber(QStringLiteral("M-2024-0042"));
        document.setCopies(2);
        document.setPrintedCount(1);
        document.setCashAccounting(true);
        document.setElectronicInvoice(true);
        for (int i = 0; i < Document::spareTextCount; ++i)
            document.setSpareText(i, QStringLiteral("tartalék %1 ő").arg(i + 1));
        // A reference into the document, so the writes through the pointers below change the
        // document itself.
        TB::DocumentParty& seller = document.seller();
        // Paired with sellerFields purely by index: text 16, "Első Bank", goes to the 17th
        // pointer, bankName. An entry added to one array needs its partner at the same place in
        // the other, as the loop runs to the number of texts and would read past a shorter pointer
        // array.
        const QStringList sellerTexts{"Faggyú Kft.",
                                      "Magyarország",
                                      "HU",
                                      "1111",
                                      "Budapest",
                                      "Fő",
                                      "utca",
                                      "12",
                                      "XI.",
                                      "A",
                                      "2",
                                      "3",
                                      "4",
                                      "+36 1 234 5678",
                                      "+36 1 234 5679",
                                      "info@faggyu.hu",
                                      "Első Bank",
                                      "11111111-22222222-33333333",
                                      "12345678-2-41",
                                      "HU12345678",
                                      "01-09-123456"};
        // Pointers to members of the one seller object; they stay valid because the document is
        // neither moved nor replaced while the loop writes.
        QString* sellerFields[] = {&seller.name,
                                   &seller.country,
                                   &seller.countryCode,
                                   &seller.postalCode,
                                   &seller.town,
                                   &seller.publicPlaceName,
                                   &seller.publicPlaceType,
                                   &seller.houseNumber,
                                   &seller.district,
                                   &seller.building,
                                   &seller.staircase,
                                   &seller.floor,
                                   &seller.door,
                                   &seller.phone,
                                   &seller.fax,
                                   &seller.email,
                                   &seller.bankName,
                                   &seller.bankAccount,
                                   &seller.taxNumber,
                                   &seller.euTaxNumber,
                                   &seller.registrationNumber};
        for (int i = 0; i < sellerTexts.size(); ++i)
            *sellerFields[i] = sellerTexts.at(i);
        // What the document points at is stored: a save checks it.
        const int customerId = SharedDatabases::insert(
            QStringLiteral("TPARTNEREK"), {QStringLiteral("FNEV"), QStringLiteral("FTIPUS")}, {document.customer().name, 0});
        // A failed insert would give no usable id, and the save further down would then fail for a
        // reason that has nothing to do with the round trip.
        QVERIFY(customerId > 0);
        // EUR may already be among the stored currencies. The second operand runs just when the
        // count is 0, so the code is not inserted twice.
        QVERIFY(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TVALUTAK WHERE FKOD = ?"), {QStringLiteral("EUR")}).toInt() >
                    0 ||
                SharedDatabases::insert(QStringLiteral("TVALUTAK"), {QStringLiteral("FJEL"), QStringLiteral("FKOD")},
                                        {QStringLiteral("€"), QStringLiteral("EUR")}) > 0);
        TB::DocumentParty& customer = document.customer();
        // The document has to point at the partner row inserted above; the fields that follow
        // belong to the document's own copy of the customer, and that row holds just the name and
        // a type.
        customer.id = customerId;
        customer.country = QStringLiteral("Ausztria");
        customer.countryCode = QStringLiteral("AT");
        customer.postalCode = QStringLiteral("1010");
        customer.town = QStringLiteral("Wien");
        customer.publicPlaceName = QStringLiteral("Graben");
        customer.publicPlaceType = QStringLiteral("Straße");
        customer.houseNumber = QStringLiteral("1");
        customer.district = QStringLiteral("I.");
        customer.building = QStringLiteral("B");
        customer.staircase = QStringLiteral("1");
        customer.floor = QStringLiteral("2");
        customer.door = QStringLiteral("3");
        customer.phone = QStringLiteral("+43 1 111");
        customer.fax = QStringLiteral("+43 1 112");
        customer.email = QStringLiteral("office@example.at");
        customer.bankAccount = QStringLiteral("AT611904300234573201");
        customer.taxNumber = QStringLiteral("ATU12345678");
        customer.organisationalUnit = QStringLiteral("Einkauf");
        // The save writes the new id back into the object, which is why expected is copied from it
        // after this call and not before.
        QVERIFY(Docs::save(document));
        QVERIFY(document.getId() > 0);

        // Fields without a column come back empty; the seller's id is not stored.
        Document expected = document;
        // From here on expected describes what a load should give, not what was saved. An id of -1
        // is what a party without a stored id has after loading.
        expected.seller().organisationalUnit.clear();
        expected.seller().id = -1;
        expected.customer().bankName.clear();
        expected.customer().euTaxNumber.clear();
        expected.customer().registrationNumber.clear();
        // Changed after expected was copied. If a copied Document shared its parties with the
        // original, "lost" would appear in expected and the comparison below would fail.
        document.seller().organisationalUnit = QStringLiteral("lost");
        document.customer().bankName = QStringLiteral("lost");

        // Clock and user are moved on after the save. A load that took the stamp from the current
        // time would now give the next day, and one that took the saved user would give anna where
        // bela is expected, so the sources cannot be confused.
        TB::setSeam(&TB::Seams::clock, [] { return QDateTime(QDate(2024, 3, 6), QTime(8, 0)); });
        TB::currentUserId = QStringLiteral("bela");
        Document loaded;
        QString error;
        // The first flag asks for the lines; the call further down with false shows the other
        // case. The error text becomes the failure message, which is why QVERIFY2 is used for the
        // calls that reach the database.
        QVERIFY2(loaded.loadFromDB(document.getId(), true, true, Docs::db(), error), qPrintable(error));
        QCOMPARE(storedFields(loaded), storedFields(expected));
        // The stamp of the save: time and user in the change stamp, the loader's user saves next.
        QCOMPARE(loaded.savedAt(), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
        QCOMPARE(loaded.getValue(), loaded.savedAt().toSecsSinceEpoch());
        QCOMPARE(loaded.getText(), std::string("anna"));
        QCOMPARE(loaded.userId(), QStringLiteral("bela"));
        QCOMPARE(loaded.netTotal(), expected.items().at(0).netAmount() + expected.items().at(1).netAmount());

        // Without lines the totals are 0.
        QVERIFY(loaded.loadFromDB(document.getId(), false, true, Docs::db(), error));
        // The same object held two lines a moment ago, so this also shows that a load drops what
        // was there and does not merely skip reading.
        QVERIFY(loaded.items().isEmpty());
        QCOMPARE(loaded.grossTotal(), 0.0);
    }

    void linesAndRemarks_data() { addDriverRows(); }
    void linesAndRemarks()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document document = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        // The fixture's document comes with lines of its own, which would disturb the counts and
        // the order checked below.
        document.items().clear();
        // The rates the lines point at are stored (a save checks them), but not yet in the
        // workstation's VAT list: a line reads its own treatment, never the list's.
        const auto storedRate = [](const QString& name, double percent) {
            // Writes the rate straight into the table, bypassing whatever keeps the VAT list in
            // step. That is what creates the state the test needs: a stored rate the list does not
            // know.
            return SharedDatabases::insert(QStringLiteral("TAFATIPUSOK"),
                                           {QStringLiteral("FNEV"), QStringLiteral("FAFA"), QStringLiteral("FMENTESSEG")},
                                           {name, percent, 0});
        };
        const int fivePercent = storedRate(QStringLiteral("5%"), 5);
        const int eighteenPercent = storedRate(QStringLiteral("18%"), 18);
        QVERIFY(fivePercent > 0 && eighteenPercent > 0);
        // The lines are built and appended in an order that is neither the rate order nor its
        // reverse: 5, 27, 18, 0, 27. Reading them back simply in insertion order would therefore
        // fail.
        DocumentItem five = Docs::line(QStringLiteral("five"), 10, 1, 5, fivePercent);
        five.setRemarkLines({QStringLiteral("A"), QString()});
        // This line carries a value in each optional field, so comparing lineFields on it alone
        // checks the columns that the other lines leave at their defaults.
        DocumentItem first27 = Docs::line(QStringLiteral("first 27"), 20, 2, 27);
        first27.setStatisticalCode(QStringLiteral("8471"));
        first27.setDiscountPercent(12.5);
        first27.setMaterialMovement(3);
        first27.setTakeBack(1.5);
        first27.setIntermediatedService(true);
        first27.setRemarkLines({QStringLiteral("első sor ő"), QStringLiteral("  "), QStringLiteral("harmadik €")});
        DocumentItem eighteen = Docs::line(QStringLiteral("eighteen"), 30, 3, 18, eighteenPercent);
        // Nothing but blanks, so no row is stored. The count below comes from the others: two rows
        // for "five", whose second entry is empty, and three for "first 27", whose middle entry is
        // blank, which makes 5.
        eighteen.setRemarkLines({QString(), QStringLiteral("  ")});
        DocumentItem exempt = Docs::line(QStringLiteral("exempt"), 40, 1, 0, Docs::exemptRateId());
        DocumentItem second27 = Docs::line(QStringLiteral("second 27"), 50, 1, 27);
        for (const DocumentItem& item : {five, first27, eighteen, exempt, second27})
            document.items().append(item);
        QVERIFY(Docs::save(document));

        // Blank remark lines alone are not stored; otherwise every entry is a row.
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZTETELMEGJEGYZ")).toInt(), 5);

        Document loaded;
        QString error;
        QVERIFY2(loaded.loadFromDB(document.getId(), true, false, Docs::db(), error), qPrintable(error));
        // Highest rate first, lines of one rate by id.
        QCOMPARE(namesOf(loaded), (QStringList{"first 27", "second 27", "eighteen", "five", "exempt"}));
        // Refers into loaded, which is loaded again at the end of the test; it must not be used
        // after that point.
        const DocumentItem& stored = loaded.items().at(0);
        QCOMPARE(lineFields(stored), lineFields(first27));
        QCOMPARE(stored.headerId(), document.getId());
        QVERIFY(stored.getId() > 0);
        QCOMPARE(stored.getText(), std::string("anna"));
        QCOMPARE(stored.getValue(), QDateTime(QDate(2024, 3, 5), QTime(10, 0)).toSecsSinceEpoch());
        // Index 3 is "five" after sorting. The trailing empty remark is kept because its neighbour
        // has text, while "eighteen" at index 2 gets an empty list.
        QCOMPARE(loaded.items().at(3).remarkLines(), (QStringList{"A", ""}));
        QVERIFY(loaded.items().at(2).remarkLines().isEmpty());
        // Each line as it was saved: the rate's id, name, percentage and exemption case, whether
        // the VAT list holds the rate or not.
        QCOMPARE(loaded.items().at(2).vat().getId(), eighteenPercent);
        QCOMPARE(loaded.items().at(2).vat().getName(), QStringLiteral("18%"));
        QCOMPARE(loaded.items().at(2).vat().exemption(), 0);
        QCOMPARE(loaded.items().at(4).vat().getId(), Docs::exemptRateId());
        QCOMPARE(loaded.items().at(4).vat().exemption(), 1000);
        QCOMPARE(loaded.items().at(0).vat().exemption(), 0);

        // As a new copy: ids 0, values kept; saving inserts a second document.
        Document copy;
        // The last argument turns the load into a new copy. The ids become 0, which marks them as
        // unsaved, whereas -1 is what a failed load leaves behind.
        QVERIFY(copy.loadFromDB(document.getId(), true, true, Docs::db(), error, true));
        QCOMPARE(copy.getId(), 0);
        for (const DocumentItem& item : copy.items())
            QCOMPARE(item.getId(), 0);
        QCOMPARE(copy.items().at(1).getName(), QStringLiteral("second 27"));
        QCOMPARE(copy.serialNumber(), 1);
        copy.setSerialNumber(0); // as every caller that copies does
        QVERIFY(Docs::save(copy, true));
        // Five lines of the original plus five of the copy give the 10 rows counted next. A copy
        // that kept its line ids would have updated the old rows and left the count at 5.
        QVERIFY(copy.getId() != document.getId());
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL")).toInt(), 10);

        // A header without lines.
        Document empty = Docs::ofKind(Document::Worksheet, 0);
        QString saveError;
        QVERIFY2(TB::Issuer::save(empty, {false, true, false}, Docs::db(), saveError), qPrintable(saveError));
        // Loaded into the object that still holds five lines. A header without line rows has to
        // succeed and leave the list empty, not fail and not keep the old lines.
        QVERIFY(loaded.loadFromDB(empty.getId(), true, true, Docs::db(), error));
        QVERIFY(loaded.items().isEmpty());
    }

    // A single line: update-then-insert, its remark rows rewritten.
    void singleLine_data() { addDriverRows(); }
    void singleLine()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document document = Docs::ofKind(Document::Worksheet, 0);
        QVERIFY(Docs::save(document));
        DocumentItem item = Docs::line(QStringLiteral("extra"), 5, 1);
        // The line is saved on its own, outside its document, so it has to be told which header it
        // belongs to before saveToDB.
        item.setHeaderId(document.getId());
        item.setRemarkLines({QStringLiteral("egy"), QStringLiteral("kettő")});
        QString error;
        QVERIFY2(item.saveToDB(Docs::db(), QStringLiteral("bela"), error), qPrintable(error));
        // Kept because the second save must come back with the same id: the first one inserts and
        // hands out the id, the second one finds the row and updates it.
        const int id = item.getId();
        QVERIFY(id > 0);
        item.setQuantity(7);
        // One remark replaces two. If the old rows were merely updated or added to, "egy" or
        // "kettő" would still be among the rows read below.
        item.setRemarkLines({QStringLiteral("három")});
        QVERIFY2(item.saveToDB(Docs::db(), QStringLiteral("bela"), error), qPrintable(error));
        QCOMPARE(item.getId(), id);
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSOR FROM TBIZTETELMEGJEGYZ WHERE FBIZONYLATTETEL = ?"), {id}),
                 QStringList{QStringLiteral("három")});
        DocumentItem reloaded;
        // loadRemarksFromDB works from the id alone, so an otherwise empty line is enough to read
        // them.
        reloaded.setId(id);
        QVERIFY(reloaded.loadRemarksFromDB(Docs::db(), error));
        QCOMPARE(reloaded.remarkLines(), QStringList{QStringLiteral("három")});
        // Deleting a line has to take its remark rows along. The second count covers the whole
        // table, which works because the fixture's own lines store no remarks.
        QVERIFY(item.deleteFromDB(Docs::db(), error));
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL WHERE FAZONOSITO = ?"), {id}).toInt(), 0);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZTETELMEGJEGYZ")).toInt(), 0);
    }

    // A line filled from an article: the price in the document's currency, the rate as stored.
    void lineFromArticle_data() { addDriverRows(); }
    void lineFromArticle()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        // Starts from a line that already has a name, quantity, rate and discount, so the test can
        // tell which of them an article overwrites and which it leaves: quantity 3 and discount 5
        // stay.
        DocumentItem item = Docs::line(QStringLiteral("old"), 1, 3, 27);
        item.setDiscountPercent(5);
        // Has to be set before setFromTrunk, which divides the article's price by it: 10000 / 400
        // = 25.
        item.setExchangeRateDivisor(400);
        const Article article{QStringLiteral("GY-01"),
                              QStringLiteral("Gyertya"),
                              QStringLiteral("3406"),
                              QStringLiteral("db"),
                              10000,
                              Docs::exemptRateId(),
                              true};
        QString error;
        QVERIFY2(item.setFromTrunk(article, error), qPrintable(error));
        QCOMPARE(item.itemCode(), QStringLiteral("GY-01"));
        QCOMPARE(item.getName(), QStringLiteral("Gyertya"));
        QCOMPARE(item.statisticalCode(), QStringLiteral("3406"));
        QCOMPARE(item.unit(), QStringLiteral("db"));
        QCOMPARE(item.price(), 25.0);
        // The flag starts out from the fixture's line and must follow the article, like the code
        // and the unit.
        QCOMPARE(item.intermediatedService(), true);
        QCOMPARE(item.vat().getId(), Docs::exemptRateId());
        QCOMPARE(item.vat().getName(), QStringLiteral("AAM"));
        QCOMPARE(item.vat().exemption(), 1000);
        QCOMPARE(item.quantity(), 3.0);
        QCOMPARE(item.discountPercent(), 5.0);

        // A rate that is gone is reported, and the previous line's rate does not stay.
        Article orphan = article;
        // An id far above the exempt rate's, which no stored rate uses.
        orphan.vat = Docs::exemptRateId() + 1000;
        // A divisor of 0 means no conversion, so the price is expected unchanged at 10000 and not
        // as a division by zero.
        item.setExchangeRateDivisor(0);
        QVERIFY(!item.setFromTrunk(orphan, error));
        QVERIFY2(error.contains(QString::number(orphan.vat)), qPrintable(error));
        // The call returns false but has still filled in the price, so a caller must look at the
        // result. The rate falls back to id -1 and 0 percent, because keeping the earlier one
        // would charge the new article at a rate that is not its own.
        QCOMPARE(item.vat().getId(), -1);
        QCOMPARE(item.vat().percentage(), 0.0);
        QCOMPARE(item.price(), 10000.0);
    }

    // Painters reuse one object: a failed load must not leave the previous document in it.
    void failedLoadResets_data() { addDriverRows(); }
    void failedLoadResets()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document stored = Docs::invoice(3);
        QVERIFY(Docs::save(stored));
        Document painterCopy;
        QString error;
        // Fills the object first; without this the checks after the failed load would pass on an
        // object that had been empty all along.
        QVERIFY(painterCopy.loadFromDB(stored.getId(), true, true, Docs::db(), error));
        QVERIFY(!painterCopy.loadFromDB(stored.getId() + 1000, true, true, Docs::db(), error));
        // The text is compared word for word, so changing the message in the storage code breaks
        // this test.
        QCOMPARE(error, QStringLiteral("There are no document with the specified id"));
        QCOMPARE(painterCopy.getId(), -1);
        QVERIFY(painterCopy.items().isEmpty());
        QVERIFY(painterCopy.customer().name.isEmpty());
        QCOMPARE(painterCopy.serialNumber(), 0);
        QCOMPARE(painterCopy.netTotal(), 0.0);

        // The overload that takes pointers to the database and to the error text must behave like
        // the one with references. It reuses the object that has just failed, so it also shows
        // that a failed load does not spoil the next one.
        QString pointerError;
        QSqlDatabase* database = &Docs::db();
        QVERIFY(painterCopy.loadFromDB(stored.getId(), true, true, database, &pointerError));
        QCOMPARE(painterCopy.items().size(), 3);
    }

    // A list of headers is one statement; the bulk load equals loading one by one.
    void lists_data() { addDriverRows(); }
    void lists()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        QList<Document> saved;
        for (int i = 0; i < 3; ++i) {
            // Two, three and four lines, so lines handed to the wrong document in a bulk load
            // would show in the sizes. The remark differs per document for the same reason.
            Document document = Docs::invoice(2 + i);
            document.items()[0].setRemarkLines({QStringLiteral("megjegyzés %1").arg(i)});
            QVERIFY(Docs::save(document));
            saved << document;
        }
        // A document of another type, which loadByType for invoices must leave out and loadByIds
        // must still find.
        Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        QVERIFY(Docs::save(note));

        TB::DocumentList list;
        QString error;
        QVERIFY2(list.loadByType(Docs::db(), Document::Invoice, error), qPrintable(error));
        QCOMPARE(list.size(), 3);
        QCOMPARE(list.at(2).serialNumber(), 3);
        // loadByType reads headers only, hence no lines and totals of 0, although the stored
        // invoices have both.
        QVERIFY(list.at(2).items().isEmpty());
        QCOMPARE(list.at(2).netTotal(), 0.0);
        Document found;
        // findById takes the id from its argument and fills in the rest from the list, so the id
        // is all that is set beforehand.
        found.setId(saved.at(1).getId());
        QVERIFY(list.findById(found));
        QCOMPARE(found.serialNumber(), 2);
        // No match is a success with an empty list. The three invoices from the call before must
        // be gone as well.
        QVERIFY(list.loadByType(Docs::db(), Document::InventorySheet, error));
        QVERIFY(list.isEmpty());

        // Ids across chunk borders, in the caller's order, missing ones left out.
        QList<int> ids;
        // Fillers that no stored document has. They stretch the list to 1100 ids, more than a
        // single chunk is meant to hold.
        for (int i = 0; i < 1100; ++i)
            ids << 1000000 + i;
        // The real ids sit first, at 499 and 500, and last. With chunks of 500 the middle two fall
        // on either side of a border, so an off-by-one there would lose or repeat one. The other
        // 1096 ids are missing, leaving 4 documents.
        ids[0] = saved.at(2).getId();
        ids[499] = saved.at(0).getId();
        ids[500] = note.getId();
        ids[1099] = saved.at(1).getId();
        QVERIFY2(list.loadByIds(Docs::db(), ids, true, true, error), qPrintable(error));
        QCOMPARE(list.size(), 4);
        // The order given by the caller, which is neither the order of saving nor the order by id.
        // Results put together in the order of the database rows would fail here.
        const QList<int> order{saved.at(2).getId(), saved.at(0).getId(), note.getId(), saved.at(1).getId()};
        for (int i = 0; i < order.size(); ++i) {
            // Loading one by one serves as the reference. Stamps, line ids and header ids are
            // compared beside the field lists, since those lists leave them out.
            Document single;
            QVERIFY(single.loadFromDB(order.at(i), true, true, Docs::db(), error));
            QCOMPARE(list.at(i).getId(), order.at(i));
            QCOMPARE(storedFields(list.at(i)), storedFields(single));
            QCOMPARE(list.at(i).savedAt(), single.savedAt());
            QCOMPARE(list.at(i).getValue(), single.getValue());
            QCOMPARE(list.at(i).getText(), single.getText());
            QCOMPARE(list.at(i).userId(), single.userId());
            QCOMPARE(list.at(i).items().headerId(), single.items().headerId());
            QCOMPARE(list.at(i).items().size(), single.items().size());
            for (int l = 0; l < single.items().size(); ++l) {
                QCOMPARE(list.at(i).items().at(l).getId(), single.items().at(l).getId());
                QCOMPARE(list.at(i).items().at(l).headerId(), single.items().at(l).headerId());
                QCOMPARE(lineFields(list.at(i).items().at(l)), lineFields(single.items().at(l)));
                QCOMPARE(list.at(i).items().at(l).getValue(), single.items().at(l).getValue());
                QCOMPARE(list.at(i).items().at(l).getText(), single.items().at(l).getText());
            }
            // Totals are compared after the lines, so a failure here with equal lines points at
            // the summing and not at the reading.
            QCOMPARE(list.at(i).netTotal(), single.netTotal());
            QCOMPARE(list.at(i).vatTotal(), single.vatTotal());
            QCOMPARE(list.at(i).grossTotal(), single.grossTotal());
        }
        // An id given twice comes twice, whole both times.
        QVERIFY2(list.loadByIds(Docs::db(), {saved.at(0).getId(), saved.at(1).getId(), saved.at(0).getId()}, true, true, error),
                 qPrintable(error));
        // The first and third entries are the same document. Handing the lines over to just one of
        // them would leave the other without lines and with a total of 0.
        QCOMPARE(list.size(), 3);
        QCOMPARE(storedFields(list.at(2)), storedFields(list.at(0)));
        QCOMPARE(lineFields(list.at(2).items().at(0)), lineFields(list.at(0).items().at(0)));
        QCOMPARE(list.at(2).grossTotal(), list.at(0).grossTotal());
    }

    // A lighter load reads what lists and their exports show, or what the shown amounts need,
    // the same as a whole load, with the same lines in the same order and the same totals; the
    // rest keeps a new record's values.
    void listedLoad_data()
    {
        QTest::addColumn<QString>("driver");
        // Carried as an int, which Qt Test can store without the enum being declared as a
        // metatype; the test converts it back when it calls loadByIds.
        QTest::addColumn<int>("fields");
        const QStringList drivers = TestDatabase::drivers();
        for (const QString& driver : drivers) {
            // Two rows per driver, with the kind of load in the row's name so that a failure says
            // which of the two broke.
            QTest::addRow("%s listed", qPrintable(driver)) << driver << int(TB::DocumentFields::Listed);
            QTest::addRow("%s amounts", qPrintable(driver)) << driver << int(TB::DocumentFields::Amounts);
        }
    }
    void listedLoad()
    {
        QFETCH(QString, driver);
        QFETCH(int, fields);
        if (!Docs::useDatabase(driver))
            return;
        // The one switch for what to expect below: with it the texts equal those of a whole load,
        // without it they equal those of a new record.
        const bool texts = fields == int(TB::DocumentFields::Listed);
        QList<int> ids;
        for (int i = 0; i < 4; ++i) {
            Document document = Docs::invoice(1 + i);
            document.setOrderNumber(QStringLiteral("R-%1").arg(i));
            document.setRemark(QStringLiteral("not listed"));
            // Prices such as 10.005 and 20.01 with a 12.5 percent discount leave fractions to
            // round, so a lighter query that rounds at another step gives different amounts.
            document.items()[0].setPrice(10.005 * (i + 1));
            document.items()[0].setDiscountPercent(12.5);
            document.items()[0].setRemarkLines({QStringLiteral("első %1").arg(i), QString(), QStringLiteral("harmadik")});
            // An exempt line with a negative quantity: it adds a second rate to the order of lines
            // and lets the sums contain a negative amount.
            document.items().append(Docs::line(QStringLiteral("Mentes"), 99.99, -2, 0, Docs::exemptRateId()));
            QVERIFY(Docs::save(document, i == 3));
            // Prepending reverses the order of saving, and the delivery note goes in at index 2,
            // so the caller's order is: fourth, third, note, second, first.
            ids.prepend(document.getId());
        }
        Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        QVERIFY(Docs::save(note));
        ids.insert(2, note.getId());

        TB::DocumentList list;
        QString error;
        QVERIFY2(list.loadByIds(Docs::db(), ids, true, true, error, TB::DocumentFields(fields)), qPrintable(error));
        QCOMPARE(list.size(), ids.size());
        // Never loaded, so it holds a new record's values. Comparing with it avoids writing the
        // defaults down here a second time.
        const Document fresh;
        const DocumentItem freshLine;
        for (int i = 0; i < ids.size(); ++i) {
            Document single;
            QVERIFY(single.loadFromDB(ids.at(i), true, true, Docs::db(), error));
            const Document& listed = list.at(i);
            QCOMPARE(listed.getId(), ids.at(i));
            // Checked for both kinds of load, as the amounts need the format even when no text is
            // shown.
            QCOMPARE(listed.formatId(), single.formatId());
            if (texts)
                QCOMPARE(listedFields(listed), listedFields(single));
            else
                QCOMPARE(listed.orderNumber(), fresh.orderNumber());
            // The remark was stored as "not listed", so getting a new record's value here proves
            // that the lighter load left it unread.
            QCOMPARE(listed.remark(), fresh.remark());
            QCOMPARE(listed.seller().name, fresh.seller().name);
            QCOMPARE(listed.items().size(), single.items().size());
            for (int l = 0; l < single.items().size(); ++l) {
                const DocumentItem& line = listed.items().at(l);
                const DocumentItem& whole = single.items().at(l);
                // From the id down to the discount these are the inputs of the amounts, so they
                // must match for both kinds of load. The texts follow the switch.
                QCOMPARE(line.getId(), whole.getId());
                QCOMPARE(line.headerId(), whole.headerId());
                QCOMPARE(line.quantity(), whole.quantity());
                QCOMPARE(line.price(), whole.price());
                QCOMPARE(line.vat().percentage(), whole.vat().percentage());
                QCOMPARE(line.discountPercent(), whole.discountPercent());
                if (texts)
                    QCOMPARE(listedLineFields(line), listedLineFields(whole));
                else
                    QVERIFY(line.getName().isEmpty() && line.remarkLines().isEmpty());
                // Amounts are computed from the values above and compared exactly, without a
                // tolerance, because both loads must start from identical inputs.
                QCOMPARE(line.netAmount(), whole.netAmount());
                QCOMPARE(line.vatAmount(), whole.vatAmount());
                QCOMPARE(line.grossAmount(), whole.grossAmount());
                // An exempt line is shown by its rate's name wherever lines are listed.
                QCOMPARE(line.vat().getName(), texts ? whole.vat().getName() : freshLine.vat().getName());
            }
            QCOMPARE(listed.netTotal(), single.netTotal());
            QCOMPARE(listed.vatTotal(), single.vatTotal());
            QCOMPARE(listed.grossTotal(), single.grossTotal());
            if (texts)
                QCOMPARE(listed.numberText(), single.numberText());
        }
        // Equal totals would also come out if both loads gave 0. This rules that out for the first
        // document, the one with the most lines.
        QVERIFY(list.at(0).grossTotal() != 0.0);
    }

    // Days compared as bound dates, half-open: the first and the last day both count, also
    // for a column that carries a time.
    void dateRange_data() { addDriverRows(); }
    void dateRange()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        // One moment just before March, three within it and one just after, placed on the last and
        // first second of the days at the borders.
        const QList<QDateTime> moments{QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59)),
                                       QDateTime(QDate(2024, 3, 1), QTime(0, 0)), QDateTime(QDate(2024, 3, 15), QTime(12, 0)),
                                       QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59)),
                                       QDateTime(QDate(2024, 4, 1), QTime(0, 0))};
        for (const QDateTime& moment : moments) {
            // The clock gives the save its time stamp, so the moment lands in FIDO with its time,
            // while FKIALLDATUM gets the date set below. The lambda captures by value because the
            // seam keeps it beyond this pass of the loop.
            TB::setSeam(&TB::Seams::clock, [moment] { return moment; });
            Document document = Docs::ofKind(Document::Worksheet, 0);
            document.setIssueDate(moment.date());
            QVERIFY(Docs::save(document));
        }
        // Half-open means up to but not including 1 April. Comparing with "up to 31 March" instead
        // would lose the row of 31 March 23:59:59 in FIDO, since that lies after midnight of the
        // day.
        const TB::DateRange march(QDate(2024, 3, 1), QDate(2024, 3, 31));
        for (const QString& column : {QStringLiteral("FKIALLDATUM"), QStringLiteral("FIDO")}) {
            // condition gives the SQL text with placeholders built from NAP, and bind fills them.
            // Both need the same range and the same prefix, otherwise placeholders stay unfilled
            // or values have no place to go.
            TB::Statement select(Docs::db(), QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE ") +
                                                 march.condition(column, QStringLiteral("NAP")));
            march.bind(select, QStringLiteral("NAP"));
            QString error;
            QVERIFY2(select.exec(error) && select.next(), qPrintable(error));
            // 1 March 00:00, 15 March and 31 March 23:59:59 count; the moments just outside do
            // not. Both columns must agree.
            QCOMPARE(select.value(0).toInt(), 3);
        }
        // An invalid end date leaves the range open, so from 31 March on two documents remain, the
        // last one of March and the one of 1 April. The range is built twice with the same dates,
        // once for the text and once for the values.
        TB::Statement open(
            Docs::db(),
            QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ WHERE ") +
                TB::DateRange(QDate(2024, 3, 31), QDate()).condition(QStringLiteral("FKIALLDATUM"), QStringLiteral("NAP")));
        TB::DateRange(QDate(2024, 3, 31), QDate()).bind(open, QStringLiteral("NAP"));
        QString error;
        QVERIFY2(open.exec(error) && open.next(), qPrintable(error));
        QCOMPARE(open.value(0).toInt(), 2);
    }

    void deleting_data() { addDriverRows(); }
    void deleting()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        Document draft = Docs::invoice(2);
        // Gives the document a remark row, so that the count of 0 after removal says something.
        draft.items()[0].setRemarkLines({QStringLiteral("x")});
        QVERIFY(Docs::save(draft, true));
        QString error;
        // With true the header stays and its lines and remark rows go, hence 1 document and 0
        // lines; with false further down the header goes too.
        QVERIFY2(TB::DocumentState::remove(draft, true, Docs::db(), error), qPrintable(error));
        QCOMPARE(Docs::count(), 1);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL")).toInt(), 0);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZTETELMEGJEGYZ")).toInt(), 0);
        // Saving the same object again puts its lines back under the header that was kept. Had it
        // inserted a second header, the removal below would leave 1 document and not 0.
        QVERIFY(Docs::save(draft, true));
        QVERIFY2(TB::DocumentState::remove(draft, false, Docs::db(), error), qPrintable(error));
        QCOMPARE(Docs::count(), 0);
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL")).toInt(), 0);
        Document gone;
        // Even a load of the header alone must fail now, which shows that the row is really gone
        // and not merely hidden from the count.
        QVERIFY(!gone.loadFromDB(draft.getId(), false, false, Docs::db(), error));
    }
};
// Registration takes the place of a main function here. The moc file included below is needed
// because the Q_OBJECT class is defined in a .cpp file; without it the meta-object code is missing
// at link time.
TB_REGISTER_TEST(DocumentStorageTest)

#include "tst_DocumentStorage.moc"
