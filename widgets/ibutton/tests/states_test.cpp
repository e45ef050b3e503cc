// States, input and events of the button, on the fake surface.
#include "widgets/ibutton/tests/button_fixture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

namespace drevalo::testing {
namespace {

using Steps = std::function<void(Fixture&)>;
using Log = std::vector<std::string>;
const std::string kFocus = "focus 3,3-32,32"; // 525 twips wide: 35 - 3 = 32

struct Row {
    const char* name;
    std::int32_t style;
    Steps arrange;
    Steps act;
    Log expected;
    std::int16_t mouseIn;
    std::int16_t mouseIsDown;
    std::int16_t value;
    bool timer;
};

void PrintTo(const Row& c, std::ostream* os) {
    *os << c.name;
}

void Nothing(Fixture&) {}
void Hover(Fixture& f) {
    f.Hover();
}
void PressInside(Fixture& f) {
    f.PressInside();
}
void ReleaseOutside(Fixture& f) {
    f.fake->pointerOver = false;
    f.fake->Release(1);
}
void IdleAway(Fixture& f) {
    f.fake->pointerOver = false;
    f.fake->Tick(); // the first tick after creation stops the timer
}

class TransitionTable : public ::testing::TestWithParam<Row> {};

TEST_P(TransitionTable, StepsInOrder) {
    const Row& row = GetParam();
    Fixture f;
    f.LoadStrip(row.style == 1 ? 350 : 175, 35, row.style);
    row.arrange(f);
    f.log.clear();
    row.act(f);
    EXPECT_EQ(f.Take(), row.expected);
    EXPECT_EQ(f.button->MouseIn(), row.mouseIn);
    EXPECT_EQ(f.button->MouseIsDown(), row.mouseIsDown);
    EXPECT_EQ(f.button->Value(), row.value);
    EXPECT_EQ(f.fake->TimerEnabled(), row.timer);
}

const Row kRows[] = {
    // Mouse press
    {"PressPrimary",
     0,
     Hover,
     [](Fixture& f) { f.fake->Press(1); },
     {"MouseDown 1", "paint s2"},
     -1,
     -1,
     0,
     true},
    {"PressSecondary",
     0,
     Hover,
     [](Fixture& f) { f.fake->Press(2); },
     {"MouseDown 2"},
     -1,
     0,
     0,
     true},
    {"PressHostSetsButton0",
     0,
     [](Fixture& f) {
         f.Hover();
         f.button->MouseDown = [&f](std::int16_t& b, std::int16_t&, float&, float&) {
             f.log.push_back("MouseDown " + std::to_string(b));
             b = 0;
         };
     },
     [](Fixture& f) {
         f.fake->Press(1);
         f.fake->Release(1);
         f.fake->Click();
     },
     {"MouseDown 1", "MouseUp 1", "paint s1"},
     -1,
     0,
     0,
     true},
    // Pointer move
    {"MoveEnters",
     0,
     [](Fixture& f) {
         IdleAway(f);
         f.fake->pointerOver = true;
     },
     [](Fixture& f) { f.fake->Move(); },
     {"MouseMove", "paint s1", "MouseOver"},
     -1,
     0,
     0,
     true},
    {"MoveWhileIn", 0, Hover, [](Fixture& f) { f.fake->Move(); }, {"MouseMove"}, -1, 0, 0, true},
    {"MoveAway", 0, IdleAway, [](Fixture& f) { f.fake->Move(); }, {"MouseMove"}, 0, 0, 0, false},
    {"MoveUnderCoveringWindow",
     0,
     [](Fixture& f) {
         IdleAway(f);
         f.fake->pointerOver = true;
         f.fake->covered = true;
     },
     [](Fixture& f) { f.fake->Move(); },
     {"MouseMove"},
     0,
     0,
     0,
     false},
    // Mouse release
    {"ReleaseOver",
     0,
     PressInside,
     [](Fixture& f) { f.fake->Release(1); },
     {"MouseUp 1", "paint s1"},
     -1,
     0,
     0,
     true},
    {"ReleaseOutside", 0, PressInside, ReleaseOutside, {"MouseUp 1", "paint s0"}, -1, 0, 0, true},
    {"ReleaseSecondaryKeepsPrimaryHeld",
     0,
     [](Fixture& f) {
         f.PressInside();
         f.fake->Press(2);
     },
     [](Fixture& f) { f.fake->Release(2); },
     {"MouseUp 2"},
     -1,
     -1,
     0,
     true},
    {"ReleaseHostSetsButton2",
     0,
     [](Fixture& f) {
         f.PressInside();
         f.button->MouseUp = [&f](std::int16_t& b, std::int16_t&, float&, float&) {
             f.log.push_back("MouseUp " + std::to_string(b));
             b = 2;
         };
     },
     [](Fixture& f) { f.fake->Release(1); },
     {"MouseUp 1"},
     -1,
     -1,
     0,
     true},
    {"ToggleReleaseOver",
     1,
     PressInside,
     [](Fixture& f) { f.fake->Release(1); },
     {"MouseUp 1", "paint s5"},
     -1,
     0,
     -1,
     true},
    {"ToggleReleaseOutside",
     1,
     PressInside,
     ReleaseOutside,
     {"MouseUp 1", "paint s0"},
     -1,
     0,
     0,
     true},
    // Click and double click notifications
    {"ClickAfterPrimary",
     0,
     [](Fixture& f) {
         f.PressInside();
         f.fake->Release(1);
     },
     [](Fixture& f) { f.fake->Click(); },
     {"paint s1", "Click"},
     -1,
     0,
     0,
     true},
    {"ClickAfterSecondary",
     0,
     [](Fixture& f) {
         f.Hover();
         f.fake->Press(2);
         f.fake->Release(2);
     },
     [](Fixture& f) { f.fake->Click(); },
     {},
     -1,
     0,
     0,
     true},
    {"DblClickAfterPrimary",
     0,
     [](Fixture& f) {
         f.PressInside();
         f.fake->Release(1);
         f.fake->Click();
     },
     [](Fixture& f) { f.fake->DblClick(); },
     {"paint s2", "DBClick"},
     -1,
     0,
     0,
     true},
    {"DblClickAfterSecondary",
     0,
     [](Fixture& f) {
         f.Hover();
         f.fake->Press(2);
         f.fake->Release(2);
     },
     [](Fixture& f) { f.fake->DblClick(); },
     {"DBClick"},
     -1,
     0,
     0,
     true},
    // Keys
    {"EnterAway",
     0,
     Nothing,
     [](Fixture& f) { f.fake->KeyDown(13); },
     {"KeyDown 13", "paint s0", kFocus, "Click"},
     0,
     0,
     0,
     true},
    {"EnterWithMouseIn",
     0,
     Hover,
     [](Fixture& f) { f.fake->KeyDown(13); },
     {"KeyDown 13", "paint s1", "Click"},
     -1,
     0,
     0,
     true},
    {"EnterToggle",
     1,
     Nothing,
     [](Fixture& f) { f.fake->KeyDown(13); },
     {"KeyDown 13", "paint s4", kFocus, "Click"},
     0,
     0,
     -1,
     true},
    {"SpaceDownAway",
     0,
     Nothing,
     [](Fixture& f) { f.fake->KeyDown(32); },
     {"KeyDown 32", "paint s2", kFocus},
     0,
     0,
     0,
     true},
    {"SpaceDownWithMouseIn",
     0,
     Hover,
     [](Fixture& f) { f.fake->KeyDown(32); },
     {"KeyDown 32", "paint s2"},
     -1,
     0,
     0,
     true},
    {"SpaceUpAway",
     0,
     [](Fixture& f) { f.fake->KeyDown(32); },
     [](Fixture& f) { f.fake->KeyUp(32); },
     {"KeyUP 32", "paint s0", kFocus, "Click"},
     0,
     0,
     0,
     true},
    {"SpaceUpToggleWithMouseIn",
     1,
     [](Fixture& f) {
         f.Hover();
         f.fake->KeyDown(32);
     },
     [](Fixture& f) { f.fake->KeyUp(32); },
     {"KeyUP 32", "paint s5", "Click"},
     -1,
     0,
     -1,
     true},
    {"OtherKeyDown",
     0,
     Nothing,
     [](Fixture& f) { f.fake->KeyDown(65); },
     {"KeyDown 65"},
     0,
     0,
     0,
     true},
    {"OtherKeyUp", 0, Nothing, [](Fixture& f) { f.fake->KeyUp(65); }, {"KeyUP 65"}, 0, 0, 0, true},
    {"Character",
     0,
     Nothing,
     [](Fixture& f) { f.fake->KeyPress(13); },
     {"KeyPress 13"},
     0,
     0,
     0,
     true},
    {"HostTurnsKeyIntoEnter",
     0,
     [](Fixture& f) {
         f.button->KeyDown = [&f](std::int16_t& k, std::int16_t&) {
             f.log.push_back("KeyDown " + std::to_string(k));
             k = 13;
         };
     },
     [](Fixture& f) { f.fake->KeyDown(65); },
     {"KeyDown 65", "paint s0", kFocus, "Click"},
     0,
     0,
     0,
     true},
    {"HostSuppressesEnterAndSpace",
     0,
     [](Fixture& f) {
         f.button->KeyDown = [&f](std::int16_t& k, std::int16_t&) {
             f.log.push_back("KeyDown " + std::to_string(k));
             k = 0;
         };
         f.button->KeyUP = [&f](std::int16_t& k, std::int16_t&) {
             f.log.push_back("KeyUP " + std::to_string(k));
             k = 0;
         };
     },
     [](Fixture& f) {
         f.fake->KeyDown(13);
         f.fake->KeyDown(32);
         f.fake->KeyUp(32);
     },
     {"KeyDown 13", "KeyDown 32", "KeyUP 32"},
     0,
     0,
     0,
     true},
    // Focus
    {"FocusGained",
     0,
     Nothing,
     [](Fixture& f) { f.fake->FocusIn(); },
     {"paint s0", kFocus},
     0,
     0,
     0,
     true},
    {"FocusGainedWhilePressed",
     0,
     PressInside,
     [](Fixture& f) { f.fake->FocusIn(); },
     {"paint s2"},
     -1,
     -1,
     0,
     true},
    {"FocusLost", 0, Hover, [](Fixture& f) { f.fake->FocusOut(); }, {"paint s1"}, -1, 0, 0, true},
    // Setters of the table
    {"EnabledFalse",
     0,
     Hover,
     [](Fixture& f) { f.button->Enabled(0); },
     {"paint s3", "notice Enabled"},
     -1,
     0,
     0,
     true},
    {"ValueOnToggle",
     1,
     Nothing,
     [](Fixture& f) { f.button->Value(-1); },
     {"paint s4"},
     0,
     0,
     -1,
     true},
    {"ValueOnPush", 0, Nothing, [](Fixture& f) { f.button->Value(-1); }, {}, 0, 0, 0, true},
    // Hover tick
    {"TickOverNotDown", 0, Hover, [](Fixture& f) { f.fake->Tick(); }, {}, -1, 0, 0, true},
    {"TickOverDown",
     0,
     [](Fixture& f) {
         f.PressInside();
         f.fake->pointerOver = false;
         f.fake->Tick();
         f.fake->pointerOver = true;
     },
     [](Fixture& f) { f.fake->Tick(); },
     {"paint s2"},
     -1,
     -1,
     0,
     true},
    {"TickAwayDown",
     0,
     [](Fixture& f) {
         f.PressInside();
         f.fake->pointerOver = false;
     },
     [](Fixture& f) { f.fake->Tick(); },
     {"paint s0"},
     -1,
     -1,
     0,
     true},
    {"TickAwayIdle",
     0,
     [](Fixture& f) {
         f.Hover();
         f.fake->pointerOver = false;
     },
     [](Fixture& f) { f.fake->Tick(); },
     {"MouseOut", "paint s0"},
     0,
     0,
     0,
     false},
    {"TickAfterReleaseOutside",
     0,
     [](Fixture& f) {
         f.PressInside();
         f.fake->pointerOver = false;
         f.fake->Release(1);
     },
     [](Fixture& f) { f.fake->Tick(); },
     {"MouseOut"},
     0,
     0,
     0,
     false},
    {"TickAwayWhileDisabled",
     0,
     [](Fixture& f) {
         f.Hover();
         f.button->Enabled(0);
         f.fake->pointerOver = false;
     },
     [](Fixture& f) { f.fake->Tick(); },
     {"MouseOut", "paint s0"},
     0,
     0,
     0,
     false},
};

INSTANTIATE_TEST_SUITE_P(Rows, TransitionTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return info.param.name; });

Log Events(const Log& log) {
    Log out;
    for (const std::string& e : log)
        if (e.rfind("paint", 0) != 0 && e.rfind("clear", 0) != 0 && e.rfind("text", 0) != 0)
            out.push_back(e);
    return out;
}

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
        const std::int16_t afterFirst = f.button->Value();
        f.fake->DblClick();
        f.fake->Release(1);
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

TEST(Toggle, ClickHandlerSeesTheNewValueOnEveryPath) {
    Fixture f;
    f.LoadStrip(350, 35, 1);
    std::vector<std::int16_t> seen;
    f.button->Click = [&] { seen.push_back(f.button->Value()); };
    f.PressInside();
    f.fake->Release(1);
    f.fake->Click();     // -1
    f.fake->KeyDown(13); // 0
    f.fake->KeyDown(32);
    f.fake->KeyUp(32); // -1
    EXPECT_EQ(seen, (std::vector<std::int16_t>{-1, 0, -1}));
}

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

TEST(Creation, MouseOutAtTheFirstTickWithoutMouseOver) {
    Fixture f; // the log holds everything since creation
    EXPECT_TRUE(f.fake->TimerEnabled());
    f.fake->pointerOver = false;
    f.fake->Tick();
    EXPECT_EQ(Events(f.log), Log{"MouseOut"});
    EXPECT_FALSE(f.fake->TimerEnabled());
    EXPECT_EQ(f.button->MouseIn(), 0);
}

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
    f.fake->pointerQueries = 0;
    f.fake->Tick();
    EXPECT_EQ(Events(f.log), Log{"MouseOut"});
    EXPECT_FALSE(f.fake->TimerEnabled());
    EXPECT_EQ(f.fake->pointerQueries, 0);

    f.Take();
    f.fake->shown = true;
    f.Hover();
    EXPECT_EQ(Events(f.log), (Log{"MouseMove", "MouseOver"}));
    EXPECT_GT(f.fake->pointerQueries, 0);
}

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
