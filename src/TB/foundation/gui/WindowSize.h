#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace TB {

// A free-standing window opens at the size the user last gave it, or else at one that shows
// its content: its size hint, at least the size given, within the screen. Every size the user
// gives it is remembered under the key in the platform's settings store ("WindowSizes/<key>").
void keepWindowSize(QWidget* window, const QString& key, const QSize& least = QSize());

} // namespace TB
