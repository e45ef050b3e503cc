#pragma once

// Pictures decoded at build time. Decoding the JPEG files costs the start more than anything
// else the window draws (and loads an image plugin for it), so the build decodes them once
// and the program copies the pixels out of its resources.
//
// Layout, all little-endian: "DRVP", width, height (32-bit each), then width x height pixels
// of 32 bits, 0xffRRGGBB, row after row with no padding.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace drevalo::assets {

// The image in the layout above; empty for a null image.
QByteArray DecodedPictureBytes(const QImage& image);

// The picture held by bytes in the layout above, as an RGB32 image of its own; a null image
// where the bytes are anything else (a wrong tag, a size that does not match, a side of 0 or
// above 16384 pixels).
QImage ImageFromDecodedPicture(QByteArrayView bytes);

} // namespace drevalo::assets
