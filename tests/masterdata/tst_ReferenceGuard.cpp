#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "ReferenceCases.h"
#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"

#include <QtTest>

namespace {

// What the cases store and point at, emptied before each; the documents' tables, rates and forint
// as Docs::useDatabase leaves them, with the sample documents' payment method.
const QStringList pointedAtTables{QStringLiteral("TTULAJERTEK"), QStringLiteral("TTORZS"),         QStringLiteral("TTIPUSOK"),
                                  QStringLiteral("TCSOPORTOK"),  QStringLiteral("TAUTOBIZONYLAT"), QStringLiteral("TPARTNEREK"),
                                  QStringLiteral("TORSZAGOK"),   QStringLiteral("TKOLTSEGHELYEK")};

bool useDatabase(const QString& driver)
{
    if (!SharedDatabases::use(driver, pointedAtTables) || !Docs::useDatabase(driver))
        return false;
    return Docs::exec(QStringLiteral("DELETE FROM TFIZMOD")) &&
           SharedDatabases::insert(QStringLiteral("TFIZMOD"), {QStringLiteral("FNEV"), QStringLiteral("FFIZHAT")},
                                   {QStringLiteral("Készpénz"), 0}) > 0 &&
           Docs::exec(QStringLiteral("DELETE FROM TVALUTAK WHERE FKOD <> ?"), {QStringLiteral("HUF")});
}

// How many pairs of a save and a delete run at the same instant per case and kind: one in the
// suite; more (TB_REFERENCE_PAIRS) for a run that counts orphans over many.
int pairsAtOnce() { return qMax(1, qEnvironmentVariableIntValue("TB_REFERENCE_PAIRS")); }

} // namespace

// Every save that writes a reference checks, in its transaction, that the record it points at
// exists, and holds it there: a delete that came first refuses the save with a sentence naming
// what was deleted and what to choose instead; a save that came first refuses the delete naming
// the use; at the same instant exactly one of them wins, and nothing is left pointing at a
// deleted record.
class ReferenceGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The company once for all the cases: its set-up takes longer than a case.
    void initTestCase() { Docs::setUpCompany(); }
    void cleanupTestCase() { Docs::tearDown(); }

    void oneAfterTheOther_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("deleteFirst");
        for (const QString& driver : TestDatabase::drivers())
            for (const QString& reference : ReferenceCases::names())
                for (const bool deleteFirst : {true, false})
                    QTest::newRow(qPrintable(driver + QLatin1Char(' ') + reference +
                                             (deleteFirst ? QStringLiteral(", deleted first") : QStringLiteral(", saved first"))))
                        << driver << reference << deleteFirst;
    }
    void oneAfterTheOther()
    {
        QFETCH(QString, driver);
        QFETCH(QString, reference);
        QFETCH(bool, deleteFirst);
        if (!useDatabase(driver))
            return;
        QString error;
        const QString key = ReferenceCases::prepare(reference, error);
        QVERIFY2(!key.isEmpty(), qPrintable(error));
        if (deleteFirst) {
            // The record was read by the save's window before another workstation deleted it.
            QVERIFY2(ReferenceCases::remove(reference, key, error), qPrintable(error));
            QVERIFY(!ReferenceCases::save(reference, key, error));
            QCOMPARE(error, ReferenceCases::saveRefusal(reference));
            QVERIFY(!ReferenceCases::exists(reference, key));
            QCOMPARE(ReferenceCases::uses(reference, key), 0);
        } else {
            QVERIFY2(ReferenceCases::save(reference, key, error), qPrintable(error));
            QVERIFY(!ReferenceCases::remove(reference, key, error));
            QCOMPARE(error, ReferenceCases::deleteRefusal(reference));
            QVERIFY(ReferenceCases::exists(reference, key));
            QCOMPARE(ReferenceCases::uses(reference, key), 1);
        }
    }

    // Two workstations in processes of their own, released together: one saves, the other
    // deletes what the save points at.
    void atOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("reference");
        for (const QString& driver : TestDatabase::drivers())
            for (const QString& reference : ReferenceCases::names())
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + reference)) << driver << reference;
    }
    void atOnce()
    {
        QFETCH(QString, driver);
        QFETCH(QString, reference);
        int saves = 0;
        int orphans = 0;
        const int pairs = pairsAtOnce();
        for (int pair = 0; pair < pairs; ++pair) {
            if (!useDatabase(driver))
                return;
            TestDatabase* shared = SharedDatabases::current(driver);
            QVERIFY(shared);
            QString error;
            const QString key = ReferenceCases::prepare(reference, error);
            QVERIFY2(!key.isEmpty(), qPrintable(error));
            const QStringList answers =
                actAtOnce(*shared, {{QStringLiteral("reference"), reference, QStringLiteral("save"), key},
                                    {QStringLiteral("reference"), reference, QStringLiteral("delete"), key}});
            QCOMPARE(answers.size(), 2);
            const bool saved = answers.at(0) == QLatin1String("ok");
            const bool deleted = answers.at(1) == QLatin1String("ok");
            // Exactly one wins; the other is refused with its sentence.
            QVERIFY2(saved != deleted, qPrintable(answers.join(QStringLiteral(" | "))));
            if (saved)
                QCOMPARE(answers.at(1), QStringLiteral("refused: ") + ReferenceCases::deleteRefusal(reference));
            else
                QCOMPARE(answers.at(0), QStringLiteral("refused: ") + ReferenceCases::saveRefusal(reference));
            const bool exists = ReferenceCases::exists(reference, key);
            const int uses = ReferenceCases::uses(reference, key);
            QCOMPARE(exists, saved);
            QCOMPARE(uses, saved ? 1 : 0);
            saves += saved ? 1 : 0;
            orphans += !exists && uses > 0 ? 1 : 0;
        }
        if (pairs > 1)
            qInfo().noquote() << driver << reference
                              << QStringLiteral("%1 pairs: %2 saves won, %3 deletes won, %4 orphans")
                                     .arg(pairs)
                                     .arg(saves)
                                     .arg(pairs - saves)
                                     .arg(orphans);
        QCOMPARE(orphans, 0);
    }
};

TB_REGISTER_TEST(ReferenceGuardTest)

#include "tst_ReferenceGuard.moc"
