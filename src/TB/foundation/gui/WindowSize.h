#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace TB {

// A free-standing window opens at the size the user last gave it, or else at one that shows
// its content: its size hint, at least the size given, within the screen. Every size the user
// gives it is remembered under the key in the platform's settings store ("WindowSizes/<key>").
void keepWindowSize(QWidget* window, const QString& key, const QSize& least = QSize());

// Fits a window into the available part of its screen: a size or place kept from a larger
// screen would otherwise hide its edges (the status bar, the buttons).
void fitToScreen(QWidget* window);
// The geometry of a window fitted into available: no larger (but never below its minimum size),
// moved in as far as it goes.
QRect fittedGeometry(const QRect& window, const QSize& minimum, const QRect& available);

} // namespace TB
