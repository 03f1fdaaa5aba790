/*
 * Checks how the number cells of the document grid turn input into line values. One test drives
 * delegates it creates itself through opening, loading and writing back; the other takes the
 * delegate from a real view and types or pastes text. Both wrap a one-line item list in a model
 * and read the results from the list, not from the editor. Price, quantity and discount are
 * compared in every row, so a change that reaches the wrong field is noticed too. Refused text
 * takes a longer way: the model keeps it and hands it to the next editor of the cell.
 */
#include "TestRegistry.h"

#include "NumberTyping.h"
#include "SharedDatabases.h"
#include "TB/document/DocumentItemList.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentItemListTableView.h"
#include "TB/editor/gui/DocumentItemNumericDelegates.h"
#include "TB/shell/User.h"

#include <QStyleOptionViewItem>
#include <QtTest>
#include <memory>

using Model = TB::DocumentItemListTableModel;

namespace {
// Two candles at the price, in euro.
TB::DocumentItem candles(double price)
{
    // No discount is set, so the expected discount starts at 0. The unit and the currency reappear
    // as the suffixes " db" and " EUR".
    TB::DocumentItem item;
    item.setName(QStringLiteral("Gyertya"));
    item.setPrice(price);
    item.setQuantity(2);
    item.setUnit(QStringLiteral("db"));
    item.setCurrency(QStringLiteral("EUR"));
    return item;
}
} // namespace

