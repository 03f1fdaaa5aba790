/*
 * Drives a print preview window through its actions, scroll bars and hand-made mouse events, and
 * checks the result against what a recording document painter was asked to draw. ShownPreview
 * registers a document, opens the window and paints it once; its repaint() then empties the call
 * log before painting, so that a test reads the calls of a single paint. Documents are registered
 * under an id in a list reached without an object, so the test methods keep to different ids.
 * Dialog hooks are global too and are put back after each test.
 */
#include "TestRegistry.h"

#include "FakeDocumentPainter.h"
#include "KM/PreviewView.h"
#include "KM/PrintDialogs.h"
#include "KM/PrintPreview.h"

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {
// A preview of a document of the given number of 10 mm rows, shown and painted once.
struct ShownPreview
{
    // With rows left at 0 nothing is registered under the id; failedLoad() gets its unknown
    // document this way.
    explicit ShownPreview(int documentId, int rows = 0)
    {
        if (rows > 0)
            FakeDocumentPainter::documents().insert(documentId,
                                                    {QStringLiteral("P-%1").arg(documentId), QList<double>(rows, 10.0), 1});
        // The painter is set up fully before the window is built from it.
        prototype.millimetres = true;
        prototype.setParameter(documentId);
        preview = std::make_unique<KM::PrintPreview>(&prototype);
        preview->resize(900, 700);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview.get()));
        repaint();
    }

    KM::PreviewView* view() const { return preview->view(); }
    // The calls are read from the painter the preview hands out, not from prototype. The cast
    // relies on that painter being of the prototype's type.
    FakeDocumentPainter* painter() const { return static_cast<FakeDocumentPainter*>(preview->documentPainter()); }
    void repaint() const
    {
        // Only the call log is emptied. The detailCalls counter runs on, which lets
        // onlyVisiblePagesAreDrawn() count over all its paints. QWidget::repaint() paints before
        // it returns, so the log is complete afterwards.
        painter()->calls.clear();
        view()->viewport()->repaint();
    }

    // Declared before preview, hence destroyed after it: the window was given a pointer to this
    // object.
    FakeDocumentPainter prototype;
    std::unique_ptr<KM::PrintPreview> preview;
};
}

class PrintPreviewWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each data row as well, and also after a failed one, so the hook of
    // pageSetup() cannot reach another test.
    void cleanup() { KM::setPrintDialogs({}); }

    void windowSize_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        // Three quarters would be 768 x 576, below the minimum in both directions.
        QTest::newRow("small screen: the minimum") << QSize(1024, 768) << QSize(800, 600);
        QTest::newRow("full HD: three quarters") << QSize(1920, 1080) << QSize(1440, 810);
        // Three quarters are 1025.25 x 750.75. The height tells truncating from rounding, which
        // would give 751.
        QTest::newRow("odd sizes truncate") << QSize(1367, 1001) << QSize(1025, 750);
    }
    void windowSize()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        QCOMPARE(KM::PrintPreview::windowSizeFor(screen), window);
    }

    void zoom_data()
    {
        QTest::addColumn<int>("zoomIns");
        QTest::addColumn<int>("zoomOuts");
        QTest::addColumn<double>("zoom");
        // One step is 0.1, so 30 steps lead from 1.0 to 4.0 and, in the rows below, 6 steps out
        // lead to 0.4.
        QTest::newRow("30 steps in reach 4") << 30 << 0 << 4.0;
        QTest::newRow("further steps in change nothing") << 40 << 0 << 4.0;
        QTest::newRow("6 steps out reach 0.4") << 0 << 6 << 0.4;
        QTest::newRow("further steps out change nothing") << 0 << 10 << 0.4;
        QTest::newRow("in and out again") << 5 << 5 << 1.0;
    }
    void zoom()
    {
        QFETCH(int, zoomIns);
        QFETCH(int, zoomOuts);
        QFETCH(double, zoom);
        ShownPreview shown(31, 3);
        for (int i = 0; i < zoomIns; ++i)
            shown.preview->actionZoomIn->trigger();
        for (int i = 0; i < zoomOuts; ++i)
            shown.preview->actionZoomOut->trigger();
        // Compared with a tolerance because steps of 0.1 have no exact binary form and may add up
        // to slightly more or less.
        QVERIFY(qAbs(shown.view()->zoom() - zoom) < 1e-9);
    }

    void scrollRange_data()
    {
        QTest::addColumn<int>("zoomIns");
        QTest::newRow("zoom 1") << 0;
        QTest::newRow("zoom 2") << 10;
        QTest::newRow("zoom 4") << 30;
    }

    // Three sheets with 30-pixel gaps; at any zoom the end of the last page can be scrolled to.
    void scrollRange()
    {
        QFETCH(int, zoomIns);
        ShownPreview shown(32, 50);
        QCOMPARE(shown.view()->pageCount(), 3);
        for (int i = 0; i < zoomIns; ++i)
            shown.view()->zoomIn();
        const double zoom = shown.view()->zoom();
        const double pageHeight = shown.view()->pageSize().height();
        QScrollBar* vertical = shown.view()->verticalScrollBar();
        // Four gaps belong to three sheets: one above, two between and one below. Only the sheets
        // grow with the zoom: a page height of 1000 at zoom 2 would give 6000 + 120 pixels, less
        // the viewport's height.
        QCOMPARE(vertical->maximum(), qRound(3 * pageHeight * zoom + 4 * 30) - shown.view()->viewport()->height());

        vertical->setValue(vertical->maximum());
        shown.repaint();
        QVERIFY(shown.painter()->drawnPages().contains(3));
        const QImage image = shown.view()->viewport()->grab().toImage();
        // The last sheet's bottom outline lies one gap above the viewport's bottom edge.
        int darkest = 255;
        // Looks at six pixel rows in the middle column, for a height of 600 those from 567 to 572,
        // so that rounding of the scaled page height may shift the outline a little.
        for (int y = image.height() - 30 - 3; y <= image.height() - 30 + 2; ++y)
            darkest = qMin(darkest, QColor(image.pixel(image.width() / 2, y)).lightness());
        QVERIFY2(darkest < 50, qPrintable(QString::number(darkest)));
    }

    // A repaint draws only the sheets in view.
    void onlyVisiblePagesAreDrawn()
    {
        ShownPreview shown(33, 200);
        // Page 1 takes 21 rows; the other 179 fit on eight pages only because later pages hold
        // more, over 22 on average.
        QCOMPARE(shown.view()->pageCount(), 9);
        shown.repaint();
        QCOMPARE(shown.painter()->drawnPages(), QList<int>{1});
        // Of page 1's 21 rows only those in the viewport, from the first on.
        const QList<int> rows = shown.painter()->drawnDetails();
        // Starting at 0 and ending at size - 1 means no gap at either end: 15 drawn rows must end
        // with row 14.
        QVERIFY2(!rows.isEmpty() && rows.size() < 21 && rows.first() == 0 && rows.last() == rows.size() - 1,
                 qPrintable(QString::number(rows.size())));

        QScrollBar* vertical = shown.view()->verticalScrollBar();
        vertical->setValue(vertical->maximum());
        shown.repaint();
        QCOMPARE(shown.painter()->drawnPages(), QList<int>{9});
        // Heights were measured once, at the first paint.
        QCOMPARE(shown.painter()->detailCalls, 200);
    }

    void dragScrolling_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<QPoint>("change");
        // The content follows the mouse, so the bars move against it: 10 left and 60 up turn (40,
        // 200) into (50, 260).
        QTest::newRow("drag up and left") << QPoint(100, 100) << QPoint(90, 40) << QPoint(10, 60);
        QTest::newRow("drag down") << QPoint(100, 100) << QPoint(100, 130) << QPoint(0, -30);
        QTest::newRow("a press at the corner starts no drag") << QPoint(0, 0) << QPoint(50, 50) << QPoint(0, 0);
    }
    void dragScrolling()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, move);
        QFETCH(QPoint, change);
        ShownPreview shown(34, 60);
        // Zoom 1.5 enlarges the sheets, and the bars need a range that holds the start values and
        // the changes, since setValue() clamps to it.
        for (int i = 0; i < 5; ++i)
            shown.view()->zoomIn();
        QScrollBar* horizontal = shown.view()->horizontalScrollBar();
        QScrollBar* vertical = shown.view()->verticalScrollBar();
        horizontal->setValue(40);
        vertical->setValue(200);
        QWidget* viewport = shown.view()->viewport();

        // Sent by hand: QTest takes a press at (0, 0) for one at the centre.
        auto send = [viewport](QEvent::Type type, const QPoint& position) {
            // The last but one argument is the state of the buttons after the event, so a release
            // reports none held. sendEvent() delivers at once, and the bars can be read right
            // after the three calls.
            QMouseEvent event(type, position, viewport->mapToGlobal(position), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &event);
        };
        send(QEvent::MouseButtonPress, press);
        send(QEvent::MouseMove, move);
        send(QEvent::MouseButtonRelease, move);

        QCOMPARE(QPoint(horizontal->value(), vertical->value()), QPoint(40, 200) + change);
    }

    // A document that cannot be loaded shows its reason and no sheet; jobs are refused.
    void failedLoad()
    {
        ShownPreview shown(404);
        QCOMPARE(shown.preview->statusBarPreview->currentMessage(), QStringLiteral("The document 404 does not exist."));
        QVERIFY(shown.painter()->calls.isEmpty());
        // The refusal shows in three ways: the return value, the error text and the absence of a
        // file.
        QVERIFY(!shown.preview->printToPdf(QStringLiteral("/tmp/never-written.pdf"), 0));
        QCOMPARE(shown.preview->errorText(), QStringLiteral("The document 404 does not exist."));
        QVERIFY(!QFile::exists(QStringLiteral("/tmp/never-written.pdf")));
    }

    // Accepted page set-up: the new paper, measured again, at zoom 1.
    void pageSetup()
    {
        KM::PrintDialogs seams;
        // Stands in for the user's dialog: it turns the printer's paper and returns true for
        // accepted.
        seams.pageSetup = [](QPrinter* printer, QWidget*) {
            printer->setPageOrientation(QPageLayout::Landscape);
            return true;
        };
        KM::setPrintDialogs(seams);
        ShownPreview shown(35, 30);
        // Leaves zoom 1 first; otherwise the check for 1.0 below would pass without any reset.
        shown.view()->zoomIn();
        const QSizeF portrait = shown.view()->pageSize();
        shown.preview->actionSettings->trigger();
        // Width and height change places: 210 by 297 would become 297 by 210.
        QCOMPARE(shown.view()->pageSize(), portrait.transposed());
        QCOMPARE(shown.view()->zoom(), 1.0);
        shown.repaint();
        // The old height is the new width, from which the margin goes off on both sides.
        QCOMPARE(shown.painter()->sizeClientArea().width(), portrait.height() - 2 * shown.view()->margin());
    }

    // The wait runs the event loop: a timer ends the painting it waits for.
    void waitForPaintDeviceKeepsEventsFlowing()
    {
        FakeDocumentPainter prototype;
        prototype.setParameter(36);
        KM::PrintPreview preview(&prototype);
        // No painting has begun yet, so there is nothing to wait for.
        QVERIFY(preview.waitForPaintDevice(200, 100));

        QImage image(100, 100, QImage::Format_ARGB32);
        // Declared after the image so that it is destroyed first; a QPainter must not outlive an
        // active paint device.
        auto painting = std::make_unique<QPainter>(&image);
        preview.documentPainter()->calculatePageSizes(painting.get());
        QTimer::singleShot(30, [&painting] { painting->end(); });
        // Ends when the painting does: the timer that ends it ran inside the wait.
        QVERIFY(preview.waitForPaintDevice(10, 6000));
        QVERIFY(!painting->isActive());

        // The same painter is active again and this time no timer ends it, so the wait must give
        // up and return false.
        QVERIFY(painting->begin(&image));
        QVERIFY(!preview.waitForPaintDevice(5, 4));
    }
};

// The .moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
TB_REGISTER_TEST(PrintPreviewWindowTest)
#include "tst_PrintPreviewWindow.moc"
