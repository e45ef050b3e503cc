#pragma once

// The design of Form1 as data: the window's own settings and its controls in the order the
// window creates them, each with its place in twips, its place in the focus order, caption,
// tooltip, font and skin strip. Form1 builds itself from this table alone.

#include "core/size_fields.h"
#include "desktop/twips.h"
#include "widgets/ibutton/button_surface.h"
#include "widgets/ibutton/colors.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace drevalo::design {

enum class Kind { Timer, Button, Field, Label };

// What a control does on the window; the wiring goes by this. A label of role Link is the
// link; any other label only shows its caption.
enum class Role { None, Poll, Copy, Clear, Keypad, Minimize, Close, Field, Link };

// The skin strip a button is drawn from.
enum class Strip { None, Digit, Wide, Minimize, Close };

struct Font {
    std::u16string_view face;
    double points;
};

struct Control {
    std::string_view name; // also the widget's objectName
    Kind kind;
    Role role;
    // A button's N of iButtonN (from 1, each once); a field's index in SizeFields, which is
    // also its i of Text1(i) (each field once); 0 otherwise.
    int number;
    desktop::TwipsRect place; // left, top, width, height
    int tab;                  // place in the keyboard focus order; -1: takes no focus
    // UTF-8. The design's Chinese texts are the source strings of Qt's translation, marked
    // in the context of Form1's tr(); the window shows them translated.
    std::string_view caption;
    std::string_view tooltip; // the link's with its address for %1
    Font font;
    Strip strip;
    // For assistive technology, UTF-8 and marked like the texts above: the name (empty: the
    // tooltip) and what the control does (a keypad key's with its digit for %1).
    std::string_view accessibleName;
    std::string_view description;
};

inline constexpr std::u16string_view kCaption = u"Drevalo 2.0";
inline constexpr int kClientWidthTwips = 4800;
inline constexpr int kClientHeightTwips = 3600;
inline constexpr int kPollIntervalMs = 10;

// Every button: the button-text system colour and the plain copy draw mode.
inline constexpr std::uint32_t kButtonForeColor = kColorButtonText;
inline constexpr std::int16_t kButtonDrawMode = kDrawModeCopy;

inline constexpr Font kYaHei105{u"微软雅黑", 10.5};
inline constexpr Font kSong9{u"宋体", 9};
inline constexpr Font kNoFont{u"", 0};

// The window's description, and the FAT32 field's while its value is red (above the limit,
// Fat32Limit, which the window puts in for %1).
inline constexpr std::string_view kDescription =
    QT_TRANSLATE_NOOP("drevalo::Form1", "分区大小计算器");
inline constexpr std::string_view kFat32WarningDescription =
    //: %1 is the FAT32 limit in GB, a whole number.
    QT_TRANSLATE_NOOP("drevalo::Form1", "超过 FAT32 的 %1 GB 上限");

// What a screen reader hears after a keypad key or Clear: the size field's text for %1, or the
// words for an empty field.
inline constexpr std::string_view kSizeAnnouncement =
    //: %1 is the size field's text, digits.
    QT_TRANSLATE_NOOP("drevalo::Form1", "分区大小：%1 GB");
inline constexpr std::string_view kEmptySizeAnnouncement =
    QT_TRANSLATE_NOOP("drevalo::Form1", "分区大小：空");

