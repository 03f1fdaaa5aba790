#pragma once

#include <QByteArray>

class QGraphicsView;

namespace TB {

// Shows the bytes of a picture file at the picture's natural size; a picture that does not
// decode (or none) leaves the view empty.
void showPicture(const QByteArray& picture, QGraphicsView* view);

} // namespace TB
