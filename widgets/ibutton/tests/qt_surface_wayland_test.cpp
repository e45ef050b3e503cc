// The real drawing surface as a Wayland client of GNOME's compositor, worked with real keys:
// the key codes come from the physical key through the compositor's keyboard map, as on X11
// (qt_surface_x11_test.cpp), also after the layout changes to German, with two layouts, and for
// the repeats of a held key. The cases are those where Qt's key names another code than the
// key's, or where a map or layout other than the key's would. Run by testing/wayland_session.sh;
// skipped anywhere else.
#include "testing/wayland_input.h"
#include "widgets/ibutton/ibutton.h"
#include "widgets/ibutton/qt_button_surface.h"
#include "widgets/ibutton/tests/event_log.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace drevalo::testing {
namespace {

using Log = std::vector<std::string>;
using xtest::WaitUntil;

// Typed after each case's keys. The compositor passes keys on in order, so once its key up is
// in, so is everything before it.
const QString kLastKey = QStringLiteral("F12");
const Log kLastKeyLogged = {"KeyDown 123", "KeyUP 123"};

class SurfaceWayland : public ::testing::Test {
protected:
    void SetUp() override {
        if (!wltest::InSession()) {
            GTEST_SKIP() << "needs the Wayland session of testing/wayland_session.sh";
        }
        host = std::make_unique<QWidget>();
        host->resize(200, 100);
        button = std::make_unique<iButton>(
            std::make_unique<QtButtonSurface>(host.get(), desktop::SystemDesktop()));
        LogEvents(*button, log);
        button->Move(300, 300, 525, 525);
        host->show();
        ASSERT_TRUE(WaitUntil([&] { return host->windowHandle()->isExposed(); }));
        // The compositor gives a new window the keyboard.
        ASSERT_TRUE(WaitUntil([&] { return host->isActiveWindow(); }));
    }
    void TearDown() override {
        if (wltest::InSession()) {
            EXPECT_TRUE(wltest::SetLayouts({"us"}, {"English (US)"}));
        }
        button.reset();
    }

    // What the control raised for the keys, typed with xdotool.
    Log Keys(const QStringList& keys) {
        button->Widget()->setFocus(Qt::TabFocusReason);
        log.clear();
        EXPECT_TRUE(
            wltest::Xdotool(QStringList{"key", "--delay", "20"} + keys + QStringList{kLastKey}));
        const auto lastKeyIn = [&] {
            return log.size() >= kLastKeyLogged.size() &&
                   std::equal(kLastKeyLogged.begin(), kLastKeyLogged.end(),
                              log.end() - static_cast<std::ptrdiff_t>(kLastKeyLogged.size()));
        };
        EXPECT_TRUE(WaitUntil(lastKeyIn)) << "the last key never came";
        if (lastKeyIn()) {
            log.resize(log.size() - kLastKeyLogged.size());
        }
        return log;
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<iButton> button;
    Log log;
};

// xdotool lets a combination's modifiers go before its key: the key's own key up keeps its code
// though Shift no longer holds.
TEST_F(SurfaceWayland, KeyCodesComeFromThePhysicalKeyOnTheUsLayout) {
    struct Case {
        QStringList keys;
        Log raised;
    };
    // Qt's keys here are '!' and ':', which have no code of their own.
    const Case cases[] = {
        {{"shift+1"}, {"KeyDown 16", "KeyDown 49", "KeyPress 33", "KeyUP 16", "KeyUP 49"}},
        {{"shift+semicolon"},
         {"KeyDown 16", "KeyDown 186", "KeyPress 58", "KeyUP 16", "KeyUP 186"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.keys), c.raised) << c.keys.join(' ').toStdString();
    }
}

TEST_F(SurfaceWayland, KeyCodesOnAGermanLayout) {
    ASSERT_TRUE(wltest::SetLayouts({"de"}, {"German"}));
    struct Case {
        QStringList keys;
        Log raised;
    };
    // ä has no code of its own; its key is named by the US key in its place (the apostrophe).
    // Shift+7 is Qt's '/', the code of another key. Z and Y trade places with the layout: the
    // map read is the German one, not the one the program started with.
    const Case cases[] = {
        {{"adiaeresis"}, {"KeyDown 222", "KeyPress 228", "KeyUP 222"}},
        {{"shift+7"}, {"KeyDown 16", "KeyDown 55", "KeyPress 47", "KeyUP 16", "KeyUP 55"}},
        {{"z", "y"},
         {"KeyDown 90", "KeyPress 122", "KeyUP 90", "KeyDown 89", "KeyPress 121", "KeyUP 89"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.keys), c.raised) << c.keys.join(' ').toStdString();
    }
}

// With two layouts, xdotool types a symbol on the first key that has it in either, switching to
// that key's layout for the key and back: z on the German Z key (the US Y key), y on the US Y
// key. Each code is that of the layout the key was typed in, though the US one is back in use by
// the time the program handles the key.
TEST_F(SurfaceWayland, KeyCodesInTheLayoutOfTheKey) {
    ASSERT_TRUE(wltest::SetLayouts({"-layout", "us,de"}, {"English (US)", "German"}));
    EXPECT_EQ(Keys({"z", "y"}), (Log{"KeyDown 90", "KeyPress 122", "KeyUP 90", "KeyDown 89",
                                     "KeyPress 121", "KeyUP 89"}));
}

// A Wayland program repeats a held key itself: each repeat has the key's code too, and the key
// has one key up, at the end.
TEST_F(SurfaceWayland, AHeldKeyRepeatsWithItsCode) {
    button->Widget()->setFocus(Qt::TabFocusReason);
    log.clear();
    ASSERT_TRUE(wltest::Xdotool({"keydown", "shift", "keydown", "semicolon"}));
    const auto repeated = [&] { return std::count(log.begin(), log.end(), "KeyDown 186") >= 3; };
    EXPECT_TRUE(WaitUntil(repeated));
    ASSERT_TRUE(wltest::Xdotool({"keyup", "semicolon", "keyup", "shift"}));
    EXPECT_TRUE(WaitUntil([&] { return !log.empty() && log.back() == "KeyUP 16"; }));
    ASSERT_GE(log.size(), 4U);
    EXPECT_EQ(log.front(), "KeyDown 16");
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"KeyUP 186", "KeyUP 16"}));
    const Log held(log.begin() + 1, log.end() - 2);
    Log repeats;
    for (std::size_t i = 0; i < held.size() / 2; ++i) {
        repeats.insert(repeats.end(), {"KeyDown 186", "KeyPress 58"});
    }
    EXPECT_EQ(held, repeats);
}

} // namespace
} // namespace drevalo::testing
