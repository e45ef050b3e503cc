// The keypad and wide keys: five frames of a bevelled blue face.

#include "tools/assetgen/artwork.h"

#include "tools/assetgen/painting.h"

#include <algorithm>
#include <array>

namespace drevalo::assetgen {

// Paints five frames side by side, each fw x fh: a one-pixel edge, a one-pixel light ring inside
// it, and a vertical gradient from the frame's top colour to its bottom colour. widePressed
// changes only the pressed frame.
QImage PaintKeyStrip(int fw, int fh, bool widePressed) {
    struct Face {
        Rgb top, bottom;
    };
    const Face normal{{0, 172, 244}, {0, 115, 254}};
    const Face hover{{38, 184, 244}, {37, 136, 255}};
    const Face pressed =
        widePressed ? Face{{1, 156, 220}, {0, 104, 229}} : Face{{0, 146, 206}, {0, 98, 217}};
    // Frames 3 and 4 repeat the normal face, so they match frame 0 pixel for pixel.
    const std::array<Face, 5> faces{normal, hover, pressed, normal, normal};
    const QRgb edge = qRgb(0, 127, 190);
    const QRgb inner = qRgb(153, 204, 229);

    QImage img = OpaqueImage(fw * 5, fh);
    for (int s = 0; s < 5; ++s) {
        const int x0 = s * fw;
        for (int y = 0; y < fh; ++y)
            for (int x = 0; x < fw; ++x) {
                QRgb c;
                // Distance to the nearest side, counted from 0 at the border.
                const int ring = std::min({x, y, fw - 1 - x, fh - 1 - y});
                if (ring == 0) {
                    c = edge;
                } else if (ring == 1) {
                    c = inner;
                } else {
                    // The gradient covers rows 2 to fh - 3: with fh = 35, row 2 gives 0 / 30 = 0
                    // and row 32 gives 30 / 30 = 1.
                    const double t = double(y - 2) / double(fh - 5);
                    c = ToRgb(Mix(faces[s].top, faces[s].bottom, t));
                }
                img.setPixel(x0 + x, y, c);
            }
    }
    return img;
}

} // namespace drevalo::assetgen
