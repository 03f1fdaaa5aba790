#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace TB {

// A free-standing window opens at the size the user last gave it, or else at one that shows
// its content: its size hint, at least the size given, within the screen. Every size the user
// gives it is remembered under the key in the platform's settings store ("WindowSizes/<key>").
void keepWindowSize(QWidget* window, const QString& key, const QSize& least = QSize());

// Fits a window with its frame (as far as it is known) into the available part of its screen: a
// size or place kept from a larger screen would otherwise hide its edges (the status bar, the
// buttons).
void fitToScreen(QWidget* window);
// Fits it again once its frame is known: the window manager puts the frame around a window only
// after it is shown. Once only, and not while it is maximized or full screen, nor when it was
// made larger than the screen since it was fitted; a window the user moves later stays where it
// is put.
void fitToScreenWhenFramed(QWidget* window);
// The room a window has inside its frame on its screen: the available part of the screen less the
// frame the window manager put around it, or, before it is shown, the frame a window manager
// usually puts (a title bar and thin borders).
QSize screenRoom(const QWidget* window);
// The geometry of a window fitted with its frame into available: the window with its frame no
// larger (but never below its minimum size), moved in as far as it goes. window and the result
// hold the frame's top left and the size inside the frame (pos() and size() of a window).
QRect fittedGeometry(const QRect& window, const QSize& minimum, const QRect& available, const QMargins& frame = QMargins());

} // namespace TB
