#include "widgets/ibutton/input_codes.h"

#include <QKeyEvent>

#include <string>

namespace drevalo {
namespace {

// The codes of X keysyms whose code is not their own character.
std::int16_t CodeOfKeySym(std::uint32_t sym) {
    if (sym >= '0' && sym <= '9')
        return std::int16_t(sym);
    if (sym >= 'a' && sym <= 'z')
        return std::int16_t(sym - 'a' + 'A');
    if (sym >= 'A' && sym <= 'Z')
        return std::int16_t(sym);
    if (sym >= 0xFFBE && sym <= 0xFFD5) // F1 to F24
        return std::int16_t(0x70 + (sym - 0xFFBE));
    if (sym >= 0xFFB0 && sym <= 0xFFB9) // keypad digits
        return std::int16_t(0x60 + (sym - 0xFFB0));
    switch (sym) {
    case 0xFF08:
        return 0x08; // BackSpace
    case 0xFF09:
    case 0xFE20:
        return 0x09; // Tab, ISO_Left_Tab
    case 0xFF0D:
    case 0xFF8D:
        return 0x0D; // Return, KP_Enter
    case 0xFF13:
        return 0x13; // Pause
    case 0xFF1B:
        return 0x1B; // Escape
    case 0x0020:
        return 0x20; // space
    case 0xFF55:
    case 0xFF9A:
        return 0x21; // Prior
    case 0xFF56:
    case 0xFF9B:
        return 0x22; // Next
    case 0xFF57:
    case 0xFF9C:
        return 0x23; // End
    case 0xFF50:
    case 0xFF95:
        return 0x24; // Home
    case 0xFF51:
    case 0xFF96:
        return 0x25; // Left
    case 0xFF52:
    case 0xFF97:
        return 0x26; // Up
    case 0xFF53:
    case 0xFF98:
        return 0x27; // Right
    case 0xFF54:
    case 0xFF99:
        return 0x28; // Down
    case 0xFF9D:
    case 0xFF0B:
        return 0x0C; // KP_Begin, Clear
    case 0xFF61:
        return 0x2C; // Print
    case 0xFF63:
    case 0xFF9E:
        return 0x2D; // Insert
    case 0xFFFF:
    case 0xFF9F:
        return 0x2E; // Delete
    case 0xFFE1:
    case 0xFFE2:
        return 0x10; // Shift
    case 0xFFE3:
    case 0xFFE4:
        return 0x11; // Control
    case 0xFFE9:
    case 0xFFEA:
    case 0xFFE7:
    case 0xFFE8:
    case 0xFE03:
        return 0x12; // Alt, AltGr
    case 0xFFE5:
        return 0x14; // Caps_Lock
    case 0xFFEB:
        return 0x5B; // Super_L
    case 0xFFEC:
        return 0x5C; // Super_R
    case 0xFF67:
        return 0x5D; // Menu
    case 0xFFAA:
        return 0x6A; // KP_Multiply
    case 0xFFAB:
        return 0x6B; // KP_Add
    case 0xFFAC:
        return 0x6C; // KP_Separator
    case 0xFFAD:
        return 0x6D; // KP_Subtract
    case 0xFFAE:
        return 0x6E; // KP_Decimal
    case 0xFFAF:
        return 0x6F; // KP_Divide
    case 0xFF7F:
        return 0x90; // Num_Lock
    case 0xFF14:
        return 0x91; // Scroll_Lock
    // The US layout's punctuation keys.
    case ';':
        return 0xBA;
    case '=':
        return 0xBB;
    case ',':
        return 0xBC;
    case '-':
        return 0xBD;
    case '.':
        return 0xBE;
    case '/':
        return 0xBF;
    case '`':
        return 0xC0;
    case '[':
        return 0xDB;
    case '\\':
        return 0xDC;
    case ']':
        return 0xDD;
    case '\'':
        return 0xDE;
    default:
        return 0;
    }
}

// The code of the US key at an X keycode (the evdev code + 8, as every current X server has it),
// for keys whose symbol on the layout in use has no code: ä, ö, ß, Cyrillic letters.
std::int16_t CodeOfUsKeyAt(std::uint32_t keycode) {
    static constexpr struct {
        std::uint32_t first;
        const char* codes; // the US keys from `first` on
    } kRows[] = {{10, "1234567890\xBD\xBB"},
                 {24, "QWERTYUIOP\xDB\xDD"},
                 {38, "ASDFGHJKL\xBA\xDE\xC0"},
                 {51, "\xDCZXCVBNM\xBC\xBE\xBF"},
                 {94, "\xE2"}};
    for (const auto& row : kRows) {
        const std::uint32_t length = std::uint32_t(std::char_traits<char>::length(row.codes));
        if (keycode >= row.first && keycode < row.first + length)
            return std::int16_t(static_cast<unsigned char>(row.codes[keycode - row.first]));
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
        m |= 1;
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
        return std::int16_t((keypad ? 0x60 : 0x30) + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return std::int16_t(0x41 + (key - Qt::Key_A));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return std::int16_t(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Clear:
        return 0x0C;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Shift:
        return 0x10;
    case Qt::Key_Control:
        return 0x11;
    case Qt::Key_Alt:
        return 0x12;
    case Qt::Key_Pause:
        return 0x13;
    case Qt::Key_CapsLock:
        return 0x14;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Print:
        return 0x2C;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Meta:
        return 0x5B;
    case Qt::Key_Menu:
        return 0x5D;
    case Qt::Key_Asterisk:
        return keypad ? 0x6A : 0x38;
    case Qt::Key_Plus:
        return keypad ? 0x6B : 0xBB;
    case Qt::Key_Minus:
        return keypad ? 0x6D : 0xBD;
    case Qt::Key_Period:
        return keypad ? 0x6E : 0xBE;
    case Qt::Key_Slash:
        return keypad ? 0x6F : 0xBF;
    case Qt::Key_Comma:
        return 0xBC;
    case Qt::Key_NumLock:
        return 0x90;
    case Qt::Key_ScrollLock:
        return 0x91;
    case Qt::Key_Semicolon:
        return 0xBA;
    case Qt::Key_Equal:
        return 0xBB;
    case Qt::Key_QuoteLeft:
        return 0xC0;
    case Qt::Key_BracketLeft:
        return 0xDB;
    case Qt::Key_Backslash:
        return 0xDC;
    case Qt::Key_BracketRight:
        return 0xDD;
    case Qt::Key_Apostrophe:
        return 0xDE;
    default:
        return 0;
    }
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
