#include "TB/foundation/gui/PictureView.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPixmap>

namespace TB {

void showPicture(const QByteArray& picture, QGraphicsView* view)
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
    // The scene shrinks to a smaller picture that follows a larger one.
    scene->setSceneRect(scene->itemsBoundingRect());
    view->setScene(scene);
    view->update();
}

} // namespace TB
