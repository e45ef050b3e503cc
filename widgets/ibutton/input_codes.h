#pragma once

// Qt's input in the codes the control's notifications carry: the Windows virtual-key code of a
// key, and the Shift and Button masks of the mouse and key notifications.

#include <QtCore/qnamespace.h>

#include <cstdint>

class QKeyEvent;

namespace drevalo {

// The key codes the control itself acts on, and the primary button in a Button mask.
inline constexpr std::int16_t kKeyCodeReturn = 0x0D;
inline constexpr std::int16_t kKeyCodeSpace = 0x20;
inline constexpr std::int16_t kButtonPrimary = 1;

// The Windows virtual-key code of a key from Qt's key alone: the fallback where the event names
// no physical key (synthetic events, platforms without a keyboard map to read); 0 when none.
std::int16_t ToKeyCode(const QKeyEvent& event);
// The code of the physical key: its unshifted symbol from the keyboard map (`unshiftedKeySym`,
// an X keysym) and, for the keypad, the event's own symbol (Num Lock decides there); a key
// whose symbol has no code is named by the US key in its place, and any other by 255, so its
// key down and key up still pair. With no symbol (0): ToKeyCode(event).
std::int16_t ToKeyCode(const QKeyEvent& event, std::uint32_t unshiftedKeySym);
std::int16_t ToShiftMask(Qt::KeyboardModifiers modifiers); // 1 Shift, 2 Ctrl, 4 Alt
std::int16_t ToButtonMask(Qt::MouseButtons buttons);       // kButtonPrimary, 2 secondary, 4 middle

} // namespace drevalo
