/*
 * Shows the pages of a document as a scrollable, zoomable column of sheets that can be dragged
 * with the mouse. The constructor loads the document, setPaintDevice() takes the page and client
 * sizes for the device, and the first paint after that has the document painter split the rows
 * into pages. Zooming and resizing only recompute the scroll ranges, because the layout is kept in
 * unscaled device pixels and the zoom is applied as a painter transform.
 */
#include "KM/PreviewView.h"

#include "KM/DocumentPainter.h"
#include "KM/PrintJob.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QtDebug>

namespace KM {

PreviewView::PreviewView(QWidget* parent, QPrinter* printer, DocumentPainter* painter)
    : QAbstractScrollArea(parent), printer(printer), painter(painter)
{
    // Without a painter this is false, and paintEvent() then fills only the background.
    documentLoaded = painter && painter->loadDocument(0);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    viewport()->setBackgroundRole(QPalette::Dark);
    // The view paints every pixel itself, each once: the background around the sheets, the
    // sheets over the rest.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

PreviewView::~PreviewView() = default;

void PreviewView::setPaintDevice(QPaintDevice* aPaintDevice)
{
    qDebug() << "void PreviewView::setPaintDevice(QPaintDevice* aPaintDevice)";
    paintDevice = aPaintDevice;
    zoomFactor = 1.0;
    sizePage = PrintJob::pageSizeOn(printer->pageLayout(), paintDevice);
    pageMargin = DocumentPainter::mmToPixel(paintDevice, PrintJob::marginMm);
    if (painter)
        painter->setSizeClientArea(PrintJob::clientSizeOn(printer->pageLayout(), paintDevice));
    // Measuring waits for the next paint, which has the painter that will draw.
    needsLayout = true;
}

int PreviewView::pageCount() const { return painter ? painter->getPageCount() : 0; }

void PreviewView::updateLayout()
{
    updateScrollBars();
    viewport()->update();
}

void PreviewView::zoomIn()
{
    if (zoomFactor > 4.0)
        return;
    zoomFactor += 0.1;
    updateLayout();
}

void PreviewView::zoomOut()
{
    if (zoomFactor <= 0.5)
        return;
    zoomFactor -= 0.1;
    updateLayout();
}

// Gaps stay unscaled between zoomed pages, so the content is exactly what the scroll
// ranges cover at every zoom.
void PreviewView::updateScrollBars()
{
    const int pages = pageCount();
    const QSize area = viewport()->size();
    const double contentWidth = zoomFactor * sizePage.width() + 2 * pageGap;
    // There is a gap above, between and below the sheets. With a gap of 10, three pages 1000 high
    // at zoom 0.5 take 1500 + 40 = 1540, so a viewport 600 high scrolls from 0 to 940.
    const double contentHeight = pages * sizePage.height() * zoomFactor + (pages + 1) * pageGap;
    horizontalScrollBar()->setRange(0, qMax(0, qRound(contentWidth) - area.width()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setRange(0, qMax(0, qRound(contentHeight) - area.height()));
    verticalScrollBar()->setPageStep(area.height());
}

void PreviewView::paintEvent(QPaintEvent* event)
{
    QPainter p(viewport());
    const QBrush background = viewport()->palette().brush(QPalette::Dark);
    if (!painter || !documentLoaded || paintDevice != viewport()) {
        p.fillRect(event->rect(), background);
        return;
    }
    // The page count is known only after this measuring, so the scroll ranges set earlier are
    // refreshed when it has changed.
    if (needsLayout) {
        const int before = pageCount();
        painter->calculatePageSizes(&p);
        needsLayout = false;
        if (pageCount() != before)
            updateScrollBars();
    }

    const QSizeF client = painter->sizeClientArea();
    const double pageStep = sizePage.height() * zoomFactor + pageGap;
    const double left = pageGap - horizontalScrollBar()->value();
    const QRectF exposed(event->rect());
    const int pages = pageCount();
    const auto sheetOf = [&](int page) {
        const double top = pageGap + (page - 1) * pageStep - verticalScrollBar()->value();
        return QRectF(left, top, sizePage.width() * zoomFactor, sizePage.height() * zoomFactor);
    };
    // Each sheet is cut out one pixel short on every side, so the background also lies under its
    // outline and under edge pixels that a fractional zoom covers only in part.
    QRegion around(event->rect());
    for (int page = 1; page <= pages; ++page)
        if (sheetOf(page).intersects(exposed))
            around -= sheetOf(page).toAlignedRect().adjusted(1, 1, -1, -1);
    for (const QRect& part : around)
        p.fillRect(part, background);
    for (int page = 1; page <= pages; ++page) {
        const QRectF sheet = sheetOf(page);
        const double top = sheet.top();
        if (!sheet.intersects(exposed))
            continue;
        p.save();
        // Moving before scaling keeps the scroll offset and the gap in screen pixels; what follows
        // is in unscaled page units.
        p.translate(left, top);
        p.scale(zoomFactor, zoomFactor);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(QPointF(0, 0), sizePage));
        p.setBrush(Qt::NoBrush);
        p.setClipRect(QRectF(pageMargin - 1, pageMargin - 1, client.width() + 2, client.height() + 2), Qt::ReplaceClip);
        p.translate(pageMargin, pageMargin);
        painter->drawPage(&p, page);
        p.restore();
    }
}

void PreviewView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewView::mousePressEvent(QMouseEvent* event)
{
    pressPosition = event->position().toPoint();
    pressHorizontalValue = horizontalScrollBar()->value();
    pressVerticalValue = verticalScrollBar()->value();
    event->accept();
}

void PreviewView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressPosition.isNull()) {
        event->ignore();
        return;
    }
    const QPoint position = event->position().toPoint();
    // The content follows the pointer: pressing at x 100 and moving to 70 raises the scroll value
    // by 30. Counting from the values at the press avoids adding up errors between moves.
    horizontalScrollBar()->setValue(pressHorizontalValue + pressPosition.x() - position.x());
    verticalScrollBar()->setValue(pressVerticalValue + pressPosition.y() - position.y());
    event->accept();
}

void PreviewView::mouseReleaseEvent(QMouseEvent* event)
{
    // The null point marks that no drag is running, so later moves are ignored.
    pressPosition = QPoint();
    event->accept();
}

} // namespace KM
