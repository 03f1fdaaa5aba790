// Times the PDF output of a 195-line, 10-page invoice in the 2019 layout (the document's PDF
// output, loading from a SQLite file included) against a bare QPdfWriter that draws the same
// texts in the same fonts at the same places on the same number of pages; and one preview
// repaint at zoom 1 against drawing the texts the viewport shows alone. Each figure with its
// median and range; each ratio (of the medians) with its goal, and OVER where it is past it.
// Usage: taskset -c 2,3 bench_print [--short] [iterations]

#include "TestSupport.h"

#include "KM/PreviewView.h"
#include "KM/PrintJob.h"
#include "KM/PrintPreview.h"
#include "PrintFixture.h"
#include "ShortMode.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/printing/DocumentFormats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int lineCount = 195;
constexpr int formatId = 1005;

// Position and font are kept as the engine received them, so drawing the list again needs neither
// the layout code nor the document.
struct Text
{
    int page;
    QPointF position; // device coordinates of the baseline start
    QFont font;
    QString text;
};

// A paint engine that keeps the texts drawn on it, each with its font and place.
class RecordingEngine : public QPaintEngine
{
public:
    // Claiming every feature makes QPainter pass its calls and the transform straight through
    // instead of emulating what an engine lacks.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // QPainter reports changed state as dirty flags. The transform alone matters here, since each
    // text item brings its own font.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            transform = state.transform();
    }
    // Pictures, shapes and lines are dropped, so the baselines built from the recording pay for
    // texts alone.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawTextItem(const QPointF& position, const QTextItem& item) override
    {
        // The position is mapped to device coordinates here because the painter's translation is
        // gone when the texts are drawn again. Under a translation of (40, 40), a text at (100,
        // 20) is kept as (140, 60).
        texts.append({page, transform.map(position), item.font(), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    QTransform transform;
    // A paint engine gets no page number from QPainter, so recordTexts sets this before it draws
    // each page.
    int page = 1;
    QList<Text> texts;
};

// An A4 sheet at the resolution of the PDF output that records what is drawn on it.
class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(int resolution) : dpi(resolution) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override
    {
        // A point is 1/72 inch, so a width of 595 points at 96 dpi gives 595 * 96 / 72 = 793
        // pixels.
        const QSizeF points = KM::PrintJob::defaultPageLayout().fullRect(QPageLayout::Point).size();
        switch (metric) {
        case PdmWidth:
            return qRound(points.width() * dpi / 72.0);
        case PdmHeight:
            return qRound(points.height() * dpi / 72.0);
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads this metric as the ratio times a fixed scale. A plain 1 would mean a ratio of
        // almost zero.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

    // Mutable because paintEngine() is const yet has to return a pointer that QPainter can write
    // through. The device owns the engine, so the recorded texts live as long as the device.
    mutable RecordingEngine engine;
    int dpi;
};

struct Timing
{
    double median = 0;
    double fastest = 0;
    double slowest = 0;
};

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty.
// With an even count the upper of the two middle values is the median: of 20 times, index 10, the
// eleventh smallest.
Timing timingOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return {times.at(times.size() / 2), times.first(), times.last()};
}

Timing medianMs(int iterations, const std::function<void()>& run)
{
    QList<double> times;
    for (int i = 0; i < iterations; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << timer.nsecsElapsed() / 1e6;
    }
    return timingOf(times);
}

// The runs taken in turn, so that a change of the machine's load meets all alike.
QList<Timing> medianMsInTurn(int iterations, const QList<std::function<void()>>& runs)
{
    // One list per run, in the order of runs. The result keeps that order, and callers pick their
    // figures by index.
    QList<QList<double>> times(runs.size());
    for (int i = 0; i < iterations; ++i)
        for (int r = 0; r < runs.size(); ++r) {
            QElapsedTimer timer;
            timer.start();
            runs.at(r)();
            times[r] << timer.nsecsElapsed() / 1e6;
        }
    QList<Timing> timings;
    for (const QList<double>& list : times)
        timings << timingOf(list);
    return timings;
}

void printTiming(const char* what, const Timing& timing, const QString& note = QString())
{
    std::printf("%-20s %8.2f ms (%.2f-%.2f)%s\n", what, timing.median, timing.fastest, timing.slowest, qPrintable(note));
}

// A ratio equal to its goal still passes. OVER is only printed and does not change the exit
// status.
void printRatio(const char* what, double ratio, double goal)
{
    std::printf("%-20s %8.2f (goal <= %.1f)%s\n", what, ratio, goal, ratio <= goal ? "" : "  OVER");
}

// Lays the document out on the recording device page by page, as the PDF output does.
int recordTexts(KM::DocumentPainter& prototype, int documentId, RecordingDevice& device)
{
    KM::PrintJob job(prototype);
    // The document id has to be set before loadDocument, which gets no id of its own.
    job.painter()->setParameter(documentId);
    if (!job.loadDocument(1))
        return 0;
    // The margin in device pixels. The painter is moved by it, so drawPage's origin is the corner
    // of the client area, not of the sheet.
    const double margin = KM::DocumentPainter::mmToPixel(&device, KM::PrintJob::marginMm);
    job.painter()->setSizeClientArea(KM::PrintJob::clientSizeOn(KM::PrintJob::defaultPageLayout(), &device));
    QPainter painter(&device);
    painter.save();
    painter.translate(margin, margin);
    // Must come before getPageCount is used as the loop's limit, and under the same translation as
    // the drawing.
    job.painter()->calculatePageSizes(&painter);
    painter.restore();
    for (int page = 1; page <= job.painter()->getPageCount(); ++page) {
        device.engine.page = page;
        // save and restore undo the translation after each page. Without them the margin would add
        // up and page 3 would be recorded several margins too far in.
        painter.save();
        painter.translate(margin, margin);
        job.painter()->drawPage(&painter, page);
        painter.restore();
    }
    return job.painter()->getPageCount();
}

// A null rectangle means the whole page. Otherwise a text counts as visible by the start of its
// baseline alone, so one that begins outside and reaches in is left out.
void drawTexts(QPainter& painter, const QList<Text>& texts, int page, const QRectF& visible = QRectF())
{
    for (const Text& text : texts)
        if (text.page == page && (visible.isNull() || visible.contains(text.position))) {
            // Sets the font only when it changes, which keeps needless state changes out of the
            // baseline's time.
            if (painter.font() != text.font)
                painter.setFont(text.font);
            painter.drawText(text.position, text.text);
        }
}

bool barePdf(const QString& fileName, const QList<Text>& texts, int pages, int resolution)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QPdfWriter writer(&file);
    // Has to be the resolution the texts were recorded at, because their positions are device
    // pixels and are drawn unscaled.
    writer.setResolution(resolution);
    writer.setPageLayout(KM::PrintJob::defaultPageLayout());
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        // The writer starts with its first page open, so 10 pages take 9 calls.
        if (page > 1)
            writer.newPage();
        drawTexts(painter, texts, page);
    }
    // end() writes the rest of the PDF while the file is still open, and its result tells whether
    // that worked.
    return painter.end();
}

}

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this has to come first. A
    // platform set by the caller is kept; an empty value counts as unset.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    const bool shortMode = Bench::takeShortMode(argc, argv);
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    // Without an argument 20 runs are made. An argument of 0 or one that is no number becomes 1,
    // since timingOf needs at least one time.
    const int iterations = shortMode ? 1 : argc > 1 ? qMax(1, atoi(argv[1])) : 20;
    resetGlobals();
    if (!Print::open()) {
        std::fprintf(stderr, "no SQLite database\n");
        return 1;
    }
    TB::Document document = Docs::invoice(0);
    document.setFormatId(formatId);
    for (int i = 1; i <= lineCount; ++i)
        document.items().append(Print::line(QStringLiteral("Tétel %1").arg(i), 10.0 * i, 1 + i % 3, Docs::standardRateId()));
    // The saved document replaces the one built above, so getId() below names the stored one that
    // the painters load.
    document = Print::saved(document);
    KM::DocumentPainter* prototype = nullptr;
    for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats))
        if (format.getId() == formatId)
            prototype = format.painter;

    QTemporaryDir dir;
    const QString layoutPdf = dir.filePath(QStringLiteral("layout.pdf"));
    const QString barePdfName = dir.filePath(QStringLiteral("bare.pdf"));
    const int resolution = KM::PrintJob::screenResolution();
    RecordingDevice recorder(resolution);
    const int pages = recordTexts(*prototype, document.getId(), recorder);
    const QList<Text>& texts = recorder.engine.texts;
    std::printf("document: %d lines, %d texts, %d pages, %d dpi, %d iterations\n", lineCount, int(texts.size()), pages,
                resolution, iterations);

    QString error;
    const QList<Timing> pdfMs = medianMsInTurn(iterations, {[&] {
                                                                // Each run passes a fresh copy, so layoutPdf stays
                                                                // the path whose size is read afterwards.
                                                                QString name = layoutPdf;
                                                                if (!TB::OutputFiles::exportPdf(document, name, 1, error))
                                                                    std::fprintf(stderr, "exportPdf: %s\n", qPrintable(error));
                                                            },
                                                            [&] { barePdf(barePdfName, texts, pages, resolution); }});
    const double exportMs = pdfMs.at(0).median;
    const double bareMs = pdfMs.at(1).median;
    printTiming("exportPdf", pdfMs.at(0), QStringLiteral("  (%1 bytes)").arg(QFile(layoutPdf).size()));
    printTiming("bare QPdfWriter", pdfMs.at(1), QStringLiteral("  (%1 bytes)").arg(QFile(barePdfName).size()));
    printRatio("ratio", exportMs / bareMs, 2);
    // The output file is written whole and synced to disk; the bare writer skips that.
    const QByteArray bytes(int(QFile(layoutPdf).size()), 'x');
    // Writes as many bytes as the exported PDF has, through a temporary file that commit() renames
    // into place, to estimate the share of the export spent on that.
    const Timing sync = medianMs(iterations, [&] {
        QSaveFile file(dir.filePath(QStringLiteral("sync.pdf")));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        file.commit();
    });
    printTiming("  of it a synced", sync, QStringLiteral("  (the same bytes through QSaveFile)"));
    // With an export of 60 ms, a synced write of 10 and a bare PDF of 30, this shows (60 - 10) /
    // 30 = 1.67.
    std::printf("ratio without sync  %8.2f (shown for comparison)\n", (exportMs - sync.median) / bareMs);

    prototype->setParameter(document.getId());
    KM::PrintPreview shown(prototype);
    shown.resize(1000, 800);
    shown.show();
    QElapsedTimer exposing;
    exposing.start();
    // A window not yet exposed would not really paint, so events are processed until it is. The
    // wait ends after 5 seconds. windowHandle() is null until the native window exists, hence the
    // first test.
    while (!(shown.windowHandle() && shown.windowHandle()->isExposed()) && exposing.elapsed() < 5000)
        app.processEvents();
    QWidget* viewport = shown.view()->viewport();
    viewport->repaint(); // the first paint lays the pages out
    // The same texts where the preview shows them: page 1 at its gap, inside the viewport.
    const double offset = KM::PreviewView::pageGap;
    // In page coordinates: the painter below is moved by offset, so the viewport's top left corner
    // lies at (-offset, -offset). With a gap of 10, x runs from -10 to the viewport's width less
    // 10.
    const QRectF visible(-offset, -offset, viewport->width(), viewport->height());
    QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    // What the layout itself costs: the visible part of page 1 drawn on the image.
    KM::PrintJob job(*prototype);
    job.painter()->setParameter(document.getId());
    job.loadDocument(0);
    // The margin is taken off on both sides: a page 800 wide with a margin of 40 leaves 720 for
    // the layout.
    job.painter()->setSizeClientArea(shown.view()->pageSize() - QSizeF(2 * shown.view()->margin(), 2 * shown.view()->margin()));
    const QList<Timing> paintMs =
        medianMsInTurn(iterations, {[&] { viewport->repaint(); },
                                    [&] {
                                        image.fill(Qt::white);
                                        QPainter painter(&image);
                                        // Moved by the gap alone, as the recorded positions
                                        // already contain the margin. The drawPage run below adds
                                        // the margin itself.
                                        painter.translate(offset, offset);
                                        drawTexts(painter, texts, 1, visible);
                                    },
                                    [&] {
                                        image.fill(Qt::white);
                                        QPainter painter(&image);
                                        // The clip keeps the layout's drawing to the part of page
                                        // 1 that the image, as large as the viewport, can show.
                                        painter.setClipRect(QRectF(0, 0, image.width(), image.height()));
                                        painter.translate(offset + shown.view()->margin(), offset + shown.view()->margin());
                                        job.painter()->drawPage(&painter, 1);
                                    }});
    printTiming("page 1 drawn alone", paintMs.at(2));
    printTiming("preview repaint", paintMs.at(0));
    printTiming("visible texts alone", paintMs.at(1));
    // Compares the repaint with the visible texts. The time of page 1 drawn alone is printed for
    // comparison and has no goal.
    printRatio("ratio", paintMs.at(0).median / paintMs.at(1).median, 1.5);
    Print::close();
    return 0;
}
