#pragma once

// The Wayland compositor's keyboard map, for the symbol a physical key gives at its first level.
// Qt keeps the map it compiles to itself; this keeps a keyboard of its own on Qt's connection,
// to which the compositor sends the same map, its changes and the modifiers (the layout in use)
// as to Qt's, and compiles the map with libxkbcommon. It also notes the serial of the last key
// press, for asking the compositor for an activation token (wayland_activation.h), and whether
// the compositor's keyboard focus is on a surface of this program, which it must be for the
// compositor to take the clipboard from it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace drevalo::desktop {

class WaylandObjects;

// A key event as Qt has it from the compositor.
struct KeyEvent {
    std::uint32_t keycode = 0; // xkb's, the evdev code + 8: Qt's nativeScanCode()
    std::uint32_t time = 0;    // the compositor's, in milliseconds: Qt's timestamp()
    bool pressed = false;
};

// A keyboard of our own on Qt's Wayland connection; the real desktop keeps one (desktop.cpp).
class WaylandKeyboard {
public:
    // Begins hearing of the keyboard map on the seam's objects on Qt's connection. The
    // compositor tells a keyboard the modifiers when the client gains the focus, so it is made
    // before the first window is shown; nothing comes of it where the compositor offers no seat.
    static std::unique_ptr<WaylandKeyboard> Watch(WaylandObjects& wayland);

    // The keyboard's Wayland objects are left as they are: at the program's end Qt's
    // connection, and our objects with it, may be gone.
    virtual ~WaylandKeyboard() = default;
    WaylandKeyboard(const WaylandKeyboard&) = delete;
    WaylandKeyboard& operator=(const WaylandKeyboard&) = delete;

    // The symbol (an X keysym) the map gives the event's key at its first level in the layout
    // in use when the key was pressed or released (Qt's repeats of a held key: when it was
    // pressed); for an event the compositor did not send, in the layout in use now. 0 where the
    // compositor offers no seat, when no map has come, or the map has no such key or no symbol
    // there.
    virtual std::uint32_t UnshiftedKeySym(const KeyEvent& event) = 0;

    // The compositor's serial of the last key press heard; none where the compositor offers no
    // seat or no key has been pressed.
    virtual std::optional<std::uint32_t> KeyPressSerial() = 0;

    // Whether the compositor's keyboard focus is on a surface of this program, as last heard:
    // our keyboard hears the same enter and leave as Qt's. True where the compositor offers no
    // keyboard, so that nothing waits for a focus that never comes.
    virtual bool Focused() = 0;

    // Calls `entered` once, as soon as the compositor next gives a surface of this program the
    // keyboard focus (while our queue is dispatched); never where it offers no keyboard.
    virtual void WhenFocused(std::function<void()> entered) = 0;

protected:
    WaylandKeyboard() = default;
};

} // namespace drevalo::desktop
