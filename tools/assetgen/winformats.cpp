// The .ico and .cur writers of the asset generator (winformats.h).
#include "tools/assetgen/winformats.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace drevalo::assetgen {
namespace {

// Builds icon and cursor files byte by byte, in little-endian order. Both consist of a directory
// followed by bitmaps, and each bitmap is an info header, a palette where the depth needs one, the
// colour rows from the bottom up, and a one-bit transparency mask. EncodeIco builds its bitmaps
// through Dib first, because the directory states their sizes and offsets. EncodeMonoCursor has a
// single image, so it writes a zero size and patches it at the end.
void Put16(QByteArray& out, unsigned v) {
    out.append(char(v & 0xFF));
    out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Overwrites four bytes that must already be in the array; it does not extend it.
void Patch32(QByteArray& out, qsizetype at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Rows of a DIB are padded to whole 32-bit words.
int StrideBytes(int width, int bitsPerPixel) {
    // Example: 48 pixels at 1 bit give (48 + 31) / 32 = 2 words, so 8 bytes, two of them padding.
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

// A one-bit mask knows no partial transparency, so alpha is cut at the middle.
bool Opaque(QRgb c) {
    return qAlpha(c) >= 128;
}

// h is the visible height, while imageBytes must count the colour rows and the mask together.
void PutInfoHeader(QByteArray& out, int w, int h, int bpp, std::uint32_t imageBytes) {
    Put32(out, 40);                   // biSize
    Put32(out, std::uint32_t(w));     // biWidth
    Put32(out, std::uint32_t(2 * h)); // biHeight: XOR and AND bitmaps stacked
    Put16(out, 1);                    // biPlanes
    Put16(out, unsigned(bpp));        // biBitCount
    Put32(out, 0);                    // biCompression: BI_RGB
    Put32(out, imageBytes);           // biSizeImage
    Put32(out, 0);                    // biXPelsPerMeter
    Put32(out, 0);                    // biYPelsPerMeter
    Put32(out, 0);                    // biClrUsed: all 2^bpp entries
    Put32(out, 0);                    // biClrImportant
}

// Entries are stored blue, green, red, then a zero byte.
void PutPalette(QByteArray& out, const QList<QRgb>& palette) {
    for (QRgb c : palette) {
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append(char(0));
    }
}

// AND mask: bit set = transparent, rows bottom-up, most significant bit first.
void PutAndMask(QByteArray& out, const QImage& img) {
    const int stride = StrideBytes(img.width(), 1);
    for (int y = img.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        // Pixel 10, for example, sets bit 0x80 >> 2 = 0x20 in byte 1.
        for (int x = 0; x < img.width(); ++x)
            if (!Opaque(img.pixel(x, y)))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
}

// Finds the entry with the smallest squared RGB distance, leaving out skip so that an opaque pixel
// never gets the transparent index. With IconPalette and skip 0, opaque black gets index 1, the
// cube's own black. Ties go to the lower index, and -1 comes back if no other entry exists.
int NearestIndex(const QList<QRgb>& palette, QRgb c, int skip) {
    int best = -1;
    long bestDist = std::numeric_limits<long>::max();
    for (int i = 0; i < palette.size(); ++i) {
        if (i == skip)
            continue;
        const long dr = qRed(palette[i]) - qRed(c);
        const long dg = qGreen(palette[i]) - qGreen(c);
        const long db = qBlue(palette[i]) - qBlue(c);
        const long d = dr * dr + dg * dg + db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

// Builds one icon bitmap without its directory entry. Only depths 32 and 8 are accepted; others
// throw. transparentIndex matters only at 8 bits, where it fills the masked-out pixels.
QByteArray Dib(const IconImage& entry, int transparentIndex) {
    const QImage img = entry.image.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int bpp = entry.bitsPerPixel;
    const std::uint32_t xorBytes = std::uint32_t(StrideBytes(w, bpp) * h);
    const std::uint32_t andBytes = std::uint32_t(StrideBytes(w, 1) * h);
    QByteArray out;
    PutInfoHeader(out, w, h, bpp, xorBytes + andBytes);
    if (bpp == 32) {
        for (int y = h - 1; y >= 0; --y)
            for (int x = 0; x < w; ++x) {
                const QRgb c = img.pixel(x, y);
                // Fully transparent pixels carry no colour, so they compress
                // and compare cleanly.
                const QRgb s = qAlpha(c) == 0 ? 0u : c;
                out.append(char(qBlue(s)));
                out.append(char(qGreen(s)));
                out.append(char(qRed(s)));
                out.append(char(qAlpha(s)));
            }
    } else if (bpp == 8) {
        // The header's zero colour count promises a full table of 256, so another size would shift
        // the pixel data that follows.
        if (entry.palette.size() != 256)
            throw std::invalid_argument("8-bit icon needs 256 colours");
        PutPalette(out, entry.palette);
        const int stride = StrideBytes(w, 8);
        for (int y = h - 1; y >= 0; --y) {
            QByteArray row(stride, '\0');
            for (int x = 0; x < w; ++x) {
                const QRgb c = img.pixel(x, y);
                row[x] = char(Opaque(c) ? NearestIndex(entry.palette, c, transparentIndex)
                                        : transparentIndex);
            }
            out.append(row);
        }
    } else {
        throw std::invalid_argument("unsupported icon bit depth");
    }
    // Written at 32 bits too, since the header's doubled height and byte count include the mask.
    PutAndMask(out, img);
    return out;
}

} // namespace

QByteArray EncodeIco(const QList<IconImage>& images, int transparentIndex) {
    QByteArray out;
    Put16(out, 0); // reserved
    Put16(out, 1); // type: icon
    Put16(out, unsigned(images.size()));
    QList<QByteArray> bodies;
    for (const IconImage& e : images)
        bodies.append(Dib(e, transparentIndex));
    // The first bitmap follows the 6-byte header and 16 bytes per entry: four images start at 6 +
    // 64 = 70.
    std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
    for (qsizetype i = 0; i < images.size(); ++i) {
        const IconImage& e = images[i];
        // A side of 256 becomes 0 in the single byte, which is how the format records 256.
        out.append(char(e.image.width() & 0xFF));
        out.append(char(e.image.height() & 0xFF));
        out.append(char(0)); // colour count: 0 for 256 colours and above
        out.append(char(0)); // reserved
        Put16(out, 1);       // planes
        Put16(out, unsigned(e.bitsPerPixel));
        Put32(out, std::uint32_t(bodies[i].size()));
        Put32(out, offset);
        offset += std::uint32_t(bodies[i].size());
    }
    // Same order as the directory entries, or their offsets would point at the wrong bitmaps.
    for (const QByteArray& b : bodies)
        out.append(b);
    return out;
}

// Reduces the image to black, white and transparent; colours are split at grey 128, and the
// hotspot is counted in pixels from the top left.
QByteArray EncodeMonoCursor(const QImage& source, int hotspotX, int hotspotY) {
    const QImage img = source.convertToFormat(QImage::Format_ARGB32);
    const int w = img.width(), h = img.height();
    const int stride = StrideBytes(w, 1);
    QByteArray out;
    Put16(out, 0); // reserved
    Put16(out, 2); // type: cursor
    Put16(out, 1); // one image
    out.append(char(w & 0xFF));
    out.append(char(h & 0xFF));
    out.append(char(2)); // two colours
    out.append(char(0));
    Put16(out, unsigned(hotspotX));
    Put16(out, unsigned(hotspotY));
    const qsizetype sizeAt = out.size();
    Put32(out, 0); // bytes in resource, patched below
    // The bitmap's offset: the 6-byte header plus one 16-byte directory entry.
    Put32(out, 22);
    const qsizetype start = out.size();
    PutInfoHeader(out, w, h, 1, std::uint32_t(2 * stride * h));
    PutPalette(out, {qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(x, y);
            // A set bit picks palette entry 1, white. Transparent pixels stay 0 here, because a
            // set colour bit under a set mask bit would invert the screen instead of showing it.
            if (Opaque(c) && qGray(c) >= 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.append(row);
    }
    PutAndMask(out, img);
    // Counts from the info header on, without the directory: a 32 x 32 cursor has 40 + 8 + 2 * 4 *
    // 32 = 304 bytes.
    Patch32(out, sizeAt, std::uint32_t(out.size() - start));
    return out;
}

} // namespace drevalo::assetgen
