// States, input and events of the button, on the fake surface.
#include "widgets/ibutton/tests/button_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace drevalo::testing {
namespace {

using Steps = std::function<void(Fixture&)>;
using Log = std::vector<std::string>;
// The focus rectangle, inset by 3 pixels on each side. Rows expect it after the paint when a key
// or a gained focus repaints the button while the pointer is not in; with MouseIn at -1 the same
// steps log the paint alone.
const std::string kFocus = "focus 3,3-32,32"; // 525 twips wide: 35 - 3 = 32

// The default for a row's arrange step. An empty std::function would throw when the test calls it,
// so rows that start from a freshly loaded button get this one instead.
void Nothing(Fixture&) {}

// The state a row leaves the button in: its MouseIn, MouseIsDown and Value, and whether the
// hover timer runs.
struct After {
    // -1 for in, 0 for out. It follows what the control has noticed, not where the pointer is: a
    // release outside leaves it at -1, and the next hover tick clears it.
    std::int16_t mouseIn;
    // -1 only while the primary button is held. The secondary button and a held Space leave it at
    // 0, even though Space paints the pressed frame.
    std::int16_t mouseIsDown;
    // -1 when a toggle is down. On a push button it stays 0, even after Value(-1).
    std::int16_t value;
    // Runs from creation and goes on through a press; it stops at a tick that finds the pointer
    // away with the button not held.
    bool timer;
};

// On a button of a style (0 push, 1 toggle): the steps that arrange, the steps that act, what
// the act logs and the state it leaves.
struct Row {
    // Becomes part of the test's name, so it must be unique among the rows and hold only letters,
    // digits and underscores.
    const char* name;
    std::int32_t style = 0;
    Steps arrange = Nothing;
    // Has no default: a row without it compiles, but its call throws std::bad_function_call.
    Steps act;
    // The whole log of the act in exact order, paints included, so an extra repaint fails the row
    // as surely as a missing event.
    Log expected;
    After after;
};

// Found by GoogleTest through the namespace of Row. Without it a failing row would be printed as
// raw bytes instead of by its name.
void PrintTo(const Row& c, std::ostream* os) {
    *os << c.name;
}

// Brings the pointer in by a move, which logs MouseMove, "paint s1" and MouseOver and leaves
// MouseIn at -1.
void Hover(Fixture& f) {
    f.Hover();
}
// Hovers first and then presses the primary button, so the button shows s2 with both MouseIn and
// MouseIsDown at -1.
void PressInside(Fixture& f) {
    f.PressInside();
}
// No tick runs between the pointer leaving and the release, so the release itself has to find the
// pointer gone. That is why it paints s0 while MouseIn is still -1.
void ReleaseOutside(Fixture& f) {
    f.fake->pointerOver = false;
    f.fake->Release(1);
}
// Gives the resting state: MouseIn 0 and the timer stopped. A row that starts here and ends with
// the timer on proves that its act started it.
void IdleAway(Fixture& f) {
    f.fake->pointerOver = false;
    f.fake->Tick(); // the first tick after creation stops the timer
}

class TransitionTable : public ::testing::TestWithParam<Row> {};

// Runs one row on a fresh fixture, so rows cannot affect each other. A toggle needs ten 35-pixel
// frames (350 wide) where a push button needs five (175).
TEST_P(TransitionTable, StepsInOrder) {
    const Row& row = GetParam();
    Fixture f;
    f.LoadStrip(row.style == 1 ? 350 : 175, 35, row.style);
    row.arrange(f);
    // Drops what loading and arranging logged, so that the expected log holds the act alone.
    f.log.clear();
    row.act(f);
    EXPECT_EQ(f.Take(), row.expected);
    EXPECT_EQ(f.button->MouseIn(), row.after.mouseIn);
    EXPECT_EQ(f.button->MouseIsDown(), row.after.mouseIsDown);
    EXPECT_EQ(f.button->Value(), row.after.value);
    EXPECT_EQ(f.fake->TimerEnabled(), row.after.timer);
}

// In "paint sN", 0 is normal, 1 hover, 2 pressed and 3 disabled; a toggle that is down adds 4, so
// s5 is hover while down. Designated initializers must follow the order of Row's members, and a
// member left out keeps its default.
const Row kRows[] = {
    // Mouse press
    {.name = "PressPrimary",
     .arrange = Hover,
     .act = [](Fixture& f) { f.fake->Press(1); },
     .expected = {"MouseDown 1", "paint s2"},
     .after = {.mouseIn = -1, .mouseIsDown = -1, .value = 0, .timer = true}},
    {.name = "PressSecondary",
     .arrange = Hover,
     .act = [](Fixture& f) { f.fake->Press(2); },
     .expected = {"MouseDown 2"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "PressHostSetsButton0",
     .arrange =
         [](Fixture& f) {
             f.Hover();
             // Assigning replaces the fixture's own handler, so this one has to log for itself.
             // The button number is passed by reference, and the control acts on what the handler
             // leaves in it: with 0 the press neither paints s2 nor sets MouseIsDown.
             f.button->MouseDown = [&f](std::int16_t& b, std::int16_t&, float&, float&) {
                 f.log.push_back("MouseDown " + std::to_string(b));
                 b = 0;
             };
         },
     .act =
         [](Fixture& f) {
             // The full sequence of a click. The release still raises MouseUp and paints the hover
             // frame, but Click stays silent because the press was not left as a primary one.
             f.fake->Press(1);
             f.fake->Release(1);
             f.fake->Click();
         },
     .expected = {"MouseDown 1", "MouseUp 1", "paint s1"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    // Pointer move
    {.name = "MoveEnters",
     .arrange =
         [](Fixture& f) {
             // Starting with the timer stopped shows that the entering move starts it again. The
             // hover frame is painted before MouseOver is raised.
             IdleAway(f);
             f.fake->pointerOver = true;
         },
     .act = [](Fixture& f) { f.fake->Move(); },
     .expected = {"MouseMove", "paint s1", "MouseOver"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "MoveWhileIn",
     .arrange = Hover,
     .act = [](Fixture& f) { f.fake->Move(); },
     .expected = {"MouseMove"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "MoveAway",
     .arrange = IdleAway,
     .act = [](Fixture& f) { f.fake->Move(); },
     .expected = {"MouseMove"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = false}},
    {.name = "MoveUnderCoveringWindow",
     .arrange =
         [](Fixture& f) {
             // The pointer is within the button's area but another window lies on top. The move is
             // still reported as MouseMove, yet it neither counts as entering nor starts the
             // timer.
             IdleAway(f);
             f.fake->pointerOver = true;
             f.fake->covered = true;
         },
     .act = [](Fixture& f) { f.fake->Move(); },
     .expected = {"MouseMove"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = false}},
    // Mouse release
    {.name = "ReleaseOver",
     .arrange = PressInside,
     .act = [](Fixture& f) { f.fake->Release(1); },
     .expected = {"MouseUp 1", "paint s1"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "ReleaseOutside",
     .arrange = PressInside,
     .act = ReleaseOutside,
     .expected = {"MouseUp 1", "paint s0"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "ReleaseSecondaryKeepsPrimaryHeld",
     .arrange =
         [](Fixture& f) {
             // Both buttons are down here. Letting the secondary one go must not end the primary
             // press, so MouseIsDown stays -1 and nothing is painted.
             f.PressInside();
             f.fake->Press(2);
         },
     .act = [](Fixture& f) { f.fake->Release(2); },
     .expected = {"MouseUp 2"},
     .after = {.mouseIn = -1, .mouseIsDown = -1, .value = 0, .timer = true}},
    {.name = "ReleaseHostSetsButton2",
     .arrange =
         [](Fixture& f) {
             f.PressInside();
             // The control goes by the number the handler leaves. Turned into 2, the primary
             // release is treated as a secondary one: the button stays pressed and no frame is
             // painted.
             f.button->MouseUp = [&f](std::int16_t& b, std::int16_t&, float&, float&) {
                 f.log.push_back("MouseUp " + std::to_string(b));
                 b = 2;
             };
         },
     .act = [](Fixture& f) { f.fake->Release(1); },
     .expected = {"MouseUp 1"},
     .after = {.mouseIn = -1, .mouseIsDown = -1, .value = 0, .timer = true}},
    {.name = "ToggleReleaseOver",
     .style = 1,
     .arrange = PressInside,
     .act = [](Fixture& f) { f.fake->Release(1); },
     .expected = {"MouseUp 1", "paint s5"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = -1, .timer = true}},
    {.name = "ToggleReleaseOutside",
     .style = 1,
     .arrange = PressInside,
     .act = ReleaseOutside,
     .expected = {"MouseUp 1", "paint s0"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    // Click and double click notifications
    {.name = "ClickAfterPrimary",
     .arrange =
         [](Fixture& f) {
             // The release has already painted s1. The click notification paints it once more
             // before raising Click, so a handler runs with the hover frame drawn.
             f.PressInside();
             f.fake->Release(1);
         },
     .act = [](Fixture& f) { f.fake->Click(); },
     .expected = {"paint s1", "Click"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "ClickAfterSecondary",
     .arrange =
         [](Fixture& f) {
             // The surface reports a click for the secondary button too; the control remembers
             // which button was last pressed and raises nothing.
             f.Hover();
             f.fake->Press(2);
             f.fake->Release(2);
         },
     .act = [](Fixture& f) { f.fake->Click(); },
     .expected = {},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "DblClickAfterPrimary",
     .arrange =
         [](Fixture& f) {
             // The second press of a double click arrives as DblClick and not as Press. It paints
             // the pressed frame but leaves MouseIsDown at 0.
             f.PressInside();
             f.fake->Release(1);
             f.fake->Click();
         },
     .act = [](Fixture& f) { f.fake->DblClick(); },
     .expected = {"paint s2", "DBClick"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "DblClickAfterSecondary",
     .arrange =
         [](Fixture& f) {
             // Unlike Click, DBClick is raised for the secondary button as well, only without the
             // pressed frame.
             f.Hover();
             f.fake->Press(2);
             f.fake->Release(2);
         },
     .act = [](Fixture& f) { f.fake->DblClick(); },
     .expected = {"DBClick"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    // Keys
    {.name = "EnterAway",
     .act = [](Fixture& f) { f.fake->KeyDown(13); },
     .expected = {"KeyDown 13", "paint s0", kFocus, "Click"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "EnterWithMouseIn",
     .arrange = Hover,
     .act = [](Fixture& f) { f.fake->KeyDown(13); },
     .expected = {"KeyDown 13", "paint s1", "Click"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "EnterToggle",
     .style = 1,
     .act = [](Fixture& f) { f.fake->KeyDown(13); },
     .expected = {"KeyDown 13", "paint s4", kFocus, "Click"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = -1, .timer = true}},
    {.name = "SpaceDownAway",
     .act = [](Fixture& f) { f.fake->KeyDown(32); },
     .expected = {"KeyDown 32", "paint s2", kFocus},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "SpaceDownWithMouseIn",
     .arrange = Hover,
     .act = [](Fixture& f) { f.fake->KeyDown(32); },
     .expected = {"KeyDown 32", "paint s2"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "SpaceUpAway",
     .arrange = [](Fixture& f) { f.fake->KeyDown(32); },
     .act = [](Fixture& f) { f.fake->KeyUp(32); },
     .expected = {"KeyUP 32", "paint s0", kFocus, "Click"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "SpaceUpToggleWithMouseIn",
     .style = 1,
     .arrange =
         [](Fixture& f) {
             // Space flips a toggle when it is let go, not when it goes down. With the pointer in,
             // the new frame is hover while down: 4 + 1 = s5.
             f.Hover();
             f.fake->KeyDown(32);
         },
     .act = [](Fixture& f) { f.fake->KeyUp(32); },
     .expected = {"KeyUP 32", "paint s5", "Click"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = -1, .timer = true}},
    {.name = "OtherKeyDown",
     .act = [](Fixture& f) { f.fake->KeyDown(65); },
     .expected = {"KeyDown 65"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "OtherKeyUp",
     .act = [](Fixture& f) { f.fake->KeyUp(65); },
     .expected = {"KeyUP 65"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "Character",
     .act = [](Fixture& f) { f.fake->KeyPress(13); },
     .expected = {"KeyPress 13"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "HostTurnsKeyIntoEnter",
     .arrange =
         [](Fixture& f) {
             // The key code is passed by reference as well. The log shows the 65 that arrived, and
             // the control then acts on the 13 left behind, as if Enter had been pressed.
             f.button->KeyDown = [&f](std::int16_t& k, std::int16_t&) {
                 f.log.push_back("KeyDown " + std::to_string(k));
                 k = 13;
             };
         },
     .act = [](Fixture& f) { f.fake->KeyDown(65); },
     .expected = {"KeyDown 65", "paint s0", kFocus, "Click"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "HostSuppressesEnterAndSpace",
     .arrange =
         [](Fixture& f) {
             f.button->KeyDown = [&f](std::int16_t& k, std::int16_t&) {
                 f.log.push_back("KeyDown " + std::to_string(k));
                 k = 0;
             };
             // Space clicks at key up, so clearing the code in KeyDown alone would cover only
             // Enter and the pressed frame of Space.
             f.button->KeyUP = [&f](std::int16_t& k, std::int16_t&) {
                 f.log.push_back("KeyUP " + std::to_string(k));
                 k = 0;
             };
         },
     .act =
         [](Fixture& f) {
             f.fake->KeyDown(13);
             f.fake->KeyDown(32);
             f.fake->KeyUp(32);
         },
     .expected = {"KeyDown 13", "KeyDown 32", "KeyUP 32"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    // Focus
    {.name = "FocusGained",
     .act = [](Fixture& f) { f.fake->FocusIn(); },
     .expected = {"paint s0", kFocus},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "FocusGainedWhilePressed",
     .arrange = PressInside,
     .act = [](Fixture& f) { f.fake->FocusIn(); },
     .expected = {"paint s2"},
     .after = {.mouseIn = -1, .mouseIsDown = -1, .value = 0, .timer = true}},
    {.name = "FocusLost",
     .arrange = Hover,
     .act = [](Fixture& f) { f.fake->FocusOut(); },
     .expected = {"paint s1"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    // Setters of the table
    {.name = "EnabledFalse",
     .arrange = Hover,
     .act = [](Fixture& f) { f.button->Enabled(0); },
     .expected = {"paint s3", "notice Enabled"},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "ValueOnToggle",
     .style = 1,
     .act = [](Fixture& f) { f.button->Value(-1); },
     .expected = {"paint s4"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = -1, .timer = true}},
    {.name = "ValueOnPush",
     .act = [](Fixture& f) { f.button->Value(-1); },
     .expected = {},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = true}},
    // Hover tick
    {.name = "TickOverNotDown",
     .arrange = Hover,
     .act = [](Fixture& f) { f.fake->Tick(); },
     .expected = {},
     .after = {.mouseIn = -1, .mouseIsDown = 0, .value = 0, .timer = true}},
    {.name = "TickOverDown",
     .arrange =
         [](Fixture& f) {
             // The tick with the pointer away has painted s0 during the held press. Coming back
             // changes the frame again, so the next tick paints s2 without a new MouseDown.
             f.PressInside();
             f.fake->pointerOver = false;
             f.fake->Tick();
             f.fake->pointerOver = true;
         },
     .act = [](Fixture& f) { f.fake->Tick(); },
     .expected = {"paint s2"},
     .after = {.mouseIn = -1, .mouseIsDown = -1, .value = 0, .timer = true}},
    {.name = "TickAwayDown",
     .arrange =
         [](Fixture& f) {
             // While the primary button is held, leaving changes only the frame. MouseOut is held
             // back, MouseIn stays -1 and the timer runs on, so that a return can be noticed.
             f.PressInside();
             f.fake->pointerOver = false;
         },
     .act = [](Fixture& f) { f.fake->Tick(); },
     .expected = {"paint s0"},
     .after = {.mouseIn = -1, .mouseIsDown = -1, .value = 0, .timer = true}},
    {.name = "TickAwayIdle",
     .arrange =
         [](Fixture& f) {
             // With no button held, the same tick ends the hover: MouseOut comes first, then the
             // normal frame, and the timer stops.
             f.Hover();
             f.fake->pointerOver = false;
         },
     .act = [](Fixture& f) { f.fake->Tick(); },
     .expected = {"MouseOut", "paint s0"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = false}},
    {.name = "TickAfterReleaseOutside",
     .arrange =
         [](Fixture& f) {
             // The release has already painted s0, so the tick finds no change of frame and adds
             // only the MouseOut that the press held back.
             f.PressInside();
             f.fake->pointerOver = false;
             f.fake->Release(1);
         },
     .act = [](Fixture& f) { f.fake->Tick(); },
     .expected = {"MouseOut"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = false}},
    {.name = "TickAwayWhileDisabled",
     .arrange =
         [](Fixture& f) {
             // Disabling does not stop the hover timer, so the pointer's leaving is still noticed
             // and MouseOut raised.
             f.Hover();
             f.button->Enabled(0);
             f.fake->pointerOver = false;
         },
     .act = [](Fixture& f) { f.fake->Tick(); },
     .expected = {"MouseOut", "paint s0"},
     .after = {.mouseIn = 0, .mouseIsDown = 0, .value = 0, .timer = false}},
};

// Names each test after its row, as in Rows/TransitionTable.StepsInOrder/PressPrimary, so a single
// row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Rows, TransitionTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

// Keeps the entries that do not start with paint, clear or text; rfind with position 0 is a prefix
// test. Focus rectangles and notices are not filtered out.
Log Events(const Log& log) {
    Log out;
    for (const std::string& e : log)
        if (e.rfind("paint", 0) != 0 && e.rfind("clear", 0) != 0 && e.rfind("text", 0) != 0)
            out.push_back(e);
    return out;
}

// On a toggle the first release turns Value from 0 to -1 and the release after the double click
// turns it back to 0. On a push button it is 0 throughout.
TEST(DoubleClick, OneClickAndValueBackWhereItWas) {
    for (const std::int32_t style : {0, 1}) {
        SCOPED_TRACE(style);
        Fixture f;
        f.LoadStrip(style == 1 ? 350 : 175, 35, style);
        f.Hover();
        f.log.clear();
        // The platform's order: press, release, click, double click, release.
        f.fake->Press(1);
        f.fake->Release(1);
        f.fake->Click();
        // Read between the two halves, since the final Value is 0 for both styles and would not
        // show that the first click had toggled.
        const std::int16_t afterFirst = f.button->Value();
        f.fake->DblClick();
        f.fake->Release(1);
        // For a toggle the first release gives s5 (down, hover), the double click s6 (down,
        // pressed), and the last release s1 because it is up again. No second Click follows the
        // second release.
        const Log expected = {"MouseDown 1",
                              "paint s2",
                              "MouseUp 1",
                              "paint " + std::string(style ? "s5" : "s1"),
                              "paint " + std::string(style ? "s5" : "s1"),
                              "Click",
                              "paint " + std::string(style ? "s6" : "s2"),
                              "DBClick",
                              "MouseUp 1",
                              "paint s1"};
        EXPECT_EQ(f.Take(), expected);
        EXPECT_EQ(afterFirst, style == 1 ? -1 : 0);
        EXPECT_EQ(f.button->Value(), 0);
        EXPECT_EQ(f.button->MouseIsDown(), 0);
    }
}

// Mouse, Enter and Space each reach Click by a different route. Value must be flipped before the
// event on all of them, or a handler would read the old state.
TEST(Toggle, ClickHandlerSeesTheNewValueOnEveryPath) {
    Fixture f;
    f.LoadStrip(350, 35, 1);
    std::vector<std::int16_t> seen;
    // Replaces the logging handler and reads Value inside the event; reading it afterwards could
    // not tell which came first.
    f.button->Click = [&] { seen.push_back(f.button->Value()); };
    f.PressInside();
    f.fake->Release(1);
    f.fake->Click();     // -1
    f.fake->KeyDown(13); // 0
    // Adds nothing to the list: if Space toggled on the way down too, a fourth value would appear.
    f.fake->KeyDown(32);
    f.fake->KeyUp(32); // -1
    EXPECT_EQ(seen, (std::vector<std::int16_t>{-1, 0, -1}));
}

// Auto-repeat arrives as more key downs with no key up between them. Each one paints s2 even
// though the frame is unchanged, and the only click comes with the key up.
TEST(Keys, HeldSpaceRepaintsPressedAtEveryRepeatAndClicksOnceAtRelease) {
    Fixture f;
    f.LoadStrip();
    f.Hover();
    f.log.clear();
    f.fake->KeyDown(32);
    f.fake->KeyDown(32);
    f.fake->KeyDown(32);
    f.fake->KeyUp(32);
    EXPECT_EQ(f.Take(), (Log{"KeyDown 32", "paint s2", "KeyDown 32", "paint s2", "KeyDown 32",
                             "paint s2", "KeyUP 32", "paint s1", "Click"}));
}

// A new button has its timer running and treats its first tick away as a leave, so a host can get
// MouseOut with no MouseOver before it.
TEST(Creation, MouseOutAtTheFirstTickWithoutMouseOver) {
    Fixture f; // the log holds everything since creation
    EXPECT_TRUE(f.fake->TimerEnabled());
    f.fake->pointerOver = false;
    f.fake->Tick();
    EXPECT_EQ(Events(f.log), Log{"MouseOut"});
    EXPECT_FALSE(f.fake->TimerEnabled());
    EXPECT_EQ(f.button->MouseIn(), 0);
}

// Ticks alone do not raise MouseOver for a pointer that was there from the start; the log of
// events stays empty until the pointer moves or leaves.
TEST(Creation, PointerRestingOverKeepsTheTimerRunning) {
    Fixture f;
    f.fake->pointerOver = true;
    f.fake->Tick();
    f.fake->Tick();
    EXPECT_TRUE(f.fake->TimerEnabled());
    EXPECT_EQ(Events(f.log), Log{});
}

// A window not on screen (not shown yet, or not exposed) is under no cursor, and the window
// system is not asked where the cursor is.
TEST(Creation, SurfaceOffScreenIsNeverUnderTheCursor) {
    Fixture f;
    f.fake->shown = false;
    f.fake->pointerOver = true;
    // Set back to zero so that the count covers this tick alone and not what creation may have
    // asked.
    f.fake->pointerQueries = 0;
    f.fake->Tick();
    EXPECT_EQ(Events(f.log), Log{"MouseOut"});
    EXPECT_FALSE(f.fake->TimerEnabled());
    EXPECT_EQ(f.fake->pointerQueries, 0);

    // Empties the log, so the second half sees only what the hover raises once the surface is on
    // screen.
    f.Take();
    f.fake->shown = true;
    f.Hover();
    EXPECT_EQ(Events(f.log), (Log{"MouseMove", "MouseOver"}));
    EXPECT_GT(f.fake->pointerQueries, 0);
}

// The ticks before the window came on screen could not see a resting pointer; the report that it
// rests there paints the hover frame then and runs the timer on until the pointer leaves. A
// pointer found away paints nothing.
TEST(Creation, ComingOnScreenUnderARestingPointerShowsHoverUntilItLeaves) {
    // Both outcomes of the report. With the pointer over, s1 is painted without MouseOver, yet
    // MouseOut still follows when it leaves; with the pointer away, the log stays empty to the
    // end.
    for (const bool over : {true, false}) {
        Fixture f;
        f.LoadStrip();
        f.fake->shown = false;
        f.fake->pointerOver = true;
        f.fake->Tick(); // not on screen yet: the timer stops
        f.Take();
        f.fake->shown = true;
        f.fake->pointerOver = over;
        f.fake->ShownUnderPointer();
        EXPECT_EQ(f.Take(), over ? Log{"paint s1"} : Log{}) << over;
        EXPECT_EQ(f.fake->TimerEnabled(), over);
        f.fake->pointerOver = false;
        f.fake->Tick();
        EXPECT_EQ(f.Take(), over ? (Log{"MouseOut", "paint s0"}) : Log{}) << over;
        EXPECT_FALSE(f.fake->TimerEnabled());
    }
}

// The first tick paints s0 during the press, the release paints s0 again although it is already
// showing, and the second tick raises the delayed MouseOut. The third tick must add nothing.
TEST(Press, DragOutAndReleaseOutside) {
    Fixture f;
    f.LoadStrip();
    f.PressInside();
    f.fake->pointerOver = false;
    f.fake->Tick();
    f.fake->Release(1);
    f.fake->Tick();
    f.fake->Tick();
    EXPECT_EQ(f.Take(), (Log{"MouseMove", "paint s1", "MouseOver", "MouseDown 1", "paint s2",
                             "paint s0", "MouseUp 1", "paint s0", "MouseOut"}));
    EXPECT_EQ(f.button->Value(), 0);
    EXPECT_FALSE(f.fake->TimerEnabled());
}

// The second argument forces a repaint. The first call changes state 0 to 1 and paints, the second
// finds 1 already set and does nothing, and the third paints because -1 forces it: two paints for
// three calls.
TEST(CMouseAction, PaintsOnChangeOrWhenForced) {
    Fixture f;
    f.LoadStrip();
    f.button->cMouseAction(1, 0);
    f.button->cMouseAction(1, 0);
    f.button->cMouseAction(1, -1);
    EXPECT_EQ(f.Take(), (Log{"paint s1", "paint s1"}));
    EXPECT_EQ(f.button->CurState(), 1);
}

} // namespace
} // namespace drevalo::testing
