// How the program ends, beyond a click on its close button: on X11 when its window is destroyed
// from outside and with the clipboard's hand-over, and, on every platform, at a signal asking it
// to end.
#pragma once

#include <chrono>

class QWidget;

namespace drevalo::desktop {

// Ends the program, as its close button does, when another client destroys `window` (xdotool
// windowclose, xkill -id): Qt would go on running with no window. The watch is the window's
// own, gone with it or with the event loop: a close through the window manager has Qt destroy
// the window itself, and the hand-over that follows must not be cut short by it. Nothing
// elsewhere.
void EndWhenDestroyed(QWidget& window);

// From here on, the first SIGTERM, SIGHUP or SIGINT (a logout, a closed terminal, Ctrl+C) ends
// the event loop as the close button does, so that the clipboard is handed over; the handler
// only writes the signal into a pipe that the event loop reads. Each signal then has its default
// disposition back, so a second one ends the program at once. A signal ignored at the start
// (nohup, a background job) stays ignored; SIGQUIT keeps its core dump.
void CloseOnSignals();

// After the hand-over: when one of those signals closed the program, or came during its close,
// it ends the process by that signal, so that whoever waits for it sees what the signal alone
// would have given. Nothing otherwise.
void EndAsClosingSignal();

// Before the program ends: what it put on the clipboard or in the primary selection goes to the
// desktop's clipboard manager, which is given `deadline` to take it. Past that the program gives
// up both, so that Qt's own hand-over, which waits five seconds and then warns, does not run.
// Nothing without X11, without a clipboard manager, or when the program owns neither.
void HandOverClipboard(std::chrono::milliseconds deadline);

// The clipboard manager's time, as long as a clipboard owner's answer is given.
inline constexpr std::chrono::milliseconds kClipboardManagerDeadline{500};

} // namespace drevalo::desktop
