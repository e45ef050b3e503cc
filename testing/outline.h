#pragma once

// The window's black outline as the tests look for it, in the committed pictures and on the
// window as it shows: one check for both.

#include <QImage>

#include <gtest/gtest.h>

namespace drevalo::testing {

// A pixel of the outline: near black, whatever JPEG or smooth scaling made of it.
inline bool Dark(QRgb p) {
    return qRed(p) < 48 && qGreen(p) < 48 && qBlue(p) < 48;
}

// Every pixel of the `width` outermost rows and columns of `image` is dark.
inline void ExpectDarkOutline(const QImage& image, int width) {
    for (int i = 0; i < width; ++i) {
        for (int x = 0; x < image.width(); ++x) {
            EXPECT_TRUE(Dark(image.pixel(x, i))) << "top edge at " << x;
            EXPECT_TRUE(Dark(image.pixel(x, image.height() - 1 - i))) << "bottom edge at " << x;
        }
        for (int y = 0; y < image.height(); ++y) {
            EXPECT_TRUE(Dark(image.pixel(i, y))) << "left edge at " << y;
            EXPECT_TRUE(Dark(image.pixel(image.width() - 1 - i, y))) << "right edge at " << y;
        }
    }
}

} // namespace drevalo::testing
