#include "TB/app/ImgWorkspace.h"

#include "TB/reporting/NAVOnlineCommunicator.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

namespace TB {

ImgWorkspace::ImgWorkspace(QPixmap* backgroundImage, QWidget* parent) : QMdiArea(parent), backgroundImage(backgroundImage)
{
    setViewMode(QMdiArea::TabbedView);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTabsClosable(true);
}

QWidget* ImgWorkspace::showSubWindow(QWidget* window)
{
    if (!window)
        return nullptr;
    const QList<QMdiSubWindow*> windows = subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* open : windows) {
        if (open->windowTitle() == window->windowTitle()) {
            delete window;
            setActiveSubWindow(open);
            // A plain widget was wrapped in a QMdiSubWindow; a sub-window class was added itself.
            const bool wrapper = open->metaObject() == &QMdiSubWindow::staticMetaObject;
            return wrapper ? open->widget() : open;
        }
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    addSubWindow(window)->show();
    return window;
}

QString ImgWorkspace::bannerText()
{
    return NAVOnlineCommunicator::isProductionMode() ? tr("NAV Online Invoice - OPERATIONAL Mode")
                                                     : tr("NAV Online Invoice - TEST Mode");
}

void ImgWorkspace::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    QPainter painter(viewport());
    if (backgroundImage)
        painter.drawPixmap(width() / 2 - backgroundImage->width() / 2, height() / 2 - backgroundImage->height() / 2,
                           *backgroundImage);

    // Worked out at every repaint, so the banner follows a change of mode or of the settings.
    const QString banner = bannerText();
    const QString root = NAVOnlineCommunicator::baseUrl();
    QFont font = painter.font();
    font.setWeight(QFont::Bold);
    font.setPointSize(24);
    painter.setFont(font);
    painter.setPen(QColor(Qt::red));
    painter.drawText(QRect(5, 5, width() - 5, height() - 5), Qt::AlignLeft | Qt::AlignBottom, banner);
    // The service's address on a line of its own above the banner: beside it a narrow window
    // would cut it.
    const int bannerHeight = painter.fontMetrics().height();
    font.setWeight(QFont::Normal);
    font.setPointSize(12);
    painter.setFont(font);
    painter.setPen(QColor(Qt::gray));
    painter.drawText(QRect(5, 5, width() - 10, height() - 5 - bannerHeight), Qt::AlignLeft | Qt::AlignBottom,
                     painter.fontMetrics().elidedText(root, Qt::ElideMiddle, width() - 10));
}

} // namespace TB
