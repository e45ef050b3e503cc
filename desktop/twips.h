#pragma once

// Positions and sizes of the window and its controls are designed in twips; 15 twips make one
// logical pixel. Device scaling (HiDPI) happens below this, in Qt's logical-to-device mapping.

#include <QRect>

#include <cmath>

namespace drevalo::desktop {

inline constexpr double kTwipsPerPixel = 15.0;

inline int TwipsToPixels(double twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// A place (left, top, width, height) in twips.
struct TwipsRect {
    int left;
    int top;
    int width;
    int height;
};

// Each edge is rounded on its own, as the design's pixel column states it.
inline QRect TwipsToPixels(const TwipsRect& r) {
    return QRect(TwipsToPixels(r.left), TwipsToPixels(r.top), TwipsToPixels(r.width),
                 TwipsToPixels(r.height));
}

} // namespace drevalo::desktop
