// Qt's keys and mouse buttons in the codes of the control's notifications (input_codes.h).
#include "widgets/ibutton/input_codes.h"

#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <string>

namespace drevalo {
namespace {

// Whether a Qt key gives a code with the keypad modifier, without it, or either way.
enum class Pad : std::uint8_t { Either, Off, On };

struct QtKey {
    int key = 0; // 0: none
    Pad pad = Pad::Either;
};

// Every key code that is not a digit, a letter or a function key, with the Qt keys and the X
// keysyms that give it: the one place the codes are written.
struct CodeRow {
    std::int16_t code;
    std::array<QtKey, 2> qtKeys;
    std::array<std::uint32_t, 5> keySyms; // 0: none
};

constexpr CodeRow kCodes[] = {
    {0x08, {{{Qt::Key_Backspace}}}, {0xFF08}},                                 // BackSpace
    {0x09, {{{Qt::Key_Tab}, {Qt::Key_Backtab}}}, {0xFF09, 0xFE20}},            // Tab, ISO_Left_Tab
    {0x0C, {{{Qt::Key_Clear}}}, {0xFF9D, 0xFF0B}},                             // KP_Begin, Clear
    {kKeyCodeReturn, {{{Qt::Key_Return}, {Qt::Key_Enter}}}, {0xFF0D, 0xFF8D}}, // Return, KP_Enter
    {0x10, {{{Qt::Key_Shift}}}, {0xFFE1, 0xFFE2}},                             // Shift
    {0x11, {{{Qt::Key_Control}}}, {0xFFE3, 0xFFE4}},                           // Control
    {0x12, {{{Qt::Key_Alt}}}, {0xFFE9, 0xFFEA, 0xFFE7, 0xFFE8, 0xFE03}},       // Alt, Meta, AltGr
    {0x13, {{{Qt::Key_Pause}}}, {0xFF13}},                                     // Pause
    {0x14, {{{Qt::Key_CapsLock}}}, {0xFFE5}},                                  // Caps_Lock
    {0x1B, {{{Qt::Key_Escape}}}, {0xFF1B}},                                    // Escape
    {kKeyCodeSpace, {{{Qt::Key_Space}}}, {0x0020}},                            // space
    {0x21, {{{Qt::Key_PageUp}}}, {0xFF55, 0xFF9A}},                            // Prior
    {0x22, {{{Qt::Key_PageDown}}}, {0xFF56, 0xFF9B}},                          // Next
    {0x23, {{{Qt::Key_End}}}, {0xFF57, 0xFF9C}},                               // End
    {0x24, {{{Qt::Key_Home}}}, {0xFF50, 0xFF95}},                              // Home
    {0x25, {{{Qt::Key_Left}}}, {0xFF51, 0xFF96}},                              // Left
    {0x26, {{{Qt::Key_Up}}}, {0xFF52, 0xFF97}},                                // Up
    {0x27, {{{Qt::Key_Right}}}, {0xFF53, 0xFF98}},                             // Right
    {0x28, {{{Qt::Key_Down}}}, {0xFF54, 0xFF99}},                              // Down
    {0x2C, {{{Qt::Key_Print}}}, {0xFF61}},                                     // Print
    {0x2D, {{{Qt::Key_Insert}}}, {0xFF63, 0xFF9E}},                            // Insert
    {0x2E, {{{Qt::Key_Delete}}}, {0xFFFF, 0xFF9F}},                            // Delete
    {0x38, {{{Qt::Key_Asterisk, Pad::Off}}}, {}},      // '*' off the keypad: the US key 8
    {0x5B, {{{Qt::Key_Meta}}}, {0xFFEB}},              // Super_L
    {0x5C, {}, {0xFFEC}},                              // Super_R
    {0x5D, {{{Qt::Key_Menu}}}, {0xFF67}},              // Menu
    {0x6A, {{{Qt::Key_Asterisk, Pad::On}}}, {0xFFAA}}, // KP_Multiply
    {0x6B, {{{Qt::Key_Plus, Pad::On}}}, {0xFFAB}},     // KP_Add
    {0x6C, {}, {0xFFAC}},                              // KP_Separator
    {0x6D, {{{Qt::Key_Minus, Pad::On}}}, {0xFFAD}},    // KP_Subtract
    {0x6E, {{{Qt::Key_Period, Pad::On}}}, {0xFFAE}},   // KP_Decimal
    {0x6F, {{{Qt::Key_Slash, Pad::On}}}, {0xFFAF}},    // KP_Divide
    {0x90, {{{Qt::Key_NumLock}}}, {0xFF7F}},           // Num_Lock
    {0x91, {{{Qt::Key_ScrollLock}}}, {0xFF14}},        // Scroll_Lock
    // The US layout's punctuation keys.
    {0xBA, {{{Qt::Key_Semicolon}}}, {';'}},
    {0xBB, {{{Qt::Key_Equal}, {Qt::Key_Plus, Pad::Off}}}, {'='}},
    {0xBC, {{{Qt::Key_Comma}}}, {','}},
    {0xBD, {{{Qt::Key_Minus, Pad::Off}}}, {'-'}},
    {0xBE, {{{Qt::Key_Period, Pad::Off}}}, {'.'}},
    {0xBF, {{{Qt::Key_Slash, Pad::Off}}}, {'/'}},
    {0xC0, {{{Qt::Key_QuoteLeft}}}, {'`'}},
    {0xDB, {{{Qt::Key_BracketLeft}}}, {'['}},
    {0xDC, {{{Qt::Key_Backslash}}}, {'\\'}},
    {0xDD, {{{Qt::Key_BracketRight}}}, {']'}},
    {0xDE, {{{Qt::Key_Apostrophe}}}, {'\''}},
};

// The key between the left Shift and Z of ISO keyboards, which the US layout lacks.
constexpr std::int16_t kCodeIsoExtraKey = 0xE2;
// The first codes of the runs: digits and capital letters are their own characters.
constexpr std::int16_t kCodeKeypad0 = 0x60;
constexpr std::int16_t kCodeF1 = 0x70;

// The code of an X keysym: its own character for digits and capital letters, else its row.
std::int16_t CodeOfKeySym(std::uint32_t sym) {
    if (sym >= '0' && sym <= '9')
        return std::int16_t(sym);
    if (sym >= 'a' && sym <= 'z')
        return std::int16_t(sym - 'a' + 'A');
    if (sym >= 'A' && sym <= 'Z')
        return std::int16_t(sym);
    if (sym >= 0xFFBE && sym <= 0xFFD5) // F1 to F24
        return std::int16_t(kCodeF1 + (sym - 0xFFBE));
    if (sym >= 0xFFB0 && sym <= 0xFFB9) // keypad digits
        return std::int16_t(kCodeKeypad0 + (sym - 0xFFB0));
    if (sym == 0)
        return 0;
    for (const CodeRow& row : kCodes)
        if (std::find(row.keySyms.begin(), row.keySyms.end(), sym) != row.keySyms.end())
            return row.code;
    return 0;
}

// The code of the US key at an X keycode (the evdev code + 8, as every current X server has it),
// for keys whose symbol on the layout in use has no code: ä, ö, ß, Cyrillic letters.
std::int16_t CodeOfUsKeyAt(std::uint32_t keycode) {
    static constexpr struct {
        std::uint32_t first;
        const char* keySyms; // the US keys' symbols from `first` on
    } kRows[] = {
        {10, "1234567890-="}, {24, "qwertyuiop[]"}, {38, "asdfghjkl;'`"}, {51, "\\zxcvbnm,./"}};
    if (keycode == 94)
        return kCodeIsoExtraKey;
    for (const auto& row : kRows) {
        const std::uint32_t length = std::uint32_t(std::char_traits<char>::length(row.keySyms));
        if (keycode >= row.first && keycode < row.first + length)
            return CodeOfKeySym(static_cast<unsigned char>(row.keySyms[keycode - row.first]));
    }
    return 0;
}

} // namespace

std::int16_t ToShiftMask(Qt::KeyboardModifiers modifiers) {
    std::int16_t m = 0;
    if (modifiers & Qt::ShiftModifier)
        m |= 1;
    if (modifiers & Qt::ControlModifier)
        m |= 2;
    if (modifiers & Qt::AltModifier)
        m |= 4;
    return m;
}

std::int16_t ToButtonMask(Qt::MouseButtons buttons) {
    std::int16_t m = 0;
    if (buttons & Qt::LeftButton)
        m |= kButtonPrimary;
    if (buttons & Qt::RightButton)
        m |= 2;
    if (buttons & Qt::MiddleButton)
        m |= 4;
    return m;
}

std::int16_t ToKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return std::int16_t((keypad ? kCodeKeypad0 : '0') + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::int16_t('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return std::int16_t(kCodeF1 + (key - Qt::Key_F1));
    if (key == 0)
        return 0;
    const Pad pad = keypad ? Pad::On : Pad::Off;
    for (const CodeRow& row : kCodes)
        for (const QtKey& k : row.qtKeys)
            if (k.key == key && (k.pad == Pad::Either || k.pad == pad))
                return row.code;
    return 0;
}

std::int16_t ToKeyCode(const QKeyEvent& event, std::uint32_t unshiftedKeySym) {
    if (unshiftedKeySym == 0)
        return ToKeyCode(event);
    // The keypad's keys are digits or arrows as Num Lock (and Shift) make them: the event's own
    // symbol says which.
    std::uint32_t sym = unshiftedKeySym;
    if (sym >= 0xFF80 && sym <= 0xFFBD && event.nativeVirtualKey() != 0)
        sym = event.nativeVirtualKey();
    if (const std::int16_t code = CodeOfKeySym(sym))
        return code;
    if (const std::int16_t code = CodeOfUsKeyAt(event.nativeScanCode()))
        return code;
    return 0xFF;
}

} // namespace drevalo
