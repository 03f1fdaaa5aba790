#pragma once

#include <QAbstractScrollArea>
#include <QPoint>
#include <QSizeF>

class QPrinter;

namespace KM {

class DocumentPainter;

// Shows the pages of a painter as white sheets stacked under each other, zoomable and
// scrollable by the scroll bars or by dragging with the mouse. The page size comes from the
// printer's paper, converted to the screen.
class PreviewView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int pageGap = 30;

    // Loads the painter's document at once (print mode 0); the painter's parameter must be set.
    PreviewView(QWidget* parent, QPrinter* printer, DocumentPainter* painter);
    ~PreviewView() override;

    // Computes page size, margin and the painter's client area for the device (the viewport)
    // and resets the zoom to 1.
    void setPaintDevice(QPaintDevice* aPaintDevice);
    int pageCount() const;
    const QSizeF& pageSize() const { return sizePage; }
    double margin() const { return pageMargin; }
    double zoom() const { return zoomFactor; }
    bool isDocumentLoaded() const { return documentLoaded; }

    void updateLayout();

public Q_SLOTS:
    void zoomIn();
    void zoomOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void updateScrollBars();

    QPrinter* printer;
    DocumentPainter* painter;
    QSizeF sizePage{-1.0, -1.0};
    QPaintDevice* paintDevice = nullptr;
    double pageMargin = 0.0;
    double zoomFactor = 1.0;
    QPoint pressPosition;
    int pressHorizontalValue = 0;
    int pressVerticalValue = 0;
    bool documentLoaded = false;
    // The pages are measured on the first paint after the geometry changed, with the
    // painter that paints the viewport.
    bool needsLayout = true;
};

} // namespace KM
