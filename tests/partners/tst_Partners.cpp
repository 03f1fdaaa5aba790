/*
 * Exercises the partner record, its list, its sorter and its two table models, mostly through what
 * a caller sees: return values, error texts, stored rows and model data. Qt Test runs the private
 * slots one by one, and a slot whose name ends in _data supplies the rows for the slot of the same
 * name. Tests of storage open a database first and then reach it through mainDb(), while the
 * others build partners in memory. Expected values lean on the fixtures: fullPartner() fills a
 * partner completely, named() sets little more than name and type, and fields() turns a partner
 * into something comparable.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "PartnerFixtures.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/CurrentUserId.h"
#include "TB/masterdata/Boolean.h"
#include "TB/partners/PartnerFieldSorter.h"
#include "TB/partners/PartnerItemTableModel.h"
#include "TB/partners/PartnerList.h"
#include "TB/partners/PartnerListTableModel.h"
#include "TB/shell/User.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFont>
#include <QSignalSpy>
#include <QSqlError>
#include <QtTest>

using namespace PartnerFixtures;
using TB::Partner;

class PartnersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around every data row, not just once per test function,
    // so no row sees global state left by the one before. The two set-up calls come after the
    // reset because they build on the state it leaves.
    void init()
    {
        resetGlobals();
        TB::initPartnerTypeNames();
        TB::NotificationList::init();
    }
    void cleanup() { resetGlobals(); }

    // An id of -1 marks a partner that has no row yet; the first successful save replaces it with
    // a positive one. The same -1 stands for "no currency chosen".
    void newPartnerDefaults()
    {
        const Partner p;
        QCOMPARE(p.getId(), -1);
        QCOMPARE(p.getType(), int(Partner::Buyer));
        // Country name and country code are two separate fields, so both defaults are checked; the
        // item model also writes them separately, by role.
        QCOMPARE(p.getCountry(), QStringLiteral("Magyarország"));
        QCOMPARE(p.getCountryCode(), QStringLiteral("HU"));
        QCOMPARE(p.getPostalCode(), QString());
        QCOMPARE(p.getPublicPlaceType(), QString());
        QCOMPARE(p.getDiscount(), 0.0);
        QCOMPARE(p.getDefaultCurrencyId(), -1);
        QCOMPARE(p.getPaymentDeadline(), 0);
        QCOMPARE(p.getCopies(), 0);
        QCOMPARE(p.getNotifications(), 0);
        QVERIFY(!p.isElectronicDataService());
    }

    // Copy construction and assignment are separate operations and are checked separately. A field
    // added to Partner is covered here only if fields() reports it and fullPartner() gives it a
    // value other than the default.
    void copyTakesEveryField()
    {
        const Partner original = fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"),
                                             TB::Currency(4, QStringLiteral("€"), QStringLiteral("EUR")));
        const Partner copied(original);
        Partner assigned;
        assigned = original;
        QCOMPARE(fields(copied), fields(original));
        QCOMPARE(fields(assigned), fields(original));
    }

    void addressText_data()
    {
        QTest::addColumn<QStringList>("parts"); // name, type, number, building, staircase, floor, door
        QTest::addColumn<QString>("expected");
        // Each optional part is followed by its unit word. The double blank after "stair" belongs
        // to the expected text, so tidying the separators in addressText() would fail this row.
        QTest::newRow("street, stair, floor, door")
            << QStringList{"Rózsa", "utca", "5", "", "B", "2", "7"} << QStringLiteral("Rózsa utca 5 B stair  2 floor 7 door");
        // The two blanks are the separators between name, type and number, which are written even
        // when all three parts are empty. The four later parts leave nothing behind when empty.
        QTest::newRow("all empty") << QStringList{"", "", "", "", "", "", ""} << QStringLiteral("  ");
        QTest::newRow("no public place name") << QStringList{"", "út", "3", "", "", "", ""} << QStringLiteral(" út 3");
        QTest::newRow("only a building") << QStringList{"", "út", "3", "A", "", "", ""} << QStringLiteral(" út 3 A building");
    }
    void addressText()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        Partner p;
        p.setPublicPlaceName(parts.at(0));
        p.setPublicPlaceType(parts.at(1));
        p.setHouseNumber(parts.at(2));
        p.setBuilding(parts.at(3));
        p.setStaircase(parts.at(4));
        p.setFloor(parts.at(5));
        p.setDoor(parts.at(6));
        // The town is set although no expected text contains it: addressText() covers the street
        // part only, and the list model shows the town in a column of its own.
        p.setCity(QStringLiteral("Szeged"));
        QCOMPARE(p.addressText(), expected);
    }

    // Two partners with the same name stay two; each save and load keeps every field.
    void roundTrip_data() { addDriverRows(); }
    // Runs once for each driver row. The steps build on each other: two inserts, an update, loads,
    // a delete, and then calls on the deleted partner. A failed check leaves the function at once,
    // so later steps can rely on the earlier ones.
    void roundTrip()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        // The two partners get different currencies so that the list check further down can tell
        // whose currency was attached. With equal ids it would prove nothing.
        const TB::Currency huf = storeCurrency(QStringLiteral("Ft"), QStringLiteral("HUF"));
        const TB::Currency eur = storeCurrency(QStringLiteral("€"), QStringLiteral("EUR"));
        QVERIFY(huf.getId() >= 0 && eur.getId() >= 0 && huf.getId() != eur.getId());

        Partner first = fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"), eur);
        Partner second = fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Győr"), huf);
        // The second partner has the opposite flag and no tax number. That leaves the first as the
        // only holder of the number looked up later, and has an empty text go through save and
        // load as well.
        second.setElectronicDataService(false);
        second.setTaxNumber(QString());
        QString error;
        QVERIFY2(first.saveToDB(&mainDb(), QStringLiteral("anna"), error), qPrintable(error));
        QVERIFY2(second.saveToDB(&mainDb(), QStringLiteral("anna"), error), qPrintable(error));
        // saveToDB() writes the new id into the object it is called on. That id is what turns the
        // next save of the same object into an update.
        QVERIFY(first.getId() > 0);
        QVERIFY(second.getId() > 0);
        QVERIFY(first.getId() != second.getId());
        QCOMPARE(partnerRows(), 2);

        // The second one's next save updates only its own row.
        second.setCity(QStringLiteral("Sopron"));
        QVERIFY2(second.saveToDB(&mainDb(), QStringLiteral("anna"), error), qPrintable(error));
        QCOMPARE(partnerRows(), 2);
        // The braces copy both partners as they are now, so the second is compared with its town
        // already changed to Sopron. loadFromDB() takes the id as text, hence the conversion.
        for (const Partner& stored : {first, second}) {
            Partner loaded;
            QVERIFY2(loaded.loadFromDB(&mainDb(), QString::number(stored.getId()), error), qPrintable(error));
            QCOMPARE(fields(loaded), fields(stored));
        }

        // Saving again what was loaded changes no column.
        const QMap<QString, QVariant> before = storedRow(first.getId());
        Partner reloaded;
        QVERIFY(reloaded.loadFromDB(&mainDb(), QString::number(first.getId()), error));
        QVERIFY(reloaded.saveToDB(&mainDb(), QStringLiteral("bela"), error));
        QCOMPARE(storedRow(first.getId()), before);

        TB::PartnerList list;
        QVERIFY(list.loadFromDB(&mainDb()));
        QCOMPARE(list.size(), 2);
        // Both partners have the same name, so their order in the list is not fixed. The expected
        // code is therefore chosen by the id found in first place: EUR for the first partner, HUF
        // for the second.
        QCOMPARE(list.at(0).getDefaultCurrency().getCode(),
                 list.at(0).getId() == first.getId() ? QStringLiteral("EUR") : QStringLiteral("HUF"));

        // The tax number matches only as stored.
        const struct
        {
            // The lookup neither trims nor matches parts: "12345678" is only the beginning of the
            // stored number, and one blank before or after it is enough to miss.
            const char* asked;
            bool found;
        } lookups[] = {{"12345678-2-41", true}, {"12345678", false}, {"12345678-2-41 ", false}, {" 12345678-2-41", false}};
        for (const auto& lookup : lookups) {
            // Declared inside the loop so that each lookup starts with an empty name. A name left
            // from the successful first lookup would otherwise fail the three misses, which expect
            // an empty one.
            QString name;
            QCOMPARE(Partner::taxNumberExists(QString::fromUtf8(lookup.asked), &name), lookup.found);
            QCOMPARE(name, lookup.found ? QStringLiteral("Kovács János") : QString());
        }
        // The name pointer may be left out when only the answer matters.
        QVERIFY(Partner::taxNumberExists(QStringLiteral("12345678-2-41")));

        // Deleted: a second delete finds nothing, a load leaves the partner as it was.
        QVERIFY2(second.deleteFromDB(&mainDb(), error), qPrintable(error));
        // False with an empty error text means that there was no row to delete. A caller can tell
        // this from a failed statement only by looking at the text, so it has to stay empty here.
        QVERIFY(!second.deleteFromDB(&mainDb(), error));
        QCOMPARE(error, QString());
        // Loading goes into a copy of a filled partner, so that a load which cleared or half
        // filled its target before finding no row would show up in the comparison.
        Partner kept = first;
        QVERIFY(!kept.loadFromDB(&mainDb(), QString::number(second.getId()), error));
        QCOMPARE(error, QStringLiteral("partner with id #%1 not found").arg(second.getId()));
        QCOMPARE(fields(kept), fields(first));

        // A partner whose row was deleted meanwhile is not stored again, under any id.
        const int oldId = second.getId();
        QVERIFY(!second.saveToDB(&mainDb(), QStringLiteral("anna"), error));
        QCOMPARE(error, TB::SqlTable<Partner>::deletedText());
        QCOMPARE(second.getId(), oldId);
        QCOMPARE(partnerRows(), 1);
    }

    // The id is passed as text, so it need not be a number. "x1" is treated like an absent row and
    // appears unchanged in the message, without a conversion error of its own.
    void loadOfAMissingIdKeepsThePartner_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("missing row") << QStringLiteral("42");
        QTest::newRow("not a number") << QStringLiteral("x1");
    }
    void loadOfAMissingIdKeepsThePartner()
    {
        QFETCH(QString, id);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        Partner p = named(QStringLiteral("Marad Bt"));
        QString error;
        QVERIFY(!p.loadFromDB(&mainDb(), id, error));
        QCOMPARE(error, QStringLiteral("partner with id #%1 not found").arg(id));
        QCOMPARE(p.getName(), QStringLiteral("Marad Bt"));
        QCOMPARE(p.getId(), -1);
    }

    // A deleted currency leaves the partner's currency id as stored, so that a save keeps it.
    void unknownCurrencyKeepsItsId()
    {
        // The currency is deleted after the partner that refers to it was stored, so the partner's
        // row holds an id that no longer leads to a currency.
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        TB::Currency gone = storeCurrency(QStringLiteral("$"), QStringLiteral("USD"));
        const Partner stored = storedPartner(fullPartner(QStringLiteral("Dollár Kft"), QStringLiteral("Pécs"), gone));
        QString error;
        QVERIFY(gone.deleteFromDB(mainDb(), error));
        TB::PartnerList list;
        QVERIFY(list.loadFromDB(&mainDb()));
        QCOMPARE(list.size(), 1);
        // The id survives while the currency's texts are empty. Were the id replaced by -1 on
        // loading, the next save of the partner would silently overwrite the stored reference.
        QCOMPARE(list.at(0).getDefaultCurrencyId(), gone.getId());
        QCOMPARE(list.at(0).getDefaultCurrency().getName(), QString());
        TB::PartnerListTableModel model(&list, &TB::mainDbConnection);
        // Column 13 is built as symbol, blank, and code in brackets. With both texts empty only "
        // ()" remains; for a known currency it reads "€ (EUR)".
        QCOMPARE(model.data(model.index(0, 13)).toString(), QStringLiteral(" ()"));
        const QMap<QString, QVariant> before = storedRow(stored.getId());
        // Saves the partner as it came from the list, not the object stored at the start, because
        // it is the loaded state that might have lost the id.
        Partner p = list.at(0);
        QVERIFY(p.saveToDB(&mainDb(), QStringLiteral("anna"), error));
        QCOMPARE(storedRow(stored.getId()), before);
    }

    void failedListLoadIsShown()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        storedPartner(named(QStringLiteral("Egy Kft")));
        TB::PartnerList list;
        // The first load succeeds and puts one partner in the list. Only then is the table
        // dropped, so the later isEmpty() check shows that a failed load discards the old entries
        // too.
        QVERIFY(list.loadFromDB(&mainDb()));
        QVERIFY(QSqlQuery(mainDb()).exec(QStringLiteral("DROP TABLE TPARTNEREK")));
        // Created just before the failing load so that it records that load's message and the
        // count of one is exact.
        MessageRecorder messages;
        QVERIFY(!list.loadFromDB(&mainDb()));
        QVERIFY(list.isEmpty());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Critical);
        QCOMPARE(messages.messages.at(0).title, QStringLiteral("Critical error"));
        QVERIFY(messages.messages.at(0).text.startsWith(QStringLiteral("PartnerList.loadFromDB:\n")));
        // The prefix checked above is 24 characters long, line break included. A longer text means
        // that some detail about the failure follows it.
        QVERIFY(messages.messages.at(0).text.size() > 24);
    }

    void filterAndComboBox_data()
    {
        QTest::addColumn<QList<int>>("filter");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<QStringList>("entries");
        const QStringList all{"Mindkettő", "Szállító", "Vevő"};
        // Type codes used by these rows: 0 is both, 1 is supplier, 2 is buyer. An empty filter
        // lets every partner through, and types added together widen the choice: {0, 2} gives two
        // entries.
        QTest::newRow("no filter") << QList<int>() << true << all;
        QTest::newRow("suppliers") << QList<int>{1} << true << QStringList{"Szállító"};
        QTest::newRow("buyers and both") << QList<int>{0, 2} << true << QStringList{"Mindkettő", "Vevő"};
        // Adding a type a second time must neither remove it nor list its partners twice.
        QTest::newRow("type added twice") << QList<int>{2, 2} << true << QStringList{"Vevő"};
        QTest::newRow("appended to what is there") << QList<int>{1} << false << QStringList{"(none)", "Szállító"};
    }
    void filterAndComboBox()
    {
        QFETCH(QList<int>, filter);
        QFETCH(bool, clearFirst);
        QFETCH(QStringList, entries);
        TB::PartnerList list;
        list << named(QStringLiteral("Mindkettő"), Partner::Both) << named(QStringLiteral("Szállító"), Partner::Supplier)
             << named(QStringLiteral("Vevő"), Partner::Buyer);
        // Ids 10, 11 and 12 follow the list positions, which lets the loop below work out the id
        // expected for a name.
        for (int i = 0; i < list.size(); ++i)
            list[i].setId(10 + i);
        // No partner has type 7. If clearFilter() left it in place, the row without a filter would
        // show an empty box instead of three entries.
        list.addFilter(7);
        list.clearFilter();
        for (int type : filter)
            list.addFilter(type);
        QComboBox combo;
        // An entry is present before filling. With clearFirst it has to disappear; without it the
        // partners are appended behind it.
        combo.addItem(QStringLiteral("(none)"), -1);
        list.fillComboBox(&combo, clearFirst);
        QStringList shown;
        for (int i = 0; i < combo.count(); ++i) {
            shown << combo.itemText(i);
            // Each partner entry carries the partner's id as item data. For "Vevő", at position 2,
            // that is 10 + 2 = 12. The "(none)" entry has -1 and is skipped.
            if (combo.itemData(i).toInt() >= 0)
                QCOMPARE(combo.itemData(i).toInt(), 10 + names(list).indexOf(combo.itemText(i)));
        }
        QCOMPARE(shown, entries);
        // The filter decides only what goes into the box; the list itself keeps all three
        // partners.
        QCOMPARE(list.size(), 3);
    }

    // Shown texts sort with the Hungarian collation: Á with the A's, Cs after C, Ö after O.
    void sortByColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        const QStringList byName{"Abc Kft", "Árok Bt", "Cukor Zrt", "Csaba és Tsa", "Oszkár Kft", "Ödön Bt", "Zsák Kft"};
        QStringList reversed = byName;
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("name ascending") << 0 << int(Qt::AscendingOrder) << byName;
        QTest::newRow("name descending") << 0 << int(Qt::DescendingOrder) << reversed;
        // The towns in order are Ajka, Baja, Debrecen, Eger, Érd, Zalaegerszeg and Zirc. Érd
        // directly after Eger needs the collation as well: by plain character codes it would come
        // last.
        QTest::newRow("town") << 4 << int(Qt::AscendingOrder)
                              << QStringList{"Ödön Bt",      "Abc Kft",    "Zsák Kft", "Cukor Zrt",
                                             "Csaba és Tsa", "Oszkár Kft", "Árok Bt"};
        // Sorted by type code 0, 1, 2. Within a code the names decide: Abc, Cukor and Oszkár for
        // 0, Csaba and Zsák for 1, Árok and Ödön for 2.
        QTest::newRow("partner type, ties in name order")
            << 1 << int(Qt::AscendingOrder)
            << QStringList{"Abc Kft", "Cukor Zrt", "Oszkár Kft", "Csaba és Tsa", "Zsák Kft", "Árok Bt", "Ödön Bt"};
        // The four partners with the first stored currency come first because its id is the lower
        // one. Sorting by the shown symbol would put the "€" group ahead of "Zł".
        QTest::newRow("currency by id, not by symbol")
            << 13 << int(Qt::AscendingOrder)
            << QStringList{"Abc Kft", "Cukor Zrt", "Oszkár Kft", "Zsák Kft", "Árok Bt", "Csaba és Tsa", "Ödön Bt"};
        QTest::newRow("discount descending")
            << 12 << int(Qt::DescendingOrder)
            << QStringList{"Zsák Kft", "Ödön Bt", "Oszkár Kft", "Csaba és Tsa", "Cukor Zrt", "Árok Bt", "Abc Kft"};
        // Columns run from 0 to 15, so 16 must change nothing. The expected name order is the one
        // the list already has after loading, although the rows were stored in another order.
        QTest::newRow("outside the columns") << 16 << int(Qt::AscendingOrder) << byName;
    }
    void sortByColumn()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        // Stored in an order the Hungarian one is not; the first currency's symbol sorts last.
        const TB::Currency low = storeCurrency(QStringLiteral("Zł"), QStringLiteral("PLN"));
        const TB::Currency high = storeCurrency(QStringLiteral("€"), QStringLiteral("EUR"));
        const struct
        {
            const char* name;
            const char* town;
            int type;
            bool lowCurrency;
            double discount;
        } rows[] = {
            {"Zsák Kft", "Debrecen", 1, true, 60}, {"Ödön Bt", "Ajka", 2, false, 50}, {"Oszkár Kft", "Zalaegerszeg", 0, true, 40},
            {"Árok Bt", "Zirc", 2, false, 10},     {"Abc Kft", "Baja", 0, true, 0},   {"Csaba és Tsa", "Érd", 1, false, 30},
            {"Cukor Zrt", "Eger", 0, true, 20}};
        for (const auto& r : rows) {
            Partner p = named(QString::fromUtf8(r.name), r.type);
            p.setCity(QString::fromUtf8(r.town));
            p.setDefaultCurrency(r.lowCurrency ? low : high);
            p.setDiscount(r.discount);
            storedPartner(p);
        }
        TB::PartnerList list;
        // Building the model loads the list through the given connection function, so the partners
        // must be stored before this line; the row count of 7 depends on it.
        TB::PartnerListTableModel model(&list, &TB::mainDbConnection);
        // Watches the model from here on and reports broken model rules, for example around the
        // layout change, as test failures. It has to exist before sort() is called.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 7);
        QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
        model.sort(column, Qt::SortOrder(order));
        // A real sort announces itself once. For column 16 there must be no signal, as views would
        // otherwise refresh for nothing.
        QCOMPARE(layout.count(), column < 16 ? 1 : 0);
        QCOMPARE(names(list), expected);
        // sort() reorders the list behind the model, so the list and the model rows must agree
        // afterwards.
        for (int row = 0; row < expected.size(); ++row)
            QCOMPARE(model.data(model.index(row, 0)).toString(), expected.at(row));
    }

    // std::sort needs a strict order: for equal keys the comparison must be false both ways. A
    // descending order made by negating the ascending one would answer true for equal names, which
    // is undefined behaviour and can run past the range. Forty equal entries exceed the short
    // ranges that common libraries sort by insertion alone.
    void sortOfManyEqualKeysKeepsEveryPartner()
    {
        QList<Partner> partners;
        for (int i = 0; i < 40; ++i) {
            Partner p = named(QStringLiteral("Egyforma"));
            p.setId(i);
            partners << p;
        }
        std::sort(partners.begin(), partners.end(), TB::PartnerFieldSorter(TB::PartnerFieldSorter::Name, true));
        QCOMPARE(partners.size(), 40);
        const TB::PartnerFieldSorter descending(TB::PartnerFieldSorter::Name, true);
        QVERIFY(!descending(partners.at(0), partners.at(1)));
        QVERIFY(!descending(partners.at(1), partners.at(0)));
    }

    void listModelColumns()
    {
        TB::PartnerList list;
        Partner p = fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"),
                                TB::Currency(2, QStringLiteral("€"), QStringLiteral("EUR")));
        // No type has the code 7, so the type column has no name to show and falls back to the
        // number itself.
        p.setType(7);
        // Without a connection the first load reports itself; the rows are set afterwards.
        MessageRecorder messages;
        TB::PartnerListTableModel model(&list, nullptr);
        list << p;
        QCOMPARE(model.columnCount(), 16);
        // The sort tests address columns by their position here: 1 is the type, 4 the town, 12 the
        // discount and 13 the currency. Moving a column means changing those numbers too.
        const QStringList headers{"Name",       "Partner Type", "Country",     "Area code",    "Town",        "Address",
                                  "Telephon",   "Fax",          "E-mail",      "Bank account", "Tax invoice", "Card number",
                                  "Preference", "Def. valuta",  "Def. prompt", "Def. copy"};
        for (int c = 0; c < headers.size(); ++c)
            QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), headers.at(c));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("7"));
        QCOMPARE(model.data(model.index(0, 5)).toString(), p.addressText());
        // The discount 12.5 is shown with two decimals and a decimal comma.
        QCOMPARE(model.data(model.index(0, 12)).toString(), QStringLiteral("12,50"));
        QCOMPARE(model.data(model.index(0, 13)).toString(), QStringLiteral("€ (EUR)"));
        // 65536 is one more than 16 bits can hold; a value cut to that width on its way would
        // appear as 0.
        QCOMPARE(model.data(model.index(0, 14)).toInt(), 65536);
        QCOMPARE(model.data(model.index(0, 0), Qt::EditRole), QVariant());
        // Changed directly in the list, without telling the model. The new text appears because
        // data() reads the list at each call and keeps no copy.
        list[0].setType(Partner::Supplier);
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Supplier"));
    }

    void itemModelRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        using M = TB::PartnerItemTableModel;
        // Several rows answer differently by role: the display role gives text for the user, while
        // the code behind it comes from the user role or the edit role, depending on the row.
        // Delegates rely on which one it is.
        QTest::newRow("type as text") << int(M::TypeRow) << int(Qt::DisplayRole) << QVariant(QStringLiteral("Both"));
        QTest::newRow("type code") << int(M::TypeRow) << int(Qt::UserRole) << QVariant(0);
        QTest::newRow("discount shown") << int(M::DiscountRow) << int(Qt::DisplayRole) << QVariant(QStringLiteral("12,50"));
        QTest::newRow("discount edited") << int(M::DiscountRow) << int(Qt::EditRole) << QVariant(12.5);
        QTest::newRow("country") << int(M::CountryRow) << int(Qt::DisplayRole) << QVariant(QStringLiteral("Magyarország"));
        QTest::newRow("country code") << int(M::CountryRow) << int(Qt::UserRole) << QVariant(QStringLiteral("HU"));
        QTest::newRow("currency text") << int(M::CurrencyRow) << int(Qt::DisplayRole) << QVariant(QStringLiteral("€ (EUR)"));
        QTest::newRow("currency id") << int(M::CurrencyRow) << int(Qt::EditRole) << QVariant(2);
        // The mask 3 is 1 + 2, two notifications, and their names are joined by a comma, a blank
        // and a line break. The mask itself is available under the user role only; the edit role
        // gives an empty text.
        QTest::newRow("notification names") << int(M::NotificationsRow) << int(Qt::DisplayRole)
                                            << QVariant(QStringLiteral("New invoice, \nPayment reminder"));
        QTest::newRow("notification mask") << int(M::NotificationsRow) << int(Qt::UserRole) << QVariant(3);
        QTest::newRow("notification edit") << int(M::NotificationsRow) << int(Qt::EditRole) << QVariant(QString());
        QTest::newRow("check mark") << int(M::ElectronicDataRow) << int(Qt::DisplayRole) << QVariant(QStringLiteral("✓"));
        QTest::newRow("flag") << int(M::ElectronicDataRow) << int(Qt::EditRole) << QVariant(true);
        QTest::newRow("deadline whole") << int(M::DeadlineRow) << int(Qt::DisplayRole) << QVariant(65536);
        QTest::newRow("alignment") << int(M::NameRow) << int(Qt::TextAlignmentRole) << QVariant(int(Qt::AlignTop));
        QTest::newRow("other role") << int(M::NameRow) << int(Qt::ToolTipRole) << QVariant();
    }
    void itemModelRows()
    {
        QFETCH(int, row);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        Partner p = fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"),
                                TB::Currency(2, QStringLiteral("€"), QStringLiteral("EUR")));
        // Left empty on purpose: the currency text and id must come from the partner itself, not
        // from a lookup in the list of choices.
        TB::CurrencyList currencies;
        TB::PartnerItemTableModel model(&p, &currencies);
        QCOMPARE(model.rowCount(), 25);
        QCOMPARE(model.data(model.index(row, 0), role), expected);
    }

    void itemModelWrites_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("changed"); // the field as text afterwards
        using M = TB::PartnerItemTableModel;
        // The starting values come from fullPartner(): type 0, currency "€", mask 3 and the flag
        // set. A refused write must return false and leave exactly these, which is what the last
        // value of each such row states.
        QTest::newRow("known type") << int(M::TypeRow) << QVariant(1) << int(Qt::EditRole) << true << QStringLiteral("1");
        QTest::newRow("unknown type") << int(M::TypeRow) << QVariant(7) << int(Qt::EditRole) << false << QStringLiteral("0");
        QTest::newRow("country name") << int(M::CountryRow) << QVariant(QStringLiteral("Ausztria")) << int(Qt::DisplayRole)
                                      << true << QStringLiteral("Ausztria");
        QTest::newRow("country code") << int(M::CountryRow) << QVariant(QStringLiteral("AT")) << int(Qt::UserRole) << true
                                      << QStringLiteral("AT");
        // A currency is written by id and only if the list of choices contains it. The list holds
        // id 5 alone, so 9 is refused and "€" stays.
        QTest::newRow("known currency") << int(M::CurrencyRow) << QVariant(5) << int(Qt::EditRole) << true
                                        << QStringLiteral("Ft");
        QTest::newRow("unknown currency") << int(M::CurrencyRow) << QVariant(9) << int(Qt::EditRole) << false
                                          << QStringLiteral("€");
        QTest::newRow("currency display role")
            << int(M::CurrencyRow) << QVariant(5) << int(Qt::DisplayRole) << false << QStringLiteral("€");
        QTest::newRow("mask by user role") << int(M::NotificationsRow) << QVariant(1) << int(Qt::UserRole) << true
                                           << QStringLiteral("1");
        QTest::newRow("mask by edit role") << int(M::NotificationsRow) << QVariant(1) << int(Qt::EditRole) << false
                                           << QStringLiteral("3");
        // Cut to 16 bits, 70000 would become 70000 - 65536 = 4464.
        QTest::newRow("deadline not cut") << int(M::DeadlineRow) << QVariant(70000) << int(Qt::EditRole) << true
                                          << QStringLiteral("70000");
        QTest::newRow("flag by edit role") << int(M::ElectronicDataRow) << QVariant(false) << int(Qt::EditRole) << true
                                           << QStringLiteral("no");
        QTest::newRow("flag by user role") << int(M::ElectronicDataRow) << QVariant(false) << int(Qt::UserRole) << false
                                           << QStringLiteral("yes");
        // Rows run from 0 to 24. The map in the test has no entry for 25, so its value() gives an
        // empty text, which is what this row expects.
        QTest::newRow("past the rows") << 25 << QVariant(1) << int(Qt::EditRole) << false << QString();
    }
    void itemModelWrites()
    {
        QFETCH(int, row);
        QFETCH(QVariant, value);
        QFETCH(int, role);
        QFETCH(bool, taken);
        QFETCH(QString, changed);
        Partner p = fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Budapest"),
                                TB::Currency(2, QStringLiteral("€"), QStringLiteral("EUR")));
        TB::CurrencyList currencies;
        currencies << TB::Currency(5, QStringLiteral("Ft"), QStringLiteral("HUF"));
        TB::PartnerItemTableModel model(&p, &currencies);
        QCOMPARE(model.setData(model.index(row, 0), value, role), taken);
        using M = TB::PartnerItemTableModel;
        // Read from the partner after the write, not through the model, so an error shared by
        // data() and setData() cannot hide. Country is the one row where the role selects the
        // field: the user role writes the code, the display role the name.
        const QMap<int, QString> fieldOf{{M::TypeRow, QString::number(p.getType())},
                                         {M::CountryRow, role == Qt::UserRole ? p.getCountryCode() : p.getCountry()},
                                         {M::CurrencyRow, p.getDefaultCurrency().getName()},
                                         {M::NotificationsRow, QString::number(p.getNotifications())},
                                         {M::DeadlineRow, QString::number(p.getPaymentDeadline())},
                                         {M::ElectronicDataRow, p.isElectronicDataService() ? "yes" : "no"}};
        QCOMPARE(fieldOf.value(row), changed);
    }

    void itemModelHeadersAndFlags()
    {
        Partner p;
        // Headers and flags need no currencies, so the model has to work with a null list, also
        // while the tester below reads from it.
        TB::PartnerItemTableModel model(&p, nullptr);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        using M = TB::PartnerItemTableModel;
        const Qt::ItemFlags editable = model.flags(model.index(M::NameRow, 0));
        QVERIFY(editable & Qt::ItemIsEditable);
        QVERIFY(editable & Qt::ItemIsEnabled);
        // The flag row has the same flags as a text row plus the check box, so it stays editable;
        // the writes test sets it through the edit role.
        QCOMPARE(model.flags(model.index(M::ElectronicDataRow, 0)), editable | Qt::ItemIsUserCheckable);
        // A bold, underlined header marks a field that must be filled in. Other rows return an
        // empty variant, which leaves the view's own font in use.
        const QFont required = model.headerData(M::CurrencyRow, Qt::Vertical, Qt::FontRole).value<QFont>();
        QVERIFY(required.bold());
        QVERIFY(required.underline());
        QCOMPARE(model.headerData(M::DeadlineRow, Qt::Vertical, Qt::FontRole), QVariant());
        QCOMPARE(model.headerData(M::ElectronicDataRow, Qt::Vertical).toString(), QStringLiteral("Electronic data transmission"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Value"));
        QCOMPARE(model.headerData(3, Qt::Horizontal, Qt::TextAlignmentRole), QVariant(int(Qt::AlignTop)));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in a .cpp file. Without
// it the class has no meta-object code, and Qt Test finds its slots through that.
TB_REGISTER_TEST(PartnersTest)
#include "tst_Partners.moc"
