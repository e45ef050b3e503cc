// The built-in pictures handed out from the program's Qt resources.
#include "assets/assets.h"

#include "assets/link_cursor_hotspot.h"

#include <QBuffer>
#include <QDir>
#include <QImageReader>
#include <QList>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

#include <cstring>

namespace drevalo::assets {
namespace {

// A picture read by the reader Qt GUI has built in for its format. Without the format fixed,
// Qt first asks every image plugin whether it reads the picture, which loads them all. An
// uncompressed resource is read in place, sparing the resource file engine's copies.
QImage ReadPicture(const QString& path, const char* format) {
    const QResource resource(path);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                        qsizetype(resource.size()));
    QImageReader reader;
    if (!bytes.isEmpty() && buffer.open(QIODevice::ReadOnly))
        reader.setDevice(&buffer);
    else
        reader.setFileName(path);
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// One row of a PPM's pixels into 0xffrrggbb. Each pixel but the last is read as four bytes (its
// red, green and blue and the next one's red) and byte-swapped; the last by its three bytes, so
// nothing past the row is read. A function of its own: inlined, its pointers stayed in memory.
[[gnu::noinline]] void WidenRow(const uchar* rgb, QRgb* line, int width) {
    int x = 0;
    for (; x + 1 < width; ++x, rgb += 3) {
        quint32 bytes;
        std::memcpy(&bytes, rgb, sizeof bytes);
        line[x] = 0xff000000u | (qFromBigEndian(bytes) >> 8);
    }
    if (x < width)
        line[x] = qRgb(rgb[0], rgb[1], rgb[2]);
}

// The build's own PPM files, as Qt's writer makes them: "P6", the width, the height and 255,
// each followed by one blank, then the pixels. Widened straight into the image, in under half the
// instructions of Qt's reader (9 a pixel against 19); the same image, pixel for pixel. A null
// image for any other bytes, which Qt's reader then reads.
QImage WidenOwnPpm(const uchar* data, qsizetype size) {
    const uchar* p = data;
    const uchar* end = data + size;
    const auto number = [&](int& value) {
        const uchar* first = p;
        value = 0;
        while (p != end && *p >= '0' && *p <= '9' && value < 100000)
            value = value * 10 + (*p++ - '0');
        if (p == first || p == end || (*p != ' ' && *p != '\n'))
            return false;
        ++p;
        return true;
    };
    int width = 0, height = 0, depth = 0;
    if (size < 3 || p[0] != 'P' || p[1] != '6' || p[2] != '\n')
        return {};
    p += 3;
    if (!number(width) || !number(height) || !number(depth) || depth != 255 || width == 0 ||
        height == 0 || end - p != qsizetype(width) * height * 3)
        return {};
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < height; ++y) {
        WidenRow(p + qsizetype(y) * width * 3, reinterpret_cast<QRgb*>(image.scanLine(y)), width);
    }
    return image;
}

QImage ReadImage(const QString& path) {
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression) {
        QImage image = WidenOwnPpm(resource.data(), qsizetype(resource.size()));
        if (!image.isNull())
            return image;
    }
    return ReadPicture(path, "ppm");
}

std::shared_ptr<Picture> Strip(const QString& path) {
    QImage image = ReadImage(path);
    if (image.isNull())
        return nullptr;
    return Picture::FromImage(std::move(image)); // the only holder: nothing to copy
}

QList<QImage> IconImages() {
    QList<QImage> images;
    const QDir folder(kAppIconFolder);
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QImage image = ReadPicture(folder.filePath(name), "png");
        if (!image.isNull())
            images.append(image);
    }
    return images;
}

} // namespace

// The code of the language the texts are written in (translations/languages.txt).
const QLatin1String kSourceLanguage(DREVALO_SOURCE_LANGUAGE);

QImage Background() {
    return Background(1);
}

QImage Background(qreal devicePixelRatio) {
    return Background(devicePixelRatio, kSourceLanguage);
}

QImage Background(qreal devicePixelRatio, const QString& languageCode) {
    // Each picture is decoded on first use and kept: a window asks for one language, and the
    // doubled picture, the largest, only once a denser screen wants it (most never do).
    static QMap<QString, QImage> decoded;
    const bool dense = devicePixelRatio > 1;
    const QString key = languageCode + (dense ? QStringLiteral("@2x") : QString());
    auto found = decoded.constFind(key);
    if (found == decoded.constEnd()) {
        // The design's own, Chinese, background keeps the plain name.
        const QString stem = languageCode == kSourceLanguage
                                 ? QStringLiteral(":/drevalo/background")
                                 : QStringLiteral(":/drevalo/background-") + languageCode;
        QImage image =
            ReadImage(stem + (dense ? QStringLiteral("@2x.ppm") : QStringLiteral(".ppm")));
        if (!image.isNull() && dense)
            image.setDevicePixelRatio(2);
        found = decoded.insert(key, image);
    }
    if (!found->isNull())
        return *found;
    if (dense)
        return Background(1, languageCode);
    return languageCode == kSourceLanguage ? QImage() : Background(1, kSourceLanguage);
}

std::shared_ptr<Picture> DigitStrip() {
    static const std::shared_ptr<Picture> picture = Strip(kDigitStripPath);
    return picture;
}

std::shared_ptr<Picture> WideStrip() {
    static const std::shared_ptr<Picture> picture = Strip(kWideStripPath);
    return picture;
}

std::shared_ptr<Picture> MinimizeStrip() {
    static const std::shared_ptr<Picture> picture = Strip(kMinimizeStripPath);
    return picture;
}

std::shared_ptr<Picture> CloseStrip() {
    static const std::shared_ptr<Picture> picture = Strip(kCloseStripPath);
    return picture;
}

QIcon AppIcon() {
    // Read for each call and handed over to the pixmaps, which convert them in place: the window
    // asks once, and keeping the images as well would hold every icon twice. Pixmaps must not
    // outlive the application object, so none is kept either.
    QIcon icon;
    for (QImage& image : IconImages())
        icon.addPixmap(QPixmap::fromImage(std::move(image)));
    return icon;
}

QCursor LinkCursor() {
    QImage image = ReadPicture(kLinkCursorPath, "png");
    if (image.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(QPixmap::fromImage(std::move(image)), kLinkCursorHotspot.x(),
                   kLinkCursorHotspot.y());
}

} // namespace drevalo::assets
