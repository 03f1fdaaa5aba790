#include "EditorFixture.h"
#include "TestRegistry.h"
#include "TestSupport.h"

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
    void completion_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("byCode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("entries");
        for (const QString& driver : TestDatabase::drivers()) {
            const QByteArray d = driver.toUtf8();
            QTest::newRow(d + " code ab") << driver << true << "ab"
                                          << QStringList{"AB01 - Gyertya", "AB02 - Kanóc"};
            QTest::newRow(d + " code a%") << driver << true << "a%" << QStringList{"A%B - Százalék"};
            QTest::newRow(d + " code a_") << driver << true << "a_" << QStringList{"A_C - Aláhúzás"};
            QTest::newRow(d + " code none") << driver << true << "zz" << QStringList();
            QTest::newRow(d + " name contains") << driver << false << "KAN" << QStringList{"Kanóc"};
            QTest::newRow(d + " name any case") << driver << false << "gyer" << QStringList{"Gyertya"};
        }
    }
    void completion()
    {
        QFETCH(QString, driver);
        QFETCH(bool, byCode);
        QFETCH(QString, typed);
        QFETCH(QStringList, entries);
        if (!EditorFixture::useDatabase(driver))
            return;
        QVERIFY(EditorFixture::article(QStringLiteral("AB02"), QStringLiteral("Kanóc"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("A%B"), QStringLiteral("Százalék"), 10));
        QVERIFY(EditorFixture::article(QStringLiteral("A_C"), QStringLiteral("Aláhúzás"), 10));
        QStringList found;
        QString error;
        const bool ok = byCode ? Completion::codes(Docs::db(), typed, found, error)
                               : Completion::names(Docs::db(), typed, found, error);
        QVERIFY2(ok, qPrintable(error));
        QCOMPARE(found, entries);
        if (byCode && !found.isEmpty())
            QCOMPARE(Completion::codeOf(found.first()), found.first().section(QStringLiteral(" - "), 0, 0));
    }

    void atMostFiftyCodes()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")))
            return;
        for (int i = 0; i < 60; ++i)
            QVERIFY(EditorFixture::article(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Cikk"), 1));
        QStringList found;
        QString error;
        QVERIFY2(Completion::codes(Docs::db(), QStringLiteral("k"), found, error), qPrintable(error));
        QCOMPARE(found.size(), Completion::maxCodes);
        QCOMPARE(found.first(), QStringLiteral("K00 - Cikk"));
        QVERIFY2(Completion::names(Docs::db(), QStringLiteral("cikk"), found, error), qPrintable(error));
        QCOMPARE(found.size(), Completion::maxNames);
    }
};

TB_REGISTER_TEST(ItemCompletionTest)
#include "tst_ItemCompletion.moc"
