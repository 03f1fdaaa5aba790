/*
 * Paints the label's text elided to the width inside its margins, computed anew at each paint, so
 * a resize leaves no stale text; the right margin is one average character.
 */
#include "TB/foundation/gui/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

namespace TB {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) { setContentsMargins(0, 0, fontMetrics().averageCharWidth(), 0); }

QString ElidedLabel::shownText() const { return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width()); }

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
}

} // namespace TB
