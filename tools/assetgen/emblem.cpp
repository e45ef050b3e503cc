// The program's emblem, and the palette of the icon's 8-bit image.

#include "tools/assetgen/artwork.h"

#include "tools/assetgen/painting.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace drevalo::assetgen {

QImage PaintEmblem(int size) {
    // Built in pixels rather than through a projective transform: the
    // vertical edges and both mullions fall on whole pixels, so the emblem
    // stays sharp down to 16 x 16; only the converging top and bottom edges
    // are anti-aliased. The window turns away to the right.
    QImage img = NewImage(size, size);
    const int n = size;
    int gap = std::max(1, int(std::lround(0.065 * n)));
    if ((n - gap) % 2 != 0 && gap > 1)
        --gap;
    const int left = std::max(1, int(std::lround(0.06 * n)));
    const int right = n - left;
    const int splitX = left + int(std::lround(0.54 * (right - left - gap))); // near panes are wider
    const int splitY = (n - gap) / 2;
    const double topNear = left, topFar = 0.18 * n;
    auto topAt = [&](double x) {
        return topNear + (topFar - topNear) * (x - left) / (right - left);
    };
    auto bottomAt = [&](double x) { return n - topAt(x); };
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 148, 254));
    const std::array<std::pair<double, double>, 2> columns{
        {{double(left), double(splitX)}, {double(splitX + gap), double(right)}}};
    for (const auto& [x0, x1] : columns) {
        p.drawPolygon(QPolygonF({QPointF(x0, topAt(x0)), QPointF(x1, topAt(x1)),
                                 QPointF(x1, splitY), QPointF(x0, splitY)}));
        p.drawPolygon(QPolygonF({QPointF(x0, splitY + gap), QPointF(x1, splitY + gap),
                                 QPointF(x1, bottomAt(x1)), QPointF(x0, bottomAt(x0))}));
    }
    return img;
}

QList<QRgb> IconPalette() {
    // Index 0 is black (the masked-out pixels), then a 6 x 6 x 6 colour cube,
    // a grey ramp, and last the emblem's own blue so it maps exactly.
    QList<QRgb> pal;
    pal.append(qRgb(0, 0, 0));
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                pal.append(qRgb(r * 51, g * 51, b * 51));
    while (pal.size() < 255) {
        const int i = int(pal.size()) - 217; // 0..37
        const int v = 6 + i * 248 / 37;
        pal.append(qRgb(v, v, v));
    }
    pal.append(qRgb(0, 148, 254));
    return pal;
}

} // namespace drevalo::assetgen
