// Picture, the raster picture the button control is handed (picture.h).
#include "widgets/ibutton/picture.h"

#include "desktop/twips.h"

#include <QPainter>

namespace drevalo {

Picture::Picture(QImage image) : image_(std::move(image)) {}

std::shared_ptr<Picture> Picture::FromImage(QImage image) {
    // Detach from any shared QImage data so that the picture really owns its pixels.
    if (!image.isNull())
        image.detach();
    return std::shared_ptr<Picture>(new Picture(std::move(image)));
}

std::shared_ptr<Picture> Picture::SharingPixels(const Picture& picture) {
    return std::shared_ptr<Picture>(new Picture(picture.image_));
}

int Picture::PixelsToHimetric(int pixels) {
    // p * 2540 / 96 = p * 635 / 24: a fraction in 24ths, so the double quotient never lands
    // on the wrong side of a half.
    return desktop::RoundHalfEven(double(pixels) * 2540.0 / 96.0);
}

QRectF Picture::TwipsToPixels(double xTwips, double yTwips, double wTwips, double hTwips,
                              double twipsPerPixel) {
    if (twipsPerPixel <= 0)
        twipsPerPixel = desktop::kTwipsPerPixel;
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
