/*
 * Drives the order import window through its own widgets and checks what it shows, asks and
 * stores, with SQLite behind it. A test that needs data opens the two databases and inserts its
 * orders before it builds the window or the table model, because both read the list while they are
 * constructed. Clicks run the whole import before they return, so the answer to the question is
 * queued beforehand and the recorded messages can be compared right after. The outcome is then
 * read from three sides: the message texts, the rows of the table and the rows in the databases.
 */
#include "TestRegistry.h"

#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "VX/OrderListTableModel.h"
#include "VX/gui/ImportInvoiceDlg.h"
#include "VxFixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {
QStringList numbers(int count)
{
    // Counts from 1, so 2 gives R-1 and R-2, and 0 gives an empty list, for which the expected
    // text is empty too.
    QStringList result;
    for (int i = 1; i <= count; ++i)
        result << QStringLiteral("R-%1").arg(i);
    return result;
}

// Three ready orders of today; R-2 has a customer the program does not know.
bool threeOrders()
{
    for (int id = 1; id <= 3; ++id) {
        Vx::OrderRow row;
        row.id = id;
        row.orderNumber = QStringLiteral("R-%1").arg(id);
        // Orders 1 and 3 keep the NULL customer of the row's defaults and are imported; 0 is a
        // value that must match a partner and matches none, so order 2 alone is refused.
        if (id == 2)
            row.customer = 0;
        if (!Vx::insertOrder(row) || !Vx::insertLine(10 + id, id, QStringLiteral("Gyertya"), 1, 100, 27))
            return false;
    }
    return true;
}
}

