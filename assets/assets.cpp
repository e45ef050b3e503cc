#include "assets/assets.h"

#include "assets/decoded_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QList>
#include <QMap>
#include <QPixmap>

namespace drevalo::assets {
namespace {

QByteArray ReadResource(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QImage ReadImage(const QString& path) {
    return ImageFromDecodedPicture(ReadResource(path));
}

std::shared_ptr<Picture> Strip(const QString& path) {
    const QImage image = ReadImage(path);
    if (image.isNull())
        return nullptr;
    return Picture::FromImage(image);
}

unsigned Le16(const QByteArray& b, qsizetype at) {
    return unsigned(static_cast<unsigned char>(b[at])) |
           unsigned(static_cast<unsigned char>(b[at + 1])) << 8;
}

// The images of app.ico, one per size: the deepest of each size wins, which
// the directory's bit counts tell (Qt's reader hands out every entry).
QList<QImage> IconImages() {
    const QByteArray bytes = ReadResource(kAppIconPath);
    if (bytes.size() < 6 || Le16(bytes, 0) != 0 || Le16(bytes, 2) != 1)
        return {};
    const int count = int(Le16(bytes, 4));
    if (bytes.size() < 6 + 16 * qsizetype(count))
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    struct Best {
        QImage image;
        unsigned bits = 0;
    };
    QMap<int, Best> bySize;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !reader.jumpToNextImage())
            break;
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        const unsigned bits = Le16(bytes, 6 + 16 * qsizetype(i) + 6);
        Best& best = bySize[image.width()];
        if (best.image.isNull() || bits > best.bits)
            best = {image, bits};
    }
    QList<QImage> out;
    for (const Best& b : bySize)
        out.append(b.image);
    return out;
}

} // namespace

QPoint CursorHotspot(const QByteArray& cursorFile) {
    if (cursorFile.size() < 14 || Le16(cursorFile, 0) != 0 || Le16(cursorFile, 2) != 2 ||
        Le16(cursorFile, 4) < 1)
        return {0, 0};
    return {int(Le16(cursorFile, 10)), int(Le16(cursorFile, 12))};
}

QImage Background() {
    return Background(1);
}

QImage Background(qreal devicePixelRatio) {
    return Background(devicePixelRatio, QStringLiteral("zh_CN"));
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
        const QString stem = languageCode == QLatin1String("zh_CN")
                                 ? QStringLiteral(":/drevalo/background")
                                 : QStringLiteral(":/drevalo/background-") + languageCode;
        QImage image =
            ReadImage(stem + (dense ? QStringLiteral("@2x.rgb32") : QStringLiteral(".rgb32")));
        if (!image.isNull() && dense)
            image.setDevicePixelRatio(2);
        found = decoded.insert(key, image);
    }
    if (!found->isNull())
        return *found;
    if (dense)
        return Background(1, languageCode);
    return languageCode == QLatin1String("zh_CN") ? QImage()
                                                  : Background(1, QStringLiteral("zh_CN"));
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
    // Images are cached; pixmaps are made per call because they must not
    // outlive the application object.
    static const QList<QImage> images = IconImages();
    QIcon icon;
    for (const QImage& image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

QCursor LinkCursor() {
    struct Loaded {
        QImage image;
        QPoint hotspot;
    };
    static const Loaded loaded = [] {
        const QByteArray bytes = ReadResource(kLinkCursorPath);
        return Loaded{QImage::fromData(bytes, "cur"), CursorHotspot(bytes)};
    }();
    if (loaded.image.isNull())
        return QCursor(Qt::PointingHandCursor);
    return QCursor(QPixmap::fromImage(loaded.image), loaded.hotspot.x(), loaded.hotspot.y());
}

} // namespace drevalo::assets
