// The minimize and close buttons: five frames each on a cloud pattern.

#include "tools/assetgen/artwork.h"

#include "tools/assetgen/painting.h"

#include <QColor>
#include <QPainter>

#include <array>

namespace drevalo::assetgen {

namespace {

// A soft, zero-mean cloud pattern for the 28 x 28 window buttons.
std::array<double, 28 * 28> CloudField() {
    std::array<double, 28 * 28> f{};
    double mean = 0;
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            // x is divided by more than y, so the clouds come out wider than they are tall.
            f[y * 28 + x] = Fbm(x / 9.0 + 3.7, y / 7.0 + 1.3, 29u, 3);
            mean += f[y * 28 + x];
        }
    mean /= f.size();
    // With the mean removed, the colour passed to PaintCloudSquare stays the square's average,
    // apart from rounding and clamping.
    for (double& v : f)
        v -= mean;
    return f;
}

// Paints one 28 x 28 frame starting at column x0. The field is computed on the first call and
// shared afterwards, so frames with equal colour and depth are identical; depth scales the
// contrast.
void PaintCloudSquare(QImage& img, int x0, Rgb average, double depth) {
    static const std::array<double, 28 * 28> field = CloudField();
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 28; ++x) {
            const double n = field[y * 28 + x] * depth;
            // Lighter where clouds gather: lift red and green more than blue.
            const Rgb c{average.r + 70 * n, average.g + 55 * n, average.b + 10 * n};
            // ToRgb's clamp matters here: a blue of 251 has only four levels of headroom.
            img.setPixel(x0 + x, y, ToRgb(c));
        }
}

} // namespace

QImage PaintMinimizeStrip() {
    QImage img = OpaqueImage(140, 28);
    const std::array<Rgb, 5> fills{Rgb{15, 167, 251}, Rgb{39, 175, 251}, Rgb{14, 151, 227},
                                   Rgb{15, 167, 251}, Rgb{15, 167, 251}};
    for (int s = 0; s < 5; ++s) {
        // Must come before the bar, whose lower row is blended with the cloud pixels already in
        // the image.
        PaintCloudSquare(img, s * 28, fills[s], 1.0);
        // The pressed frame moves its mark one pixel right and down.
        const int shift = s == 2 ? 1 : 0;
        const int x0 = s * 28 + 7 + shift;
        const int y0 = 17 + shift;
        for (int i = 0; i < 12; ++i) {
            img.setPixel(x0 + i, y0, qRgb(255, 255, 255));
            // The lower row fades out to the right, like light on a ridge.
            const double a = 0.95 - 0.6 * (i / 11.0);
            // The opacity of white runs from 0.95 at i = 0 to 0.35 at i = 11.
            const QColor under = QColor::fromRgb(img.pixel(x0 + i, y0 + 1));
            const Rgb u{double(under.red()), double(under.green()), double(under.blue())};
            img.setPixel(x0 + i, y0 + 1, ToRgb(Mix(u, Rgb{255, 255, 255}, a)));
        }
    }
    return img;
}

QImage PaintCloseStrip() {
    QImage img = OpaqueImage(140, 28);
    for (int s = 0; s < 5; ++s) {
        const int x0 = s * 28;
        if (s == 1) {
            PaintCloudSquare(img, x0, Rgb{232, 15, 24}, 0.35);
        } else if (s == 2) {
            PaintCloudSquare(img, x0, Rgb{210, 16, 24}, 0.35);
        } else {
            // Same colour and depth as the minimize button's normal frame, so the two buttons
            // match at rest.
            PaintCloudSquare(img, x0, Rgb{15, 167, 251}, 1.0);
        }
        const int shift = s == 2 ? 1 : 0;
        // The painter ends with each pass, so it is no longer active when the next frame's pixels
        // are set directly.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Columns 6..21, rows 7..21 of the frame.
        const QRectF box(x0 + 6 + shift, 7 + shift, 16, 15);
        // Cuts off the stroke ends that would stick out past the box's corners.
        p.setClipRect(box);
        QPen pen(QColor(255, 250, 186), 2.3, Qt::SolidLine, Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPointF(box.left() + 0.4, box.top() + 0.4),
                   QPointF(box.right() - 0.4, box.bottom() - 0.4));
        p.drawLine(QPointF(box.right() - 0.4, box.top() + 0.4),
                   QPointF(box.left() + 0.4, box.bottom() - 0.4));
    }
    return img;
}

} // namespace drevalo::assetgen
