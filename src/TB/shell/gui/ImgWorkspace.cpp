/*
 * Keeps windows as closable tabs over a centred background picture. The window title serves as
 * identity: a second window with the same title is dropped in favour of the open one.
 */
#include "TB/shell/gui/ImgWorkspace.h"

#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>

namespace TB {

ImgWorkspace::ImgWorkspace(QPixmap* backgroundImage, QWidget* parent)
    : QMdiArea(parent), backgroundImage(backgroundImage)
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
            // The caller's pointer is dead from here on, so only the returned one may be used.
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

void ImgWorkspace::paintEvent(QPaintEvent* event)
{
    QMdiArea::paintEvent(event);
    if (!backgroundImage)
        return;
    QPainter painter(viewport());
    // A width of 800 and a picture of 200 give x = 400 - 100 = 300; a larger picture starts at a
    // negative x and is cut on both sides.
    painter.drawPixmap(width() / 2 - backgroundImage->width() / 2, height() / 2 - backgroundImage->height() / 2,
                       *backgroundImage);
}

} // namespace TB
