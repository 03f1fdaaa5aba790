#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerChoiceModel.h"
#include "TB/partners/PartnerChoices.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QtTest>

using TB::PartnerChoices;

// The buyers as the choosing boxes share them: one read in the Hungarian order of the names,
// given again while no partner changes, read again once one changes here or on another
// workstation.
class PartnerChoicesTest : public QObject
{
    Q_OBJECT

    static int partner(const QString& name, int type)
    {
        return SharedDatabases::insert(QStringLiteral("TPARTNEREK"),
                                       {QStringLiteral("FNEV"), QStringLiteral("FTIPUS"), QStringLiteral("FIDO")},
                                       {name, type, SharedDatabases::stampTime()});
    }

    static QStringList names(const PartnerChoices::List& list)
    {
        QStringList shown;
        for (const TB::PartnerChoice& choice : list.rows)
            shown << choice.name;
        return shown;
    }

    static const QList<int>& buyers()
    {
        static const QList<int> types{TB::Partner::Both, TB::Partner::Buyer};
        return types;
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
            const auto row = [&](const char* change, const QStringList& shown) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change)))
                    << driver << QString::fromLatin1(change) << shown;
            };
            row("nothing", {abel, abel, QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")});
            row("added elsewhere",
                {abel, abel, QStringLiteral("Béla Bt"), QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")});
            row("renamed elsewhere", {abel, abel, QStringLiteral("Bence Bt"), QStringLiteral("Csaba Zrt")});
            row("made a supplier elsewhere", {abel, abel, QStringLiteral("Zsolt Bt")});
            row("deleted elsewhere", {abel, abel, QStringLiteral("Zsolt Bt")});
            row("renamed here at the same stamp", {abel, abel, QStringLiteral("Bence Bt"), QStringLiteral("Csaba Zrt")});
        }
    }
    void sharedUntilChanged()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(QStringList, shown);
        if (!SharedDatabases::use(driver, {QStringLiteral("TPARTNEREK")}))
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        const int firstAbel = partner(QStringLiteral("Ábel Kft"), 2);
        QVERIFY(partner(QStringLiteral("Beszállító Kft"), 1) > 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 0);
        const int secondAbel = partner(QStringLiteral("Ábel Kft"), 0);
        QVERIFY(zsolt > 0 && firstAbel > 0 && csaba > 0 && secondAbel > 0);

        PartnerChoices::List first;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), first, error), qPrintable(error));
        QCOMPARE(first.rows.at(0).id, firstAbel);
        QCOMPARE(first.rows.at(1).id, secondAbel);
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
            QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {csaba}));
        } else if (change == QLatin1String("renamed here at the same stamp")) {
            TB::Partner renamed;
            QVERIFY(renamed.loadFromDB(&TB::mainDatabase(), QString::number(zsolt), error));
            renamed.setName(QStringLiteral("Bence Bt"));
            QVERIFY2(renamed.saveToDB(TB::mainDatabase(), QStringLiteral("anna"), error), qPrintable(error));
        }

        PartnerChoices::List next;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), next, error), qPrintable(error));
        QCOMPARE(names(next), shown);
        // Unchanged, the list is the one read before, not a read of its own.
        QCOMPARE(next.rows.constData() == first.rows.constData(), change == QLatin1String("nothing"));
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
            const auto row = [&](const char* change, bool commit, const QStringList& shown) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change) + (commit ? "" : " rolled back")))
                    << driver << QString::fromLatin1(change) << commit << shown;
            };
            row("added", true, {QStringLiteral("Béla Bt"), QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")});
            row("renamed", true, {QStringLiteral("Csaba Zrt"), QStringLiteral("Zsuzsa Bt")});
            row("deleted", true, {QStringLiteral("Zsolt Bt")});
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
        QVERIFY(otherDb.transaction());
        TB::Partner written;
        if (change == QLatin1String("added")) {
            written.setName(QStringLiteral("Béla Bt"));
            written.setType(TB::Partner::Buyer);
            QVERIFY2(written.saveToDB(otherDb, QStringLiteral("bea"), error), qPrintable(error));
        } else {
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
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), during, error), qPrintable(error));
        QCOMPARE(during.rows.constData(), first.rows.constData());
        QVERIFY(commit ? otherDb.commit() : otherDb.rollback());

        PartnerChoices::List next;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), next, error), qPrintable(error));
        QCOMPARE(names(next), shown);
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
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0);
        QVERIFY(zsolt > 0);
        QVERIFY(SharedDatabases::exec(QStringLiteral("DELETE FROM TVALTOZASOK")));
        PartnerChoices::List unkept, kept, again;
        QString error;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), unkept, error), qPrintable(error));
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TVALTOZASOK WHERE FTABLA = 'TPARTNEREK'")).toInt(),
                 1);
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), kept, error), qPrintable(error));
        QVERIFY(kept.rows.constData() != unkept.rows.constData());
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), again, error), qPrintable(error));
        QCOMPARE(again.rows.constData(), kept.rows.constData());

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("UPDATE TPARTNEREK SET FNEV = ? WHERE FAZONOSITO = ?"),
                                      {QStringLiteral("Zsuzsa Bt"), zsolt}));
        PartnerChoices::List renamed;
        QVERIFY2(PartnerChoices::current(TB::mainDatabase(), buyers(), renamed, error), qPrintable(error));
        QCOMPARE(names(renamed), QStringList{QStringLiteral("Zsuzsa Bt")});
    }

    // A box's model: the shared rows as they are, and the box's own additions, renames and
    // removals found by id afterwards.
    void modelFollowsTheBox()
    {
        PartnerChoices::List list;
        list.rows = {{7, QStringLiteral("Alfa"), 0}, {3, QStringLiteral("Béta"), 2}};
        list.rowById = {{7, 0}, {3, 1}};
        TB::PartnerChoiceModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setChoices(list);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.index(1).data().toString(), QStringLiteral("Béta"));
        QCOMPARE(model.index(1).data(Qt::UserRole).toInt(), 3);
        QCOMPARE(model.rowOfId(3), 1);
        QCOMPARE(model.rowOfId(99), -1);

        QComboBox box;
        box.setModel(&model);
        box.addItem(QStringLiteral("Gamma"), 12);
        QCOMPARE(box.count(), 3);
        QCOMPARE(model.rowOfId(12), 2);
        box.setItemText(0, QStringLiteral("Alfa új"));
        QCOMPARE(model.index(0).data().toString(), QStringLiteral("Alfa új"));
        box.removeItem(0);
        QCOMPARE(model.rowOfId(3), 0);
        QCOMPARE(model.rowOfId(12), 1);
        QCOMPARE(model.rowOfId(7), -1);
        // The shared list itself is untouched.
        QCOMPARE(list.rows.size(), 2);
        QCOMPARE(list.rows.at(0).name, QStringLiteral("Alfa"));
    }
};

TB_REGISTER_TEST(PartnerChoicesTest)
#include "tst_PartnerChoices.moc"
