#pragma once

#include <QImage>
#include <QString>

#include "tools/assetgen/artwork.h"

namespace drevalo::assetgen {

// The window as it will look at rest: the background with every button's
// normal frame at its place and its caption drawn over it, at `scale` times
// the design size. Built from the files in `assetsDir`, the ones the program
// uses.
QImage RenderPreview(const QString& assetsDir, const Fonts& fonts, int scale);

} // namespace drevalo::assetgen