// clang-format off
inline constexpr auto kForm1Controls = std::to_array<Control>({
    {"Timer1",    Kind::Timer,  Role::Poll,     0, {0, 0, 0, 0},           -1, "",     "",       kNoFont,   Strip::None,
     "", ""},
    {"iButton13", Kind::Button, Role::Copy,    13, {240, 2880, 1050, 525}, 15, QT_TRANSLATE_NOOP("drevalo::Form1", "复制"), QT_TRANSLATE_NOOP("drevalo::Form1", "复制"),   kYaHei105, Strip::Wide,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "打开复制菜单")},
    {"iButton3",  Kind::Button, Role::Keypad,   3, {2880, 840, 525, 525},   5, "1",    "1",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton2",  Kind::Button, Role::Minimize, 2, {3950, 10, 420, 420},    4, "",     QT_TRANSLATE_NOOP("drevalo::Form1", "最小化"), kSong9,    Strip::Minimize,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "最小化窗口")},
    {"iButton1",  Kind::Button, Role::Close,    1, {4370, 10, 420, 420},    3, "",     QT_TRANSLATE_NOOP("drevalo::Form1", "关闭"),   kSong9,    Strip::Close,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "关闭 Drevalo")},
    {"Text1(2)",  Kind::Field,  Role::Field,    2, {960, 2290, 1215, 315},  2, "",     "",       kYaHei105, Strip::None,
     QT_TRANSLATE_NOOP("drevalo::Form1", "NTFS 大小（MB）"), QT_TRANSLATE_NOOP("drevalo::Form1", "NTFS 分区应填写的 MB 数")},
    {"Text1(1)",  Kind::Field,  Role::Field,    1, {960, 1540, 1215, 315},  1, "",     "",       kYaHei105, Strip::None,
     QT_TRANSLATE_NOOP("drevalo::Form1", "FAT32 大小（MB）"), QT_TRANSLATE_NOOP("drevalo::Form1", "FAT32 分区应填写的 MB 数")},
    {"Text1(0)",  Kind::Field,  Role::Field,    0, {960, 880, 1215, 315},   0, "",     "",       kYaHei105, Strip::None,
     QT_TRANSLATE_NOOP("drevalo::Form1", "分区大小（GB）"), QT_TRANSLATE_NOOP("drevalo::Form1", "以整 GB 为单位的分区大小")},
    {"iButton4",  Kind::Button, Role::Keypad,   4, {4080, 1440, 525, 525},  6, "6",    "6",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton5",  Kind::Button, Role::Keypad,   5, {3480, 1440, 525, 525},  7, "5",    "5",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton6",  Kind::Button, Role::Keypad,   6, {2880, 1440, 525, 525},  8, "4",    "4",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton7",  Kind::Button, Role::Keypad,   7, {4080, 840, 525, 525},   9, "3",    "3",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton8",  Kind::Button, Role::Keypad,   8, {3480, 840, 525, 525},  10, "2",    "2",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton9",  Kind::Button, Role::Keypad,   9, {2880, 2040, 525, 525}, 11, "7",    "7",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton10", Kind::Button, Role::Keypad,  10, {3480, 2040, 525, 525}, 12, "8",    "8",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton11", Kind::Button, Role::Keypad,  11, {4080, 2040, 525, 525}, 13, "9",    "9",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton12", Kind::Button, Role::Keypad,  12, {3480, 2640, 525, 525}, 14, "0",    "0",      kSong9,    Strip::Digit,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "输入数字 %1")},
    {"iButton14", Kind::Button, Role::Clear,   14, {1560, 2880, 1050, 525}, 16, QT_TRANSLATE_NOOP("drevalo::Form1", "清空"), QT_TRANSLATE_NOOP("drevalo::Form1", "清空"),   kYaHei105, Strip::Wide,
     "", QT_TRANSLATE_NOOP("drevalo::Form1", "清空所有数值")},
    // The tooltip: "访问", the address, a full-width question mark. Named as the link line
    // the background paints, described by the address.
    {"Label1",    Kind::Label,  Role::Link,     0, {2880, 3300, 1695, 255}, 17, "",     QT_TRANSLATE_NOOP("drevalo::Form1", "访问%1？"), kNoFont,   Strip::None,
     "", ""},
});
// clang-format on

// One more than the highest button number: the size of a list of the buttons by number.
inline constexpr int kButtonSlots = [] {
    int highest = 0;
    for (const Control& control : kForm1Controls) {
        if (control.kind == Kind::Button && control.number > highest) {
            highest = control.number;
        }
    }
    return highest + 1;
}();

// What the window relies on the table for, checked as it compiles.

// How many controls of the kind carry the number (a button's N, a field's index).
constexpr int ControlsNumbered(Kind kind, int number) {
    return static_cast<int>(
        std::count_if(kForm1Controls.begin(), kForm1Controls.end(), [&](const Control& control) {
            return control.kind == kind && control.number == number;
        }));
}

static_assert(std::all_of(kForm1Controls.begin(), kForm1Controls.end(),
                          [](const Control& control) {
                              return control.kind != Kind::Button ||
                                     (control.number >= 1 &&
                                      ControlsNumbered(Kind::Button, control.number) == 1);
                          }),
              "design::kForm1Controls: a button number below 1, or twice");

// None extra: every Field control shows a field of SizeFields, its number the field's index.
static_assert(std::all_of(kForm1Controls.begin(), kForm1Controls.end(),
                          [](const Control& control) {
                              return control.kind != Kind::Field ||
                                     (control.role == Role::Field && control.number >= 0 &&
                                      control.number < SizeFields::kFieldCount);
                          }),
              "design::kForm1Controls: a Field control whose number is no field of SizeFields "
              "(0 to kFieldCount - 1), or whose role is not Field");

// None missing, none twice: each field of SizeFields is shown by one Field control.
template <int Index> constexpr bool FieldShownOnce() {
    static_assert(ControlsNumbered(Kind::Field, Index) == 1,
                  "design::kForm1Controls: a field of SizeFields is shown by no Field control, "
                  "or by two (FieldShownOnce<Index> names it)");
    return true;
}
template <int... Indexes>
constexpr bool EachFieldShownOnce(std::integer_sequence<int, Indexes...>) {
    return (FieldShownOnce<Indexes>() && ...);
}
static_assert(EachFieldShownOnce(std::make_integer_sequence<int, SizeFields::kFieldCount>()));

static_assert(std::count_if(kForm1Controls.begin(), kForm1Controls.end(),
                            [](const Control& control) {
                                return control.kind == Kind::Label && control.role == Role::Link;
                            }) == 1,
              "design::kForm1Controls: not exactly one link");

} // namespace drevalo::design
