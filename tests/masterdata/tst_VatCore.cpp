/*
 * Tests how VAT rates are described, looked up, saved, loaded and shared between threads. Qt Test
 * runs init() and cleanup() around each data row, so every test starts with the same clock and
 * user; those that need a table call MasterData::useDatabase() first and then work through
 * MasterData::db(). A method ending in _data fills the rows that its namesake fetches. What was
 * saved is read back through a second record or by plain SQL on TAFATIPUSOK. The last tests reload
 * the process-wide list and look at it through snapshots.
 */
#include "TestRegistry.h"

#include "MasterDataFixture.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/masterdata/Vat.h"

#include <QThread>
#include <QtTest>
#include <atomic>

using TB::Vat;
using TB::VatList;

namespace {
// Joins name, percentage and exemption so that one comparison covers all three; 27.0 is written as
// 27. The id is left out, so tests that care about it compare it separately.
QString describe(const Vat& vat)
{
    return QStringLiteral("%1|%2|%3").arg(vat.getName()).arg(vat.percentage()).arg(vat.exemption());
}
}

// The VAT rate record, its list and the process-wide list.
class VatCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { TB::initVatExemptionNames(); }
    void init()
    {
        // The round trip test compares the stored FIDO with stampTime() for equality, which a
        // running clock would break.
        TB::setSeam(&TB::Seams::clock, [] { return MasterData::stampTime(); });
        MasterData::actAs(QStringLiteral("anna"), QStringLiteral("Documents"));
    }
    // Runs after a failed row too, so neither the replaced clock nor the user leaks into the next
    // test.
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::clock);
        MasterData::actAs(QString(), QString());
    }

    void exemptionText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("within the act") << 0 << QStringLiteral("Nem mentes, az Áfa tv. hatálya alá tartozik");
        QTest::newRow("AAM") << 1000 << QStringLiteral("AAM - Alanyi adómentes");
        QTest::newRow("HO") << 2006 << QStringLiteral("HO - Harmadik országban teljesített ügylet");
        // A code with no name of its own falls back to "Exemption" and the number, even when it
        // lies among named ones such as 2006.
        QTest::newRow("no 2002") << 2002 << QStringLiteral("Exemption 2002");
        QTest::newRow("unknown small") << 5 << QStringLiteral("Exemption 5");
    }
    void exemptionText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(Vat(1, QStringLiteral("x"), code, 0).exemptionText(), text);
    }

    void newAndCopiedRates()
    {
        // An id of -1 marks a rate that has no row yet; the save tests start from the same value
        // and expect a positive id afterwards.
        const Vat empty;
        QCOMPARE(empty.getId(), -1);
        QCOMPARE(empty.getName(), QString());
        QCOMPARE(empty.percentage(), 0.0);
        QCOMPARE(empty.exemption(), 0);
        Vat copy;
        copy = Vat(7, QStringLiteral("AAM"), 1000, 0.0);
        QCOMPARE(copy.getId(), 7);
        QCOMPARE(describe(copy), QStringLiteral("AAM|0|1000"));
    }

    void findIndexByPercentage_data()
    {
        QTest::addColumn<QList<double>>("rates");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<int>("index");
        QTest::newRow("last") << QList<double>{5, 18, 27} << 27.0 << 2;
        QTest::newRow("first") << QList<double>{5, 18, 27} << 5.0 << 0;
        // With equal rates the lowest index wins: 27 stands at 1 and 2, and 1 is expected.
        QTest::newRow("first of two") << QList<double>{0, 27, 27} << 27.0 << 1;
        QTest::newRow("absent") << QList<double>{5, 18, 27} << 10.0 << -1;
        QTest::newRow("empty") << QList<double>{} << 27.0 << -1;
    }
    void findIndexByPercentage()
    {
        QFETCH(QList<double>, rates);
        QFETCH(double, wanted);
        QFETCH(int, index);
        VatList list;
        // Ids start at 1 and indexes at 0, so returning the id by mistake would show: 27 in {5,
        // 18, 27} has id 3 but index 2.
        for (int i = 0; i < rates.size(); ++i)
            list.append(Vat(i + 1, QString::number(rates.at(i)), 0, rates.at(i)));
        QCOMPARE(list.findIndexByPercentage(wanted), index);
        QCOMPARE(list.indexOfPercentage(wanted), index);
    }

    void findById()
    {
        VatList list;
        list.append(Vat(3, QStringLiteral("27%"), 0, 27));
        list.append(Vat(4, QStringLiteral("AAM"), 1000, 0));
        // The argument is both key and result: only its id 4 is used for the search, and the blank
        // fields are then filled from the match.
        Vat wanted(4, QString(), 0, 0);
        QVERIFY(list.findById(wanted));
        QCOMPARE(describe(wanted), QStringLiteral("AAM|0|1000"));
        // When the id is not in the list, the caller's record must keep its own values.
        Vat absent(9, QStringLiteral("keep"), 2001, 5);
        QVERIFY(!list.findById(absent));
        QCOMPARE(describe(absent), QStringLiteral("keep|5|2001"));
    }

    // Two rates of the same name keep their own rows; values come back as saved.
    void saveLoadRoundTrip_data() { addDriverRows(); }
    void saveLoadRoundTrip()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        QSqlDatabase& db = MasterData::db();
        // Both rates share a name and start without an id, so only the id given on saving can tell
        // their rows apart. The 0.5 shows that a fraction survives storage.
        Vat first(-1, QStringLiteral("Áfa"), 0, 27.0);
        Vat second(-1, QStringLiteral("Áfa"), 2004, 0.5);
        QString error;
        QVERIFY2(first.saveToDB(db, QStringLiteral("anna"), error), qPrintable(error));
        QVERIFY2(second.saveToDB(db, QStringLiteral("anna"), error), qPrintable(error));
        QVERIFY(first.getId() > 0);
        QVERIFY(second.getId() > 0);
        QVERIFY(first.getId() != second.getId());

        // The second save of the first rate updates its own row, not its namesake's.
        first.setPercentage(18.0);
        QVERIFY2(first.saveToDB(db, QStringLiteral("anna"), error), qPrintable(error));
        // Only the id is set here; name, percentage and exemption must all come from the row.
        Vat loaded(second.getId(), QString(), 0, 0);
        QVERIFY2(loaded.loadFromDB(db, error), qPrintable(error));
        QCOMPARE(describe(loaded), QStringLiteral("Áfa|0.5|2004"));
        loaded = Vat(first.getId(), QString(), 0, 0);
        QVERIFY2(loaded.loadFromDB(db, error), qPrintable(error));
        QCOMPARE(describe(loaded), QStringLiteral("Áfa|18|0"));
        QCOMPARE(
            MasterData::value(QStringLiteral("SELECT FUSER FROM TAFATIPUSOK WHERE FAZONOSITO = ?"), {first.getId()}).toString(),
            QStringLiteral("anna"));
        QCOMPARE(
            MasterData::value(QStringLiteral("SELECT FIDO FROM TAFATIPUSOK WHERE FAZONOSITO = ?"), {first.getId()}).toDateTime(),
            MasterData::stampTime());

        QVERIFY2(second.deleteFromDB(db, error), qPrintable(error));
        // Deleting a row that is already gone returns false but leaves the error empty: nothing
        // was deleted, yet the database did not fail.
        QVERIFY(!second.deleteFromDB(db, error));
        QCOMPARE(error, QString());
    }

    // Whoever saves a rate, the record refuses what its editor refuses, before anything is
    // written: a new rate is not inserted, a stored one keeps its row.
    void saveRefusesWhatTheEditorRefuses_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<int>("exemption");
        QTest::addColumn<QString>("refusal");
        // The lower bound is included and the upper one is not: 0 can pass, 99.99 passes, 100 is
        // refused.
        const QString range = QStringLiteral("VAT percentage should be greater than or equal with zero and less then 100!");
        const QString decimals = QStringLiteral(
            "The VAT percentage can have at most two decimals: the invoice data reported to the tax authority carries no more.");
        QTest::newRow("new, 27.004 %") << false << "x" << 27.004 << 0 << decimals;
        QTest::newRow("new, 150 %") << false << "x" << 150.0 << 0 << range;
        QTest::newRow("new, 100 %") << false << "x" << 100.0 << 0 << range;
        QTest::newRow("new, no name") << false << "" << 27.0 << 0 << "Name can not be empty!";
        // Zero percent is refused only together with exemption 0; the last row saves the same
        // percentage with exemption 1000. An empty refusal means that the save must succeed.
        QTest::newRow("new, 0 % without its case")
            << false << "x" << 0.0 << 0
            << "A VAT rate of 0 % needs an exemption or out-of-scope case: choose it under \"Marking tax exemption\".";
        QTest::newRow("stored, changed to 27.004 %") << true << "x" << 27.004 << 0 << decimals;
        QTest::newRow("stored, changed to 150 %") << true << "x" << 150.0 << 0 << range;
        QTest::newRow("new, 99.99 %") << false << "x" << 99.99 << 0 << "";
        QTest::newRow("stored, changed to 0 % exempt") << true << "x" << 0.0 << 1000 << "";
    }
    void saveRefusesWhatTheEditorRefuses()
    {
        QFETCH(bool, stored);
        QFETCH(QString, name);
        QFETCH(double, percentage);
        QFETCH(int, exemption);
        QFETCH(QString, refusal);
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QSqlDatabase& db = MasterData::db();
        QString error;
        // Starts out valid, so the first save of a stored rate passes and only the values set
        // afterwards can cause a refusal.
        Vat rate(-1, QStringLiteral("27%"), 0, 27.0);
        if (stored)
            QVERIFY2(rate.saveToDB(db, QStringLiteral("anna"), error), qPrintable(error));
        rate.setName(name);
        rate.setPercentage(percentage);
        rate.setExemption(exemption);
        // The second save runs as another user, so FUSER tells which save wrote the row: still
        // anna after a refusal, bea after a success.
        QCOMPARE(rate.saveToDB(db, QStringLiteral("bea"), error), refusal.isEmpty());
        QCOMPARE(error, refusal);
        // Reads the whole table, so a changed rate that was inserted again instead of updated
        // would show up as a second row.
        const QStringList rows = MasterData::rows(QStringLiteral("SELECT FNEV, FAFA, FMENTESSEG, FUSER FROM TAFATIPUSOK"));
        if (!refusal.isEmpty())
            QCOMPARE(rows, stored ? QStringList{QStringLiteral("27%|27|0|anna")} : QStringList());
        else
            QCOMPARE(rows, QStringList{QStringLiteral("x|%1|%2|bea").arg(percentage).arg(exemption)});
    }

    // Names in Hungarian order on every database, whatever its own collation.
    void listOrder_data() { addDriverRows(); }
    void listOrder()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        // Inserted by SQL in an order that is not the expected one, so the sorting must come from
        // loading the list.
        for (const char* name : {"Zéró", "alma", "Ábel", "Ár", "Arany"})
            QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, 5, 0)"),
                                     {QString::fromUtf8(name)}));
        VatList list;
        QVERIFY(list.loadFromDB(MasterData::db()));
        // Case and accents do not separate the letters: Ábel, alma, Ár, Arany. Plain byte order
        // would give Arany, Zéró, alma, Ábel, Ár.
        QCOMPARE(MasterData::namesOf(list), (QStringList{QStringLiteral("Ábel"), QStringLiteral("alma"), QStringLiteral("Ár"),
                                                         QStringLiteral("Arany"), QStringLiteral("Zéró")}));
    }

    void loadMissingRate()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The fields are filled beforehand to show that a failed load leaves them as they were.
        Vat vat(999, QStringLiteral("keep"), 1000, 5);
        QString error;
        QVERIFY(!vat.loadFromDB(MasterData::db(), error));
        QCOMPARE(error, QStringLiteral("Failed retrive VAT rate #999 (it does not exists in the database)"));
        QCOMPARE(describe(vat), QStringLiteral("keep|5|1000"));
    }

    void listLoadFailure()
    {
        MessageRecorder messages;
        VatList list;
        // The old entry proves that a failed load empties a plain list, whereas the process-wide
        // list keeps its content in that case.
        list.append(Vat(1, QStringLiteral("old"), 0, 27));
        // A default-constructed QSqlDatabase is an invalid connection, so the query cannot run.
        // This overload has no error argument and reports through a message instead.
        QVERIFY(!list.loadFromDB(QSqlDatabase()));
        QVERIFY(list.isEmpty());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().title, QStringLiteral("Critical error"));
        QVERIFY(messages.messages.first().text.startsWith(QStringLiteral("VatList.loadFromDB:\n")));
    }

    // A failed reload keeps the list that readers had; a held snapshot never changes.
    void processListReload()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES ('27%', 27, 0)")));
        QVERIFY(TB::reloadVatList());
        // The shared pointer keeps this list alive after a reload has put another in its place, so
        // a reader can go on using it without a lock.
        const std::shared_ptr<const VatList> held = TB::vatListSnapshot();
        QCOMPARE(MasterData::namesOf(*held), QStringList{QStringLiteral("27%")});

        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES ('5%', 5, 0)")));
        QString error;
        QVERIFY2(TB::reloadVatList(MasterData::db(), error), qPrintable(error));
        QCOMPARE(MasterData::namesOf(*TB::vatListSnapshot()), (QStringList{QStringLiteral("27%"), QStringLiteral("5%")}));
        QCOMPARE(MasterData::namesOf(*held), QStringList{QStringLiteral("27%")});

        MessageRecorder messages;
        // The reload without arguments depends on the main connection, so closing it is enough to
        // make that reload fail.
        TB::mainDbConnection.close();
        QVERIFY(!TB::reloadVatList());
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(messages.messages.first().text.startsWith(QStringLiteral("VatList.loadFromDB:\n")));
        QCOMPARE(MasterData::namesOf(*TB::vatListSnapshot()), (QStringList{QStringLiteral("27%"), QStringLiteral("5%")}));
        // The overload with an error argument hands the reason to its caller; the two rates loaded
        // earlier must survive this failure as well.
        QVERIFY(!TB::reloadVatList(QSqlDatabase(), error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(TB::vatListSnapshot()->size(), 2);
    }

    // A reader on another thread always sees one whole list while the GUI thread reloads.
    void readerThreadSeesWholeLists()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The two-digit names make name order equal percentage order, so index i must hold i
        // percent. Without the padding r10 would sort before r2.
        for (int i = 0; i < 20; ++i)
            QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, 0)"),
                                     {QStringLiteral("r%1").arg(i, 2, 10, QLatin1Char('0')), i}));
        QVERIFY(TB::reloadVatList());
        std::atomic<bool> stop{false};
        std::atomic<int> broken{0};
        std::atomic<int> reads{0};
        QThread* reader = QThread::create([&] {
            while (!stop) {
                const auto snapshot = TB::vatListSnapshot();
                // The table holds 20 rates at first and 21 after the insert, so any other size
                // means a list seen half filled.
                if (snapshot->size() != 20 && snapshot->size() != 21)
                    ++broken;
                // The bound on size() keeps at() in range on a short list, which has already been
                // counted as broken.
                for (int i = 0; i < 20 && i < snapshot->size(); ++i)
                    if (snapshot->at(i).percentage() != i)
                        ++broken;
                ++reads;
            }
        });
        reader->start();
        // The reloads must overlap the reader's reads, however late a loaded machine starts it.
        while (reads.load() == 0)
            QThread::yieldCurrentThread();
        for (int round = 0; round < 30; ++round) {
            // Rounds 0 to 14 publish 20 rates and rounds 15 to 29 publish 21. The new name zz
            // sorts last, so the first 20 positions checked by the reader stay valid.
            if (round == 15)
                QVERIFY(
                    MasterData::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES ('zz', 99, 0)")));
            QVERIFY(TB::reloadVatList());
        }
        stop = true;
        // The thread must have ended before it is deleted, and only then are the counters final.
        reader->wait();
        delete reader;
        QVERIFY(reads > 0);
        QCOMPARE(broken.load(), 0);
        QCOMPARE(TB::vatListSnapshot()->size(), 21);
    }
};

TB_REGISTER_TEST(VatCoreTest)
#include "tst_VatCore.moc"
