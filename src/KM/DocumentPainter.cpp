#include "KM/DocumentPainter.h"

#include <QPaintDevice>
#include <QPainter>
#include <QtDebug>

namespace KM {

void DocumentPainterDeleter::operator()(DocumentPainter* painter) const
{
    if (painter)
        painter->end();
    delete painter;
}

DocumentPainter::DocumentPainter() = default;

DocumentPainter::DocumentPainter(const DocumentPainter& other) : roundingUnit(other.roundingUnit) {}

DocumentPainter::~DocumentPainter() = default;

void DocumentPainter::drawHeader(QPainter*, int, const QSizeF&) {}

void DocumentPainter::drawDetail(QPainter*, int, const QSizeF&) {}

void DocumentPainter::drawFooter(QPainter*, int, const QSizeF&) {}

DocumentPainterPtr DocumentPainter::cloneForJob() const
{
    DocumentPainterPtr copy(clone());
    if (begun)
        copy->begin();
    return copy;
}

void DocumentPainter::begin()
{
    if (begun)
        return;
    createFonts();
    begun = true;
}

void DocumentPainter::end()
{
    if (!begun)
        return;
    deleteFonts();
    begun = false;
}

void DocumentPainter::setSizeClientArea(const QSizeF& sizeClientArea)
{
    qDebug() << "DocumentPainter::setSizeClientArea(const QSizeF& sizeClientArea)" << sizeClientArea;
    if (sizeClientArea != clientArea)
        laidOut = false;
    clientArea = sizeClientArea;
}

void DocumentPainter::calculatePageSizes(QPainter* painter)
{
    qDebug() << "DocumentPainter::calculatePageSizes(QPainter* painter)";
    painter->save();
    layOut(painter);
    painter->restore();
}

bool DocumentPainter::calculatePageSizes(QPaintDevice* device)
{
    if (!device || device->paintingActive())
        return false;
    QPainter painter;
    if (!painter.begin(device))
        return false;
    calculatePageSizes(&painter);
    return true;
}

// The fit rule: rows go in order onto the current page while they fit in what is left of
// its details area (a row exactly as high as the rest still fits); a higher row starts the
// next page. The page count is the page of the last row, so no page is added after it, and
// a details area of no height (header and footer filling the page) still ends after at most
// one page per row.
void DocumentPainter::layOut(QPainter* painter)
{
    device = painter->device();
    laidOut = false;
    detailHeights.clear();
    headerHeights.clear();
    footerHeights.clear();
    firstDetail.clear();

    auto startPage = [&](int firstRow) {
        const int page = headerHeights.size() + 1;
        headerHeights.append(getHeaderHeight(painter, page));
        footerHeights.append(getFooterHeight(page));
        firstDetail.append(firstRow);
        const double height = measuredDetailsHeight(page);
        qDebug().nospace() << "DocumentPainter::getDetailsHeightOnPage(int page)\n"
                           << "\t fullHeight=" << clientArea.height() << "\n"
                           << "\t headerHeight=" << headerHeights.last() << "\n"
                           << "\t footerHeight=" << footerHeights.last() << "\n"
                           << "\t result=" << height << "\n";
        if (height <= 0.0)
            qWarning() << "DocumentPainter::layOut: header and footer leave no room for rows on page" << page;
        return height;
    };

    const int count = getDetailCount();
    detailHeights.reserve(qMax(0, count));
    double remaining = startPage(0);
    for (int i = 0; i < count; ++i) {
        const double height = getDetailHeight(painter, i);
        detailHeights.append(height);
        if (height > remaining)
            remaining = startPage(i) - height;
        else
            remaining -= height;
    }
    firstDetail.append(qMax(0, count));
    pageCount = headerHeights.size();
    laidOut = true;
}

double DocumentPainter::measuredDetailsHeight(int page) const
{
    return clientArea.height() - (headerHeights.at(page - 1) + footerHeights.at(page - 1));
}

double DocumentPainter::getDetailsHeightOnPage(QPainter* painter, int page)
{
    if (laidOut && page >= 1 && page <= pageCount)
        return measuredDetailsHeight(page);
    return clientArea.height() - (getHeaderHeight(painter, page) + getFooterHeight(page));
}

int DocumentPainter::firstDetailOnPage(int page) const
{
    if (!laidOut || page < 1 || page > pageCount)
        return 0;
    return firstDetail.at(page - 1);
}

int DocumentPainter::detailCountOnPage(int page) const
{
    if (!laidOut || page < 1 || page > pageCount)
        return 0;
    return firstDetail.at(page) - firstDetail.at(page - 1);
}

void DocumentPainter::drawPage(QPainter* painter, int page)
{
    if (!laidOut || painter->device() != device)
        calculatePageSizes(painter);
    if (page < 1 || page > pageCount)
        return;
    const double width = clientArea.width();
    const double headerHeight = headerHeights.at(page - 1);
    const double footerHeight = footerHeights.at(page - 1);
    const double detailsHeight = qMax(0.0, measuredDetailsHeight(page));
    // The preview shows part of a page: what lies outside the device is not drawn.
    const QPaintDevice* target = painter->device();
    const QRectF visible = painter->combinedTransform().inverted().mapRect(QRectF(0, 0, target->width(), target->height()));

    if (visible.intersects(QRectF(0, 0, width, headerHeight))) {
        painter->save();
        painter->setClipRect(QRectF(0, 0, width, headerHeight), Qt::ReplaceClip);
        drawHeader(painter, page, QSizeF(width, headerHeight));
        painter->restore();
    }

    painter->save();
    painter->setClipRect(QRectF(0, headerHeight, width, detailsHeight), Qt::ReplaceClip);
    painter->translate(0, headerHeight);
    drawDetails(painter, page, QSizeF(width, detailsHeight));
    painter->restore();

    if (visible.intersects(QRectF(0, headerHeight + detailsHeight, width, footerHeight))) {
        painter->save();
        painter->setClipRect(QRectF(0, headerHeight + detailsHeight, width, footerHeight), Qt::ReplaceClip);
        painter->translate(0, headerHeight + detailsHeight);
        drawFooter(painter, page, QSizeF(width, footerHeight));
        painter->restore();
    }
}

// Each row is clipped from its own top to the bottom of the details area, so a row taller
// than the page is cut there and never reaches the footer. Rows that lie wholly outside the
// device (the preview's viewport shows part of a page) are not drawn.
void DocumentPainter::drawDetails(QPainter* painter, int page, const QSizeF& size)
{
    if (!laidOut || page < 1 || page > pageCount)
        return;
    const QPaintDevice* target = painter->device();
    const QRectF visible = painter->combinedTransform().inverted().mapRect(QRectF(0, 0, target->width(), target->height()));
    double y = 0.0;
    for (int i = firstDetail.at(page - 1); i < firstDetail.at(page); ++i) {
        const double height = detailHeights.at(i);
        if (y > visible.bottom() || y + height < visible.top()) {
            y += height;
            continue;
        }
        painter->save();
        painter->setClipRect(QRectF(0, y, size.width(), qMax(0.0, size.height() - y)), Qt::ReplaceClip);
        painter->translate(0, y);
        drawDetail(painter, i, QSizeF(clientArea.width(), height));
        painter->restore();
        y += height;
    }
}

double DocumentPainter::mmToInch(double mm) { return mm * (1.0 / 25.4); }

double DocumentPainter::inchToPixel(QPaintDevice* device, double inch) { return device->logicalDpiY() * inch; }

double DocumentPainter::mmToPixel(QPaintDevice* device, double mm) { return inchToPixel(device, mmToInch(mm)); }

QLocale DocumentPainter::moneyLocale() { return QLocale(QLocale::Hungarian, QLocale::Hungary); }

QString DocumentPainter::formatMoney(double value) const { return moneyLocale().toString(value, 'f', roundingUnit != 0 ? 0 : 2); }

} // namespace KM
