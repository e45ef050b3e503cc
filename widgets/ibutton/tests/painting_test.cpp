// Frames cut from the skin strip, sizing and painting, on the fake surface.
#include "widgets/ibutton/tests/button_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace drevalo::testing {
namespace {

using Log = std::vector<std::string>;

// One strip and what it must yield, sizes in pixels. The strip is divided into 5 slots for style 0
// and 10 for style 1, and the frame keeps the strip's full height.
struct StripCase {
    const char* name;
    int stripWidth;
    int stripHeight;
    std::int32_t style;
    int frameWidth;
    int frameHeight;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StripCase; without it a failing case is printed as raw bytes.
void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameSize : public ::testing::TestWithParam<StripCase> {};

TEST_P(FrameSize, SizeCountAndCutPositions) {
    const StripCase& c = GetParam();
    Fixture f;
    f.LoadStrip(c.stripWidth, c.stripHeight, c.style);
    EXPECT_EQ(f.button->FrameWidth(), c.frameWidth);
    EXPECT_EQ(f.button->FrameHeight(), c.frameHeight);
    // One frame in five slots is never cut: style 0 gives 4 frames from 5 slots, style 1 gives 8
    // from 10.
    const std::size_t count = std::size_t(c.style) * 4 + 4;
    ASSERT_EQ(f.button->FrameCount(), count);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const PicturePtr frame = f.button->Frame(i);
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->Image().size(), QSize(c.frameWidth, c.frameHeight));
        // Frames lie side by side from column 0, so frame 3 of W350 starts at 3 * 70 = 210. Slot
        // width 0 makes PictureName give that raw column instead of a slot number.
        std::string expected = "x";
        expected += std::to_string(int(i) * c.frameWidth);
        EXPECT_EQ(PictureName(*frame, 0), expected);
        // An independent copy, not a view into the strip.
        EXPECT_NE(frame->Image().constBits(), f.button->BackPicture()->Image().constBits());
    }
    EXPECT_EQ(f.button->FramesReady(), -1);
    // AutoSize (read as true when not saved) sizes the control to one frame.
    EXPECT_EQ(f.button->Width(), desktop::PixelsToTwips(c.frameWidth));
    EXPECT_EQ(f.button->Height(), desktop::PixelsToTwips(c.frameHeight));
}

// W177 has two columns too many: 177 / 5 = 35.4 still gives 35. W350 and W350Toggle share one
// strip size, so only the style halves the frame from 70 to 35.
INSTANTIATE_TEST_SUITE_P(Strips, FrameSize,
                         ::testing::Values(StripCase{"W175", 175, 35, 0, 35, 35},
                                           StripCase{"W177", 177, 35, 0, 35, 35},
                                           StripCase{"W350", 350, 35, 0, 70, 35},
                                           StripCase{"W140H28", 140, 28, 0, 28, 28},
                                           StripCase{"W350Toggle", 350, 35, 1, 35, 35}),
                         [](const auto& info) { return std::string(info.param.name); });

// At 96 pixels and 2540 HIMETRIC to the inch, 175 pixels are 4630.2, stored as the whole number
// 4630; that lost fraction puts the quotient below 175.
TEST(FrameSize, HimetricDivisorRoundsJustUnderWholePixels) {
    // 4630 HIMETRIC / 26.45836 = 174.9919...: a frame of 175 / 5 = 35 pixels, not 35.0003.
    EXPECT_EQ(Picture::PixelsToHimetric(175), 4630);
    EXPECT_EQ(Picture::PixelsToHimetric(350), 9260);
    EXPECT_EQ(Picture::PixelsToHimetric(28), 741);
    // 317.5 and 952.5: a half goes to the even neighbour.
    EXPECT_EQ(Picture::PixelsToHimetric(12), 318);
    EXPECT_EQ(Picture::PixelsToHimetric(36), 952);
    EXPECT_LT(4630 / 26.45836, 175.0);
}

TEST(Painting, StateCodesShowTheirSlotsAndTheSpareSlotNever) {
    Fixture f;
    f.LoadStrip();
    // The -1 forces a paint even when the state is already showing, as with the first 0 here; with
    // 0 that call would log nothing.
    for (int state : {0, 1, 2, 3, 0})
        f.button->cMouseAction(state, -1);
    EXPECT_EQ(f.Take(), (Log{"paint s0", "paint s1", "paint s2", "paint s3", "paint s0"}));
}

TEST(Painting, ToggleWithValueTrueShowsSlotsFourToSeven) {
    Fixture f;
    f.LoadStrip(350, 35, 1);
    f.button->Value(-1);
    f.log.clear();
    for (int state : {0, 1, 2, 3})
        f.button->cMouseAction(state, -1);
    // Value paints by itself and does not keep the state 3 set above: with no pointer over the
    // control the result is s0, not s3.
    f.button->Value(0);
    EXPECT_EQ(f.Take(), (Log{"paint s4", "paint s5", "paint s6", "paint s7", "paint s0"}));
}

