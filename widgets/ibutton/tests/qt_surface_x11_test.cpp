// The real drawing surface on a real X server, worked with xdotool: what the control hears of
// real mouse buttons (double clicks by the server's clock, back and forward buttons) and of real
// keys through the server's keyboard map (native key codes, Shift and Caps Lock, a German
// layout). Run by testing/x_session.sh; skipped anywhere else.
#include "testing/x_input.h"
#include "widgets/ibutton/ibutton.h"
#include "widgets/ibutton/qt_button_surface.h"
#include "widgets/ibutton/tests/event_log.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace drevalo::testing {
namespace {

using Log = std::vector<std::string>;
using xtest::Sync;
using xtest::WaitUntil;

// Five 35 x 35 slots; with `seeThroughRight` the right half of every frame is magenta.
PicturePtr Strip(bool seeThroughRight) {
    QImage img(175, 35, QImage::Format_RGB32);
    for (int x = 0; x < 175; ++x) {
        for (int y = 0; y < 35; ++y) {
            img.setPixel(x, y,
                         seeThroughRight && x % 35 >= 17 ? qRgb(255, 0, 255) : qRgb(90, 90, 200));
        }
    }
    return Picture::FromImage(img);
}

class SurfaceX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xtest::InSession()) {
            GTEST_SKIP() << "needs the X session of testing/x_session.sh";
        }
        Make(false);
    }
    void TearDown() override {
        button.reset();
        if (xtest::InSession()) {
            xtest::SetLayout(QStringLiteral("us"));
        }
    }

    void Make(bool seeThroughRight) {
        button.reset();
        host = std::make_unique<QWidget>();
        host->resize(200, 100);
        button = std::make_unique<iButton>(
            std::make_unique<QtButtonSurface>(host.get(), desktop::SystemDesktop()));
        LogEvents(*button, log);
        PropertyStore store;
        store.Write("backpicture", Strip(seeThroughRight));
        store.Write("cbackstyle", std::int16_t(seeThroughRight ? 0 : 1));
        store.Write("autosize", std::int16_t(-1));
        ASSERT_TRUE(button->LoadProperties(store));
        button->Move(300, 300, 525, 525); // 20, 20 pixels, 35 x 35
        host->show();
        ASSERT_TRUE(WaitUntil([&] { return host->windowHandle()->isExposed(); }));
        host->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return host->isActiveWindow(); }));
        ASSERT_TRUE(xtest::MoveTo(At(QPoint(8, 17))));
        ASSERT_TRUE(Sync());
        log.clear();
    }

    QPoint At(QPoint local) const { return button->Widget()->mapToGlobal(local); }

    // Runs xdotool and gives what the control raised meanwhile.
    Log Do(const QStringList& args) {
        log.clear();
        EXPECT_TRUE(xtest::Xdotool(args));
        EXPECT_TRUE(Sync());
        return log;
    }
    Log Keys(const QStringList& keys) {
        button->Widget()->setFocus(Qt::TabFocusReason);
        QStringList args{"key", "--delay", "20"};
        return Do(args + keys);
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<iButton> button;
    Log log;
};

