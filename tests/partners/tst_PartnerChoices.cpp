/*
 * Checks that the shared list of partners stays the same object while nothing changes and equals a
 * complete new read once something did. Most tests store a few partners, read the list with
 * PartnerChoices::current, change partners through another connection and read again. Two measures
 * recur: the address of the list's data tells whether it was shared, and keptRows counts the rows
 * taken over from the earlier list. Behind them are a change counter and a log of changed partners
 * in the database, which the tests also prune, reset, overfill and restore from a backup. The
 * database tests run once per driver, and the last test exercises the box's model without a
 * database.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/Collation.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/TableChanges.h"
#include "TB/partners/AddressSeparation.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerChoiceModel.h"
#include "TB/partners/PartnerChoices.h"
#include "TableBackup.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QThread>
#include <QUuid>
#include <QtTest>
#include <atomic>

using TB::PartnerChoices;

// The buyers as the choosing boxes share them: one read in the Hungarian order of the names,
// given again while no partner changes, read again once one changes here or on another
// workstation.
class PartnerChoicesTest : public QObject
{
    Q_OBJECT

    static int partner(const QString& name, int type)
    {
        // The stamp is the same for each partner added this way, so a test that finds a change
        // cannot owe it to these times. The callers take a result above 0 as the id of the new
        // row.
        return SharedDatabases::insert(QStringLiteral("TPARTNEREK"),
                                       {QStringLiteral("FNEV"), QStringLiteral("FTIPUS"), QStringLiteral("FIDO")},
                                       {name, type, SharedDatabases::stampTime()});
    }

    // The names come in list order, so comparing them checks the sorting together with the
    // content.
    static QStringList names(const PartnerChoices::List& list)
    {
        QStringList shown;
        for (const TB::PartnerChoice& choice : list.rows)
            shown << choice.name;
        return shown;
    }

    // In the rows stored by the tests these types are the numbers 0 and 2, while 1 is a supplier
    // and stays out of the list. The list is static because a reference to it is returned.
    static const QList<int>& buyers()
    {
        static const QList<int> types{TB::Partner::Both, TB::Partner::Buyer};
        return types;
    }

    // The answer is 0 both when the read fails and when there is no counter yet. The tests
    // therefore compare differences from a number taken earlier instead of fixed numbers.
    static int counter()
    {
        std::optional<TB::ChangeCounter> read;
        QString error;
        return TB::TableChanges::read(TB::mainDatabase(), QStringLiteral("TPARTNEREK"), read, error) && read ? int(read->number)
                                                                                                             : 0;
    }

    // A file's partners are counted by their log's last number.
    static bool countedByLog() { return TB::TableChanges::partnersCountedByLog(TB::mainDatabase()); }

    // The partners of the types as a read of every partner shows them now, with its id index.
    static PartnerChoices::List readAfresh(const QList<int>& types)
    {
        PartnerChoices::List list;
        // Reads the table directly and goes through neither the counter, the log nor a list held
        // before, which makes the result a yardstick for the shared lists.
        QSqlQuery query(TB::mainDatabase());
        if (!query.exec(QStringLiteral("SELECT FAZONOSITO, FNEV, FTIPUS FROM TPARTNEREK")))
            return list;
        // No types given means every partner. A NULL type turns into 0 through toInt, so a partner
        // whose type was emptied counts among the buyers here.
        while (query.next())
            if (types.isEmpty() || types.contains(query.value(2).toInt()))
                list.rows.append({query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()});
        // The query has no ORDER BY: the rows are put in order by the program's own sort, so the
        // expected order does not hang on how the database of the driver collates Hungarian
        // letters.
        TB::sortByName(list.rows);
        // The index is built after the sort because it maps an id to its place in the sorted list.
        // Built earlier, it would point to the rows in the order of reading.
        for (qsizetype row = 0; row < list.rows.size(); ++row)
            list.rowById.insert(list.rows.at(row).id, row);
        return list;
    }

    // Id, name and type are joined into one text per row, so that a failed comparison shows the
    // first row that differs and two partners of one name are still told apart by their ids. The
    // id index is compared separately, since a patched list could have the right rows and an
    // outdated index.
    static void compareWithAFreshRead(const PartnerChoices::List& list, const QList<int>& types)
    {
        const PartnerChoices::List fresh = readAfresh(types);
        QStringList shown, expected;
        for (const TB::PartnerChoice& choice : list.rows)
            shown << QStringLiteral("%1 %2 %3").arg(choice.id).arg(choice.name).arg(choice.type);
        for (const TB::PartnerChoice& choice : fresh.rows)
            expected << QStringLiteral("%1 %2 %3").arg(choice.id).arg(choice.name).arg(choice.type);
        QCOMPARE(shown, expected);
        QCOMPARE(list.rowById, fresh.rowById);
    }

    // The rows of a list that are the rows of the list before, not read again: their names are
    // the very texts held before.
    static int keptRows(const PartnerChoices::List& before, const PartnerChoices::List& after)
    {
        // Qt strings share their buffer when copied, so a row taken over has the same address as
        // before, while a name read again has a buffer of its own even if the text is equal. The
        // earlier list must still be alive during the comparison; otherwise its memory could be
        // used again for a new name.
        int kept = 0;
        for (const TB::PartnerChoice& choice : after.rows) {
            // A partner that was not in the earlier list gives -1 and is not counted, which also
            // keeps the index below within the earlier list.
            const qsizetype row = before.rowById.value(choice.id, -1);
            kept += row >= 0 && before.rows.at(row).name.constData() == choice.name.constData();
        }
        return kept;
    }

    // One write of a partner as the program makes it: a new partner of the name, or the
    // partner of the id renamed to it, deleted, or given a separated address.
    static bool write(const QSqlDatabase& db, const QString& action, int id, const QString& name, QString& error)
    {
        // The actions are add, address, delete and rename, where rename is whatever is left at the
        // end. Add does not use the id, delete and address do not use the name. On failure the
        // result is false and the reason is expected in error.
        TB::Partner partner;
        if (action == QLatin1String("add")) {
            partner.setName(name);
            partner.setType(TB::Partner::Buyer);
            return partner.saveToDB(db, QStringLiteral("bea"), error);
        }
        // The address is written by id without loading the partner first, unlike delete and rename
        // below, so this path covers a write that does not go through the partner's own save.
        if (action == QLatin1String("address"))
            return TB::storeSeparatedAddress(db, TB::AddressOwner::Partner, id,
                                             {QStringLiteral("Fő"), QStringLiteral("utca"), QStringLiteral("1"), QString(),
                                              QString(), QString(), QString(), QString()},
                                             error);
        // Loading takes a pointer to a handle that is not const. The copy refers to the same
        // connection, so the read still belongs to a transaction open on it.
        QSqlDatabase readable = db;
        if (!partner.loadFromDB(&readable, QString::number(id), error))
            return false;
        if (action == QLatin1String("delete"))
            return partner.deleteFromDB(db, error);
        partner.setName(name);
        return partner.saveToDB(db, QStringLiteral("bea"), error);
    }

    // Until the watching connection sees another connection wait for a lock the holder keeps
    // (the holder itself runs no statement meanwhile), or the waiting write is over: the holder commits only then, so that the
    // write meets it. SQLite shows no waits; the outcome does not depend on either.
    static void awaitWaiter(const QSqlDatabase& watch, const std::atomic<bool>& waiterDone)
    {
        // Each server has its own way to show what other connections are doing. PostgreSQL names
        // lock waits directly; for MySQL and Firebird a statement under way on another connection
        // is taken as the sign.
        QString statement;
        const QString driver = watch.driverName();
        if (driver == QLatin1String("QPSQL"))
            statement = QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()"
                                       " AND wait_event_type = 'Lock'");
        else if (driver == QLatin1String("QMYSQL") || driver == QLatin1String("QMARIADB"))
            statement = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID()"
                                       " AND INFO IS NOT NULL");
        else if (driver == QLatin1String("QIBASE"))
            statement = QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$STATE = 1"
                                       " AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION");
        // For a driver without such a view, SQLite among them, there is nothing to look at, so the
        // holder commits right away.
        if (statement.isEmpty())
            return;
        // The wait is bounded: 3000 looks with a pause of 5 ms are about 15 seconds, after which
        // the holder commits anyway. The flag ends it sooner when the other write returned without
        // being seen waiting.
        for (int look = 0; look < 3000 && !waiterDone; ++look) {
            // The looks are made on a connection that has no transaction begun on it. Within one
            // transaction PostgreSQL and Firebird may go on showing the activity as first seen,
            // and the waiting write would be missed.
            if (SharedDatabases::value(watch, statement).toInt() > 0)
                return;
            QThread::msleep(5);
        }
    }

private slots:
    void init()
    {
        resetGlobals();
        // Every write is stamped with the same time, as by workstations whose clocks lag.
        TB::setSeam(&TB::Seams::clock, [] { return SharedDatabases::stampTime(); });
    }
    void cleanup() { resetGlobals(); }

    void sharedUntilChanged_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("shown");
        const QString abel = QStringLiteral("Ábel Kft");
        for (const QString& driver : TestDatabase::drivers()) {
            // Builds one table row: the change is both part of the row's name and the key by which
            // the test decides what to do, so the texts here and in the test must match exactly.
            const auto row = [&](const char* change, const QStringList& shown) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change)))
                    << driver << QString::fromLatin1(change) << shown;
            };
            row("nothing", {abel, abel, QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")});
            row("added elsewhere",
                {abel, abel, QStringLiteral("Béla Bt"), QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")});
            // Renamed to Bence, the partner moves from the end to the place between Ábel and
            // Csaba, so the row checks the new position as well as the new name.
            row("renamed elsewhere", {abel, abel, QStringLiteral("Bence Bt"), QStringLiteral("Csaba Zrt")});
            row("made a supplier elsewhere", {abel, abel, QStringLiteral("Zsolt Bt")});
            row("deleted elsewhere", {abel, abel, QStringLiteral("Zsolt Bt")});
            // This change goes through the program's own save while the clock stands still. The
            // partner's time stamp gives no hint of it, yet the list has to be read again.
            row("renamed here at the same stamp", {abel, abel, QStringLiteral("Bence Bt"), QStringLiteral("Csaba Zrt")});
        }
    }
    void sharedUntilChanged()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(QStringList, shown);
        // Without a database of this driver the test ends here, before anything is stored or
        // checked. The other database tests begin in the same way.
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        // The partners are stored in an order that is neither that of the names nor its reverse,
        // so a list in order of ids would fail. Two share one name to pin down the order of
        // namesakes, and one is a supplier.
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int firstAbel = partner(QStringLiteral("Ábel Kft"), 2);
        QVERIFY(partner(QStringLiteral("Beszállító Kft"), 1) > 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 0);
        const int secondAbel = partner(QStringLiteral("Ábel Kft"), 0);
        QVERIFY(zsolt > 0 && firstAbel > 0 && csaba > 0 && secondAbel > 0);

        PartnerChoices::List first;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), first, error), qPrintable(error));
        // Of two partners with the same name the one stored first comes first, which keeps their
        // order the same from one read to the next.
        QCOMPARE(first.rows.at(0).id, firstAbel);
        QCOMPARE(first.rows.at(1).id, secondAbel);
        // Csaba is at row 2, behind the two Ábels at 0 and 1. The supplier would sort between them
        // by name, so a list that let it in would put Csaba at 3.
        QCOMPARE(first.rowById.value(csaba), 2);

        // The other workstation's stamp is later than any this one has seen.
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        const QDateTime later = SharedDatabases::stampTime().addSecs(60);
        if (change == QLatin1String("added elsewhere")) {
            QVERIFY(SharedDatabases::exec(other.db(),
                                          QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS, FIDO) VALUES (?, ?, ?)"),
                                          {QStringLiteral("Béla Bt"), 2, later}));
        } else if (change == QLatin1String("renamed elsewhere")) {
            QVERIFY(SharedDatabases::exec(other.db(),
                                          QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?, FIDO = ? WHERE FAZONOSITO = ?"),
                                          {QStringLiteral("Bence Bt"), later, zsolt}));
        } else if (change == QLatin1String("made a supplier elsewhere")) {
            QVERIFY(SharedDatabases::exec(
                other.db(), QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 1, FIDO = ? WHERE FAZONOSITO = ?"), {later, csaba}));
        } else if (change == QLatin1String("deleted elsewhere")) {
            // A deletion leaves no row behind and so no time stamp either. A reader that looked
            // for the latest stamp among the partners would miss it.
            QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {csaba}));
        } else if (change == QLatin1String("renamed here at the same stamp")) {
            TB::Partner renamed;
            QVERIFY(renamed.loadFromDB(&TB::mainDatabase(), QString::number(zsolt), error));
            renamed.setName(QStringLiteral("Bence Bt"));
            QVERIFY2(renamed.saveToDB(TB::mainDatabase(), QStringLiteral("anna"), error), qPrintable(error));
        }

        PartnerChoices::List next;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), next, error), qPrintable(error));
        // For the supplier and the deletion the expected names are the same: in both cases Csaba
        // leaves the list of buyers, once by its type and once with its row.
        QCOMPARE(names(next), shown);
        // Unchanged, the list is the one read before, not a read of its own.
        QCOMPARE(next.rows.constData() == first.rows.constData(), change == QLatin1String("nothing"));
        // The index has to be the exact reverse of the list: looking up the id of a row must lead
        // back to that row, also after rows were inserted, moved or removed in front of it.
        for (qsizetype row = 0; row < next.rows.size(); ++row)
            QCOMPARE(next.rowById.value(next.rows.at(row).id, -1), row);
    }

    // Another workstation writes through the program in a transaction of its own: until it
    // commits, the boxes here keep what they read; once it commits, the next open reads again,
    // and a write rolled back changes nothing.
    void seenOnceCommitted_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("commit");
        QTest::addColumn<QStringList>("shown");
        const QStringList before{QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")};
        for (const QString& driver : TestDatabase::drivers()) {
            // The row name gets an ending for the rolled back writes, because the same change
            // appears once with a commit and once without, and the rows should be told apart in
            // the output.
            const auto row = [&](const char* change, bool commit, const QStringList& shown) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change) + (commit ? "" : " rolled back")))
                    << driver << QString::fromLatin1(change) << commit << shown;
            };
            row("added", true, {QStringLiteral("Béla Bt"), QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")});
            row("renamed", true, {QStringLiteral("Csaba Zrt"), QStringLiteral("Zsuzsa Bt")});
            row("deleted", true, {QStringLiteral("Zsolt Bt")});
            // After a rollback the names expected are those stored at the start, and the test also
            // requires the very list read before.
            row("added", false, before);
            row("deleted", false, before);
        }
    }
    void seenOnceCommitted()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(bool, commit);
        QFETCH(QStringList, shown);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 2);
        QVERIFY(zsolt > 0 && csaba > 0);
        PartnerChoices::List first;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), first, error), qPrintable(error));

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QSqlDatabase otherDb = other.db();
        // From here on the other connection's writes stay uncommitted until the commit or rollback
        // further down. The read between the two is the point of the test.
        QVERIFY(otherDb.transaction());
        TB::Partner written;
        if (change == QLatin1String("added")) {
            written.setName(QStringLiteral("Béla Bt"));
            written.setType(TB::Partner::Buyer);
            QVERIFY2(written.saveToDB(otherDb, QStringLiteral("bea"), error), qPrintable(error));
        } else {
            // The partner is loaded inside the transaction and then renamed or deleted through the
            // program's own methods: Zsolt for the rename, Csaba for the deletion.
            QVERIFY2(written.loadFromDB(&otherDb, QString::number(change == QLatin1String("renamed") ? zsolt : csaba), error),
                     qPrintable(error));
            if (change == QLatin1String("renamed")) {
                written.setName(QStringLiteral("Zsuzsa Bt"));
                QVERIFY2(written.saveToDB(otherDb, QStringLiteral("bea"), error), qPrintable(error));
            } else {
                QVERIFY2(written.deleteFromDB(otherDb, error), qPrintable(error));
            }
        }

        PartnerChoices::List during;
        // This read happens while the other transaction is still open. It has to succeed beside it
        // and must return the list already held, since nothing has been committed that could have
        // changed it.
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), during, error), qPrintable(error));
        QCOMPARE(during.rows.constData(), first.rows.constData());
        QVERIFY(commit ? otherDb.commit() : otherDb.rollback());

        PartnerChoices::List next;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), next, error), qPrintable(error));
        QCOMPARE(names(next), shown);
        // A commit requires a list of its own, a rollback the shared one. The second case would
        // fail if a write rolled back had moved the counter for good.
        QCOMPARE(next.rows.constData() == first.rows.constData(), !commit);
    }

    // A database whose counter has no row yet (as right after the upgrade on Firebird): the
    // read adds it and keeps nothing until then, and from there on changes move it as ever.
    void counterRowAdded_data() { addDriverRows(); }
    void counterRowAdded()
    {
        QFETCH(QString, driver);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK"), QStringLiteral("TVALTOZASOK")}))
            return;
        if (countedByLog())
            QSKIP("a file's partners are counted by their log, which has no row of its own");
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        QVERIFY(zsolt > 0);
        // The counter is emptied after the partner was stored, as the insert itself may have
        // created the row. The read that follows thus finds partners but no counter.
        QVERIFY(SharedDatabases::exec(QStringLiteral("DELETE FROM TVALTOZASOK")));
        PartnerChoices::List unkept, kept, again;
        QString error;
        // The first read finds no counter's row to tie the list to. It still returns the partners
        // and leaves exactly one row for the table behind, which the count below confirms.
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), unkept, error), qPrintable(error));
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TVALTOZASOK WHERE FTABLA = 'TPARTNEREK'")).toInt(),
                 1);
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), kept, error), qPrintable(error));
        // The first list was not kept, so the second read must have data of its own. Both lists
        // are alive here, so different addresses really mean two reads. The third read then shares
        // the second's list.
        QVERIFY(kept.rows.constData() != unkept.rows.constData());
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), again, error), qPrintable(error));
        QCOMPARE(again.rows.constData(), kept.rows.constData());

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        // The update leaves the time stamp alone, so the counter created a moment ago is what must
        // reveal the change.
        QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("UPDATE TPARTNEREK SET FNEV = ? WHERE FAZONOSITO = ?"),
                                      {QStringLiteral("Zsuzsa Bt"), zsolt}));
        PartnerChoices::List renamed;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), renamed, error), qPrintable(error));
        QCOMPARE(names(renamed), QStringList{QStringLiteral("Zsuzsa Bt")});
    }

    // Two workstations write different partners at the same moment: the first holds its
    // transaction (and with it the change counter) open while the program here writes; once the
    // first commits, the write here goes through, tried again when the database refused it.
    // Both writes are stored, the counter moved for each, and the next open reads them.
    void concurrentWritesBothStored_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("shown");
        // The rows the next open keeps from the list read before: only the partners written are
        // read again.
        QTest::addColumn<int>("kept");
        for (const QString& driver : TestDatabase::drivers()) {
            // The first action is the one held open on the other connection and always concerns
            // Zsolt or adds Béla. The second is made by this thread and concerns Csaba or adds
            // Dénes. The row's name gives them the other way round.
            const auto row = [&](const char* first, const char* second, const QStringList& shown, int kept) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(second) + QStringLiteral(" beside ") +
                                         QLatin1String(first)))
                    << driver << QString::fromLatin1(first) << QString::fromLatin1(second) << shown << kept;
            };
            row("add", "add",
                {QStringLiteral("Béla Bt"), QStringLiteral("Csaba Zrt"), QStringLiteral("Dénes Bt"), QStringLiteral("Zsolt Bt")},
                2);
            // Zsolt is deleted and Dénes is new, so of the two rows read before just Csaba's can
            // be taken over. Its counterpart below keeps Zsolt's row for the same reason.
            row("delete", "add", {QStringLiteral("Csaba Zrt"), QStringLiteral("Dénes Bt")}, 1);
            row("add", "delete", {QStringLiteral("Béla Bt"), QStringLiteral("Zsolt Bt")}, 1);
            row("rename", "rename", {QStringLiteral("Béla Bt"), QStringLiteral("Dénes Bt")}, 0);
            // Csaba's name stays the same, yet its row does not count as kept: the address change
            // puts the partner into the log, so it is read again and its name gets a new buffer.
            row("rename", "address", {QStringLiteral("Béla Bt"), QStringLiteral("Csaba Zrt")}, 0);
        }
    }
    void concurrentWritesBothStored()
    {
        QFETCH(QString, driver);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QStringList, shown);
        QFETCH(int, kept);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK"), QStringLiteral("TVALTOZASOK")}))
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 0);
        QVERIFY(zsolt > 0 && csaba > 0);
        PartnerChoices::List before;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), before, error), qPrintable(error));
        // The number is taken after the partners were stored, so the two writes below must add
        // exactly 2 to it.
        const int counted = counter();

        // The other workstation runs on a thread with connections of its own.
        const QString source = TB::mainDatabase().connectionName();
        // Connection names are global in the process, and adding one under a name in use would
        // replace the existing connection. The random part keeps these two apart from any other.
        const QString holderName = QStringLiteral("holder_") + QUuid::createUuid().toString(QUuid::Id128);
        const QString watchName = QStringLiteral("watch_") + QUuid::createUuid().toString(QUuid::Id128);
        // The semaphore says that the first write is done and its transaction still open; the
        // atomic flag says that the second write is over. Together they make the writes overlap
        // without relying on sleeping for a guessed time.
        QSemaphore holding;
        std::atomic<bool> waiterDone{false};
        // These are plain variables shared between the threads. The holder writes them and this
        // thread reads them after wait has returned, so they need no lock.
        bool firstWritten = false;
        bool firstCommitted = false;
        QString firstError;
        QThread* holder = QThread::create([&] {
            {
                // The connections are made inside the thread because Qt allows a connection to be
                // used only in the thread that created it. The inner block ends their handles
                // before removeDatabase is called, which would otherwise find the connections
                // still in use.
                QSqlDatabase own = QSqlDatabase::cloneDatabase(source, holderName);
                QSqlDatabase watch = QSqlDatabase::cloneDatabase(source, watchName);
                // The chain stops at the first step that fails, so nothing is written unless both
                // connections are open and the transaction has begun.
                firstWritten = own.open() && watch.open() && own.transaction() &&
                               write(own, first, zsolt, QStringLiteral("Béla Bt"), firstError);
                // When the write gave no reason of its own, the failure lay in opening or
                // beginning, and the connections' own messages are used instead.
                if (firstError.isEmpty() && !firstWritten)
                    firstError = own.lastError().text() + watch.lastError().text();
                // Released whether or not the write succeeded. If a failure skipped it, the main
                // thread would wait in acquire forever.
                holding.release();
                if (firstWritten) {
                    awaitWaiter(watch, waiterDone);
                    // The commit comes once the other write is seen waiting or is over, or the
                    // wait has run out, so the second write has had its chance to meet the open
                    // transaction.
                    firstCommitted = own.commit();
                } else {
                    own.rollback();
                }
                watch.close();
                own.close();
            }
            QSqlDatabase::removeDatabase(watchName);
            QSqlDatabase::removeDatabase(holderName);
        });
        holder->start();
        holding.acquire();
        QString secondError;
        // The call may block on the first transaction or be refused by the database, depending on
        // the driver. It has to report success either way, as the retry is part of what is tested.
        const bool secondWritten = write(TB::mainDatabase(), second, csaba, QStringLiteral("Dénes Bt"), secondError);
        // Set as soon as the second write has returned, so the holder stops looking for a waiter
        // and the thread can be waited for.
        waiterDone = true;
        holder->wait();
        delete holder;
        QVERIFY2(firstWritten, qPrintable(firstError));
        QVERIFY(firstCommitted);
        QVERIFY2(secondWritten, qPrintable(secondError));

        // Each write moves the counter once: a new partner is inserted without an update first.
        QCOMPARE(counter(), counted + 2);
        PartnerChoices::List after;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), after, error), qPrintable(error));
        QVERIFY(after.rows.constData() != before.rows.constData());
        QCOMPARE(names(after), shown);
        // The names alone would not show a wrong type or an outdated index after two changes were
        // patched in together.
        compareWithAFreshRead(after, buyers());
        QCOMPARE(keptRows(before, after), kept);
        // The list holds no address, so whether the second write was stored can be seen only in
        // the row itself.
        if (second == QLatin1String("address"))
            QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT FKOZTER_NEV FROM TPARTNEREK WHERE FAZONOSITO = ?"), {csaba})
                         .toString(),
                     QStringLiteral("Fő"));
    }

    // A list read before and the changes another workstation made since: the next open reads the
    // changed partners only, keeps every other row as it was, and shows what a read of every
    // partner shows, in the same order, with the same id index.
    void patchedAsReadAfresh_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<bool>("together"); // in one transaction, or each committed on its own
        QTest::addColumn<int>("kept");
        const QStringList several{QStringLiteral("add Béla"), QStringLiteral("rename Zsolt to the top"),
                                  QStringLiteral("delete Csaba"), QStringLiteral("make the supplier a buyer")};
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&](const char* name, const QStringList& changes, bool together, int kept) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name)))
                    << driver << changes << together << kept;
            };
            // The list read first has four buyers: two named Ábel, then Csaba and Zsolt. An added
            // partner leaves all four as they were, hence 4; a change to one of them leaves 3.
            row("added", {QStringLiteral("add Béla")}, false, 4);
            // A second Csaba has to land where a complete read puts it among partners of the same
            // name, so this row checks the order of equal names when a row is inserted into an
            // existing list.
            row("a namesake added", {QStringLiteral("add a namesake of Csaba")}, false, 4);
            row("renamed to the top", {QStringLiteral("rename Zsolt to the top")}, false, 3);
            row("renamed to the end", {QStringLiteral("rename the first Ábel to the end")}, false, 3);
            row("made a supplier", {QStringLiteral("make Csaba a supplier")}, false, 3);
            // The partner was not in the buyers' list before, so all four old rows are kept and
            // the fifth is new. Its number in the log is the sole trace of it for this list.
            row("made a buyer", {QStringLiteral("make the supplier a buyer")}, false, 4);
            // A type of NULL is read as 0, so the former supplier joins the buyers although no
            // type was chosen for it.
            row("type emptied", {QStringLiteral("empty the supplier's type")}, false, 4);
            // The supplier is outside the list both before and after. The change is logged and
            // must be passed over without adding or dropping a row.
            row("a supplier renamed", {QStringLiteral("rename the supplier")}, false, 4);
            row("deleted", {QStringLiteral("delete Csaba")}, false, 3);
            // Both changes are in the log, but when it is read the partner is gone. A logged
            // partner that was not in the list and no longer exists must leave no row behind.
            row("added and deleted again", {QStringLiteral("add Béla"), QStringLiteral("delete Béla")}, false, 4);
            // Zsolt is renamed and Csaba deleted, so the two Ábels remain, hence 2. The same
            // changes run once in a single transaction and once committed singly, as they must
            // give the same list.
            row("several at once", several, true, 2);
            row("several one after another", several, false, 2);
        }
    }
    void patchedAsReadAfresh()
    {
        QFETCH(QString, driver);
        QFETCH(QStringList, changes);
        QFETCH(bool, together);
        QFETCH(int, kept);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int firstAbel = partner(QStringLiteral("Ábel Kft"), 2);
        const int supplier = partner(QStringLiteral("Beszállító Kft"), 1);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 0);
        QVERIFY(zsolt > 0 && firstAbel > 0 && supplier > 0 && csaba > 0 && partner(QStringLiteral("Ábel Kft"), 0) > 0);
        PartnerChoices::List first;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), first, error), qPrintable(error));
        // Five partners are stored and the supplier is left out. The kept counts in the table
        // start from these 4 rows.
        QCOMPARE(first.rows.size(), 4);

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QSqlDatabase otherDb = other.db();
        const QDateTime later = SharedDatabases::stampTime().addSecs(60);
        // Maps the name of a change to its statement and values. It is built here and not in the
        // data function because most entries need the ids the partners got just above.
        const QHash<QString, QPair<QString, QVariantList>> statements{
            {QStringLiteral("add Béla"),
             {QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS, FIDO) VALUES (?, ?, ?)"),
              {QStringLiteral("Béla Bt"), 2, later}}},
            {QStringLiteral("add a namesake of Csaba"),
             {QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS, FIDO) VALUES (?, ?, ?)"),
              {QStringLiteral("Csaba Zrt"), 0, later}}},
            {QStringLiteral("rename Zsolt to the top"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?, FIDO = ? WHERE FAZONOSITO = ?"),
              {QStringLiteral("Aladár Kft"), later, zsolt}}},
            {QStringLiteral("rename the first Ábel to the end"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?, FIDO = ? WHERE FAZONOSITO = ?"),
              {QStringLiteral("Zoltán Bt"), later, firstAbel}}},
            {QStringLiteral("rename the supplier"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?, FIDO = ? WHERE FAZONOSITO = ?"),
              {QStringLiteral("Árpád Kft"), later, supplier}}},
            {QStringLiteral("make Csaba a supplier"),
             {QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 1, FIDO = ? WHERE FAZONOSITO = ?"), {later, csaba}}},
            {QStringLiteral("make the supplier a buyer"),
             {QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 2, FIDO = ? WHERE FAZONOSITO = ?"), {later, supplier}}},
            {QStringLiteral("empty the supplier's type"),
             {QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = NULL, FIDO = ? WHERE FAZONOSITO = ?"), {later, supplier}}},
            {QStringLiteral("delete Csaba"), {QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {csaba}}},
            {QStringLiteral("delete Béla"),
             {QStringLiteral("DELETE FROM TPARTNEREK WHERE FNEV = ?"), {QStringLiteral("Béla Bt")}}},
        };
        if (together)
            QVERIFY(otherDb.transaction());
        for (const QString& change : std::as_const(changes)) {
            // A name missing from the table is reported by itself. Without the check, value would
            // return an empty statement and the failure would look like a database error.
            QVERIFY2(statements.contains(change), qPrintable(change));
            QVERIFY(SharedDatabases::exec(otherDb, statements.value(change).first, statements.value(change).second));
        }
        if (together)
            QVERIFY(otherDb.commit());

        PartnerChoices::List next;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), next, error), qPrintable(error));
        // The names in the table say what changed, not what the list should look like; the
        // expected result comes from reading the table again.
        compareWithAFreshRead(next, buyers());
        QCOMPARE(keptRows(first, next), kept);
        // Every partner, whatever its type, from its own list read before.
        PartnerChoices::List all;
        // An empty list of types asks for every partner, so the supplier and its changes show up
        // here as well.
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), {}, all, error), qPrintable(error));
        compareWithAFreshRead(all, {});
    }

    // Where the log no longer holds every change since the list was read (pruned, or more changes
    // than it keeps), the next open reads every partner; a counter's row made anew counts on, and
    // the changes after it are read alone as ever, as are many partners added at once.
    void changesPastTheLog_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("kept");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" log pruned"))) << driver << "log pruned" << 0;
            QTest::newRow(qPrintable(driver + QStringLiteral(" more changes than kept")))
                << driver << "more changes than kept" << 0;
            // With the counter's row made anew the log is still whole, so just the renamed Zsolt
            // is read again and Csaba's row is kept, hence 1.
            QTest::newRow(qPrintable(driver + QStringLiteral(" counter's row made anew")))
                << driver << "counter's row made anew" << 1;
            // Adding partners touches neither of the two old rows, and 250 changes fit in a log of
            // 1000, so both are kept.
            QTest::newRow(qPrintable(driver + QStringLiteral(" many partners added"))) << driver << "many partners added" << 2;
        }
    }
    void changesPastTheLog()
    {
        QFETCH(QString, driver);
        QFETCH(QString, what);
        QFETCH(int, kept);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 0);
        QVERIFY(zsolt > 0 && csaba > 0);
        PartnerChoices::List first;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), first, error), qPrintable(error));
        const int counted = counter();

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QSqlDatabase otherDb = other.db();
        // The statement sets no time stamp, so the list can learn of these changes from the
        // counter and the log alone.
        const QString rename = QStringLiteral("UPDATE TPARTNEREK SET FNEV = ? WHERE FAZONOSITO = ?");
        int changes = 1;
        if (what == QLatin1String("log pruned")) {
            // The log is emptied between two renames of Zsolt. Afterwards it holds the second but
            // not the first, so it no longer reaches back to the number at which the list was
            // read, and a reader must notice that gap.
            QVERIFY(SharedDatabases::exec(otherDb, rename, {QStringLiteral("Aladár Kft"), zsolt}));
            QVERIFY(SharedDatabases::exec(otherDb, QStringLiteral("DELETE FROM TPARTNERVALTOZASOK")));
            QVERIFY(SharedDatabases::exec(otherDb, rename, {QStringLiteral("Zsuzsa Bt"), zsolt}));
            changes = 2;
        } else if (what == QLatin1String("more changes than kept")) {
            QVERIFY(otherDb.transaction());
            // One more than the 1000 the log keeps, so the first change since the list was read
            // has dropped out. They all rename the same partner, which shows that the number of
            // changes counts, not the number of partners.
            changes = 1001;
            for (int change = 0; change < changes; ++change)
                QVERIFY(SharedDatabases::exec(otherDb, rename, {QStringLiteral("Zsolt %1 Bt").arg(change), zsolt}));
            QVERIFY(otherDb.commit());
            // A file's log takes the numbers before the last 1000 away 500 at a time.
            const int logged = SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TPARTNERVALTOZASOK")).toInt();
            if (countedByLog())
                QVERIFY2(logged >= 1000 && logged < 1500, qPrintable(QString::number(logged)));
            else
                QCOMPARE(logged, 1000);
        } else if (what == QLatin1String("many partners added")) {
            QVERIFY(otherDb.transaction());
            changes = 250;
            // The types run through 0, 1 and 2, so about a third of the new partners are suppliers
            // and must not get into the list of buyers.
            for (int change = 0; change < changes; ++change)
                QVERIFY(SharedDatabases::exec(otherDb, QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS) VALUES (?, ?)"),
                                              {QStringLiteral("Új %1 Kft").arg(change), change % 3}));
            QVERIFY(otherDb.commit());
        } else {
            // Just the counter's row goes, the log stays. The rename after it must bring the row
            // back with the next number and not begin again at 1, as the comparison with counted
            // plus 1 below shows.
            QVERIFY(SharedDatabases::exec(otherDb, QStringLiteral("DELETE FROM TVALTOZASOK")));
            QVERIFY(SharedDatabases::exec(otherDb, rename, {QStringLiteral("Zsuzsa Bt"), zsolt}));
        }
        // A file's log emptied begins its numbers again.
        QCOMPARE(counter(), what == QLatin1String("log pruned") && countedByLog() ? 1 : counted + changes);

        PartnerChoices::List next;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), next, error), qPrintable(error));
        compareWithAFreshRead(next, buyers());
        QCOMPARE(keptRows(first, next), kept);
    }

    // The partners' records shared by the editors: a partner changed elsewhere is read again, the
    // others stay as read while the log holds every change since, and are read again otherwise.
    void recordsOfOthersStayShared_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("pruned");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" logged"))) << driver << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" log pruned"))) << driver << true;
        }
    }
    void recordsOfOthersStayShared()
    {
        QFETCH(QString, driver);
        QFETCH(bool, pruned);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 0);
        QVERIFY(zsolt > 0 && csaba > 0);
        TB::Partner zsoltBefore, csabaBefore;
        QString error;
        // Both records are read once before the change, and the objects are kept to the end,
        // because the test later compares the address of Csaba's name with the one held here.
        QVERIFY2(TB::PartnerRecords::read(TB::mainDatabase(), zsolt, zsoltBefore, error), qPrintable(error));
        QVERIFY2(TB::PartnerRecords::read(TB::mainDatabase(), csaba, csabaBefore, error), qPrintable(error));

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("UPDATE TPARTNEREK SET FNEV = ? WHERE FAZONOSITO = ?"),
                                      {QStringLiteral("Zsuzsa Bt"), zsolt}));
        // The log is emptied after the change, so the counter may show that something happened,
        // but nothing tells which partner it was. Csaba's record can then no longer be taken as
        // current.
        if (pruned)
            QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("DELETE FROM TPARTNERVALTOZASOK")));

        TB::Partner zsoltAfter, csabaAfter;
        QVERIFY2(TB::PartnerRecords::read(TB::mainDatabase(), zsolt, zsoltAfter, error), qPrintable(error));
        QCOMPARE(zsoltAfter.getName(), QStringLiteral("Zsuzsa Bt"));
        QVERIFY2(TB::PartnerRecords::read(TB::mainDatabase(), csaba, csabaAfter, error), qPrintable(error));
        QCOMPARE(csabaAfter.getName(), QStringLiteral("Csaba Zrt"));
        // Csaba did not change in either case, so its text alone proves nothing. The address of
        // the text tells whether the record was shared, as expected with the log, or read again,
        // as expected without it.
        QCOMPARE(csabaAfter.getName().constData() == csabaBefore.getName().constData(), !pruned);
    }

    // The database is restored from a backup while this workstation keeps running, after it read
    // the buyers and a partner's record under 10 changes more than the backup holds; then other
    // partners change, until the counter is behind the number read, reaches it or passes it. The
    // next open reads what a read of every partner shows, and the record as stored now.
    void restoredBackupReadAfresh_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("changesAfter");
        for (const QString& driver : TestDatabase::drivers()) {
            // Let the backup be taken at number N. The list is read at N + 10, the restore goes
            // back to N, and 5, 10 or 15 changes lead to N + 5, N + 10 or N + 15.
            QTest::newRow(qPrintable(driver + QStringLiteral(" counter behind"))) << driver << 5;
            // The hardest case: the counter shows the number at which the list was read, though
            // the changes behind it are different ones. Comparing the number alone would take the
            // old list for current.
            QTest::newRow(qPrintable(driver + QStringLiteral(" counter at the number read"))) << driver << 10;
            QTest::newRow(qPrintable(driver + QStringLiteral(" counter past it"))) << driver << 15;
        }
    }
    void restoredBackupReadAfresh()
    {
        QFETCH(QString, driver);
        QFETCH(int, changesAfter);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 2);
        QVERIFY(zsolt > 0 && csaba > 0);
        TableBackup backup;
        // The counter and the log are saved together with the partners, since a restored database
        // brings back its old counting as well as its old rows.
        QVERIFY(backup.take(TB::mainDatabase(),
                            {QStringLiteral("TPARTNEREK"), QStringLiteral("TVALTOZASOK"), QStringLiteral("TPARTNERVALTOZASOK")}));

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        const QString add = QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS) VALUES (?, ?)");
        const QString rename = QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?, FTIPUS = ? WHERE FAZONOSITO = ?");
        // Zsolt gets another name and becomes a supplier after the backup, so it is absent from
        // the buyers read next. This is the first of the 10 changes; the loop below makes the
        // other nine.
        QVERIFY(SharedDatabases::exec(other.db(), rename, {QStringLiteral("Zsolt Régi Bt"), 1, zsolt}));
        for (int change = 1; change < 10; ++change)
            QVERIFY(SharedDatabases::exec(other.db(), add, {QStringLiteral("Régi %1 Kft").arg(change), change % 3}));
        // Taken right before the list is read, so it is the number the list and the record are
        // tied to, 10 above that of the backup.
        const int read = counter();
        PartnerChoices::List before;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), before, error), qPrintable(error));
        TB::Partner zsoltBefore;
        QVERIFY2(TB::PartnerRecords::read(TB::mainDatabase(), zsolt, zsoltBefore, error), qPrintable(error));
        QCOMPARE(zsoltBefore.getName(), QStringLiteral("Zsolt Régi Bt"));

        // The restore runs on the other connection, so this program makes no write of its own that
        // would tell it that its lists are out of date.
        QVERIFY(backup.restore(other.db()));
        QCOMPARE(counter(), read - 10);
        // The loop makes one change fewer than the row asks for, and the rename of Csaba after it
        // is the last one: for 5 that is four partners added and one renamed.
        for (int change = 1; change < changesAfter; ++change)
            QVERIFY(SharedDatabases::exec(other.db(), add, {QStringLiteral("Új %1 Bt").arg(change), change % 3}));
        // Csaba is renamed, not Zsolt. Zsolt went back to its old name with the restore and is in
        // none of the changes after it, so a reader relying on the new log entries would go on
        // showing the outdated record.
        QVERIFY(SharedDatabases::exec(other.db(), rename, {QStringLiteral("Csaba Új Zrt"), 0, csaba}));
        QCOMPARE(counter(), read - 10 + changesAfter);

        PartnerChoices::List after;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), after, error), qPrintable(error));
        compareWithAFreshRead(after, buyers());
        TB::Partner zsoltAfter;
        QVERIFY2(TB::PartnerRecords::read(TB::mainDatabase(), zsolt, zsoltAfter, error), qPrintable(error));
        QCOMPARE(zsoltAfter.getName(), QStringLiteral("Zsolt Bt"));
        // The type has to return to 0 along with the name, which also puts Zsolt back into the
        // list of buyers.
        QCOMPARE(zsoltAfter.getType(), 0);
        // From there on the log serves again: a partner changed next is read alone.
        QVERIFY(SharedDatabases::exec(other.db(), rename, {QStringLiteral("Zsuzsa Bt"), 0, zsolt}));
        PartnerChoices::List next;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), next, error), qPrintable(error));
        compareWithAFreshRead(next, buyers());
        // Every row but Zsolt's is taken over. A complete read would give the right list too, but
        // with 0 kept rows, so this shows that the log is used again after the restore.
        QCOMPARE(keptRows(after, next), after.rows.size() - 1);
    }

    // Bulk writes, as an upgrade step, a repair or an import makes them: however many partners a
    // statement or a transaction writes (a part of it rolled back to a savepoint), each is logged
    // under a number of its own (where the partners keep their numbers, each statement takes one),
    // the log keeps the last 1000 numbers one by one up to the counter, and the next open shows
    // what a read of every partner shows.
    void bulkWritesKeepTheLog_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("bulk");
        QTest::addColumn<int>("numbers");    // taken by the bulk write, a number per partner written
        QTest::addColumn<int>("statements"); // taken where a statement takes one
        for (const QString& driver : TestDatabase::drivers()) {
            // The statement hits the 1200 partners added by the test and the 2 stored at the
            // start: 1202 numbers where each partner takes one, a single number where the
            // statement does.
            QTest::newRow(qPrintable(driver + QStringLiteral(" one UPDATE of every partner")))
                << driver << "update every partner" << 1202 << 1;
            QTest::newRow(qPrintable(driver + QStringLiteral(" INSERTs in one transaction")))
                << driver << "insert" << 1200 << 1200;
            // What was rolled back takes no number. There remain 600 first inserts, an update of
            // those 600 and 600 more inserts: 1800 by partner, or 1200 inserts and 1 update, 1201,
            // by statement.
            QTest::newRow(qPrintable(driver + QStringLiteral(" INSERTs and UPDATEs, some rolled back to a savepoint")))
                << driver << "savepoint" << 1200 + 600 << 1200 + 1;
            QTest::newRow(qPrintable(driver + QStringLiteral(" one DELETE of every partner")))
                << driver << "delete every partner" << 1202 << 1;
        }
    }
    void bulkWritesKeepTheLog()
    {
        QFETCH(QString, driver);
        QFETCH(QString, bulk);
        QFETCH(int, numbers);
        QFETCH(int, statements);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        QVERIFY(partner(QStringLiteral("Zsolt Bt"), 0) > 0 && partner(QStringLiteral("Csaba Zrt"), 2) > 0);
        PartnerChoices::List before;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), before, error), qPrintable(error));
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QSqlDatabase otherDb = other.db();
        const int counted = counter();
        const QString add = QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS) VALUES (?, ?)");
        // The text needs a place for the row's number, which makes the names distinct. The types
        // run through 0, 1 and 2, and the first insert that fails ends it with false.
        const auto addMany = [&](int count, const QString& name) {
            for (int row = 0; row < count; ++row)
                if (!SharedDatabases::exec(otherDb, add, {name.arg(row), row % 3}))
                    return false;
            return true;
        };
        if (bulk == QLatin1String("update every partner") || bulk == QLatin1String("delete every partner")) {
            QVERIFY(otherDb.transaction());
            QVERIFY(addMany(1200, QStringLiteral("Tömeges %1 Kft")));
            QVERIFY(otherDb.commit());
            // Each insert writes one partner, so at this point the two ways of counting agree,
            // whichever the database uses.
            QCOMPARE(counter(), counted + 1200);
            // Taking the type from 2 swaps 0 and 2 and leaves 1 as it is. Every partner is
            // written, yet the same partners remain buyers, so a wrong list cannot be explained by
            // the filter.
            QVERIFY(SharedDatabases::exec(otherDb, bulk.startsWith(QLatin1String("update"))
                                                       ? QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 2 - FTIPUS")
                                                       : QStringLiteral("DELETE FROM TPARTNEREK")));
            // The table gives the numbers for the single big statement. The inserts that prepared
            // it are added here, because the comparison below starts from the counter before them.
            numbers += 1200;
            statements += 1200;
        } else {
            QVERIFY(otherDb.transaction());
            QVERIFY(addMany(600, QStringLiteral("Első %1 Kft")));
            if (bulk == QLatin1String("savepoint")) {
                // Not prepared: PostgreSQL prepares no savepoint.
                QSqlQuery savepoint(otherDb);
                // The savepoint lies after the first 600 inserts, so the rollback has to take back
                // the 300 inserts and the update that follow while those 600 and their log entries
                // stay.
                QVERIFY(savepoint.exec(QStringLiteral("SAVEPOINT KESOBB")));
                QVERIFY(addMany(300, QStringLiteral("Elvetett %1 Kft")));
                // Turns every partner into a supplier. Were it not undone by the rollback, the
                // partners stored at the start would be missing from the list of buyers.
                QVERIFY(SharedDatabases::exec(otherDb, QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 1")));
                QVERIFY(savepoint.exec(QStringLiteral("ROLLBACK TO SAVEPOINT KESOBB")));
                // Writes the first 600 again, in the same transaction, after the rollback. The
                // numbers given up with the savepoint must leave no gap before those taken here.
                QVERIFY(
                    SharedDatabases::exec(otherDb, QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 2 WHERE FNEV LIKE 'Első%'")));
            }
            QVERIFY(addMany(600, QStringLiteral("Második %1 Kft")));
            QVERIFY(otherDb.commit());
        }
        const int now = counter();
        // Which count applies depends on the database: one number per statement where the partners
        // themselves carry their numbers, otherwise one per partner written.
        QCOMPARE(now, counted + (TB::TableChanges::partnersStamped(TB::mainDatabase()) ? statements : numbers));
        // A file's log keeps 1000 to 1499 numbers: those before the last 1000 go 500 at a time.
        const QStringList logged = SharedDatabases::rows(
            QStringLiteral("SELECT COUNT(DISTINCT FSORSZAM), MIN(FSORSZAM), MAX(FSORSZAM) FROM TPARTNERVALTOZASOK"));
        // The row comes as count, smallest and largest number joined by a bar, and the first part
        // is the count. Other databases must hold exactly 1000, so there the number is set and not
        // read from the result.
        const int kept = countedByLog() ? logged.value(0).section(QLatin1Char('|'), 0, 0).toInt() : 1000;
        QVERIFY2(kept >= 1000 && kept < 1500, qPrintable(logged.join(QLatin1Char(' '))));
        // Count, smallest and largest fit together only if no number is missing. With the counter
        // at 1202 and 1000 kept, the smallest must be 203, since 203 to 1202 are 1000 numbers.
        QCOMPARE(logged, QStringList{QStringLiteral("%1|%2|%3").arg(kept).arg(now - kept + 1).arg(now)});
        // The counter carries the token of its last number.
        std::optional<TB::ChangeCounter> read;
        QVERIFY2(TB::TableChanges::read(TB::mainDatabase(), QStringLiteral("TPARTNEREK"), read, error) && read,
                 qPrintable(error));
        // The token in the counter must be the one logged under the current number, so a number
        // and its token belong to the same change even after bulk writes and a rollback.
        QCOMPARE(read->token,
                 SharedDatabases::value(QStringLiteral("SELECT FJEGY FROM TPARTNERVALTOZASOK WHERE FSORSZAM = ?"), {now})
                     .toLongLong());
        PartnerChoices::List after;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), after, error), qPrintable(error));
        compareWithAFreshRead(after, buyers());
    }

    // Three workstations write at once, each in transactions of one to three statements (adds,
    // renames, a type set for a range of partners, deletes), some rolled back, some refused by the
    // database for waiting on each other, while the program here keeps opening the list: however
    // the writes interleave and commit, the list read through the log ends as a read of every
    // partner shows it.
    void concurrentWritersFollowed_data() { addDriverRows(); }
    void concurrentWritersFollowed()
    {
        QFETCH(QString, driver);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        // Thirty partners, ten of each type, so from the start the writers meet rows inside and
        // outside the list of buyers.
        for (int row = 0; row < 30; ++row)
            QVERIFY(partner(QStringLiteral("Induló %1 Kft").arg(row, 2, 10, QLatin1Char('0')), row % 3) > 0);
        const int firstId = SharedDatabases::value(QStringLiteral("SELECT MIN(FAZONOSITO) FROM TPARTNEREK")).toInt();
        PartnerChoices::List list;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), list, error), qPrintable(error));

        const QString source = TB::mainDatabase().connectionName();
        // The number of writers still at work ends the reading loop below, and the number of
        // commits shows afterwards whether the run was of any use. Both are atomic because several
        // threads change them.
        std::atomic<int> running{3};
        std::atomic<int> committed{0};
        QList<QThread*> writers;
        // The writer's number is captured by value, since the loop variable changes and is gone
        // while the threads run. The other names are references to locals that stay alive until
        // the threads have been waited for.
        for (int writer = 0; writer < 3; ++writer)
            writers << QThread::create([&, writer] {
                const QString name = QStringLiteral("writer_") + QUuid::createUuid().toString(QUuid::Id128);
                {
                    QSqlDatabase own = QSqlDatabase::cloneDatabase(source, name);
                    // The seeds 17, 18 and 19 give each writer its own sequence, the same in each
                    // run. How the threads interleave still differs from run to run.
                    QRandomGenerator random(quint32(17 + writer));
                    if (own.open()) {
                        for (int round = 0; round < 40; ++round) {
                            // A transaction that cannot be started costs the writer this round and
                            // nothing else.
                            if (!own.transaction())
                                continue;
                            bool good = true;
                            const int statements = 1 + random.bounded(3);
                            for (int statement = 0; statement < statements && good; ++statement) {
                                // The ids cover 40 numbers from the first partner on, though 30
                                // were stored. The rest may belong to partners added meanwhile or
                                // to none, and a statement that meets no row still counts as good.
                                const int id = firstId + random.bounded(40);
                                QSqlQuery query(own);
                                switch (random.bounded(4)) {
                                case 0:
                                    query.prepare(QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS) VALUES (?, ?)"));
                                    query.addBindValue(QStringLiteral("Új %1-%2 Bt").arg(writer).arg(round));
                                    query.addBindValue(random.bounded(3));
                                    break;
                                case 1:
                                    query.prepare(QStringLiteral("UPDATE TPARTNEREK SET FNEV = ? WHERE FAZONOSITO = ?"));
                                    query.addBindValue(QStringLiteral("Átnevezett %1-%2 Kft").arg(writer).arg(round));
                                    query.addBindValue(id);
                                    break;
                                case 2:
                                    // Sets the type of 1 to 10 neighbouring ids in one statement,
                                    // so a single change can move several partners into or out of
                                    // the list at once.
                                    query.prepare(QStringLiteral(
                                        "UPDATE TPARTNEREK SET FTIPUS = ? WHERE FAZONOSITO >= ? AND FAZONOSITO < ?"));
                                    query.addBindValue(random.bounded(3));
                                    query.addBindValue(id);
                                    query.addBindValue(id + 1 + random.bounded(10));
                                    break;
                                default:
                                    query.prepare(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"));
                                    query.addBindValue(id);
                                    break;
                                }
                                // A statement refused by the database, for instance in a deadlock,
                                // ends the loop over the statements, and the whole transaction is
                                // rolled back below.
                                good = query.exec();
                            }
                            // About one in five good transactions is rolled back on purpose. A
                            // failed commit ends in the rollback too, and the draw is made only
                            // when the statements were good.
                            if (good && random.bounded(5) != 0 && own.commit())
                                ++committed;
                            else
                                own.rollback();
                        }
                    }
                    // Counted down even when the connection did not open. Otherwise the loop in
                    // the main thread, which waits for zero, would not end.
                    --running;
                }
                // The connection's handles went out of scope with the block above, as Qt requires
                // before a connection is removed.
                QSqlDatabase::removeDatabase(name);
            });
        for (QThread* writer : std::as_const(writers))
            writer->start();
        int opened = 0;
        // Opens the list again and again while the writers commit, so it is brought up to date in
        // many small steps at arbitrary moments. What it shows in between is not compared, because
        // the table may change between two reads.
        while (running > 0) {
            QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), list, error), qPrintable(error));
            ++opened;
            QThread::msleep(2);
        }
        for (QThread* writer : std::as_const(writers)) {
            // A thread object may be deleted only after its thread has finished. After these waits
            // no writer is left, so the table no longer changes while it is compared.
            writer->wait();
            delete writer;
        }
        // Of at most 120 transactions more than 10 must have been committed. With nearly all
        // refused or rolled back, the equal lists below would prove little.
        QVERIFY2(committed > 10, qPrintable(QString::number(committed)));
        // This read takes in whatever was committed after the last one in the loop. A change
        // missed at an earlier step would still be missing here and show in the comparison.
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), list, error), qPrintable(error));
        compareWithAFreshRead(list, buyers());
        PartnerChoices::List everyone;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), {}, everyone, error), qPrintable(error));
        compareWithAFreshRead(everyone, {});
        QVERIFY(opened > 0);
    }

    // A box's model: the shared rows as they are, and the box's own additions, renames and
    // removals found by id afterwards.
    void modelFollowsTheBox()
    {
        PartnerChoices::List list;
        // The ids 7 and 3 differ from the rows 0 and 1 and run against their order, so a mix-up of
        // id and row shows. The index given with the list has to match the rows, as the model gets
        // both.
        list.rows = {{7, QStringLiteral("Alfa"), 0}, {3, QStringLiteral("Béta"), 2}};
        list.rowById = {{7, 0}, {3, 1}};
        TB::PartnerChoiceModel model;
        // Watches the model from here on and reports broken rules, such as a row count that does
        // not fit the announced insertions and removals, as failures of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setChoices(list);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("Béta"));
        QCOMPARE(model.index(1).data(Qt::UserRole).toInt(), 3);
        QCOMPARE(model.rowOfId(3), 1);
        QCOMPARE(model.rowOfId(99), -1);

        QComboBox box;
        box.setModel(&model);
        // The combo box inserts the item into its model and stores 12 as the user data, the role
        // under which the shared rows give their ids. The new row must therefore be found by id
        // like the others.
        box.addItem(QStringLiteral("Gamma"), 12);
        QCOMPARE(box.count(), 3);
        QCOMPARE(model.rowOfId(12), 2);
        box.setItemText(0, QStringLiteral("Alfa új"));
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("Alfa új"));
        // With row 0 gone the rows behind it move up: id 3 goes from 1 to 0 and id 12 from 2 to 1,
        // while 7 is no longer found. The index handed over with the list would be wrong from here
        // on.
        box.removeItem(0);
        QCOMPARE(model.rowOfId(3), 0);
        QCOMPARE(model.rowOfId(12), 1);
        QCOMPARE(model.rowOfId(7), -1);
        // The shared list itself is untouched.
        QCOMPARE(list.rows.size(), 2);
        // The rename and the removal in the box concerned this very row. The list handed to the
        // model still has both rows and the old name, so other boxes sharing it are not affected.
        QCOMPARE(list.rows.at(0).name, QStringLiteral("Alfa"));
    }
};

TB_REGISTER_TEST(PartnerChoicesTest)
#include "tst_PartnerChoices.moc"
