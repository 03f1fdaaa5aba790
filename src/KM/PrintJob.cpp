/*
 * Loads a document into a painter of its own, lays it out for a paged device and draws it page by
 * page; writePdf() does this with a PDF writer on a temporary file. loadDocument() has to succeed
 * first, otherwise drawPages() and writePdf() return false. These three calls clear the shared
 * error text on entry and fill it when they fail.
 */
#include "KM/PrintJob.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QScreen>
#include <QtDebug>

namespace KM {

PrintJob::PrintJob(const DocumentPainter& prototype) : jobPainter(prototype.cloneForJob()) {}

PrintJob::~PrintJob() = default;

bool PrintJob::loadDocument(int mode)
{
    loaded = jobPainter->loadDocument(mode);
    error.clear();
    if (!loaded) {
        error = jobPainter->errorText();
        // A painter that gives no reason gets a general sentence, so a failed load never leaves
        // the error empty.
        if (error.isEmpty())
            error = QCoreApplication::translate("KM::PrintJob", "The document could not be loaded.");
        qWarning().noquote() << "PrintJob::loadDocument:" << error;
    }
    return loaded;
}

QPageLayout PrintJob::defaultPageLayout() { return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()); }

int PrintJob::screenResolution()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

QSizeF PrintJob::pageSizeOn(const QPageLayout& pageLayout, QPaintDevice* device)
{
    // A point is 1/72 inch and fullRect() ignores the layout's margins. A4 is 595 points wide, so
    // at 300 dpi the page is 595 * 300 / 72, about 2479 pixels.
    const QSizeF points = pageLayout.fullRect(QPageLayout::Point).size();
    return QSizeF(points.width() * device->logicalDpiX() / 72.0, points.height() * device->logicalDpiY() / 72.0);
}

QSizeF PrintJob::clientSizeOn(const QPageLayout& pageLayout, QPaintDevice* device)
{
    const double margin = DocumentPainter::mmToPixel(device, marginMm);
    const QSizeF page = pageSizeOn(pageLayout, device);
    return QSizeF(page.width() - 2 * margin, page.height() - 2 * margin);
}

bool PrintJob::drawPages(QPainter& painter, QPagedPaintDevice& device)
{
    qDebug() << "PrintJob::drawPages";
    error.clear();
    if (!loaded) {
        error = QCoreApplication::translate("KM::PrintJob", "The document could not be loaded.");
        return false;
    }
    const double margin = DocumentPainter::mmToPixel(&device, marginMm);
    const QSizeF client = clientSizeOn(device.pageLayout(), &device);
    // The client size must be set before the pages are measured. Measuring uses the painter that
    // will draw, so font metrics match the device, and the page count is read only afterwards.
    jobPainter->setSizeClientArea(client);
    painter.save();
    painter.translate(margin, margin);
    jobPainter->calculatePageSizes(&painter);
    painter.restore();

    const int pages = jobPainter->getPageCount();
    for (int page = 1; page <= pages; ++page) {
        // An open device already stands on its first page, so three pages need two newPage()
        // calls.
        if (page > 1 && !device.newPage()) {
            error = QCoreApplication::translate("KM::PrintJob", "A new page could not be started on the output device.");
            return false;
        }
        painter.save();
        // Set before the translation, thus in paper coordinates; it leaves one pixel free around
        // the client area for lines on its edge.
        painter.setClipRect(QRectF(margin - 1, margin - 1, client.width() + 2, client.height() + 2), Qt::ReplaceClip);
        painter.translate(margin, margin);
        jobPainter->drawPage(&painter, page);
        painter.restore();
    }
    return true;
}

bool PrintJob::writePdf(const QString& fileName, const QPageLayout& pageLayout, int resolution, const QString& title)
{
    error.clear();
    if (fileName.isEmpty()) {
        error = QCoreApplication::translate("KM::PrintJob", "No file name was given for the PDF file.");
        return false;
    }
    if (!loaded) {
        error = QCoreApplication::translate("KM::PrintJob", "The document could not be loaded.");
        return false;
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        error =
            QCoreApplication::translate("KM::PrintJob", "The file %1 cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    {
        // The block destroys the writer before commit(); the painter, declared after it, goes
        // first.
        QPdfWriter writer(&file);
        writer.setResolution(resolution);
        // Zero margins put the origin at the paper's corner; drawPages() adds the margin itself,
        // which would otherwise count twice.
        writer.setPageLayout(QPageLayout(pageLayout.pageSize(), pageLayout.orientation(), QMarginsF()));
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Qt Tallowbridge"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            error =
                QCoreApplication::translate("KM::PrintJob", "The file %1 cannot be written: the PDF output could not be started.")
                    .arg(fileName);
            file.cancelWriting();
            return false;
        }
        const bool drawn = drawPages(painter, writer);
        // The painter is ended even after a failed drawing, but then the reason drawPages() gave
        // is kept.
        if (!painter.end() && drawn)
            error = QCoreApplication::translate("KM::PrintJob",
                                                "The file %1 cannot be written: the PDF output could not be finished.")
                        .arg(fileName);
        // An empty error means success here, as drawPages() sets a text whenever it returns false.
        if (!error.isEmpty()) {
            file.cancelWriting();
            return false;
        }
    }
    // Write errors during the PDF output, such as a full disk, also make commit() fail.
    if (!file.commit()) {
        error =
            QCoreApplication::translate("KM::PrintJob", "The file %1 cannot be written: %2").arg(fileName, file.errorString());
        return false;
    }
    return true;
}

} // namespace KM
