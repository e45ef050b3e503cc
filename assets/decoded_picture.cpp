/*
 * Turns a picture into one flat block of bytes and back. The writer converts to RGB32 first, so
 * its input may have another format. The reader checks tag, sides and exact length before it
 * allocates, then copies into an image that does not refer to the bytes.
 */
#include "assets/decoded_picture.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace drevalo::assets {
namespace {

constexpr char kTag[4] = {'D', 'R', 'V', 'P'};
constexpr qsizetype kHeaderSize = 12;
constexpr std::uint32_t kMaxSide = 16384;

} // namespace

QByteArray DecodedPictureBytes(const QImage& source) {
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const auto width = std::uint32_t(image.width()), height = std::uint32_t(image.height());
    QByteArray bytes(kHeaderSize + qsizetype(width) * height * 4, Qt::Uninitialized);
    char* out = bytes.data();
    std::memcpy(out, kTag, 4);
    qToLittleEndian(width, out + 4);
    qToLittleEndian(height, out + 8);
    out += kHeaderSize;
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(int(y)));
        // The count is in pixels, while the step below is in bytes: a row of 320 pixels moves out
        // by 1280.
        qToLittleEndian<std::uint32_t>(row, width, out);
        out += qsizetype(width) * 4;
    }
    return bytes;
}

QImage ImageFromDecodedPicture(QByteArrayView bytes) {
    if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), kTag, 4) != 0)
        return {};
    const auto width = qFromLittleEndian<std::uint32_t>(bytes.data() + 4);
    const auto height = qFromLittleEndian<std::uint32_t>(bytes.data() + 8);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide)
        return {};
    const qsizetype rowBytes = qsizetype(width) * 4;
    // The side limit keeps this product at 16384 x 65536 bytes or less. A 2 x 3 picture must have
    // exactly 12 + 24 = 36 bytes.
    if (bytes.size() != kHeaderSize + rowBytes * height)
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    if (image.isNull())
        return {}; // out of memory
    const char* in = bytes.data() + kHeaderSize;
    for (std::uint32_t y = 0; y < height; ++y, in += rowBytes)
        qFromLittleEndian<std::uint32_t>(in, width, image.scanLine(int(y)));
    return image;
}

} // namespace drevalo::assets