// The spin boxes of the grid's number cells: their suffix, what they write and what they leave.
class NumericCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights()); }
    // An empty user is put back so that the rights given in init do not reach later tests.
    void cleanup() { TB::currentUser = TB::User(); }

    void edit_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("price");
        QTest::addColumn<QVariant>("typed"); // invalid: the box is left as it opened; a text: typed
        QTest::addColumn<QString>("suffix");
        // The last three columns hold the whole line after writing back, including the values that
        // must stay as they were.
        QTest::addColumn<double>("newPrice");
        QTest::addColumn<double>("newQuantity");
        QTest::addColumn<double>("newDiscount");
        // The columns are given as plain numbers: 3 is the amount, 4 the unit price, 5 the
        // discount and 6 the net price.
        QTest::newRow("amount 3") << 3 << 100.0 << QVariant(3.0) << " db" << 100.0 << 3.0 << 0.0;
        QTest::newRow("amount 0 not written") << 3 << 100.0 << QVariant(0.0) << " db" << 100.0 << 2.0 << 0.0;
        QTest::newRow("discount 25") << 5 << 100.0 << QVariant(25.0) << " %" << 100.0 << 2.0 << 25.0;
        // Typed keys: the cell takes neither a minus sign nor 100 or more; the discount stays.
        QTest::newRow("discount 100 typed: refused")
            << 5 << 100.0 << QVariant(QStringLiteral("100")) << " %" << 100.0 << 2.0 << 0.0;
        QTest::newRow("discount -20 typed: refused")
            << 5 << 100.0 << QVariant(QStringLiteral("-20")) << " %" << 100.0 << 2.0 << 0.0;
        QTest::newRow("discount 150 typed: refused")
            << 5 << 100.0 << QVariant(QStringLiteral("150")) << " %" << 100.0 << 2.0 << 0.0;
        QTest::newRow("net price typed") << 6 << 100.125 << QVariant(12.5) << " EUR" << 12.5 << 2.0 << 0.0;
        // Nothing is typed, yet the editor's data is still written back. The three decimals of
        // 100.125 must survive that, so opening and closing a cell may not round the price.
        QTest::newRow("net price untouched keeps its decimals") << 6 << 100.125 << QVariant() << " EUR" << 100.125 << 2.0 << 0.0;
        QTest::newRow("net price 0 not written") << 6 << 100.125 << QVariant(0.0) << " EUR" << 100.125 << 2.0 << 0.0;
        // The unit price cell changes the discount and not the price: 80 of 100 leaves the price
        // at 100 and gives 20 %.
        QTest::newRow("unit price 80 of 100") << 4 << 100.0 << QVariant(80.0) << " EUR" << 100.0 << 2.0 << 20.0;
    }
    void edit()
    {
        QFETCH(int, column);
        QFETCH(double, price);
        QFETCH(QVariant, typed);
        QFETCH(QString, suffix);
        TB::DocumentItemList items;
        items.append(candles(price));
        // The model works on the list through a pointer, so the list is declared first and
        // outlives it.
        Model model(&items, nullptr, true);
        // The unit price and the net price share the price delegate, which is why they fall into
        // the last branch.
        std::unique_ptr<QStyledItemDelegate> delegate;
        if (column == Model::Amount)
            delegate = std::make_unique<TB::DocumentItemListAmountDelegate>();
        else if (column == Model::Preference)
            delegate = std::make_unique<TB::DocumentItemListPercentageDelegate>();
        else
            delegate = std::make_unique<TB::DocumentItemListPriceDelegate>();
        // The parent owns the spin box and deletes it, so the box is not deleted here. It is
        // declared after the delegate and therefore destroyed before it.
        QWidget parent;
        const QModelIndex cell = model.index(0, column);
        auto* box = qobject_cast<QDoubleSpinBox*>(delegate->createEditor(&parent, QStyleOptionViewItem(), cell));
        QVERIFY(box);
        // Checked before the data is loaded: createEditor alone has to set the suffix from the
        // cell.
        QCOMPARE(box->suffix(), suffix);
        delegate->setEditorData(box, cell);
        // Text goes in as key events, so the box can refuse single keys; a number is set directly
        // and skips that. Selecting everything first makes the keys replace the value shown
        // instead of adding to it.
        if (typed.typeId() == QMetaType::QString) {
            box->selectAll();
            QTest::keyClicks(box, typed.toString());
        } else if (typed.isValid()) {
            box->setValue(typed.toDouble());
        }
        delegate->setModelData(box, &model, cell);
        QFETCH(double, newPrice);
        QFETCH(double, newQuantity);
        QFETCH(double, newDiscount);
        // QCOMPARE allows doubles a tiny relative difference, which suits values that are
        // calculated, such as the discount from a unit price.
        QCOMPARE(items.at(0).price(), newPrice);
        QCOMPARE(items.at(0).quantity(), newQuantity);
        QCOMPARE(items.at(0).discountPercent(), newDiscount);
    }

    // Each number cell as the user types into it key by key: a decimal comma or point, more
    // decimals than it carries, what is no number, a number too large, a minus sign (the grid
    // takes none). The line gets the number typed; a text that is no number stays in the cell as
    // typed, marked and said, changes nothing, and is held for the save, naming the line.
    void typedNumbersKeptOrRefused_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        // An empty refusal means that the text is taken as a number; otherwise it is the exact
        // sentence expected.
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("newPrice");
        QTest::addColumn<double>("newQuantity");
        QTest::addColumn<double>("newDiscount");
        // Ends the refusals about a limit, on decimals or size. Refusals about the form of the
        // text, such as letters or wrong grouping, come without it.
        const QString why = QStringLiteral(" The tax authority's invoice data takes no more.");
        // The groups are separated by no-break spaces, so an ordinary space here would make the
        // comparison fail.
        const QString largest = QStringLiteral("999\u00A0999\u00A0999\u00A0999,99");
        // These two cells follow the same rules, so each row below is made once for each; the
        // caption starts the refusal and the row's name.
        const struct
        {
            int column;
            const char* caption;
        } cells[] = {{Model::Amount, "Amount"}, {Model::NetItemPrice, "Net item price"}};
        for (const auto& cell : cells) {
            const QString caption = QString::fromUtf8(cell.caption);
            const QString digits = caption + ": only digits and one decimal comma or point can be typed.";
            const bool amount = cell.column == Model::Amount;
            // Returns the row itself, so the input columns can be streamed to it before values
            // adds the expected ones. QTest needs them in the order of addColumn.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(caption, name)));
            };
            // Puts the typed number into the field the cell edits and the starting value into the
            // other. For "1,5" the amount cell expects 100, 1.5 and 0, the net price cell 1.5, 2
            // and 0.
            const auto values = [&](QTestData& data, double typed) -> QTestData& {
                return data << (amount ? 100.0 : typed) << (amount ? typed : 2.0) << 0.0;
            };
            // Passed to values for a refused text, this gives the untouched line in both cells:
            // price 100, quantity 2, discount 0.
            const double before = amount ? 2.0 : 100.0;
            values(row("comma") << cell.column << "1,5" << false << "", 1.5);
            values(row("point") << cell.column << "0.123456789" << false << "", 0.123456789);
            // A space is accepted between groups of three, so "1 234,5" is 1234.5, while "12 34,5"
            // below is refused for its group of two.
            values(row("groups of three") << cell.column << "1 234,5" << false << "", 1234.5);
            values(row("eleventh decimal") << cell.column << "1,12345678912" << false
                                           << caption + ": at most 10 decimals can be typed." + why,
                   before);
            values(row("garbage pasted") << cell.column << "abc-5e3" << true << digits, before);
            // Many number parsers would read this as 100000; here the letter makes it no number.
            values(row("exponent") << cell.column << "1e5" << false << digits, before);
            values(row("letter inside") << cell.column << "12a3" << false << digits, before);
            // The point is not taken as a thousands separator, so this is refused and not read as
            // 1234.5.
            values(row("point and comma") << cell.column << "1.234,5" << false << digits, before);
            values(row("group of two") << cell.column << "12 34,5" << false
                                       << caption + ": digits can only be grouped by three, as in 1 234 567,5.",
                   before);
            // Sixteen digits, where the limit allows twelve before the comma. The row after it
            // reaches the same refusal by typing.
            values(row("too large pasted") << cell.column << "1000000000000000" << true
                                           << caption + ": at most " + largest + " can be typed." + why,
                   before);
            values(row("twenty nines") << cell.column << "99999999999999999999" << false
                                       << caption + ": at most " + largest + " can be typed." + why,
                   before);
            values(row("negative") << cell.column << "-3" << false << caption + ": negative numbers cannot be typed.", before);
            values(row("comma alone") << cell.column << "," << false << caption + ": \",\" is not a number.", before);
            values(row("0") << cell.column << "0" << false << caption + ": 0 cannot be taken.", before);
        }
        const QString discountWhy =
            QStringLiteral(" The tax authority's invoice data takes a discount below 100 % with at most two decimals.");
        QTest::newRow("discount, point") << int(Model::Preference) << "12.5" << false << "" << 100.0 << 2.0 << 12.5;
        QTest::newRow("discount, third decimal")
            << int(Model::Preference) << "1,125" << false << "Preference: at most 2 decimals can be typed." + discountWhy << 100.0
            << 2.0 << 0.0;
        QTest::newRow("discount, 150") << int(Model::Preference) << "150" << false
                                       << "Preference: at most 99,99 can be typed." + discountWhy << 100.0 << 2.0 << 0.0;
        QTest::newRow("discount, exponent") << int(Model::Preference) << "1e5" << false
                                            << "Preference: only digits and one decimal comma or point can be typed." << 100.0
                                            << 2.0 << 0.0;
        QTest::newRow("discount, comma alone")
            << int(Model::Preference) << "," << false << "Preference: \",\" is not a number." << 100.0 << 2.0 << 0.0;
        // The discount is what is missing from the price: 100 less 80.5 gives 19.5 %.
        QTest::newRow("unit price, point") << int(Model::UnitPrice) << "80.5" << false << "" << 100.0 << 2.0 << 19.5;
        QTest::newRow("unit price, too large pasted")
            << int(Model::UnitPrice) << "1000000000000000" << true << "Unit price: at most " + largest + " can be typed." + why
            << 100.0 << 2.0 << 0.0;
        // The total is divided by the quantity to get the price: 300.5 / 2 = 150.25.
        QTest::newRow("total, comma") << int(Model::ItemTotal) << "300,5" << false << "" << 150.25 << 2.0 << 0.0;
        QTest::newRow("total, point") << int(Model::ItemTotal) << "300.5" << false << "" << 150.25 << 2.0 << 0.0;
        // The total takes two decimals, while the amount and the net price take ten.
        QTest::newRow("total, third decimal") << int(Model::ItemTotal) << "300,555" << false
                                              << "Item total: at most 2 decimals can be typed." + why << 100.0 << 2.0 << 0.0;
        QTest::newRow("total, garbage pasted")
            << int(Model::ItemTotal) << "sok" << true << "Item total: only digits and one decimal comma or point can be typed."
            << 100.0 << 2.0 << 0.0;
    }
    void typedNumbersKeptOrRefused()
    {
        QFETCH(int, column);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        TB::DocumentItemList items;
        items.append(candles(100));
        Model model(&items, nullptr, true);
        TB::DocumentItemListTableView view;
        view.setModel(&model);
        view.show();
        // Taken from the view, so the test also covers which delegate the view gives to each
        // column.
        QAbstractItemDelegate* delegate = view.itemDelegateForColumn(column);
        QVERIFY(delegate);
        const QModelIndex cell = model.index(0, column);
        // The editor is a child of the viewport but owned here. Being declared after the view, it
        // is deleted first and leaves its parent, so it is not deleted twice.
        std::unique_ptr<QWidget> editor(delegate->createEditor(view.viewport(), QStyleOptionViewItem(), cell));
        QVERIFY(qobject_cast<TB::NumberSpinBox*>(editor.get()));
        editor->show();
        delegate->setEditorData(editor.get(), cell);
        const TypedInto typed = typeInto(editor.get(), keys, paste, Then::Leave);
        // Every key of a text that is no number stays where it was typed, the cell's editor marked
        // with the sentence; a number is shown as the cell shows numbers.
        if (!refusal.isEmpty())
            QVERIFY2(typed.shown.startsWith(keys + QLatin1Char(' ')), qPrintable(typed.shown));
        QCOMPARE(typed.refusal, refusal);
        // Refused text is written back as well: this is how it reaches the model, which has to
        // keep it without changing the line.
        delegate->setModelData(editor.get(), &model, cell);
        QFETCH(double, newPrice);
        QFETCH(double, newQuantity);
        QFETCH(double, newDiscount);
        QCOMPARE(items.at(0).price(), newPrice);
        QCOMPARE(items.at(0).quantity(), newQuantity);
        QCOMPARE(items.at(0).discountPercent(), newDiscount);
        // Held for the save, the cell showing what was typed, until it is typed again.
        QCOMPARE(model.refusal(), refusal.isEmpty() ? QString() : QStringLiteral("Line 1: ") + refusal);
        if (refusal.isEmpty())
            return;
        // The cell shows the refused text itself, although the line still holds its former number.
        QCOMPARE(model.data(cell).toString(), keys);
        QCOMPARE(model.data(cell, Qt::BackgroundRole).value<QColor>(), Model::markColor());
        // A second editor knows nothing of the first, so the text and the refusal it shows can
        // only have come back through the model.
        std::unique_ptr<QWidget> again(delegate->createEditor(view.viewport(), QStyleOptionViewItem(), cell));
        again->show();
        delegate->setEditorData(again.get(), cell);
        QCOMPARE(TB::typedTextOf(again.get()), keys);
        QCOMPARE(TB::shownRefusal(again.get()), refusal);
    }
};

TB_REGISTER_TEST(NumericCellsTest)
#include "tst_NumericCells.moc"
