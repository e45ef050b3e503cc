// The build's reading of the committed icon and cursor files (picture_conversion.h).
#include "assets/picture_conversion.h"

#include <QBuffer>
#include <QImageReader>
#include <QMap>

namespace drevalo::assets {
namespace {

// Reads two bytes, so at + 1 must lie inside b. The casts keep bytes from 0x80 up from being
// sign-extended.
unsigned Le16(const QByteArray& b, qsizetype at) {
    return unsigned(static_cast<unsigned char>(b[at])) |
           unsigned(static_cast<unsigned char>(b[at + 1])) << 8;
}

} // namespace

QList<QImage> IconImages(const QByteArray& iconFile) {
    if (iconFile.size() < 6 || Le16(iconFile, 0) != 0 || Le16(iconFile, 2) != 1)
        return {};
    const int count = int(Le16(iconFile, 4));
    // Four images need 6 + 64 = 70 bytes. This keeps the bit-count reads below inside the file.
    if (iconFile.size() < 6 + 16 * qsizetype(count))
        return {};
    QBuffer buffer;
    buffer.setData(iconFile);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    struct Best {
        QImage image;
        unsigned bits = 0;
    };
    // QMap iterates by ascending key, which puts the smallest width first in the result.
    QMap<int, Best> bySize;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        // The second entry's bit count lies at 6 + 16 + 6 = 28.
        const unsigned bits = Le16(iconFile, 6 + 16 * qsizetype(i) + 6);
        Best& best = bySize[image.width()];
        // On equal bit counts the earlier image stays.
        if (best.image.isNull() || bits > best.bits)
            best = {image, bits};
    }
    QList<QImage> out;
    for (const Best& b : bySize)
        out.append(b.image);
    return out;
}

QPoint CursorHotspot(const QByteArray& cursorFile) {
    // The first entry's hotspot y ends at byte 13, hence at least 14 bytes.
    if (cursorFile.size() < 14 || Le16(cursorFile, 0) != 0 || Le16(cursorFile, 2) != 2 ||
        Le16(cursorFile, 4) < 1)
        return {0, 0};
    return {int(Le16(cursorFile, 10)), int(Le16(cursorFile, 12))};
}

} // namespace drevalo::assets
