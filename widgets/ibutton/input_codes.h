#pragma once

// Qt's input in the codes the control's notifications carry: the Windows virtual-key code of a
// key, and the Shift and Button masks of the mouse and key notifications.

#include <QtCore/qnamespace.h>

#include <cstdint>

class QKeyEvent;

namespace drevalo {

std::int16_t ToKeyCode(const QKeyEvent& event);            // Windows virtual-key code, 0 when none
std::int16_t ToShiftMask(Qt::KeyboardModifiers modifiers); // 1 Shift, 2 Ctrl, 4 Alt
std::int16_t ToButtonMask(Qt::MouseButtons buttons);       // 1 primary, 2 secondary, 4 middle

} // namespace drevalo
