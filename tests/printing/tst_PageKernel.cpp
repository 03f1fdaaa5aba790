#include "TestRegistry.h"

#include "FakeDocumentPainter.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {
// The page of every row as the painter assigned them.
QList<int> pagesOfRows(const KM::DocumentPainter& painter)
{
    QList<int> pages;
    for (int page = 1; page <= painter.getPageCount(); ++page)
        for (int i = 0; i < painter.detailCountOnPage(page); ++i)
            pages << page;
    return pages;
}

QImage canvas()
{
    QImage image(420, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}
}

class PageKernelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagination_data()
    {
        QTest::addColumn<double>("clientHeight");
        QTest::addColumn<double>("firstHeader");
        QTest::addColumn<double>("header");
        QTest::addColumn<double>("footer");
        QTest::addColumn<QList<double>>("rows");
        QTest::addColumn<QList<int>>("pages");
        QTest::addColumn<int>("pageCount");

        QTest::newRow("no rows: one page") << 100.0 << 10.0 << 10.0 << 10.0 << QList<double>{} << QList<int>{} << 1;
        QTest::newRow("rows filling the page exactly stay")
            << 100.0 << 10.0 << 10.0 << 10.0 << QList<double>{40, 40} << QList<int>{1, 1} << 1;
        QTest::newRow("a row higher by a fraction starts the next page")
            << 100.0 << 10.0 << 10.0 << 10.0 << QList<double>{40, 40.001} << QList<int>{1, 2} << 2;
        QTest::newRow("page 1 holds less than the later pages")
            << 100.0 << 50.0 << 10.0 << 10.0 << QList<double>(8, 20.0) << QList<int>{1, 1, 2, 2, 2, 2, 3, 3} << 3;
        QTest::newRow("a row taller than a page stands alone")
            << 100.0 << 10.0 << 10.0 << 10.0 << QList<double>{30, 200, 30} << QList<int>{1, 2, 3} << 3;
        QTest::newRow("a first row taller than page 1 leaves it empty")
            << 100.0 << 10.0 << 10.0 << 10.0 << QList<double>{200} << QList<int>{2} << 2;
        QTest::newRow("no blank pages after the last row")
            << 100.0 << 0.0 << 0.0 << 0.0 << QList<double>{50, 250} << QList<int>{1, 2} << 2;
        QTest::newRow("header and footer taller than the page end with a bounded count")
            << 100.0 << 60.0 << 60.0 << 60.0 << QList<double>{10, 10, 10} << QList<int>{2, 3, 4} << 4;
        QTest::newRow("fractional heights are not truncated")
            << 100.0 << 0.0 << 0.0 << 0.0 << QList<double>{33.5, 33.5, 33.5} << QList<int>{1, 1, 2} << 2;
    }

    // Every row lands on the page of the fit rule, is measured once and drawn exactly once.
    void pagination()
    {
        QFETCH(double, clientHeight);
        QFETCH(double, firstHeader);
        QFETCH(double, header);
        QFETCH(double, footer);
        QFETCH(QList<double>, rows);
        QFETCH(QList<int>, pages);
        QFETCH(int, pageCount);

        FakeDocumentPainter fake;
        fake.firstHeaderHeight = firstHeader;
        fake.headerHeight = header;
        fake.footerHeight = footer;
        fake.document.rowHeights = rows;
        fake.setSizeClientArea(QSizeF(400, clientHeight));
        QImage image = canvas();
        QPainter painter(&image);
        fake.calculatePageSizes(&painter);

        QCOMPARE(fake.getPageCount(), pageCount);
        QCOMPARE(pagesOfRows(fake), pages);

        for (int page = 1; page <= fake.getPageCount(); ++page)
            fake.drawPage(&painter, page);
        QList<int> everyRow;
        for (int i = 0; i < rows.size(); ++i)
            everyRow << i;
        QCOMPARE(fake.drawnDetails(), everyRow);
        QCOMPARE(fake.detailCalls, int(rows.size()));
        QCOMPARE(fake.headerCalls, pageCount);
        QCOMPARE(fake.footerCalls, pageCount);
    }

    // A job of 200 rows measures each row once however often its pages are drawn.
    void heightCallsPerJob()
    {
        FakeDocumentPainter fake;
        fake.firstHeaderHeight = fake.headerHeight = fake.footerHeight = 10;
        fake.document.rowHeights = QList<double>(200, 10.0);
        fake.setSizeClientArea(QSizeF(400, 100));
        QImage image = canvas();
        QPainter painter(&image);
        fake.calculatePageSizes(&painter);
        for (int page = 1; page <= fake.getPageCount(); ++page)
            fake.drawPage(&painter, page);
        fake.drawPage(&painter, 3); // a repaint
        QCOMPARE(fake.getPageCount(), 25);
        QVERIFY2(fake.heightCalls() <= 3 * 200, qPrintable(QString::number(fake.heightCalls())));
        QCOMPARE(fake.detailCalls, 200);
    }

    // Header at the top, rows under it, the footer ending at the client area's bottom edge;
    // each area clipped to itself, a row from its own top to the bottom of the details area.
    void pageGeometry()
    {
        FakeDocumentPainter fake;
        fake.firstHeaderHeight = 30;
        fake.footerHeight = 20;
        fake.document.rowHeights = {10, 10};
        fake.setSizeClientArea(QSizeF(400, 100));
        QImage image = canvas();
        QPainter painter(&image);
        painter.translate(5, 7);
        const QFont before = painter.font();
        fake.calculatePageSizes(&painter);
        QCOMPARE(painter.font(), before);
        fake.drawPage(&painter, 1);

        const QList<FakeDocumentPainter::Call> expected = {
            {"header", 1, QPointF(5, 7), QSizeF(400, 30), QRectF(0, 0, 400, 30)},
            {"detail", 0, QPointF(5, 37), QSizeF(400, 10), QRectF(0, 0, 400, 50)},
            {"detail", 1, QPointF(5, 47), QSizeF(400, 10), QRectF(0, 0, 400, 40)},
            {"footer", 1, QPointF(5, 87), QSizeF(400, 20), QRectF(0, 0, 400, 20)},
        };
        QCOMPARE(fake.calls.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            const FakeDocumentPainter::Call& call = fake.calls.at(i);
            QCOMPARE(call.kind, expected.at(i).kind);
            QCOMPARE(call.pageOrIndex, expected.at(i).pageOrIndex);
            QCOMPARE(call.origin, expected.at(i).origin);
            QCOMPARE(call.size, expected.at(i).size);
            QCOMPARE(call.clip, expected.at(i).clip);
        }
    }

    // A new client area or device makes the next drawing measure again.
    void layoutFollowsTheDevice()
    {
        FakeDocumentPainter fake;
        fake.document.rowHeights = QList<double>(10, 10.0);
        fake.setSizeClientArea(QSizeF(400, 100));
        QImage first = canvas();
        QPainter onFirst(&first);
        fake.drawPage(&onFirst, 1);
        QCOMPARE(fake.getPageCount(), 2);
        QCOMPARE(fake.paintDevice(), &first);

        fake.setSizeClientArea(QSizeF(400, 200));
        fake.drawPage(&onFirst, 1);
        QCOMPARE(fake.getPageCount(), 1);

        QImage second = canvas();
        QPainter onSecond(&second);
        fake.drawPage(&onSecond, 1);
        QCOMPARE(fake.paintDevice(), &second);
        QCOMPARE(fake.detailCalls, 30);
    }

    // A job's clone has the prototype's settings, its own fonts and nothing of another job.
    void clonesShareNoJobState()
    {
        FakeDocumentPainter::documents().insert(11, {QStringLiteral("A-11"), QList<double>(10, 10.0), 1});
        FakeDocumentPainter::documents().insert(12, {QStringLiteral("A-12"), QList<double>(3, 10.0), 1});
        FakeDocumentPainter prototype;
        prototype.begin();
        prototype.setRounding(5);
        prototype.setParameter(11);

        KM::DocumentPainterPtr first = prototype.cloneForJob();
        prototype.setParameter(12);
        KM::DocumentPainterPtr second = prototype.cloneForJob();
        auto* a = static_cast<FakeDocumentPainter*>(first.get());
        auto* b = static_cast<FakeDocumentPainter*>(second.get());
        QCOMPARE(a->getRounding(), 5);
        QCOMPARE(a->parameter().toInt(), 11);
        QCOMPARE(b->parameter().toInt(), 12);
        QVERIFY(a->hasBegun() && a->hasFonts && a->fontsCreated == 1);

        QVERIFY(a->loadDocument(1));
        QVERIFY(b->loadDocument(0));
        QImage image = canvas();
        QPainter painter(&image);
        a->setSizeClientArea(QSizeF(400, 100));
        b->setSizeClientArea(QSizeF(400, 100));
        a->calculatePageSizes(&painter);
        b->calculatePageSizes(&painter);
        QCOMPARE(a->getPageCount(), 2);
        QCOMPARE(b->getPageCount(), 1);
        QCOMPARE(a->document.number, QStringLiteral("A-11"));
        QCOMPARE(b->document.number, QStringLiteral("A-12"));
        QCOMPARE(prototype.getPageCount(), 0);
        QVERIFY(prototype.document.rowHeights.isEmpty());
        QCOMPARE(prototype.paintDevice(), nullptr);

        prototype.end();
        QVERIFY(a->hasFonts);
    }

    void failedLoadKeepsTheReason()
    {
        FakeDocumentPainter fake;
        fake.setParameter(999);
        QVERIFY(!fake.loadDocument(0));
        QCOMPARE(fake.errorText(), QStringLiteral("The document 999 does not exist."));
    }

    void formatMoney_data()
    {
        QTest::addColumn<int>("rounding");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("not rounded: two decimals") << 0 << 1234.5 << QStringLiteral("1 234,50");
        QTest::newRow("not rounded: zero") << 0 << 0.0 << QStringLiteral("0,00");
        QTest::newRow("whole forints") << 1 << 1234.4 << QStringLiteral("1 234");
        QTest::newRow("rounded to 5: whole number text") << 5 << -1234567.4 << QStringLiteral("-1 234 567");
    }
    void formatMoney()
    {
        QFETCH(int, rounding);
        QFETCH(double, value);
        QFETCH(QString, text);
        FakeDocumentPainter fake;
        fake.setRounding(rounding);
        QString formatted = fake.formatMoney(value);
        formatted.replace(QChar(0x00A0), QLatin1Char(' '));
        QCOMPARE(formatted, text);
    }

    void mmToPixel_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("mm");
        QTest::addColumn<double>("pixels");
        QTest::newRow("10 mm at 96 dpi") << 96 << 10.0 << 37.795275590551185;
        QTest::newRow("15 mm at 300 dpi") << 300 << 15.0 << 177.16535433070865;
        QTest::newRow("25.4 mm at 1200 dpi") << 1200 << 25.4 << 1200.0;
    }
    void mmToPixel()
    {
        QFETCH(int, dpi);
        QFETCH(double, mm);
        QFETCH(double, pixels);
        QImage image(10, 10, QImage::Format_ARGB32);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        QCOMPARE(image.logicalDpiY(), dpi);
        QVERIFY(qAbs(KM::DocumentPainter::mmToPixel(&image, mm) - pixels) < 1e-9);
    }
};

TB_REGISTER_TEST(PageKernelTest)
#include "tst_PageKernel.moc"
