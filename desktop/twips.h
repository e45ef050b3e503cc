#pragma once

// Twips, the unit the window and the buttons are designed in: 15 make one logical pixel.
// Device scaling (HiDPI) happens below this, in Qt's logical-to-device mapping. Every fraction
// that becomes a whole number on the way rounds to nearest, a half to the even neighbour.

#include <QRect>

#include <cmath>
#include <cstdint>
#include <limits>

namespace drevalo::desktop {

inline constexpr int kTwipsPerPixel = 15;

// To nearest, a half to the even neighbour, whatever the floating-point rounding mode; beyond
// the 32-bit range it saturates, and a value that is not finite gives 0.
inline std::int32_t RoundHalfEven(double value) {
    if (!std::isfinite(value))
        return 0;
    const double floor = std::floor(value);
    const double rest = value - floor;
    double rounded = floor;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(floor, 2.0) != 0.0))
        rounded = floor + 1.0;
    if (rounded >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (rounded <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(rounded);
}

// Whole pixels for a length or position in twips.
inline int TwipsToPixels(double twips) {
    return RoundHalfEven(twips / kTwipsPerPixel);
}

// The exact (fractional) pixels of a length or position in twips, for drawing.
inline double TwipsToPixelsF(double twips) {
    return twips / kTwipsPerPixel;
}

inline constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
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