TEST(Painting, PushButtonIgnoresValue) {
    Fixture f;
    f.LoadStrip(350, 35, 0); // frames 70 wide
    // Frame 3 starts at column 210, which the fake's default slot width of 35 would name s6.
    f.fake->slotWidth = 70;
    f.button->Value(-1);
    f.button->cMouseAction(3, -1);
    EXPECT_EQ(f.button->Value(), 0);
    EXPECT_EQ(f.Take(), (Log{"paint s3"}));
}

// AutoSize has made the control 35 pixels, 525 twips, square, so its centre is at 262.5. The
// pressed state adds one pixel, 15 twips, to both coordinates after rounding: 210,128 becomes
// 225,143.
TEST(Painting, CaptionCentredAndShiftedOnePixelWhenPressed) {
    Fixture f;
    f.LoadStrip();
    f.button->Caption(QStringLiteral("5")); // 105 x 270 twips on the fake
    f.button->cMouseAction(2, -1);
    f.button->cMouseAction(1, -1);
    // X = 262.5 - 52.5 = 210, Y = 262.5 - 135 = 127.5, a half to even: 128.
    EXPECT_EQ(f.Take(), (Log{"paint s0", "text 5 @210,128", "notice Caption", "paint s2",
                             "text 5 @225,143", "paint s1", "text 5 @210,128"}));
}

TEST(Painting, CaptionPositionRoundsHalfToEven) {
    Fixture f;
    f.LoadStrip();
    // With AutoSize on, the resize below would be snapped back to 525 x 525 and the half would not
    // arise.
    f.button->AutoSize(0);
    f.fake->lineHeight = 270;
    f.fake->charWidth = 1;
    f.button->SetSize(524, 526); // X = 262 - 0.5 = 261.5 -> 262, Y = 263 - 135 = 128
    f.log.clear();
    f.button->Caption(QStringLiteral("a"));
    EXPECT_EQ(f.Take(), (Log{"paint s0", "text a @262,128", "notice Caption"}));
}

TEST(Painting, SettersPaintWithGetStateButKeepCurState) {
    Fixture f;
    f.LoadStrip();
    f.PressInside();               // CurState 2, GetState 2
    f.button->cMouseAction(1, -1); // a host shows the hover frame
    f.log.clear();
    f.button->Caption(QStringLiteral("5"));
    f.button->cForeColor(0xFF);
    f.button->cDrawMode(7);
    f.button->cFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    ASSERT_TRUE(f.button->cBackStyle(1));
    // The frame is that of CurState (1), the caption sits where GetState (2) puts it.
    const std::string paint = "paint s1", text = "text 5 @225,143";
    EXPECT_EQ(f.Take(), (Log{paint, text, "notice Caption", paint, text, "notice cForeColor", paint,
                             text, "notice cDrawMode", paint, text, "notice cFont", paint, text,
                             "notice cBackStyle"}));
    EXPECT_EQ(f.button->CurState(), 1);
    // With 0 as the second argument a state already current is not painted again, so the empty log
    // confirms that no setter moved CurState off 1.
    f.button->cMouseAction(1, 0);
    EXPECT_EQ(f.Take(), Log{});
}

TEST(Painting, NoStripGivesABlankSurfaceWithTheCaption) {
    Fixture f;
    f.LoadStrip();
    f.button->Caption(QStringLiteral("5"));
    f.log.clear();
    f.button->BackPicture(nullptr);
    // Without frames the paint still clears and prints the caption, centred in the 525 twips the
    // control keeps from the former strip.
    EXPECT_EQ(f.Take(), (Log{"clear", "text 5 @210,128", "notice BackPicture"}));
    EXPECT_EQ(f.button->FramesReady(), 0);
    EXPECT_EQ(f.button->FrameCount(), 0u);
    f.button->SetSize(900, 300); // never snapped without a strip
    EXPECT_EQ(f.button->Width(), 900);
}

// The surface is cleared before the frame is looked up, so a code outside 0 to 3 abandons the
// paint after the clear, while CurState keeps the code.
TEST(Painting, StateCodeOutsideTheTableLeavesTheSurfaceCleared) {
    for (const std::int32_t code : {4, 7, -1}) {
        SCOPED_TRACE(code);
        Fixture f;
        f.LoadStrip();
        f.button->Caption(QStringLiteral("5"));
        f.log.clear();
        f.button->cMouseAction(code, 0);
        EXPECT_EQ(f.Take(), Log{"clear"}); // no frame, no caption
        EXPECT_EQ(f.button->CurState(), code);
        // A setter's paint fails the same way and sends no notice.
        f.button->Caption(QStringLiteral("6"));
        EXPECT_EQ(f.Take(), Log{"clear"});
        // The next input that asks for a state replaces it.
        f.fake->FocusOut();
        // The failed setter had already stored its caption, so the first paint that succeeds
        // prints 6.
        EXPECT_EQ(f.Take(), (Log{"paint s0", "text 6 @210,128"}));
    }
}

