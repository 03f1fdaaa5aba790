/*
 * Checks the replaceable members of TB::Seams from both sides: what the program does while a
 * member is empty, and what it does once setSeam has filled it. Messages are tested by rows, with
 * and without a replacement; the last test replaces a whole range of members, resets them together
 * and reads each default back. The seams are state shared by the whole process, so a replacement
 * left behind would reach the tests that follow.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"

#include <QtTest>

// The registry of what tests replace: an empty member keeps the program's own behaviour, a
// replaced one is asked, and one reset gives every member its default back.
class SeamsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each row as well as each function, also when a check failed. The replacement in
    // messageAnswers refers to local variables of the test, so it must not stay installed for
    // later messages.
    void cleanup() { TB::resetSeams(); }

    // Without a replacement a message is answered with its default button, Ok when it has none;
    // a replacement's answer is the caller's.
    void messageAnswers_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("buttons");
        // Zero stands for no default button here, and in the next column for no replacement at
        // all.
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<int>("replacementAnswer");
        QTest::addColumn<int>("expected");
        const int yesNo = TB::Button::Yes | TB::Button::No;
        QTest::newRow("warning without default")
            << int(TB::MessageKind::Warning) << int(TB::Button::Ok) << 0 << 0 << TB::Button::Ok;
        QTest::newRow("question defaulting to no")
            << int(TB::MessageKind::Question) << yesNo << TB::Button::No << 0 << TB::Button::No;
        QTest::newRow("question defaulting to yes")
            << int(TB::MessageKind::Question) << yesNo << TB::Button::Yes << 0 << TB::Button::Yes;
        QTest::newRow("question answered by the replacement")
            << int(TB::MessageKind::Question) << yesNo << TB::Button::No << TB::Button::Yes << TB::Button::Yes;
        QTest::newRow("box closed in the replacement")
            << int(TB::MessageKind::Critical) << int(TB::Button::Ok) << 0 << TB::Button::Cancel << TB::Button::Cancel;
    }
    void messageAnswers()
    {
        QFETCH(int, kind);
        QFETCH(int, buttons);
        QFETCH(int, defaultButton);
        QFETCH(int, replacementAnswer);
        QFETCH(int, expected);
        QStringList asked;
        // Rows with a zero answer install nothing and so reach the program's own behaviour.
        if (replacementAnswer)
            TB::setSeam(&TB::Seams::messages, [&](TB::MessageKind, const QString& title, const QString& text, int given, int) {
                asked << title + QLatin1Char('|') + text + QLatin1Char('|') + QString::number(given);
                return replacementAnswer;
            });
        QCOMPARE(TB::showMessage(TB::MessageKind(kind), QStringLiteral("Title"), QStringLiteral("Text"), buttons, defaultButton),
                 expected);
        // Shows that the replacement was asked exactly once, with title, text and buttons passed
        // on unchanged.
        QCOMPARE(asked, replacementAnswer ? QStringList{QStringLiteral("Title|Text|%1").arg(buttons)} : QStringList());
    }

    // One reset gives every replaced member its default back.
    void resetRestoresDefaults()
    {
        const QDateTime fixed(QDate(2001, 2, 3), QTime(4, 5, 6));
        // The answer 0 differs from the Ok expected after the reset, so the two showMessage checks
        // tell the replacement from the default.
        TB::setSeam(&TB::Seams::messages, [](TB::MessageKind, const QString&, const QString&, int, int) { return 0; });
        TB::setSeam(&TB::Seams::clock, [fixed] { return fixed; });
        TB::setSeam(&TB::Seams::openFile, [](QWidget*, const QString&, const QString&) { return QStringLiteral("a"); });
        TB::setSeam(&TB::Seams::saveFile, [](QWidget*, const QString&, const QString&, QString&) { return QStringLiteral("b"); });
        TB::setSeam(&TB::Seams::folder, [](QWidget*, const QString&) { return QStringLiteral("c"); });
        TB::setSeam(&TB::Seams::runChooser, [](QDialog*) { return 1; });
        TB::setSeam(&TB::Seams::mailWaitMs, 5);
        TB::ReportingTimings shortened;
        shortened.leaseMs = 1;
        shortened.graceMs = 2;
        shortened.pollMs = 3;
        shortened.stepPauseMs = 4;
        shortened.backoffFirstMs = 5;
        shortened.backoffMaxMs = 6;
        TB::setSeam(&TB::Seams::reporting, shortened);
        QCOMPARE(TB::seam(&TB::Seams::reporting).stepPauseMs, 4);
        QCOMPARE(TB::currentDateTime(), fixed);
        QCOMPARE(TB::showMessage(TB::MessageKind::Warning, QStringLiteral("T"), QStringLiteral("X")), 0);

        TB::resetSeams();
        QVERIFY(TB::currentDateTime() != fixed);
        QCOMPARE(TB::showMessage(TB::MessageKind::Warning, QStringLiteral("T"), QStringLiteral("X")), TB::Button::Ok);
        QVERIFY(!TB::seam(&TB::Seams::messages));
        QVERIFY(!TB::seam(&TB::Seams::clock));
        QVERIFY(!TB::seam(&TB::Seams::openFile));
        QVERIFY(!TB::seam(&TB::Seams::saveFile));
        QVERIFY(!TB::seam(&TB::Seams::folder));
        QVERIFY(!TB::seam(&TB::Seams::runChooser));
        // A plain number has no empty state, so its default is checked by value: 30000 ms, half a
        // minute.
        QCOMPARE(TB::seam(&TB::Seams::mailWaitMs), 30000);
        // The reporting's own intervals.
        const TB::ReportingTimings timings = TB::seam(&TB::Seams::reporting);
        // In minutes and seconds: lease 5 min, grace 2 min, poll and step pause 10 s, backoff from
        // 10 s up to 10 min.
        QCOMPARE(timings.leaseMs, 300000);
        QCOMPARE(timings.graceMs, 120000);
        QCOMPARE(timings.pollMs, 10000);
        QCOMPARE(timings.stepPauseMs, 10000);
        QCOMPARE(timings.backoffFirstMs, 10000);
        QCOMPARE(timings.backoffMaxMs, 600000);
    }
};

TB_REGISTER_TEST(SeamsTest)

#include "tst_Seams.moc"
