// How the program ends on X11, beyond a click on its close button.
#pragma once

#include <chrono>

class QWidget;

namespace drevalo::desktop {

// Ends the program, as its close button does, when another client destroys `window` (xdotool
// windowclose, xkill -id): Qt would go on running with no window. The watch is the window's
// own, gone with it. Nothing elsewhere.
void EndWhenDestroyed(QWidget& window);

// Before the program ends: what it put on the clipboard or in the primary selection goes to the
// desktop's clipboard manager, which is given `deadline` to take it. Past that the program gives
// up both, so that Qt's own hand-over, which waits five seconds and then warns, does not run.
// Nothing without X11, without a clipboard manager, or when the program owns neither.
void HandOverClipboard(std::chrono::milliseconds deadline);

// The clipboard manager's time, as long as a clipboard owner's answer is given.
inline constexpr std::chrono::milliseconds kClipboardManagerDeadline{500};

} // namespace drevalo::desktop
