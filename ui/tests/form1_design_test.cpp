// Form1's design table on its own: places in pixels, no overlaps, a whole focus order.
#include "desktop/twips.h"
#include "ui/form1_design.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace drevalo {
namespace {

using desktop::TwipsToPixels;

// The expected places are spelled out as x, y, width and height in logical pixels, so the design
// table is held to numbers that do not come from it. Timers are passed over, since they have no
// place on the window.
TEST(DesignTable, PlacesInPixelsMatchTheLayout) {
    const std::map<std::string, QRect> expected{
        {"iButton13", {16, 192, 70, 35}},  {"iButton3", {192, 56, 35, 35}},
        {"iButton2", {263, 1, 28, 28}},    {"iButton1", {291, 1, 28, 28}},
        {"Text1(2)", {64, 153, 81, 21}},   {"Text1(1)", {64, 103, 81, 21}},
        {"Text1(0)", {64, 59, 81, 21}},    {"iButton4", {272, 96, 35, 35}},
        {"iButton5", {232, 96, 35, 35}},   {"iButton6", {192, 96, 35, 35}},
        {"iButton7", {272, 56, 35, 35}},   {"iButton8", {232, 56, 35, 35}},
        {"iButton9", {192, 136, 35, 35}},  {"iButton10", {232, 136, 35, 35}},
        {"iButton11", {272, 136, 35, 35}}, {"iButton12", {232, 176, 35, 35}},
        {"iButton14", {104, 192, 70, 35}}, {"Label1", {192, 220, 113, 17}},
    };
    std::size_t seen = 0;
    for (const design::Control& control : design::kForm1Controls) {
        if (control.kind == design::Kind::Timer) {
            continue;
        }
        const auto it = expected.find(std::string(control.name));
        // Fatal, because the next check reads it->second, which is undefined for the end iterator.
        ASSERT_TRUE(it != expected.end())
            << control.name << " is in the design table but has no place in this test's layout";
        EXPECT_EQ(TwipsToPixels(control.place), it->second)
            << control.name << " is not at its place in the layout";
        ++seen;
    }
    // The lookup only finds table entries that the map lacks. This count finds the reverse: a
    // control dropped from the table leaves seen at 17 against the map's 18.
    EXPECT_EQ(seen, expected.size());
    EXPECT_EQ(TwipsToPixels(design::kClientWidthTwips), 320);
    EXPECT_EQ(TwipsToPixels(design::kClientHeightTwips), 240);
}

TEST(DesignTable, ControlsDoNotOverlapAndFocusOrderIsComplete) {
    std::vector<QRect> places;
    std::vector<int> tabs;
    for (const design::Control& control : design::kForm1Controls) {
        if (control.kind == design::Kind::Timer) {
            continue;
        }
        const QRect place = TwipsToPixels(control.place);
        // Each place is compared with the earlier ones, so a pair is tested once. Touching edges
        // are no overlap: iButton2 covers x 263 to 290 and iButton1 starts at 291.
        for (const QRect& other : places) {
            EXPECT_FALSE(place.intersects(other)) << control.name;
        }
        places.push_back(place);
        tabs.push_back(control.tab);
        EXPECT_TRUE(QRect(0, 0, 320, 240).contains(place)) << control.name;
    }
    // Sorted, the focus positions must read 0, 1, 2 and so on. A gap or a duplicate shows at its
    // index: 0, 1, 1, 3 fails at index 2.
    std::sort(tabs.begin(), tabs.end());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i], static_cast<int>(i));
    }
}

} // namespace
} // namespace drevalo
