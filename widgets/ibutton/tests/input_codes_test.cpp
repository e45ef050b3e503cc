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

} // namespace
} // namespace drevalo::testing
