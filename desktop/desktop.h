#pragma once

// The one place the program talks to the desktop: the window, the copy menu and the buttons ask
// it for the pointer, the widget under a point, the system move, the clipboard, a drop's text
// and opening an address, and never call Qt for those themselves. Each caller is handed a Desktop
// when it is made, so a test can hand it another. main() asks the seam too, before Qt starts and at
// the end (graphical_session.h, x11_ending.h).

#include "desktop/selection.h"

#include <QPoint>
#include <QString>
#include <qnamespace.h>

#include <chrono>
#include <cstdint>
#include <optional>

class QDropEvent;
class QKeyEvent;
class QWidget;

namespace drevalo::desktop {

class Desktop {
public:
    virtual ~Desktop() = default;

    // The pointer's position in global (screen) logical coordinates.
    virtual QPoint CursorPos() const = 0;

    // The deepest widget of this program under a global point; null where nothing of ours is
    // there (another program's window, the desktop) or, where the platform cannot tell (Wayland
    // reports no pointer outside our windows), where the pointer has left the widget.
    virtual QWidget* WidgetAt(QPoint global) const = 0;

    // Hands the window to the window manager's own interactive move; called while a button is
    // held (on X11 the primary one). `pressedAt` (global) is where that button went down: the
    // window manager moves the window by the pointer's way from there, so the point grabbed
    // stays under the pointer though the request comes once the pointer has begun to move.
    // From then on the press is the window manager's: the widgets are told it has ended.
    // False when the platform cannot do it (no window manager, offscreen).
    virtual bool StartSystemMove(QWidget* window, QPoint pressedAt) = 0;

    // Whether a drag with this button is handed to the system move at its press. A Wayland
    // compositor moves the window while the button of the last press is held, so a tap moves
    // nothing and no way is lost before the request. Every button's, but on GNOME's mutter, which
    // ends its move only at the release of the primary button or of GNOME's resize button (the
    // middle one, or the right one when so set; a move begun with the other went on after its
    // release), only those two. On X11 the move is asked for once the pointer has moved with
    // the primary button held: asked at a tap's press, the window manager's move left the
    // window on the pointer.
    virtual bool MovesFromPress(Qt::MouseButton button) const = 0;

    // The symbol (an X keysym) that the keyboard map gives the physical key of a key event at its
    // first level in the event's group: what the key types with no modifier held, whatever
    // Shift or Caps Lock did to the event itself. On X11 the server's map; on Wayland the
    // compositor's, which Qt keeps to itself, read through a keyboard of our own on Qt's
    // connection (wayland_keyboard.h). 0 where the event names no key of a keyboard map
    // (synthetic events, platforms other than X11 and Wayland).
    virtual std::uint32_t UnshiftedKeySym(const QKeyEvent& event) const = 0;

    // Empties the clipboard, then puts plain text on it. False when there is no clipboard to
    // take; nothing else is touched either way.
    virtual bool PutClipboardText(const QString& text) = 0;

    // The plain text on the clipboard or in the primary selection, asked of its owner for at
    // most about `deadline` (an owner that never answers must not freeze the window). No value
    // when there is none, no text, or no answer in time; an empty text when the owner gave one.
    virtual std::optional<QString> ClipboardText(Selection which,
                                                 std::chrono::milliseconds deadline) = 0;

    // The text a drop onto one of our widgets brings. From another program's drag it is asked
    // of the drag's source on X11 for at most kPasteDeadline, past Qt, which waits five seconds
    // for each text type it asks (on Wayland the seam's drags are read with that deadline
    // already, wayland_drop_target.h); from a drag of this program, as it is. No value when the
    // drop brings no text or its source gives none in time.
    virtual std::optional<QString> DroppedText(const QDropEvent& event) = 0;

    // Hands the widgets of a top-level window the move, and then the tooltip, that a pointer
    // come to rest over it without moving would otherwise not bring (resting_pointer.h).
    virtual void FollowRestingPointer(QWidget& window) = 0;

    // Keeps the tooltips of a top-level window's widgets touching the window, which a Wayland
    // compositor may ask of a popup (window_tooltips.h).
    virtual void KeepToolTipsOnWindow(QWidget& window) = 0;

    // Whether the desktop has a primary selection (X11 has, Wayland not).
    virtual bool HasPrimarySelection() const = 0;

    // Asks the desktop to open an address with its own handler (the browser for web pages). No
    // shell is involved. On Wayland the handler is handed an activation token, so a browser
    // already running may come to the front. False when the address is not a valid absolute URL
    // or nothing opened it.
    virtual bool OpenAddress(const QString& address) = 0;

protected:
    Desktop() = default;
    Desktop(const Desktop&) = default;
    Desktop& operator=(const Desktop&) = default;
};

// The real desktop, through Qt; made at the first call, once the application exists, it lives
// as long as the program.
Desktop& SystemDesktop();

} // namespace drevalo::desktop