// The window lists the ready orders, asks before it imports the ticked ones and sums up after.
class ImportWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row, also when the row failed or returned early, so no
    // test has to tidy up on its own exits.
    void cleanup() { Vx::tearDown(); }

    void listsOrderNumbers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "R-1";
        // Nine is the longest list written out; from ten on, the text gives only the count, which
        // keeps the question box short.
        QTest::newRow("nine") << 9 << "R-1,\nR-2,\nR-3,\nR-4,\nR-5,\nR-6,\nR-7,\nR-8,\nR-9";
        QTest::newRow("ten") << 10 << "Selected 10 number of document";
    }
    void listsOrderNumbers()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(VX::ImportInvoiceDlg::orderNumbersText(numbers(count)), text);
    }

    // Yes imports the ticked orders and reports each; No imports nothing and keeps the ticks.
    void importsTheTickedOrders_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("yes") << int(TB::Button::Yes);
        QTest::newRow("no") << int(TB::Button::No);
    }
    void importsTheTickedOrders()
    {
        QFETCH(int, answer);
        // The fixture has already marked the test skipped or failed when it returns false, so
        // leaving is enough.
        if (!Vx::useDatabases(QStringLiteral("QSQLITE")))
            return;
        QVERIFY(threeOrders());
        // Declared before the window, so it is destroyed after it and is there for the window's
        // whole life.
        MessageRecorder recorder;
        VX::ImportInvoiceDlg window(nullptr, Qt::SubWindow);
        // Has to be set before the import is clicked, so that the tax numbers are not checked over
        // the network.
        window.taxpayerCheck = acceptingTaxpayerCheck();
        QCOMPARE(window.tvOrders->model()->rowCount(), 3);
        // The window opens on the ready orders, where the period cannot be edited but importing is
        // possible.
        QVERIFY(!window.edStartDate->isEnabled());
        QVERIFY(window.btnImportInvoices->isEnabled());
        // Row 1 is R-2, and column 2 shows its customer, which has no partner to take a name from.
        const QModelIndex unknown = window.tvOrders->model()->index(1, 2);
        QCOMPARE(unknown.data().toString(), QStringLiteral("-NA-"));

        window.btnSelectAll->click();
        // Must come before the click: the question is asked and answered inside click().
        recorder.answers << answer;
        window.btnImportInvoices->click();
        // isHidden() rather than !isVisible(): the window is never shown, so nothing in it is
        // visible, and only an explicit hide proves that the bar was put away.
        QVERIFY(window.progressBar->isHidden());
        QVERIFY(!recorder.messages.isEmpty());
        QCOMPARE(recorder.messages.first().kind, TB::MessageKind::Question);
        QCOMPARE(recorder.messages.first().text,
                 QStringLiteral("Do you realy want to import the following orders?\n\nR-1,\nR-2,\nR-3"));
        if (answer == TB::Button::No) {
            QCOMPARE(recorder.messages.size(), 1);
            QCOMPARE(Vx::invoiceCount(), 0);
            QCOMPARE(window.tvOrders->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
            return;
        }
        // The question, then the failures, then the successes: one refused order neither stops the
        // others nor hides them from the summary.
        QCOMPARE(recorder.messages.size(), 3);
        QCOMPARE(recorder.messages.at(1).kind, TB::MessageKind::Warning);
        QCOMPARE(recorder.messages.at(1).text,
                 QStringLiteral("Failed import(s):\n\nR-2\n\nOrder R-2: column fcustomer_QTfaz (customer) holds 0, but the "
                                "program has no partner of that id."));
        QCOMPARE(recorder.messages.at(2).kind, TB::MessageKind::Information);
        QCOMPARE(recorder.messages.at(2).text, QStringLiteral("Imported orders:\n\nR-1,\nR-3"));
        QCOMPARE(Vx::invoiceCount(), 2);
        // The imported orders left the ready list; the refused one waits to be mended.
        QCOMPARE(window.tvOrders->model()->rowCount(), 1);
        QCOMPARE(window.tvOrders->model()->index(0, 1).data().toString(), QStringLiteral("R-2"));
    }

    // The summary gives each outcome its own heading: a PDF copy not written is said under its
    // own, never among what was not written back to the partner system, which got the number
    // and the state.
    void summaryHeadings_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("numberRefused");
        QTest::newRow("all written") << true << false;
        QTest::newRow("no folder for the PDF") << false << false;
        QTest::newRow("number refused by the partner system") << true << true;
        QTest::newRow("both") << false << true;
    }
    void summaryHeadings()
    {
        QFETCH(bool, folder);
        QFETCH(bool, numberRefused);
        if (!Vx::useDatabases(QStringLiteral("QSQLITE")))
            return;
        // The tables are made anew after this test, without the trigger.
        QVERIFY(Vx::reshapeTables({}));
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 1, 100, 27));
        // The trigger fires only for an UPDATE that sets finvoicenum, and ABORT undoes just that
        // statement, so the state can still arrive by a statement of its own.
        if (numberRefused)
            QVERIFY(SharedDatabases::exec(Vx::partnerDb(),
                                          QStringLiteral("CREATE TRIGGER keepnumber BEFORE UPDATE OF finvoicenum ON tpreinvhead "
                                                         "BEGIN SELECT RAISE(ABORT, 'the number is kept'); END")));
        // With the folder there, the import logs a warning about the hash file. It is announced
        // only in this branch, because Qt Test fails a test whose announced message never comes.
        if (!folder)
            QVERIFY(QDir(Vx::outputFolder()).removeRecursively());
        else
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Order::import: hash file: .+")));
        MessageRecorder recorder;
        VX::ImportInvoiceDlg window(nullptr, Qt::SubWindow);
        window.taxpayerCheck = acceptingTaxpayerCheck();
        window.btnSelectAll->click();
        recorder.answers << TB::Button::Yes;
        window.btnImportInvoices->click();

        QCOMPARE(Vx::invoiceCount(), 1);
        // The question and a single summary: warnings about an imported order are added to that
        // summary, not shown as messages of their own.
        QCOMPARE(recorder.messages.size(), 2);
        const QString text = recorder.messages.at(1).text;
        QVERIFY2(text.startsWith(QLatin1String("Imported orders:\n\nR-1")), qPrintable(text));
        const QString writtenBack = QStringLiteral("\n\nNot written back to the partner system:\n");
        const QString pdf = QStringLiteral("\n\nImported, but the invoice's PDF copy was not written:\n");
        QCOMPARE(text.contains(writtenBack), numberRefused);
        QCOMPARE(text.contains(pdf), !folder);
        // indexOf gives -1 for a missing text, so the sign tells whether the warning is there and
        // the position tells under which heading it stands.
        const qsizetype pdfWarning = text.indexOf(QLatin1String("Order R-1: the PDF of invoice SZ 2024/00001"));
        QCOMPARE(pdfWarning >= 0, !folder);
        if (!folder)
            QVERIFY2(pdfWarning > text.indexOf(pdf), qPrintable(text));
        // The number's warning must follow its own heading and, when both headings are present,
        // that heading comes before the PDF one. With the folder there is no PDF heading to
        // compare with, hence the "folder ||".
        if (numberRefused)
            QVERIFY2(text.indexOf(QLatin1String("Order R-1: the invoice number SZ 2024/00001 could not be written back: ")) >
                             text.indexOf(writtenBack) &&
                         (folder || text.indexOf(writtenBack) < text.indexOf(pdf)),
                     qPrintable(text));
        // The state did reach the partner system; the number only where it was not refused.
        QCOMPARE(
            Vx::partnerRows(QStringLiteral("SELECT finvoicestate, finvoicenum FROM tpreinvhead")),
            QStringList{numberRefused ? QStringLiteral("IMPORT_FINISHED|") : QStringLiteral("IMPORT_FINISHED|SZ 2024/00001")});
    }

    // An order number far longer than the invoice takes names the order by its key in the
    // question and the summary, and its column is shown cut rather than pushing the others out of
    // sight; the order waits to be mended.
    void anOrderNumberTooLongIsNamedByItsKey()
    {
        if (!Vx::useDatabases(QStringLiteral("QSQLITE")))
            return;
        Vx::OrderRow row;
        row.orderNumber = QString(5000, QLatin1Char('9'));
        QVERIFY(Vx::insertOrder(row));
        QVERIFY(Vx::insertLine(11, 1, QStringLiteral("Gyertya"), 1, 100, 27));
        MessageRecorder recorder;
        VX::ImportInvoiceDlg window(nullptr, Qt::SubWindow);
        window.taxpayerCheck = acceptingTaxpayerCheck();
        // The limit is measured in the table's own font, 40 average characters, so it holds on any
        // platform.
        QVERIFY(window.tvOrders->columnWidth(1) <= window.tvOrders->fontMetrics().averageCharWidth() * 40);

        window.btnSelectAll->click();
        recorder.answers << TB::Button::Yes;
        window.btnImportInvoices->click();
        QCOMPARE(recorder.messages.size(), 2);
        QCOMPARE(recorder.messages.at(0).text, QStringLiteral("Do you realy want to import the following orders?\n\n#1"));
        QCOMPARE(recorder.messages.at(1).text,
                 QStringLiteral("Failed import(s):\n\n#1\n\nOrder #1: column fordernum (order number) holds 5000 characters, "
                                "but the invoice takes at most 100."));
        QCOMPARE(Vx::invoiceCount(), 0);
        QCOMPARE(window.tvOrders->model()->rowCount(), 1);
        QVERIFY(window.tvOrders->columnWidth(1) <= window.tvOrders->fontMetrics().averageCharWidth() * 40);
    }

    void otherStatesAreBrowsedByPeriod()
    {
        if (!Vx::useDatabases(QStringLiteral("QSQLITE")))
            return;
        Vx::OrderRow row;
        row.state = QStringLiteral("IMPORT_FAILED");
        // Nine days before the fixture's clock, inside the period of 14 days, 2024-02-20 to
        // 2024-03-05, that the window proposes.
        row.invoiceDate = QDate(2024, 2, 25);
        QVERIFY(Vx::insertOrder(row));
        MessageRecorder recorder;
        VX::ImportInvoiceDlg window(nullptr, Qt::SubWindow);
        QCOMPARE(window.tvOrders->model()->rowCount(), 0);

        // Choosing the state loads its orders at once; no click on refresh is needed.
        window.cboStatus->setCurrentIndex(3);
        QCOMPARE(window.edStartDate->date(), QDate(2024, 2, 20));
        QCOMPARE(window.edEndDate->date(), QDate(2024, 3, 5));
        QVERIFY(window.edStartDate->isEnabled());
        QVERIFY(!window.btnImportInvoices->isEnabled());
        QCOMPARE(window.tvOrders->model()->rowCount(), 1);

        // A changed date empties the table until the next refresh.
        window.edStartDate->setDate(QDate(2024, 2, 26));
        QCOMPARE(window.tvOrders->model()->rowCount(), 0);
        // Still no row, but now for another reason: the order of 25 February lies before the new
        // start of 26 February.
        window.btnRefresh->click();
        QCOMPARE(window.tvOrders->model()->rowCount(), 0);

        // Back on the ready orders, the start returns to today and is locked again, whatever was
        // entered meanwhile.
        window.cboStatus->setCurrentIndex(0);
        QCOMPARE(window.edStartDate->date(), QDate(2024, 3, 5));
        QVERIFY(!window.edStartDate->isEnabled());
        QVERIFY(window.btnImportInvoices->isEnabled());
        QVERIFY(recorder.messages.isEmpty());
    }

    // A partially checked tick counts as none; column 0 alone can be ticked.
    void ticksOnlyTheFirstColumn()
    {
        if (!Vx::useDatabases(QStringLiteral("QSQLITE")))
            return;
        QVERIFY(Vx::insertOrder(Vx::OrderRow()));
        // The model fills and ticks this list through the pointer, so the list is declared first
        // and outlives it.
        VX::OrderList orders;
        VX::OrderListTableModel model(&orders, &TB::vexoDbConnection);
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(orders.first().isChecked());
        // Accepted, yet it clears the tick set just above, so the list holds only ticked or not
        // ticked.
        QVERIFY(model.setData(model.index(0, 0), Qt::PartiallyChecked, Qt::CheckStateRole));
        QVERIFY(!orders.first().isChecked());
        QVERIFY(!model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("#"));
        // Row headings count from 1, while the model's indexes count from 0.
        QCOMPARE(model.headerData(0, Qt::Vertical).toInt(), 1);
        QVERIFY(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
        QVERIFY(!model.flags(model.index(0, 0)).testFlag(Qt::ItemIsSelectable));
    }
};

TB_REGISTER_TEST(ImportWindowTest)
#include "tst_ImportWindow.moc"
