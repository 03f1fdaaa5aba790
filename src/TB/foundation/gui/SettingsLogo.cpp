#include "TB/foundation/Settings.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

namespace TB {

// Kept with the windows so that the settings object stays free of widgets.
void Settings::showLogo(QGraphicsView* view) const
{
    QGraphicsScene* scene = view->scene();
    if (scene)
        scene->clear();
    else
        scene = new QGraphicsScene(view);
    QPixmap pixmap;
    if (logo.size() > 1 && getLogo(pixmap))
        scene->addPixmap(pixmap);
    view->setScene(scene);
    view->update();
}

} // namespace TB
