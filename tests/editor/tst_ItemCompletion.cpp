/*
 * Checks the suggestions offered for a typed item code or item name by calling the completion
 * queries directly on a database holding a few articles. The table-driven test runs its cases once
 * for each driver listed by the test support, stores its articles, then compares display texts and
 * storage codes as two parallel lists, so the order counts too. The other test stores more
 * articles than the limits allow and checks where the lists are cut. QtTest runs init and cleanup
 * around each data row, so each row stores its articles anew.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "TB/editor/ItemCompletion.h"

#include <QtTest>

namespace Completion = TB::ItemCompletion;

class ItemCompletionTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    // Codes start with the text, names contain it, both ignoring case; % and _ are literal.
    // Every entry names its article, also where two articles share a name.
    void completion_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("codes");
        for (const QString& driver : TestDatabase::drivers()) {
            const QByteArray d = driver.toUtf8();
            QTest::newRow(d + " code ab") << driver << true << "ab" << QStringList{"AB01 - Gyertya", "AB02 - Kanóc"}
                                          << QStringList{"AB01", "AB02"};
            // Taken as a wildcard, a% would also bring AB01, AB02 and A_C; one entry shows that
            // the sign was matched literally.
            QTest::newRow(d + " code a%") << driver << true << "a%" << QStringList{"A%B - Százalék"} << QStringList{"A%B"};
            QTest::newRow(d + " code a_") << driver << true << "a_" << QStringList{"A_C - Aláhúzás"} << QStringList{"A_C"};
            QTest::newRow(d + " code none") << driver << true << "xy" << QStringList() << QStringList();
            QTest::newRow(d + " name contains") << driver << false << "KAN" << QStringList{"Kanóc"} << QStringList{"AB02"};
            QTest::newRow(d + " name any case, one name twice")
                << driver << false << "gyer" << QStringList{"Gyertya", "Gyertya"} << QStringList{"AB01", "ZZ09"};
            QTest::newRow(d + " name % literal") << driver << false << "%" << QStringList{"Húsz %-os"} << QStringList{"P20"};
        }
    }
    void completion()
    {
        QFETCH(QString, driver);
        QFETCH(bool, byCode);
        QFETCH(QString, typed);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, codes);
        if (!EditorFixture::useDatabase(driver))
            return;
        // ZZ09 and AB02 are stored before AB01, so the expected order has to come from the query
        // and not from the order of storing. Two articles named Gyertya come out by code, AB01
        // before ZZ09.
        QVERIFY(EditorFixture::article(QStringLiteral("ZZ09"), QStringLiteral("Gyertya"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("AB02"), QStringLiteral("Kanóc"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("A%B"), QStringLiteral("Százalék"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("A_C"), QStringLiteral("Aláhúzás"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("P20"), QStringLiteral("Húsz %-os"), 10));
        Completion::Entries found;
        QString error;
        const bool ok =
            byCode ? Completion::codes(Docs::db(), typed, found, error) : Completion::names(Docs::db(), typed, found, error);
        QVERIFY2(ok, qPrintable(error));
        QStringList texts;
        QStringList foundCodes;
        for (const Completion::Entry& entry : std::as_const(found)) {
            texts << entry.text;
            foundCodes << entry.storageCode;
        }
        QCOMPARE(texts, entries);
        QCOMPARE(foundCodes, codes);
    }

    void atMostFiftyCodes()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The codes run from K00 to K59, padded to two digits so that text order equals number
        // order. All share one name, so one search text matches all 60.
        for (int i = 0; i < 60; ++i)
            QVERIFY(EditorFixture::article(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Cikk"), 1));
        Completion::Entries found;
        QString error;
        QVERIFY2(Completion::codes(Docs::db(), QStringLiteral("k"), found, error), qPrintable(error));
        QCOMPARE(found.size(), Completion::maxCodes);
        QCOMPARE(found.first().text, QStringLiteral("K00 - Cikk"));
        QCOMPARE(found.first().storageCode, QStringLiteral("K00"));
        // found still holds the codes of the first search, so the size check also shows that the
        // list is replaced and not added to. Twenty names from K00 on end at K19.
        QVERIFY2(Completion::names(Docs::db(), QStringLiteral("cikk"), found, error), qPrintable(error));
        QCOMPARE(found.size(), Completion::maxNames);
        QCOMPARE(found.last().storageCode, QStringLiteral("K19"));
    }
};

TB_REGISTER_TEST(ItemCompletionTest)
#include "tst_ItemCompletion.moc"
