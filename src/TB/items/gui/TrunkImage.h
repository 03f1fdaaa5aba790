#pragma once

#include <QByteArray>

class QGraphicsView;

namespace TB {

// Shows an article's picture at its natural size; a picture that does not decode (or none)
// leaves the view empty.
void showTrunkImage(const QByteArray& picture, QGraphicsView* view);

} // namespace TB
