#pragma once

#include <QMdiArea>

class QPixmap;

namespace TB {

// The tabbed area in which every list, editor and search window opens. A window title is
// shown once: asking for an open window again activates it.
class ImgWorkspace : public QMdiArea
{
    Q_OBJECT

public:
    // The image is drawn in the centre while no window covers it; the caller owns it.
    ImgWorkspace(QPixmap* backgroundImage, QWidget* parent);

    // Takes ownership: the window is shown as a new tab, or deleted when a window of the
    // same title is open (which is activated instead). Returns the window shown: the new one,
    // or the one already open (never the deleted one).
    QWidget* showSubWindow(QWidget* window);

    // Whether invoices go to the tax authority's test or production service, as the banner at
    // the bottom left says; the address of that service follows it.
    static QString bannerText();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap* backgroundImage;
};

} // namespace TB
