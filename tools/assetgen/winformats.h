#pragma once

// Writers for the two Windows container formats the program ships: .ico and
// .cur. Both are a small directory followed by DIBs (BITMAPINFOHEADER, optional
// palette, XOR pixels bottom-up, then the 1-bit AND mask), so they are written
// here byte by byte rather than through an image plugin that might pick other
// encodings (PNG payloads, other bit depths) on its own.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

namespace drevalo::assetgen {

// One image of an icon file.
struct IconImage {
    QImage image;          // ARGB32 (not premultiplied), at most 255 x 255
    int bitsPerPixel = 32; // 32 (with alpha) or 8 (with `palette`)
    QList<QRgb> palette;   // 256 entries when bitsPerPixel is 8
};

// An .ico file holding `images` in the given order. For 8-bit images every
// pixel with alpha >= 128 takes the nearest palette entry; the rest are masked
// out and stored as index `transparentIndex`.
QByteArray EncodeIco(const QList<IconImage>& images, int transparentIndex = 0);

// A .cur file with one 1-bit image: opaque pixels are black or white (by
// luminance), pixels with alpha < 128 are transparent.
QByteArray EncodeMonoCursor(const QImage& image, int hotspotX, int hotspotY);

} // namespace drevalo::assetgen
