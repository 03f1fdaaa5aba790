/*
 * Checks that work handed to TB::runAfterFirstPaint waits for the window's first paint, runs a
 * single time and is dropped when the window is destroyed first. A window that counts its paint
 * events lets the work note how many paints came before it. The tests pump the event loop
 * themselves, so a check made right after it sees what the pending events have done.
 */
#include "TestRegistry.h"

#include "TB/app/FirstPaint.h"
#include "WaitLimit.h"

#include <QPointer>
#include <QWidget>
#include <QtTest>
#include <memory>

namespace {

class CountingWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

class FirstPaintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The work runs once, after the window's first paint, however often it is painted again.
    void runsOnceAfterThePaint_data()
    {
        QTest::addColumn<int>("repaints");
        QTest::newRow("painted once") << 0;
        QTest::newRow("painted again") << 3;
    }
    void runsOnceAfterThePaint()
    {
        QFETCH(int, repaints);
        CountingWindow window;
        window.resize(200, 100);
        int runs = 0;
        int paintsSeen = -1;
        TB::runAfterFirstPaint(&window, [&]() {
            ++runs;
            paintsSeen = window.paints;
        });
        // Work that was merely queued on the event loop would run here, before the window is
        // shown.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(runs, 1, kWaitLimitMs);
        // Still -1 if the work never ran, 0 if it ran before the paint.
        QVERIFY(paintsSeen >= 1);
        for (int i = 0; i < repaints; ++i) {
            window.repaint();
            QCoreApplication::processEvents();
        }
        QCOMPARE(runs, 1);
    }

    // A window closed before it was ever painted takes its work with it.
    void windowGoneBeforeThePaint()
    {
        int runs = 0;
        auto window = std::make_unique<CountingWindow>();
        TB::runAfterFirstPaint(window.get(), [&runs]() { ++runs; });
        window.reset();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

TB_REGISTER_TEST(FirstPaintTest)
#include "tst_FirstPaint.moc"
