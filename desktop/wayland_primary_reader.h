#pragma once

// Reading the Wayland primary selection with a deadline. Qt's own Wayland clipboard waits a
// second for each type it asks and as long as an owner goes on sending, with nothing painted or
// handled meanwhile. This keeps a primary selection device of its own on Qt's connection to the
// compositor and reads the owner's pipe until the deadline.
//
// The clipboard has no such reader: GNOME's compositor gives the clipboard's offers, and the
// drags over a window, to one data device of a client only, the newest, so a device of ours
// would leave Qt's clipboard knowing nothing and the fields taking no drop. The primary
// selection it gives to every device.

#include <QString>

#include <chrono>
#include <optional>

namespace drevalo::desktop {

// Begins hearing of the primary selection on Qt's Wayland connection. A compositor tells a
// client of it while the client has the keyboard focus, from a focus gained after this, so it
// is called before the first window is shown. False where there is no Wayland connection of
// Qt's or the compositor has no primary selection.
bool WatchWaylandPrimarySelection();

// The plain text the owner of the primary selection gives (text/plain;charset=utf-8,
// UTF8_STRING, text/plain or STRING, the first it offers), read for at most `deadline` in all.
// Empty (no value) when nothing is watched, there is no owner, it offers no text, or it has not
// sent its whole text and closed the pipe by the deadline. At most kSelectionByteLimit bytes
// are read, cut before a character they would split. An owner that let a deadline pass is given
// kUnansweredOwnerDeadline on its next requests, until the selection is taken anew.
std::optional<QString> ReadWaylandPrimarySelection(std::chrono::milliseconds deadline);

} // namespace drevalo::desktop
