#include "TestRegistry.h"

#include "SharedDatabases.h"
#include "TB/document/DocumentItemList.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentItemNumericDelegates.h"
#include "TB/shell/User.h"

#include <QStyleOptionViewItem>
#include <QtTest>
#include <memory>

using Model = TB::DocumentItemListTableModel;

// The spin boxes of the grid's number cells: their suffix, what they write and what they leave.
class NumericCellsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights()); }
    void cleanup() { TB::currentUser = TB::User(); }

    void edit_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<double>("price");
        QTest::addColumn<QVariant>("typed"); // invalid: the box is left as it opened; a text: typed
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<double>("newPrice");
        QTest::addColumn<double>("newQuantity");
        QTest::addColumn<double>("newDiscount");
        QTest::newRow("amount 3") << 3 << 100.0 << QVariant(3.0) << " db" << 100.0 << 3.0 << 0.0;
        QTest::newRow("amount 0 not written") << 3 << 100.0 << QVariant(0.0) << " db" << 100.0 << 2.0 << 0.0;
        QTest::newRow("discount 25") << 5 << 100.0 << QVariant(25.0) << " %" << 100.0 << 2.0 << 25.0;
        QTest::newRow("discount 100 not written") << 5 << 100.0 << QVariant(100.0) << " %" << 100.0 << 2.0 << 0.0;
        // Typed keys: the box takes neither a minus sign nor more than 100.
        QTest::newRow("discount -20 typed: nothing below 0")
            << 5 << 100.0 << QVariant(QStringLiteral("-20")) << " %" << 100.0 << 2.0 << 0.0;
        QTest::newRow("discount 150 typed: stops at 15")
            << 5 << 100.0 << QVariant(QStringLiteral("150")) << " %" << 100.0 << 2.0 << 15.0;
        QTest::newRow("net price typed") << 6 << 100.125 << QVariant(12.5) << " EUR" << 12.5 << 2.0 << 0.0;
        QTest::newRow("net price untouched keeps its decimals") << 6 << 100.125 << QVariant() << " EUR" << 100.125 << 2.0 << 0.0;
        QTest::newRow("net price 0 not written") << 6 << 100.125 << QVariant(0.0) << " EUR" << 100.125 << 2.0 << 0.0;
        QTest::newRow("unit price 80 of 100") << 4 << 100.0 << QVariant(80.0) << " EUR" << 100.0 << 2.0 << 20.0;
    }
    void edit()
    {
        QFETCH(int, column);
        QFETCH(double, price);
        QFETCH(QVariant, typed);
        QFETCH(QString, suffix);
        TB::DocumentItemList items;
        TB::DocumentItem item;
        item.setName(QStringLiteral("Gyertya"));
        item.setPrice(price);
        item.setQuantity(2);
        item.setUnit(QStringLiteral("db"));
        item.setCurrency(QStringLiteral("EUR"));
        items.append(item);
        Model model(&items, nullptr, true);
        std::unique_ptr<QStyledItemDelegate> delegate;
        if (column == Model::Amount)
            delegate = std::make_unique<TB::DocumentItemListAmountDelegate>();
        else if (column == Model::Preference)
            delegate = std::make_unique<TB::DocumentItemListPercentageDelegate>();
        else
            delegate = std::make_unique<TB::DocumentItemListPriceDelegate>();
        QWidget parent;
        const QModelIndex cell = model.index(0, column);
        auto* box = qobject_cast<QDoubleSpinBox*>(delegate->createEditor(&parent, QStyleOptionViewItem(), cell));
        QVERIFY(box);
        QCOMPARE(box->suffix(), suffix);
        delegate->setEditorData(box, cell);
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
        QCOMPARE(items.at(0).price(), newPrice);
        QCOMPARE(items.at(0).quantity(), newQuantity);
        QCOMPARE(items.at(0).discountPercent(), newDiscount);
    }
};

TB_REGISTER_TEST(NumericCellsTest)
#include "tst_NumericCells.moc"
