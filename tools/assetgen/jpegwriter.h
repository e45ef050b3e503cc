#pragma once

// The asset generator's JPEG writer.

#include <QByteArray>
#include <QImage>

namespace drevalo::assetgen {

// Baseline JPEG with a JFIF header recording 72 dpi, three 8-bit components
// and no chroma subsampling. Written through libjpeg directly because Qt's
// writer always halves the colour resolution, which lets one skin slot's
// colour bleed into its neighbour and blurs one-pixel edges.
QByteArray EncodeJpeg(const QImage& image, int quality);

} // namespace drevalo::assetgen
