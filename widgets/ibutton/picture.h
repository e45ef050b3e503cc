#pragma once

// Picture, the raster picture the button control and its containers pass around.

#include "desktop/twips.h"

#include <QImage>
#include <QRectF>

#include <memory>

class QPainter;

namespace drevalo {

// A raster picture as the button control and its containers pass it around: it owns its
// pixels, reports its size in HIMETRIC (0.01 mm) at the fixed 96 dpi of the design and can be
// drawn scaled into a rectangle given in twips.
class Picture {
public:
    // The image is taken by value: the picture owns an independent copy of the pixels.
    static std::shared_ptr<Picture> FromImage(QImage image);
    // A picture of the same pixels, sharing them: no picture changes its pixels, so a picture
    // kept to be drawn later needs no copy of its own.
    static std::shared_ptr<Picture> SharingPixels(const Picture& picture);

    // p pixels report p * 2540 / 96 HIMETRIC, rounded to the nearest unit (a half to the even
    // neighbour, as every rounding of the control); the resolution recorded in the image file
    // plays no part.
    static int PixelsToHimetric(int pixels);

    int WidthHimetric() const { return PixelsToHimetric(image_.width()); }
    int HeightHimetric() const { return PixelsToHimetric(image_.height()); }

    const QImage& Image() const { return image_; }

    // Draws the whole picture into the rectangle (x, y, w, h) in twips, stretched in each
    // direction on its own, as a plain source copy (no blending with what lies beneath).
    void DrawInto(QPainter& painter, double xTwips, double yTwips, double wTwips, double hTwips,
                  double twipsPerPixel = desktop::kTwipsPerPixel) const;

    // The twips rectangle in the painter's logical pixels.
    static QRectF TwipsToPixels(double xTwips, double yTwips, double wTwips, double hTwips,
                                double twipsPerPixel = desktop::kTwipsPerPixel);

private:
    explicit Picture(QImage image);
    QImage image_;
};

using PicturePtr = std::shared_ptr<Picture>;

} // namespace drevalo
