#pragma once

#include "KM/DocumentPainter.h"

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;
class QPainter;

namespace KM {

// One preview-independent print or PDF job on its own clone of a painter prototype: load the
// document, then lay out and draw every page on one device. Pages are full paper sheets with
// a margin of marginMm on every side, the same geometry as the preview's.
class PrintJob
{
public:
    static constexpr double marginMm = 15.0;

    explicit PrintJob(const DocumentPainter& prototype);
    ~PrintJob();

    // The job's own painter; valid as long as the job.
    DocumentPainter* painter() const { return jobPainter.get(); }

    bool loadDocument(int mode);
    // Lays out and draws all pages with an open painter on a paged device whose coordinates
    // start at the paper's corner; false when the device refuses a new page.
    bool drawPages(QPainter& painter, QPagedPaintDevice& device);
    // Writes all pages into fileName through a temporary file that replaces it only when the
    // whole PDF has been written, so a failure keeps the file that was there. The fonts are
    // embedded.
    bool writePdf(const QString& fileName, const QPageLayout& pageLayout, int resolution, const QString& title);

    // The reason of the last failure, a sentence for the user.
    const QString& errorText() const { return error; }

    // Paper of the output that no print dialog chose: A4 portrait, the whole sheet (the job
    // keeps its own margins); and the resolution of a printer made for the screen.
    static QPageLayout defaultPageLayout();
    static int screenResolution();

    // One page in pixels of a device, and the client area inside the margins.
    static QSizeF pageSizeOn(const QPageLayout& pageLayout, QPaintDevice* device);
    static QSizeF clientSizeOn(const QPageLayout& pageLayout, QPaintDevice* device);

private:
    DocumentPainterPtr jobPainter;
    QString error;
    bool loaded = false;
};

} // namespace KM
