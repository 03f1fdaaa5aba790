/*
 * Keeps a whole sentence behind a short text and opens it in a message box on a left click.
 */
#include "TB/foundation/gui/SummaryLabel.h"

#include <QMouseEvent>

namespace TB {

SummaryLabel::SummaryLabel(QWidget* parent) : QLabel(parent) { setCursor(Qt::PointingHandCursor); }

void SummaryLabel::setSummary(const QString& shortText, const QString& sentence, MessageKind kind, const QString& title)
{
    setText(shortText);
    setToolTip(sentence);
    whole = sentence;
    boxKind = kind;
    boxTitle = title;
}

void SummaryLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged off the label before the release opens nothing, nor does a label without a
    // sentence.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && !whole.isEmpty())
        showMessage(boxKind, boxTitle, whole);
}

} // namespace TB
