/*
 * Runs the partner-side order code against a seeded database and compares both what the objects
 * report and what the tables then hold. Each test runs once for each driver row that its _data
 * slot adds; Vx::useDatabases prepares that driver, and the test ends early when it returns false.
 * The tests then insert orders through the Vx helpers, call VX::Order or VX::OrderList on a
 * partner connection, and read the result from the object or through a direct query. Nothing is
 * handed from one test to the next.
 */
#include "TestRegistry.h"

#include "TB/shell/User.h"
#include "VX/Order.h"
#include "VxFixture.h"

#include <QtTest>

// Reading the partner system's orders and writing their import state back.
class OrdersTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, including rows that failed or returned early, so a
    // test needs no teardown on its own exits.
    void cleanup() { Vx::tearDown(); }

    void listsOnlyReadyOrdersOfThePeriod_data() { addDriverRows(); }
    void listsOnlyReadyOrdersOfThePeriod()
    {
        QFETCH(QString, driver);
        // A helper can't end its caller, so a false from here must be followed by a return;
        // otherwise the test would go on without its databases.
        if (!Vx::useDatabases(driver))
            return;
        const QDate first(2024, 3, 1), last(2024, 3, 5);
        Vx::OrderRow row;
        // The lambda captures row by reference and sets only five fields, so anything else changed
        // on row carries over into every later insert. The date is a QVariant so that both a plain
        // date and a date with a time can be stored.
        const auto add = [&row](int id, const QVariant& invoiceDate, const QString& flow, const QString& state) {
            row.id = id;
            row.orderNumber = QStringLiteral("R-%1").arg(id);
            row.invoiceDate = invoiceDate;
            row.flowState = flow;
            row.state = state;
            return Vx::insertOrder(row);
        };
        const QString ready = QStringLiteral("WAIT_FOR_INVOICE"), flow = QStringLiteral("CREATE_INVOICE");
        QVERIFY(add(1, first, flow, ready));
        QVERIFY(add(2, QDateTime(last, QTime(10, 0)), flow, ready)); // a time on the last day
        // Orders 3 to 6 each break one condition only: 29 February and 6 March lie one day outside
        // the period, 5 has another flow state, and 6 has already been started.
        QVERIFY(add(3, first.addDays(-1), flow, ready));
        QVERIFY(add(4, last.addDays(1), flow, ready));
        QVERIFY(add(5, last, QStringLiteral("OTHER"), ready));
        QVERIFY(add(6, last, flow, QStringLiteral("IMPORT_STARTED")));
        // This has to stay after the other inserts, because the shared row would give them the
        // NULL rate too.
        row.rate = QVariant();
        QVERIFY(add(7, last, flow, ready)); // NULL rate

        VX::OrderList orders;
        QString error;
        QVERIFY2(orders.load(Vx::partnerDb(), VX::WaitForInvoice, first, last, error), qPrintable(error));
        QStringList numbers;
        for (const VX::Order& order : std::as_const(orders))
            numbers << order.orderNumber();
        // The lists are compared element by element, so sorting keeps the test independent of the
        // order in which load returns the rows.
        numbers.sort();
        QCOMPARE(numbers, QStringList({"R-1", "R-2", "R-7"}));
        for (const VX::Order& order : std::as_const(orders)) {
            QCOMPARE(order.items().size(), 0);
            // The values from here to the flow state time are not set in this test. They come from
            // the defaults of the fixture, so a change there has to be followed here.
            QCOMPARE(order.customerId(), Vx::alfaId());
            QCOMPARE(order.supplierBankAccount(), QStringLiteral("11111111-22222222-33333333"));
            QCOMPARE(order.customerOrganisationalUnit(), QStringLiteral("Beszerzés"));
            QCOMPARE(order.flowStateTime(), QDateTime(QDate(2024, 3, 4), QTime(9, 0)));
            // A NULL rate reads as 0.0 and does not keep the order off the list.
            QCOMPARE(order.rate(), order.orderNumber() == QLatin1String("R-7") ? 0.0 : 1.0);
            // Order 2 was stored with the time 10:00 and still has to give the bare date 5 March.
            QCOMPARE(order.invoiceDate(), order.orderNumber() == QLatin1String("R-1") ? first : last);
        }

        // The same list is loaded again: a size of 1 shows that the three earlier orders were
        // replaced, not added to.
        QVERIFY2(orders.load(Vx::partnerDb(), VX::ImportStarted, first, last, error), qPrintable(error));
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders.first().orderNumber(), QStringLiteral("R-6"));

        // A code that is no state is refused instead of being queried as a placeholder text.
        QVERIFY(!orders.load(Vx::partnerDb(), 42, first, last, error));
        QCOMPARE(error, QStringLiteral("Unknown import state: 42"));
    }

    void loadsAnOrderWithItsLines_data() { addDriverRows(); }
    void loadsAnOrderWithItsLines()
    {
        QFETCH(QString, driver);
        if (!Vx::useDatabases(driver))
            return;
        Vx::OrderRow row;
        QVERIFY(Vx::insertOrder(row));
        // Only the id and number change, so order 2 equals order 1 except that it gets no lines.
        row.id = 2;
        row.orderNumber = QStringLiteral("R-2");
        QVERIFY(Vx::insertOrder(row));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 3, 1000.5, 27, QStringLiteral("illatos"), 3));
        QVERIFY(Vx::insertLine(12, 1, QStringLiteral("Kanóc"), 2.25, 125, 5.5));

        VX::Order order;
        QString error;
        QVERIFY2(order.loadById(1, true, Vx::partnerDb(), error), qPrintable(error));
        QCOMPARE(order.items().size(), 2);
        QCOMPARE(order.items().headId(), 1);
        const VX::OrderItem first = order.items().at(order.items().at(0).getId() == 11 ? 0 : 1);
        QCOMPARE(first.description(), QStringLiteral("Gyertya"));
        QCOMPARE(first.itemCode(), QStringLiteral("K-11"));
        QCOMPARE(first.unit(), QStringLiteral("db"));
        QCOMPARE(first.quantity(), 3.0);
        QCOMPARE(first.unitPrice(), 1000.5);
        QCOMPARE(first.vatPercent(), 27.0);
        QCOMPARE(first.notes(), QStringLiteral("illatos"));
        QVERIFY(first.isIntermediatedService());

        // Copies carry the header only.
        const VX::Order copy(order);
        QCOMPARE(copy.orderNumber(), QStringLiteral("R-1"));
        QCOMPARE(copy.items().size(), 0);

        // The object still holds the two lines of order 1, so an empty list proves that loading
        // clears them first.
        QVERIFY2(order.loadById(2, true, Vx::partnerDb(), error), qPrintable(error));
        QCOMPARE(order.items().size(), 0);

        // A failed load must not leave the id of order 2 behind: the object goes back to -1.
        QVERIFY(!order.loadById(99, true, Vx::partnerDb(), error));
        QCOMPARE(error, QStringLiteral("There are no document with the specified id"));
        QCOMPARE(order.getId(), -1);
    }

    void writesStateAndNumber_data() { addDriverRows(); }
    void writesStateAndNumber()
    {
        QFETCH(QString, driver);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        VX::Order order;
        QString error;
        QVERIFY2(order.loadById(1, false, Vx::partnerDb(), error), qPrintable(error));

        QVERIFY2(order.setInvoiceState(Vx::partnerDb(), VX::ImportFinished, error), qPrintable(error));
        // partnerRows joins the columns with a bar, so "IMPORT_FINISHED|anna|" means state, user
        // and a number that is still empty.
        const QString state =
            QStringLiteral("SELECT finvoicestate, finvoicestate_user, finvoicenum FROM tpreinvhead WHERE fid = ?");
        QCOMPARE(Vx::partnerRows(state, {1}), QStringList{"IMPORT_FINISHED|anna|"});
        QVERIFY(!order.setInvoiceState(Vx::partnerDb(), 42, error));
        QCOMPARE(error, QStringLiteral("Unknown import state: 42"));
        // The refused code must leave the row as the previous write made it.
        QCOMPARE(Vx::partnerRows(state, {1}), QStringList{"IMPORT_FINISHED|anna|"});

        // Switching the user between the writes shows that writing the number also records who did
        // it, while the state stays as it was.
        TB::currentUserId = QStringLiteral("bela");
        QVERIFY2(order.setInvoiceNumber(Vx::partnerDb(), QStringLiteral("SZ 2024/00001"), error), qPrintable(error));
        QCOMPARE(Vx::partnerRows(state, {1}), QStringList{"IMPORT_FINISHED|bela|SZ 2024/00001"});
        // A fresh object is loaded so that the time comes from the database and not from what
        // order remembers.
        VX::Order again;
        QVERIFY(again.loadById(1, false, Vx::partnerDb(), error));
        QCOMPARE(again.invoiceStateTime(), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    }

    // Two workstations take the same order at once: exactly one of them gets it.
    void oneOfTwoConnectionsClaimsAnOrder_data() { addDriverRows(); }
    void oneOfTwoConnectionsClaimsAnOrder()
    {
        QFETCH(QString, driver);
        if (!Vx::useDatabases(driver))
            return;
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        VX::Order order;
        QString error;
        QVERIFY2(order.loadById(1, false, Vx::partnerDb(), error), qPrintable(error));
        const QSqlDatabase other = Vx::otherPartnerConnection();
        QVERIFY(other.isOpen());

        QString otherError;
        // The two claims run one after the other, not in parallel. The other connection goes first
        // and must win; the second claim, made through the same order object, must then fail. Both
        // results are taken before either is checked.
        const bool otherWon = order.claim(other, otherError);
        const bool thisWon = order.claim(Vx::partnerDb(), error);
        QVERIFY2(otherWon, qPrintable(otherError));
        QVERIFY(!thisWon);
        QCOMPARE(error, QStringLiteral("Order R-1 is no longer ready to import"));
        QCOMPARE(Vx::partnerValue(QStringLiteral("SELECT finvoicestate FROM tpreinvhead WHERE fid = ?"), {1}).toString(),
                 QStringLiteral("IMPORT_STARTED"));
    }
};

// The .moc include below is needed because a class with Q_OBJECT is defined in a .cpp file: its
// meta-object code has to be compiled in the same unit.
TB_REGISTER_TEST(OrdersTest)
#include "tst_Orders.moc"
