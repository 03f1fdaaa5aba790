/*
 * Checks recurring invoice definitions from three sides: the billing period worked out from a due
 * date and a frequency code, storage on each database driver, and the listing of definitions whose
 * customer or pattern is gone. The period test needs no database. The storage tests get partners
 * and patterns from the mailing fixture, save definitions that point to them by id, then load the
 * list again and compare it with what was written. The last test also passes the stored rows
 * through the list window's model, to see the marks as the user does.
 */
#include "TestRegistry.h"

#include "MailingFixture.h"
#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/mailing/AutoInvoiceModels.h"
#include "TB/partners/PartnerList.h"

#include <QColor>
#include <QtTest>

using TB::AutoInvoice;

// Recurring invoice definitions: their periods, and their storage on every database.
class AutoInvoiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    // Codes 1 to 4 stand for 1, 3, 6 and 12 months. A period starts on the first of the due month,
    // next is that day moved on by the months, and end is the day before next. Due 2024-11-20 with
    // code 2 gives 1 November, then 1 February 2025 as next and 31 January as end.
    void period_data()
    {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("next");
        QTest::newRow("monthly, leap February")
            << QDate(2024, 2, 10) << 1 << QDate(2024, 2, 1) << QDate(2024, 2, 29) << QDate(2024, 3, 1);
        QTest::newRow("quarterly over the year end")
            << QDate(2024, 11, 20) << 2 << QDate(2024, 11, 1) << QDate(2025, 1, 31) << QDate(2025, 2, 1);
        // Counting from the first of the month matters here: six months after 31 August would land
        // on 28 February, while 1 August gives 1 February.
        QTest::newRow("half year from the 31st")
            << QDate(2024, 8, 31) << 3 << QDate(2024, 8, 1) << QDate(2025, 1, 31) << QDate(2025, 2, 1);
        QTest::newRow("annual from December")
            << QDate(2024, 12, 15) << 4 << QDate(2024, 12, 1) << QDate(2025, 11, 30) << QDate(2025, 12, 1);
        // Invalid dates say that the code has to be refused.
        QTest::newRow("unknown code") << QDate(2024, 12, 15) << 5 << QDate() << QDate() << QDate();
        QTest::newRow("code 0") << QDate(2024, 12, 15) << 0 << QDate() << QDate() << QDate();
    }
    void period()
    {
        QFETCH(QDate, due);
        QFETCH(int, frequency);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        QFETCH(QDate, next);
        TB::BillingPeriod p;
        // The validity of the expected start doubles as the expected return value, so a refused
        // code is checked for false and its period isn't looked at.
        QCOMPARE(AutoInvoice::periodOf(due, frequency, p), start.isValid());
        if (start.isValid()) {
            QCOMPARE(p.start, start);
            QCOMPARE(p.end, end);
            QCOMPARE(p.next, next);
        }
    }

    // Insert, update, load and delete; the same customer and pattern twice are two rows.
    void roundTrip_data() { addDriverRows(); }
    void roundTrip()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        const int zeta = Mailing::partner(QStringLiteral("Zéta Bt."));
        const int alfa = Mailing::partner(QStringLiteral("Alfa Kft."));
        const int pattern = Mailing::pattern(QStringLiteral("Bérleti díj"));
        QVERIFY(zeta > 0 && alfa > 0 && pattern > 0);

        AutoInvoice first;
        QCOMPARE(first.getId(), -1);
        QCOMPARE(first.nextGeneration, QDate(2024, 3, 5));
        first.customerId = zeta;
        first.patternId = pattern;
        // Accented letters here and the apostrophe in the reference number below have to come back
        // unchanged from each driver. An apostrophe pasted into SQL text would end the string
        // early.
        first.registrationCode = QStringLiteral("ÁRVÍZ-1");
        first.orderId = QStringLiteral("M/2024");
        first.referenceNumber = QStringLiteral("H'1");
        first.frequency = AutoInvoice::Quarterly;
        first.nextGeneration = QDate(2024, 4, 1);
        QString error;
        QVERIFY2(first.saveToDB(Docs::db(), QStringLiteral("anna"), error), qPrintable(error));
        AutoInvoice second = first;
        // The copy carries the id of first. With -1 the save inserts a new row; otherwise it would
        // overwrite the row of first.
        second.setId(-1);
        second.customerId = alfa;
        QVERIFY2(second.saveToDB(Docs::db(), QStringLiteral("béla"), error), qPrintable(error));
        // Same customer and pattern as second, so this save shows that the pair need not be
        // unique.
        AutoInvoice third = second;
        third.setId(-1);
        QVERIFY2(third.saveToDB(Docs::db(), QStringLiteral("béla"), error), qPrintable(error));
        QVERIFY(first.getId() > 0);
        QVERIFY(second.getId() != first.getId() && third.getId() != second.getId() && third.getId() != first.getId());

        // first now has a positive id, so this save updates its row: the count stays at 3, and the
        // user and the frequency are the new ones.
        first.frequency = AutoInvoice::Annual;
        QVERIFY2(first.saveToDB(Docs::db(), QStringLiteral("cecil"), error), qPrintable(error));
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TAUTOBIZONYLAT")).toInt(), 3);
        QCOMPARE(
            Docs::rows(QStringLiteral("SELECT FUSER, FSZLAGYAKORISAG FROM TAUTOBIZONYLAT WHERE FAZONOSITO = ?"), {first.getId()}),
            QStringList{QStringLiteral("cecil|4")});

        TB::AutoInvoiceList list;
        QVERIFY2(list.loadFromDB(Docs::db(), error), qPrintable(error));
        QCOMPARE(list.size(), 3);
        // By customer name: Alfa's two first.
        QCOMPARE(list.at(0).customerId, alfa);
        QCOMPARE(list.at(2).customerId, zeta);
        const AutoInvoice& loaded = list.at(2);
        QCOMPARE(loaded.getId(), first.getId());
        QCOMPARE(loaded.getName(), QString::number(first.getId()));
        QCOMPARE(loaded.patternId, pattern);
        QCOMPARE(loaded.registrationCode, QStringLiteral("ÁRVÍZ-1"));
        QCOMPARE(loaded.orderId, QStringLiteral("M/2024"));
        QCOMPARE(loaded.referenceNumber, QStringLiteral("H'1"));
        QCOMPARE(loaded.frequency, 4);
        QCOMPARE(loaded.nextGeneration, QDate(2024, 4, 1));

        // Removing row 0 moves the others up whole.
        const int id1 = list.at(1).getId();
        // The id of row 1 was noted before the removal. Comparing ids afterwards shows that whole
        // definitions moved up, each still with its own id.
        list.removeAt(0);
        QCOMPARE(list.at(0).getId(), id1);
        QCOMPARE(list.at(1).getId(), first.getId());

        QVERIFY2(second.deleteFromDB(Docs::db(), error), qPrintable(error));
        // Deleted by another workstation meanwhile: neither the delete nor a save finds it.
        QVERIFY(!second.deleteFromDB(Docs::db(), error));
        QCOMPARE(error, AutoInvoice::missingText());
        // second still holds its old id, so the save tries an update and finds no row. It has to
        // fail rather than insert the definition again, which the count of 2 below confirms.
        // Delete and save each report this with a text of their own.
        QVERIFY(!second.saveToDB(Docs::db(), QStringLiteral("anna"), error));
        QCOMPARE(error, TB::SqlTable<AutoInvoice>::deletedText());
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TAUTOBIZONYLAT")).toInt(), 2);
    }

    // Definitions whose pattern or customer is gone (a pattern deleted, a document that is no
    // pattern, a partner deleted), as a database written before saves checked them may hold, are
    // listed first and marked, never dropped; the others follow in customer order.
    void orphansListedMarked_data() { addDriverRows(); }
    void orphansListedMarked()
    {
        QFETCH(QString, driver);
        if (!Mailing::useDatabase(driver))
            return;
        const int customer = Mailing::partner(QStringLiteral("Alfa Kft."));
        const int pattern = Mailing::pattern(QStringLiteral("Díj"));
        const int deletedPattern = Mailing::pattern(QStringLiteral("Régi díj"));
        // Status 5 marks the pattern as deleted while its row stays in the table, so looking for
        // the id alone would still find it.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 5 WHERE FAZONOSITO = ?"), {deletedPattern}));
        // A stored document that is no pattern: its id exists, but a definition can't be based on
        // it.
        TB::Document invoice = Docs::invoice(1);
        QVERIFY(Docs::save(invoice, true));
        const int kept = Mailing::definition(customer, pattern, 1, QDate(2024, 3, 1));
        // Writes the row straight into the table, past the checks of saveToDB, which is how a
        // definition with a missing customer or pattern can be made here.
        const auto stored = [](int customerId, int patternId) {
            return SharedDatabases::insert(QStringLiteral("TAUTOBIZONYLAT"),
                                           {QStringLiteral("FSZLAVEVO"), QStringLiteral("FSZLAMINTA"),
                                            QStringLiteral("FSZLAGYAKORISAG"), QStringLiteral("FSZLAGENNEXT")},
                                           {customerId, patternId, 1, QDate(2024, 3, 1)});
        };
        const int noPattern = stored(customer, invoice.getId());
        // An id 1000 above the one partner's belongs to nobody.
        const int noCustomer = stored(customer + 1000, pattern);
        const int goneBoth = stored(customer + 1000, pattern + 1000);
        const int patternDeleted = stored(customer, deletedPattern);
        TB::AutoInvoiceList list;
        QString error;
        QVERIFY2(list.loadFromDB(Docs::db(), error), qPrintable(error));
        QCOMPARE(list.size(), 5);
        // Keyed by definition id, since the order among the marked ones isn't fixed. The first
        // flag is for the customer, the second for the pattern.
        QMap<int, QPair<bool, bool>> marks;
        for (int i = 0; i < list.size(); ++i)
            marks.insert(list.at(i).getId(), {list.at(i).customerGone, list.at(i).patternGone});
        // kept was stored before the four others, so its last place comes from the marks and not
        // from the ids.
        QCOMPARE(list.last().getId(), kept);
        QCOMPARE(marks.value(kept), qMakePair(false, false));
        QCOMPARE(marks.value(noPattern), qMakePair(false, true));
        QCOMPARE(marks.value(noCustomer), qMakePair(true, false));
        QCOMPARE(marks.value(goneBoth), qMakePair(true, true));
        QCOMPARE(marks.value(patternDeleted), qMakePair(false, true));

        // The list window's model shows what is gone, in red, and why nothing is made of it.
        TB::PartnerList partners;
        TB::DocumentList patterns;
        TB::AutoInvoiceList shown;
        // The three lists are handed over empty; the model loads them over the connection. Later
        // lines look up rows in shown, which the model and the test share.
        TB::AutoInvoiceListTableModel model(&partners, &patterns, &shown, &TB::mainDbConnection);
        QCOMPARE(model.rowCount(), 5);
        int row = 0;
        while (shown.at(row).getId() != noCustomer)
            ++row;
        QCOMPARE(model.index(row, 0).data().toString(), QStringLiteral("Deleted customer (id %1)").arg(customer + 1000));
        // The pattern of this definition still exists, so its column keeps the normal text
        // although the customer is gone.
        QVERIFY(model.index(row, 1).data().toString().endsWith(QStringLiteral(" - Díj")));
        QCOMPARE(model.index(row, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // Read from column 3, not from the customer's column: the explanation is there away from
        // the missing name too.
        QCOMPARE(model.index(row, 3).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("Recurring invoice %1: its customer no longer exists. Choose another customer in the recurring "
                                "invoice, or delete it.")
                     .arg(noCustomer));
        row = 0;
        while (shown.at(row).getId() != patternDeleted)
            ++row;
        QCOMPARE(model.index(row, 0).data().toString(), QStringLiteral("Alfa Kft."));
        QCOMPARE(model.index(row, 1).data().toString(), QStringLiteral("Deleted pattern (id %1)").arg(deletedPattern));
        row = int(shown.size()) - 1;
        // The last row is the sound definition. An empty QVariant means that the view uses its own
        // colour and shows no tooltip.
        QCOMPARE(model.index(row, 0).data(Qt::ForegroundRole), QVariant());
        QCOMPARE(model.index(row, 0).data(Qt::ToolTipRole), QVariant());
    }
};

TB_REGISTER_TEST(AutoInvoiceTest)
#include "tst_AutoInvoice.moc"