TEST_F(SurfaceX11, ADoubleClickOfEachButtonRaisesDBClick) {
    struct Case {
        const char* xButton; // X numbering: 1 primary, 2 middle, 3 secondary
        Log raised;
    };
    const Case cases[] = {
        {"1", {"MouseDown 1", "MouseUp 1", "Click", "DBClick", "MouseUp 1"}},
        {"3", {"MouseDown 2", "MouseUp 2", "DBClick", "MouseUp 2"}},
        {"2", {"MouseDown 4", "MouseUp 4", "DBClick", "MouseUp 4"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Do({"click", "--repeat", "2", "--delay", "50", c.xButton}), c.raised)
            << "button " << c.xButton;
        EXPECT_TRUE(xtest::WaitOutDoubleClick()); // no double click with the next case
    }
}

TEST_F(SurfaceX11, BackAndForwardButtonsAreNotTheControls) {
    EXPECT_EQ(Do({"click", "8", "click", "9"}), Log{});
    // A primary click with a back-button press in the middle is still a click.
    EXPECT_EQ(Do({"mousedown", "1", "click", "8", "mouseup", "1"}),
              (Log{"MouseDown 1", "MouseUp 1", "Click"}));
    EXPECT_EQ(button->LastButton(), 1);
}

TEST_F(SurfaceX11, AReleaseOverTheSeeThroughPartIsNoClick) {
    Make(true); // the right half of the button is magenta and so not the button's
    const QPoint over = At(QPoint(28, 17));
    EXPECT_EQ(Do({"mousedown", "1", "mousemove", QString::number(over.x()),
                  QString::number(over.y()), "mouseup", "1"}),
              (Log{"MouseDown 1", "MouseUp 1"}));
    EXPECT_EQ(button->CurState(), StateNormal); // what the control made of the same release
    // Released over the visible half, it is a click.
    EXPECT_EQ(Do({"mousemove", QString::number(At(QPoint(8, 17)).x()),
                  QString::number(At(QPoint(8, 17)).y()), "click", "1"}),
              (Log{"MouseDown 1", "MouseUp 1", "Click"}));
}

// Key codes come from the physical key, read through the keyboard map without modifiers.
// xdotool lets a combination's modifiers go before its key: the key's own key up keeps its code
// though Shift no longer holds.
TEST_F(SurfaceX11, KeyCodesComeFromThePhysicalKeyOnTheUsLayout) {
    struct Case {
        QStringList keys;
        Log raised;
    };
    const Case cases[] = {
        {{"1"}, {"KeyDown 49", "KeyPress 49", "KeyUP 49"}},
        {{"shift+1"}, {"KeyDown 16", "KeyDown 49", "KeyPress 33", "KeyUP 16", "KeyUP 49"}},
        {{"a"}, {"KeyDown 65", "KeyPress 97", "KeyUP 65"}},
        {{"shift+z"}, {"KeyDown 16", "KeyDown 90", "KeyPress 90", "KeyUP 16", "KeyUP 90"}},
        {{"Caps_Lock", "q", "Caps_Lock"},
         {"KeyDown 20", "KeyUP 20", "KeyDown 81", "KeyPress 81", "KeyUP 81", "KeyDown 20",
          "KeyUP 20"}},
        {{"ctrl+F1"}, {"KeyDown 17", "KeyDown 112", "KeyUP 17", "KeyUP 112"}},
        {{"alt+F5"}, {"KeyDown 18", "KeyDown 116", "KeyUP 18", "KeyUP 116"}},
        {{"F12"}, {"KeyDown 123", "KeyUP 123"}},
        {{"Delete"}, {"KeyDown 46", "KeyUP 46"}},
        {{"shift+semicolon", "equal", "comma", "minus", "period", "slash", "grave"},
         {"KeyDown 16",  "KeyDown 186", "KeyPress 58", "KeyUP 16",    "KeyUP 186", "KeyDown 187",
          "KeyPress 61", "KeyUP 187",   "KeyDown 188", "KeyPress 44", "KeyUP 188", "KeyDown 189",
          "KeyPress 45", "KeyUP 189",   "KeyDown 190", "KeyPress 46", "KeyUP 190", "KeyDown 191",
          "KeyPress 47", "KeyUP 191",   "KeyDown 192", "KeyPress 96", "KeyUP 192"}},
        {{"bracketleft", "backslash", "shift+bracketright", "apostrophe"},
         {"KeyDown 219", "KeyPress 91", "KeyUP 219", "KeyDown 220", "KeyPress 92", "KeyUP 220",
          "KeyDown 16", "KeyDown 221", "KeyPress 125", "KeyUP 16", "KeyUP 221", "KeyDown 222",
          "KeyPress 39", "KeyUP 222"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.keys), c.raised) << c.keys.join(' ').toStdString();
    }
}

TEST_F(SurfaceX11, KeyCodesOnAGermanLayout) {
    ASSERT_TRUE(xtest::SetLayout(QStringLiteral("de")));
    struct Case {
        QStringList keys;
        Log raised;
    };
    // ä has no code of its own; its key is named by the US key in its place (the apostrophe),
    // as for every key whose symbol has none. Z and Y trade places with the layout.
    const Case cases[] = {
        {{"adiaeresis"}, {"KeyDown 222", "KeyPress 228", "KeyUP 222"}},
        {{"shift+odiaeresis"},
         {"KeyDown 16", "KeyDown 186", "KeyPress 214", "KeyUP 16", "KeyUP 186"}},
        {{"z", "y"},
         {"KeyDown 90", "KeyPress 122", "KeyUP 90", "KeyDown 89", "KeyPress 121", "KeyUP 89"}},
        {{"shift+7"}, {"KeyDown 16", "KeyDown 55", "KeyPress 47", "KeyUP 16", "KeyUP 55"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Keys(c.keys), c.raised) << c.keys.join(' ').toStdString();
    }
}

} // namespace
} // namespace drevalo::testing
