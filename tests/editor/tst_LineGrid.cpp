/*
 * Checks the table model through which the lines of a document are edited: what an edit stores or
 * refuses, what each cell shows, which cells can be edited, and which lines count as complete.
 * Each test fills a DocumentItemList, puts a model over it, acts through the model, then reads the
 * result back from the list or from the model's roles and signals. The acting user is global
 * state, set before each test run and reset after it. Only the item code test gives the model a
 * database connection; the others never type a code.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TB/document/DocumentItemList.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/foundation/DBConnection.h"
#include "TB/shell/User.h"

#include <QSignalSpy>
#include <QtTest>
#include <cmath>

using TB::DocumentItem;
using TB::DocumentItemList;
using Model = TB::DocumentItemListTableModel;

namespace {
// Builds the test lines through the item's own setters, not through the model. So a test can start
// from values that an edit would refuse or that validation rejects, such as an empty name or a
// discount of 120. The unit is set to "db" on every line.
DocumentItem line(const QString& name, double price, double quantity, double discount = 0)
{
    DocumentItem item;
    item.setName(name);
    item.setPrice(price);
    item.setQuantity(quantity);
    item.setDiscountPercent(discount);
    item.setUnit(QStringLiteral("db"));
    return item;
}
}

// Qt Test runs each private slot as a test, pairs it with the slot of the same name ending in
// _data, and calls init and cleanup around every data row. The class has no fields, so rows share
// nothing through it.
class LineGridTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights()); }
    // Runs even when a check has failed and left the test early, so a user switched inside a test
    // does not stay on for the next one.
    void cleanup() { TB::currentUser = TB::User(); }

    // Each edit starts from a line of the given price, quantity and discount.
    void setDataTable_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("discount");
        // As the rows use them: 3 is the amount, 4 the unit price after discount, 5 the discount,
        // 6 the net price before discount, 7 the VAT, 8 the line total and 9 the mediated service.
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        // The expected return value of setData. It is kept apart from totalsSent because an edit
        // can be accepted without changing any sum.
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("newPrice");
        QTest::addColumn<double>("newQuantity");
        QTest::addColumn<double>("newDiscount");
        QTest::addColumn<bool>("totalsSent");

        QTest::newRow("amount 0 refused") << 100.0 << 2.0 << 0.0 << 3 << QVariant(0) << false << 100.0 << 2.0 << 0.0 << false;
        QTest::newRow("amount not a number")
            << 100.0 << 2.0 << 0.0 << 3 << QVariant("két") << false << 100.0 << 2.0 << 0.0 << false;
        // Qt converts the text "inf" to a number successfully, so a check for failed conversion
        // alone would let it through, unlike the word in the row above.
        QTest::newRow("amount inf") << 100.0 << 2.0 << 0.0 << 3 << QVariant("inf") << false << 100.0 << 2.0 << 0.0 << false;
        QTest::newRow("amount nan") << 100.0 << 2.0 << 0.0 << 3 << QVariant(std::nan("")) << false << 100.0 << 2.0 << 0.0
                                    << false;
        QTest::newRow("amount 3") << 100.0 << 2.0 << 0.0 << 3 << QVariant(3.0) << true << 100.0 << 3.0 << 0.0 << true;
        // The amount itself is finite; it is the product that is too large: 100 * 1e11 = 1e13.
        QTest::newRow("amount above the largest total")
            << 100.0 << 2.0 << 0.0 << 3 << QVariant(1e11) << false << 100.0 << 2.0 << 0.0 << false;
        // Typing a unit price keeps the price and works out the discount: 1 - 80 / 100 = 20 %.
        QTest::newRow("unit price 80 of 100 is 20 %")
            << 100.0 << 1.0 << 0.0 << 4 << QVariant(80.0) << true << 100.0 << 1.0 << 20.0 << true;
        // No discount gives a higher price: not taken, rather than taken and dropped.
        QTest::newRow("unit price above the price refused")
            << 100.0 << 1.0 << 0.0 << 4 << QVariant(120.0) << false << 100.0 << 1.0 << 0.0 << false;
        // With a price of 0 there is nothing to take a discount from, so the typed value becomes
        // the price and the discount stays 0.
        QTest::newRow("unit price without a price is the price")
            << 0.0 << 1.0 << 0.0 << 4 << QVariant(1000.0) << true << 1000.0 << 1.0 << 0.0 << true;
        // The discount formula would divide 0 by 0 here. The edit is taken, but nothing changes,
        // so no refresh of the totals is expected.
        QTest::newRow("unit price 0 of 0 gives no NaN")
            << 0.0 << 1.0 << 0.0 << 4 << QVariant(0.0) << true << 0.0 << 1.0 << 0.0 << false;
        QTest::newRow("discount 150 refused")
            << 100.0 << 1.0 << 0.0 << 5 << QVariant(150.0) << false << 100.0 << 1.0 << 0.0 << false;
        QTest::newRow("discount -1 refused")
            << 100.0 << 1.0 << 0.0 << 5 << QVariant(-1.0) << false << 100.0 << 1.0 << 0.0 << false;
        // The upper bound belongs to the range: 100 is accepted, while 150 and -1 are refused.
        QTest::newRow("discount 100") << 100.0 << 1.0 << 0.0 << 5 << QVariant(100.0) << true << 100.0 << 1.0 << 100.0 << true;
        // The typed value goes into the price as it is, and the 10 % discount stays beside it.
        QTest::newRow("net price") << 100.0 << 1.0 << 10.0 << 6 << QVariant(250.5) << true << 250.5 << 1.0 << 10.0 << true;
        QTest::newRow("net price above the largest amount")
            << 100.0 << 1.0 << 0.0 << 6 << QVariant(1e13) << false << 100.0 << 1.0 << 0.0 << false;
        // The total is worked back to a price: 200 / 4 pieces = 50 each, and 50 / (1 - 0.5) = 100.
        // Quantity and discount stay.
        QTest::newRow("total 200 at 4 pieces and 50 %")
            << 10.0 << 4.0 << 50.0 << 8 << QVariant(200.0) << true << 100.0 << 4.0 << 50.0 << true;
        // At full discount every price gives a total of 0, so no price can lead to 200; working
        // back would divide by zero. The row with 0 pieces has the same problem, even for a total
        // of 0.
        QTest::newRow("total at 100 % discount refused")
            << 10.0 << 4.0 << 100.0 << 8 << QVariant(200.0) << false << 10.0 << 4.0 << 100.0 << false;
        QTest::newRow("total 0 of 0 pieces refused")
            << 10.0 << 0.0 << 0.0 << 8 << QVariant(0.0) << false << 10.0 << 0.0 << 0.0 << false;
        QTest::newRow("VAT never edited") << 100.0 << 1.0 << 0.0 << 7 << QVariant(5.0) << false << 100.0 << 1.0 << 0.0 << false;
        // setData is called here with its default edit role. The same column does change through
        // Qt::CheckStateRole, as displayAndRoles shows.
        QTest::newRow("mediated service not by text")
            << 100.0 << 1.0 << 0.0 << 9 << QVariant(true) << false << 100.0 << 1.0 << 0.0 << false;
    }
    void setDataTable()
    {
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, discount);
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(bool, taken);
        DocumentItemList items;
        items.append(line(QStringLiteral("Gyertya"), price, quantity, discount));
        // The model works on the list it is pointed at, so edits are read back from items. The
        // list is declared first and therefore outlives the model.
        Model model(&items, nullptr, true);
        // Both spies are made after the line is appended and before the edit, so they count only
        // what setData emits.
        QSignalSpy edited(&model, &Model::itemEdited);
        QSignalSpy totals(&model, &Model::refreshTotals);
        QCOMPARE(model.setData(model.index(0, column), value), taken);
        QFETCH(double, newPrice);
        QCOMPARE(items.at(0).price(), newPrice);
        QFETCH(double, newQuantity);
        QFETCH(double, newDiscount);
        QFETCH(bool, totalsSent);
        QCOMPARE(items.at(0).quantity(), newQuantity);
        QCOMPARE(items.at(0).discountPercent(), newDiscount);
        QVERIFY(std::isfinite(items.at(0).discountPercent()));
        QCOMPARE(totals.count(), totalsSent ? 1 : 0);
        // An accepted edit reports itemEdited once even if the value stays the same; a refused one
        // reports nothing.
        QCOMPARE(edited.count(), taken ? 1 : 0);
    }

    void displayAndRoles()
    {
        DocumentItemList items;
        // These numbers give the texts below: 100 less 12.5 % is 87.50, and 87.50 * 1.5 is 131.25.
        DocumentItem item = line(QStringLiteral("Gyertya"), 100, 1.5, 12.5);
        item.setVat(TB::Vat(1, QStringLiteral("27%"), 0, 27));
        item.setCurrency(QStringLiteral("EUR"));
        items.append(item);
        Model model(&items, nullptr, true);
        QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("1,50 db"));
        QCOMPARE(model.data(model.index(0, 4)).toString(), QStringLiteral("87,50"));
        QCOMPARE(model.data(model.index(0, 5)).toString(), QStringLiteral("12,5 %"));
        // The expected text has a space that the rate's name "27%" lacks, so showing the name
        // unchanged would fail.
        QCOMPARE(model.data(model.index(0, 7)).toString(), QStringLiteral("27 %"));
        QCOMPARE(model.data(model.index(0, 8)).toString(), QStringLiteral("131,25"));
        QCOMPARE(model.data(model.index(0, 9)).toString(), QStringLiteral("No"));
        QCOMPARE(model.data(model.index(0, 0), Model::CurrencyRole).toString(), QStringLiteral("EUR"));
        QCOMPARE(model.data(model.index(0, 2), Model::UnitRole).toString(), QStringLiteral("db"));
        QVERIFY(model.setData(model.index(0, 9), true, Qt::CheckStateRole));
        QCOMPARE(model.data(model.index(0, 9), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.data(model.index(0, 9)).toString(), QStringLiteral("Yes"));
    }

    void flagsByRightAndColumn_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("right");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("flags");
        // The flags are compared for equality, so a flag too many, such as Qt::ItemIsSelectable,
        // fails as well as a missing one.
        const int edit = int(Qt::ItemIsEnabled | Qt::ItemIsEditable);
        QTest::newRow("name") << true << true << 2 << edit;
        QTest::newRow("total") << true << true << 8 << edit;
        QTest::newRow("VAT") << true << true << 7 << int(Qt::ItemIsEnabled);
        QTest::newRow("mediated service") << true << true << 9 << int(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        QTest::newRow("grid not editable") << false << true << 2 << int(Qt::ItemIsEnabled);
        // Both conditions must hold for editing: this row has an editable grid but a user without
        // the right, the row above the reverse.
        QTest::newRow("no Documents right") << true << false << 2 << int(Qt::ItemIsEnabled);
    }
    void flagsByRightAndColumn()
    {
        QFETCH(bool, editable);
        QFETCH(bool, right);
        QFETCH(int, column);
        QFETCH(int, flags);
        // init has already signed in a user with all rights before this row; this replaces that
        // user before the model is made and asked.
        if (!right)
            SharedDatabases::actAs(QStringLiteral("bela"), TB::User::RIGHT_QUERY);
        DocumentItemList items;
        items.append(line(QStringLiteral("Gyertya"), 100, 1));
        Model model(&items, nullptr, editable);
        QCOMPARE(int(model.flags(model.index(0, column))), flags);
    }

    void validateItems_data()
    {
        QTest::addColumn<QList<DocumentItem>>("lines");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<int>("firstRow");
        // An empty list is valid, and -1 stands for no invalid row.
        QTest::newRow("no lines") << QList<DocumentItem>() << true << QList<int>() << -1;
        QTest::newRow("complete") << QList<DocumentItem>{line(QStringLiteral("A"), 1, 1)} << true << QList<int>() << -1;
        // Columns are listed once, in the order they are first found: the first line gives 4, the
        // second adds 2 and 3, and its own missing price does not repeat 4. The first invalid row
        // stays 0.
        QTest::newRow("price missing, then everything")
            << QList<DocumentItem>{line(QStringLiteral("A"), 0, 1), line(QString(), 0, 0)} << false << QList<int>{4, 2, 3} << 0;
        QTest::newRow("second line without amount")
            << QList<DocumentItem>{line(QStringLiteral("A"), 1, 1), line(QStringLiteral("B"), 5, 0)} << false << QList<int>{3}
            << 1;
        // Validation does not reject this discount, although typing 150 into the discount cell is
        // refused.
        QTest::newRow("discount out of range stays valid")
            << QList<DocumentItem>{line(QStringLiteral("A"), 1, 1, 120)} << true << QList<int>() << -1;
    }
    void validateItems()
    {
        QFETCH(QList<DocumentItem>, lines);
        QFETCH(bool, valid);
        QFETCH(QList<int>, columns);
        QFETCH(int, firstRow);
        DocumentItemList items;
        for (const DocumentItem& item : lines)
            items.append(item);
        Model model(&items, nullptr, true);
        QCOMPARE(model.validateItems(), valid);
        QCOMPARE(model.invalidColumns(), columns);
        QCOMPARE(model.firstInvalidRow(), firstRow);
        // The marked cell is looked up only for invalid rows, because columns is empty for the
        // valid ones and first() needs an element.
        if (!valid)
            QCOMPARE(model.data(model.index(firstRow, columns.first()), Qt::BackgroundRole).value<QColor>(), Model::markColor());
    }

    void removeAndCurrency()
    {
        DocumentItemList items;
        items.append(line(QStringLiteral("A"), 1, 1));
        Model model(&items, nullptr, true);
        // With one line, 0 is the only row that exists; the indexes just below and just above it
        // must be refused.
        QVERIFY(!model.removeItem(-1));
        QVERIFY(!model.removeItem(1));
        model.setLineCurrency(QStringLiteral("EUR"), 400);
        QCOMPARE(items.at(0).currency(), QStringLiteral("EUR"));
        QCOMPARE(items.at(0).exchangeRateDivisor(), 400.0);
        model.addItem(line(QStringLiteral("B"), 1, 1));
        // The first line already has EUR and must keep it when another currency is set for the
        // grid.
        model.setLineCurrency(QStringLiteral("USD"), 350);
        QCOMPARE(items.at(0).currency(), QStringLiteral("EUR"));
        QVERIFY(model.removeRows(0, 1));
        QCOMPARE(items.size(), 1);
        // B has moved up to row 0, which shows that the right line was removed.
        QCOMPARE(items.at(0).getName(), QStringLiteral("B"));
    }

    // Typed codes are looked up upper-case: storage codes are stored so.
    void itemCodeFromTheItemMaster_data() { addDriverRows(); }
    void itemCodeFromTheItemMaster()
    {
        QFETCH(QString, driver);
        Docs::setUpCompany();
        // The company is already set up at this point, so leaving early needs its own tearDown.
        if (!EditorFixture::useDatabase(driver)) {
            Docs::tearDown();
            return;
        }
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 800, QStringLiteral("doboz"),
                                       QStringLiteral("3406"), true));
        MessageRecorder messages;
        DocumentItemList items;
        // The divisor of 2 shows that the item's price is converted: 800 / 2 = 400. The amount 3
        // and the discount 10 are there to prove that filling in the item leaves them alone.
        DocumentItem start = line(QString(), 0, 3, 10);
        start.setExchangeRateDivisor(2);
        items.append(start);
        items.append(line(QStringLiteral("régi"), 5, 7, 0));
        Model model(&items, &TB::mainDbConnection, true);
        QSignalSpy totals(&model, &Model::refreshTotals);
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("ab01")));
        const DocumentItem& filled = items.at(0);
        QCOMPARE(filled.itemCode(), QStringLiteral("AB01"));
        QCOMPARE(filled.getName(), QStringLiteral("Gyertya"));
        QCOMPARE(filled.statisticalCode(), QStringLiteral("3406"));
        QCOMPARE(filled.unit(), QStringLiteral("doboz"));
        QCOMPARE(filled.price(), 400.0);
        QCOMPARE(filled.vat().getId(), Docs::standardRateId());
        QVERIFY(filled.intermediatedService());
        QCOMPARE(filled.quantity(), 3.0);
        QCOMPARE(filled.discountPercent(), 10.0);
        // The line now has a price: the totals are told.
        QCOMPARE(totals.count(), 1);
        QVERIFY(messages.messages.isEmpty());

        // An unknown code is still accepted, so setData returns true. It brings one message and a
        // second refresh of the totals, although the price stays 5.
        QVERIFY(model.setData(model.index(1, 0), QStringLiteral("NINCS")));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().title, QStringLiteral("Item not found!"));
        QCOMPARE(messages.messages.first().text,
                 QStringLiteral("No item has the storage code NINCS. The line keeps what was typed into it: type the code of "
                                "an item, or fill in the line's name, unit and price."));
        // The line keeps what it held, with the code as typed.
        QCOMPARE(items.at(1).itemCode(), QStringLiteral("NINCS"));
        QCOMPARE(items.at(1).getName(), QStringLiteral("régi"));
        QCOMPARE(items.at(1).quantity(), 7.0);
        QCOMPARE(items.at(1).price(), 5.0);
        QCOMPARE(totals.count(), 2);
        // An emptied code cell changes nothing.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("  ")));
        QCOMPARE(items.at(0).itemCode(), QStringLiteral("AB01"));
        QCOMPARE(totals.count(), 2);
        Docs::tearDown();
    }
};

// The moc file is included below because a class with Q_OBJECT declared in a .cpp file needs its
// generated code compiled in the same file.
TB_REGISTER_TEST(LineGridTest)
#include "tst_LineGrid.moc"
