#pragma once

// Reading the Wayland clipboard and primary selection with a deadline. Qt's own Wayland
// clipboard waits a second for each type it asks and as long as an owner goes on sending, with
// nothing painted or handled meanwhile. This keeps a data device and a primary selection device
// of its own on Qt's connection to the compositor and reads the owner's pipe until the deadline.
//
// GNOME's compositor gives the clipboard's offers, and the drags over a window, to one data
// device of a client only, its newest: from then on Qt's own hears nothing, so the drags over our
// window are taken here too, and handed to the window as Qt's drag events
// (wayland_drop_target.h). Where Qt's device hears them as well, they are left to Qt. Where
// every device hears the clipboard (wlroots' compositors), each offered type is a message to
// each device, and thousands of types sent twice overflow the connection (the compositor ends
// it): there the devices are made for a read only, and the compositor hands a new one the
// selection at once.

#include "desktop/selection.h"

#include <QString>

#include <chrono>
#include <optional>

namespace drevalo::desktop {

class WaylandObjects;

// A reader with devices of its own on Qt's Wayland connection; the real desktop keeps one
// (desktop.cpp).
class WaylandSelectionReader {
public:
    // Begins hearing of the clipboard, the primary selection and the drags on the seam's
    // objects on Qt's connection. A compositor tells a client of the selections while it has
    // the keyboard focus, from a focus gained after this, so it is made before the first window
    // is shown. Null where the compositor offers no seat or no data device manager; the primary
    // selection is read only where it has one too.
    //
    // Never destroyed, hence no public destructor: at the program's end Qt's connection, and
    // the devices and offers on it, may be gone already, and destroying them is a request on
    // that connection.
    static WaylandSelectionReader* Watch(WaylandObjects& wayland);

    WaylandSelectionReader(const WaylandSelectionReader&) = delete;
    WaylandSelectionReader& operator=(const WaylandSelectionReader&) = delete;

    // The plain text the owner of a selection gives (text/plain;charset=utf-8, UTF8_STRING,
    // text/plain or STRING, the first it offers), read for at most `deadline` in all. Empty (no
    // value) when that selection is not watched, there is no owner, it offers no text, or it
    // has not sent its whole text and closed the pipe by the deadline. At most
    // kSelectionByteLimit bytes are read, cut before a character they would split. An owner
    // that let a deadline pass is given kUnansweredOwnerDeadline on its next requests, until
    // the selection is taken anew.
    virtual std::optional<QString> Read(Selection which, std::chrono::milliseconds deadline) = 0;

protected:
    WaylandSelectionReader() = default;
    ~WaylandSelectionReader() = default;
};

} // namespace drevalo::desktop
