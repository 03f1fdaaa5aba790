#pragma once

#include <functional>

class QWidget;

namespace TB {

// Runs the work once, right after the window's first paint has been flushed to the screen and
// the event loop is free again: start-up work that drawing the window does not need waits for
// it, so the window appears first.
void runAfterFirstPaint(QWidget* window, std::function<void()> work);

} // namespace TB
