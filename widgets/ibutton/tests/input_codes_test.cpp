// Qt's keys, modifiers and mouse buttons in the control's codes.
#include "widgets/ibutton/input_codes.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace drevalo::testing {
namespace {

TEST(InputCodes, KeyCodesShiftAndButtonMasks) {
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        std::int16_t code;
    };
    for (const Case c : {Case{Qt::Key_Return, {}, 13}, Case{Qt::Key_Enter, Qt::KeypadModifier, 13},
                         Case{Qt::Key_Space, {}, 32}, Case{Qt::Key_A, Qt::ShiftModifier, 65},
                         Case{Qt::Key_5, {}, 0x35}, Case{Qt::Key_5, Qt::KeypadModifier, 0x65},
                         Case{Qt::Key_Escape, {}, 27}, Case{Qt::Key_F1, {}, 112},
                         Case{Qt::Key_Delete, {}, 46}, Case{Qt::Key_Left, {}, 37}}) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods);
        EXPECT_EQ(ToKeyCode(e), c.code) << c.key;
    }
    EXPECT_EQ(ToShiftMask(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    EXPECT_EQ(ToShiftMask(Qt::KeypadModifier), 0);
    EXPECT_EQ(ToButtonMask(Qt::LeftButton | Qt::RightButton | Qt::MiddleButton), 7);
    EXPECT_EQ(ToButtonMask(Qt::RightButton), 2);
}

// The physical key's code from what the keyboard map says of it: the layouts and keypad states
// the X11 test does not reach.
TEST(InputCodes, PhysicalKeyCodesFromTheKeyboardMap) {
    struct Case {
        std::uint32_t unshifted; // the key's symbol at its first level
        std::uint32_t own;       // the event's symbol, modifiers applied
        std::uint32_t keycode;   // X keycode
        std::int16_t code;
        const char* what;
    };
    const Case cases[] = {
        {0xFF9C, 0xFFB1, 87, 97, "keypad 1 with Num Lock"},
        {0xFF9C, 0xFF9C, 87, 35, "keypad 1 without Num Lock: End"},
        {0x6C1, 0x6E1, 38, 65, "Cyrillic ef, named by the US key A in its place"},
        {0xDF, 0xDF, 20, 189, "German sharp s, the US minus key's place"},
        {0xFE51, 0xFE51, 21, 187, "a dead key, the US equals key's place"},
        {0x1008FF12, 0x1008FF12, 121, 255, "a key with no code and no US key in its place"},
        {'q', 'Q', 24, 81, "a letter whatever Shift does to it"},
    };
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.keycode, c.own, 0);
        EXPECT_EQ(ToKeyCode(e, c.unshifted), c.code) << c.what;
    }
    // No symbol from the keyboard map (a synthetic event): Qt's key decides.
    const QKeyEvent synthetic(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(ToKeyCode(synthetic, 0), 113);
}

} // namespace
} // namespace drevalo::testing
