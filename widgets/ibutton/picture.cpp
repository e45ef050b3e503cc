#include "widgets/ibutton/picture.h"

#include <QPainter>

namespace drevalo {

Picture::Picture(QImage image) : image_(std::move(image)) {}

std::shared_ptr<Picture> Picture::FromImage(QImage image) {
    // Detach from any shared QImage data so that the picture really owns its pixels.
    if (!image.isNull())
        image.detach();
    return std::shared_ptr<Picture>(new Picture(std::move(image)));
}

int Picture::PixelsToHimetric(int pixels) {
    // Integer arithmetic, halves away from zero: (p * 2540 + 48) / 96 for p >= 0.
    const long long scaled = static_cast<long long>(pixels) * 2540;
    if (scaled >= 0)
        return static_cast<int>((scaled + 48) / 96);
    return -static_cast<int>((-scaled + 48) / 96);
}

QRectF Picture::TwipsToPixels(double xTwips, double yTwips, double wTwips, double hTwips,
                              double twipsPerPixel) {
    if (twipsPerPixel <= 0)
        twipsPerPixel = 15.0;
    return QRectF(xTwips / twipsPerPixel, yTwips / twipsPerPixel, wTwips / twipsPerPixel,
                  hTwips / twipsPerPixel);
}

void Picture::DrawInto(QPainter& painter, double xTwips, double yTwips, double wTwips,
                       double hTwips, double twipsPerPixel) const {
    if (image_.isNull())
        return;
    const QRectF target = TwipsToPixels(xTwips, yTwips, wTwips, hTwips, twipsPerPixel);
    if (target.width() <= 0 || target.height() <= 0)
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(target, image_);
    painter.restore();
}

} // namespace drevalo
