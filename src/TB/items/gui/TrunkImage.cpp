/*
 * Puts a decoded picture into the scene of a graphics view, reusing the scene the view has or
 * creating one that the view owns.
 */
#include "TB/items/gui/TrunkImage.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

namespace TB {

void showTrunkImage(const QByteArray& picture, QGraphicsView* view)
{
    if (!view)
        return;
    QGraphicsScene* scene = view->scene();
    if (scene)
        scene->clear();
    else
        scene = new QGraphicsScene(view);
    QPixmap pixmap;
    if (picture.size() > 1 && pixmap.loadFromData(picture))
        scene->addPixmap(pixmap);
    // Set anew for each picture, or the area of a larger one before would remain.
    scene->setSceneRect(scene->itemsBoundingRect());
    view->setScene(scene);
    view->update();
}

} // namespace TB