// Sizes go 1000 x 800, 525 x 800, 525 x 525. The recursion ends because setting an unchanged size
// raises no further resize, and each run paints once as it finishes.
TEST(Sizing, AutoSizeSnapsBackInResizeWithOneRepaintPerRun) {
    Fixture f;
    f.LoadStrip();
    f.fake->resizes = 0;
    f.button->Move(150, 300, 1000, 800);
    EXPECT_EQ(f.button->Width(), 525);
    EXPECT_EQ(f.button->Height(), 525);
    EXPECT_EQ(f.button->Left(), 150);
    EXPECT_EQ(f.button->Top(), 300);
    // The container's size, then the width and the height set back: three nested runs.
    EXPECT_EQ(f.fake->resizes, 3);
    EXPECT_EQ(f.Take(), (Log{"paint s0", "paint s0", "paint s0"}));
}

TEST(Sizing, WithoutAutoSizeTheFrameIsStretchedToTheControl) {
    Fixture f;
    f.LoadStrip();
    f.button->AutoSize(0);
    f.button->SetSize(900, 300);
    // Scaling happens only in the draw call: the target is the whole control in twips, while the
    // cut frame stays 35 x 35 pixels.
    EXPECT_EQ(f.fake->lastPictureRect, QRectF(0, 0, 900, 300));
    EXPECT_EQ(f.fake->lastPictureSize, QSize(35, 35));
}

// The control starts at size 0 x 0, so applying the first frame size triggers the resizes while
// the frames are still being cut.
TEST(Sizing, FirstCutInsideLoadFramesPaintsWithoutFramesUntilItEnds) {
    Fixture f;
    PropertyStore store;
    store.Write("backpicture", Picture::FromImage(ColumnStrip(175, 35)));
    f.button->LoadProperties(store);
    f.log.clear();
    f.fake->Show();
    // Width set: Resize; inside it the height: nested Resize. Both paint before FramesReady.
    EXPECT_EQ(f.Take(), (Log{"clear", "clear", "paint s0"}));
    f.fake->Show(); // a second show cuts nothing
    EXPECT_EQ(f.Take(), Log{});
    EXPECT_EQ(f.fake->Tag(), QStringLiteral("1"));
}

TEST(Sizing, FrameSizeZeroCutsAllTheSameAndResizeAppliesIt) {
    Fixture f;
    f.button->SetSize(450, 450);
    PropertyStore store;
    store.Write("backpicture", Picture::FromImage(ColumnStrip(2, 35))); // 2 / 5 rounds to 0
    f.button->LoadProperties(store);
    f.fake->Show();
    EXPECT_EQ(f.button->FrameCount(), 4u);
    EXPECT_FALSE(f.button->Frame(0));
    EXPECT_EQ(f.button->Width(), 450); // LoadFrames leaves the size alone
    // The size must differ from 450 x 450, since the fake reports no resize for an unchanged size.
    f.button->SetSize(600, 600);
    EXPECT_EQ(f.button->Width(), 0); // Resize applies 0
    EXPECT_EQ(f.button->Height(), 525);
}

TEST(BackStyle, TransparentWithAutoSizeMasksWithTheFrame) {
    Fixture f;
    f.LoadStrip();
    ASSERT_TRUE(f.button->cBackStyle(0));
    // The mask is set between the clear and the frame, which is why the log shows them apart
    // rather than as one "paint s0".
    EXPECT_EQ(f.Take(), (Log{"clear", "mask s0", "frame s0", "notice cBackStyle"}));
}

TEST(BackStyle, TransparentWithoutAutoSizeMasksWithTheStretchedImage) {
    Fixture f;
    f.LoadStrip();
    f.button->AutoSize(0);
    ASSERT_TRUE(f.button->cBackStyle(0));
    f.fake->backStyleHistory.clear();
    f.log.clear();
    f.button->cMouseAction(1, -1);
    // Here the mask comes after the frame, since it is taken from the drawn image. The fake's
    // image is plain white, hence "blank".
    EXPECT_EQ(f.Take(), (Log{"paint s1", "mask blank"}));
    // One paint switches the surface to opaque and back to transparent; the history was emptied
    // above to leave out the setter's own change.
    EXPECT_EQ(f.fake->backStyleHistory, (std::vector<std::int16_t>{1, 0}));
    EXPECT_EQ(f.button->cBackStyle(), 0);
}

TEST(BackStyle, RefusedValuesChangeNothing) {
    Fixture f;
    f.LoadStrip();
    // 70000 does not fit the 16-bit value the surface takes, and -1 is refused although other
    // properties use it for true.
    for (const std::int32_t v : {2, -1, 70000}) {
        EXPECT_FALSE(f.button->cBackStyle(v));
        EXPECT_EQ(f.button->cBackStyle(), 1);
    }
    EXPECT_EQ(f.Take(), Log{});
}

} // namespace
} // namespace drevalo::testing
