// What a key press is to a text field: a character for the filter, an editing key, or nothing.

#include "ui/key_meaning.h"

#include <QKeyEvent>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace drevalo {
namespace {

// One row of the table: key, mods and text build the event, while kind and code are what MeaningOf
// must return for it. The name becomes the end of the test's name, so it has to be unique and made
// of letters, digits and underscores, as GoogleTest requires.
struct MeaningCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers mods;
    const char16_t* text;
    KeyMeaning::Kind kind;
    // Signed, so a UTF-16 unit above 0x7FFF is held as a negative number: 0xFF11 is 65297 and
    // becomes -239. It is compared only for Character rows; the 0 in the Key and Ignore rows is
    // filler.
    std::int16_t code;
};

class KeyMeaningTest : public ::testing::TestWithParam<MeaningCase> {};

// The event is built by hand and passed straight to MeaningOf, so no widget, focus or event loop
// takes part in the result.
TEST_P(KeyMeaningTest, JudgesLikeTheEditControl) {
    const MeaningCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString::fromUtf16(c.text));
    const KeyMeaning meaning = MeaningOf(event);
    EXPECT_EQ(meaning.kind, c.kind);
    if (c.kind == KeyMeaning::Character) {
        EXPECT_EQ(meaning.code, c.code);
    }
}

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kNone = Qt::NoModifier;
constexpr auto kChar = KeyMeaning::Character;
constexpr auto kKey = KeyMeaning::Key;
constexpr auto kIgnore = KeyMeaning::Ignore;

// Some rows show that neither the text nor the key decides alone. CtrlBackspace and Delete both
// carry u"\x7f", yet one is character 127 and the other an editing key. CtrlXWithoutText carries
// no text and must still give 24, the place of X in the alphabet. Key_5 is a character when plain
// or on the keypad, but is ignored with Alt or Ctrl.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMeaningTest,
    ::testing::Values(MeaningCase{"Digit", Qt::Key_5, kNone, u"5", kChar, 53},
                      MeaningCase{"KeypadDigit", Qt::Key_5, Qt::KeypadModifier, u"5", kChar, 53},
                      MeaningCase{"ShiftedSymbol", Qt::Key_Percent, kShift, u"%", kChar, 37},
                      MeaningCase{"Space", Qt::Key_Space, kNone, u" ", kChar, 32},
                      MeaningCase{"CtrlA", Qt::Key_A, kCtrl, u"\x01", kChar, 1},
                      MeaningCase{"CtrlC", Qt::Key_C, kCtrl, u"\x03", kChar, 3},
                      MeaningCase{"CtrlShiftV", Qt::Key_V, kCtrl | kShift, u"\x16", kChar, 22},
                      MeaningCase{"CtrlXWithoutText", Qt::Key_X, kCtrl, u"", kChar, 24},
                      MeaningCase{"CtrlZ", Qt::Key_Z, kCtrl, u"\x1a", kChar, 26},
                      MeaningCase{"Enter", Qt::Key_Return, kNone, u"\r", kChar, 13},
                      MeaningCase{"KeypadEnter", Qt::Key_Enter, Qt::KeypadModifier, u"\r", kChar,
                                  13},
                      MeaningCase{"Escape", Qt::Key_Escape, kNone, u"\x1b", kChar, 27},
                      MeaningCase{"Backspace", Qt::Key_Backspace, kNone, u"\b", kChar, 8},
                      MeaningCase{"CtrlBackspace", Qt::Key_Backspace, kCtrl, u"\x7f", kChar, 127},
                      MeaningCase{"CjkCharacter", Qt::Key_unknown, kNone, u"中", kChar, 0x4E2D},
                      MeaningCase{"FullWidthDigit", Qt::Key_unknown, kNone, u"１", kChar,
                                  static_cast<std::int16_t>(0xFF11)},
                      MeaningCase{"Delete", Qt::Key_Delete, kNone, u"\x7f", kKey, 0},
                      MeaningCase{"ShiftDelete", Qt::Key_Delete, kShift, u"\x7f", kKey, 0},
                      MeaningCase{"ShiftInsert", Qt::Key_Insert, kShift, u"", kKey, 0},
                      MeaningCase{"CtrlInsert", Qt::Key_Insert, kCtrl, u"", kKey, 0},
                      MeaningCase{"Left", Qt::Key_Left, kNone, u"", kKey, 0},
                      MeaningCase{"ShiftHome", Qt::Key_Home, kShift, u"", kKey, 0},
                      MeaningCase{"End", Qt::Key_End, kNone, u"", kKey, 0},
                      MeaningCase{"AltDigit", Qt::Key_5, kAlt, u"5", kIgnore, 0},
                      MeaningCase{"CtrlDigit", Qt::Key_5, kCtrl, u"5", kIgnore, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace drevalo
