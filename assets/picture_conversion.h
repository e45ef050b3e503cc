#pragma once

// The build's side of the pictures: what it takes out of the committed icon and cursor
// files to convert them into formats the program reads without an image plugin.
// Build tools and tests only: these read the files through Qt's image plugins.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

namespace drevalo::assets {

// The images of an icon file, one per size, smallest first: where a size is stored
// twice, the image with more bits per pixel (the directory's bit counts tell; Qt's
// reader hands out every entry). Empty when the bytes are not an icon file.
QList<QImage> IconImages(const QByteArray& iconFile);

// The hotspot recorded in a cursor file's directory entry (bytes 10 to 13,
// little-endian x then y). Qt's reader drops it; a file too short or not a cursor
// gives (0, 0).
QPoint CursorHotspot(const QByteArray& cursorFile);

} // namespace drevalo::assets
