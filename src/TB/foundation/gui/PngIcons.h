#pragma once

#include <QImage>
#include <QString>

// Icons and pictures of PNG files (the program's own images and Qt's are all PNG), read by Qt's
// own PNG reader alone. Qt's general image reader first loads every image plugin installed (GIF,
// ICO, JPEG with its library, ...) to ask each whether it claims the file, so the first icon of
// the main window would load them all before the window is drawn. With the icon engine of
// PngIcons.cpp imported (Q_IMPORT_PLUGIN(PngIconEnginePlugin)), every QIcon made from a ".png"
// file reads it this way, when it is first drawn.
namespace TB {

// The picture of a PNG file; a file that holds something else is read as Qt reads any picture.
// Null when it cannot be read.
QImage readPng(const QString& fileName);

} // namespace TB
