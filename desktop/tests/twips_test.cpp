// The one rounding rule of twips and of the button control: to nearest, a half to the even
// neighbour.
#include "desktop/twips.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace drevalo::desktop {
namespace {

TEST(Twips, RoundsToNearestAndHalvesToTheEvenNeighbour) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    const struct {
        double value;
        std::int32_t rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {127.5, 128}, // a caption 105 x 270 twips centred on 525 x 525
        {0.49999999999999994, 0},
        {2.5000000000000004, 3},
        {1.4, 1},
        {-1.6, -2},
        {2147483647.5, kMax},
        {1e300, kMax},
        {-1e300, kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
    }
    // The floating-point rounding mode plays no part.
    const int mode = std::fegetround();
    volatile double half = 2.5; // not folded at compile time
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(RoundHalfEven(half), 2);
    EXPECT_EQ(RoundHalfEven(-half + 1.0), -2);
    std::fesetround(mode);
}

TEST(Twips, FifteenToThePixel) {
    const struct {
        double twips;
        int pixels;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {22, 1}, {23, 2}, {4800, 320}, {-8, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
    }
    EXPECT_EQ(PixelsToTwips(35), 525);
    EXPECT_DOUBLE_EQ(TwipsToPixelsF(3405), 227);
    EXPECT_EQ(TwipsToPixels(TwipsRect{240, 2880, 1050, 525}), QRect(16, 192, 70, 35));
}

} // namespace
} // namespace drevalo::desktop
