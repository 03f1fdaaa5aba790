// Times the PDF output of a ~200-row, 10-page document through the print preview (as the
// document's PDF output uses it) against a bare QPdfWriter that draws the same texts in the
// same font on the same number of pages, and one preview repaint at zoom 1 against drawing
// the visible page's texts alone. The document is a stand-in until the real layouts exist.
// Usage: bench_print [iterations]

#include "FakeDocumentPainter.h"

#include "KM/PreviewView.h"
#include "KM/PrintPreview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int documentId = 1;
constexpr int rows = 200;
constexpr int columns = 11;   // texts per row, as an item row of an invoice has

double medianMs(int iterations, const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << timer.nsecsElapsed() / 1e6;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

void drawTexts(QPainter& painter, const QList<FakeDocumentPainter::Text>& texts, int page)
{
    painter.setFont(QFont(QStringLiteral("Helvetica"), 8));
    for (const FakeDocumentPainter::Text& text : texts)
        if (text.page == page)
            painter.drawText(text.position, text.text);
}

bool barePdf(const QString& fileName, const QList<FakeDocumentPainter::Text>& texts, int pages, int resolution)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    writer.setResolution(resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        drawTexts(painter, texts, page);
    }
    return painter.end();
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    const int iterations = argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    QTemporaryDir dir;

    // 11 mm rows: 19 on page 1 under its taller header, 21 on each later page.
    FakeDocumentPainter::documents().insert(documentId, {QStringLiteral("BENCH-1"), QList<double>(rows, 11.0), columns});
    QList<FakeDocumentPainter::Text> texts;
    FakeDocumentPainter prototype;
    prototype.millimetres = true;
    prototype.begin();
    prototype.setParameter(documentId);

    const QString kernelPdf = dir.filePath(QStringLiteral("kernel.pdf"));
    const QString barePdfName = dir.filePath(QStringLiteral("bare.pdf"));
    int pages = 0;
    int resolution = 0;
    {
        prototype.textRecorder = &texts;
        KM::PrintPreview preview(&prototype);
        QObject::connect(&preview, &KM::PrintPreview::AfterPrint,
                         [&pages](KM::DocumentPainter* painter) { pages = painter->getPageCount(); });
        resolution = preview.printer()->resolution();
        if (!preview.printToPdf(kernelPdf, 0)) {
            std::fprintf(stderr, "PDF output failed: %s\n", qPrintable(preview.errorText()));
            return 1;
        }
        prototype.textRecorder = nullptr;
    }
    std::printf("document: %d rows, %d texts, %d pages, %d dpi, %d iterations\n", rows, int(texts.size()), pages,
                resolution, iterations);

    const double kernelMs = medianMs(iterations, [&] {
        KM::PrintPreview preview(&prototype);
        preview.printToPdf(kernelPdf, 0);
    });
    KM::PrintPreview open(&prototype);
    const double jobMs = medianMs(iterations, [&] { open.printToPdf(kernelPdf, 0); });
    const double bareMs = medianMs(iterations, [&] { barePdf(barePdfName, texts, pages, resolution); });
    std::printf("exportPdf           %8.2f ms  (%lld bytes)\n", kernelMs, QFile(kernelPdf).size());
    std::printf("  of it the PDF job %8.2f ms  (on a preview made once)\n", jobMs);
    std::printf("bare QPdfWriter     %8.2f ms  (%lld bytes)\n", bareMs, QFile(barePdfName).size());
    std::printf("ratio               %8.2f (target: within 2)\n", kernelMs / bareMs);

    KM::PrintPreview shown(&prototype);
    shown.resize(1000, 800);
    shown.show();
    QElapsedTimer exposing;
    exposing.start();
    while (!(shown.windowHandle() && shown.windowHandle()->isExposed()) && exposing.elapsed() < 5000)
        app.processEvents();
    QWidget* viewport = shown.view()->viewport();
    viewport->repaint();   // the first paint measures the pages
    const double repaintMs = medianMs(iterations, [&] { viewport->repaint(); });
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    const double visibleMs = medianMs(iterations, [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(KM::PreviewView::pageGap, KM::PreviewView::pageGap);
        drawTexts(painter, texts, 1);
    });
    std::printf("preview repaint     %8.2f ms\n", repaintMs);
    std::printf("visible page alone  %8.2f ms\n", visibleMs);
    std::printf("ratio               %8.2f (target: within 1.5)\n", repaintMs / visibleMs);
    return 0;
}
