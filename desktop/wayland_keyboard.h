#pragma once

// The Wayland compositor's keyboard map, for the symbol a physical key gives at its first level.
// Qt keeps the map it compiles to itself; this keeps a keyboard of its own on Qt's connection,
// to which the compositor sends the same map, its changes and the modifiers (the layout in use)
// as to Qt's, and compiles the map with libxkbcommon. It also notes the serial of the last key
// press, for asking the compositor for an activation token (wayland_activation.h).

#include <cstdint>
#include <optional>

namespace drevalo::desktop {

// Begins hearing of the keyboard map on Qt's Wayland connection. The compositor tells a
// keyboard the modifiers when the client gains the focus, so it is called before the first
// window is shown; nothing comes of it where there is no Wayland connection of Qt's. The first
// answer below begins it too.
void WatchWaylandKeyboard();

// A key event as Qt has it from the compositor.
struct KeyEvent {
    std::uint32_t keycode = 0; // xkb's, the evdev code + 8: Qt's nativeScanCode()
    std::uint32_t time = 0;    // the compositor's, in milliseconds: Qt's timestamp()
    bool pressed = false;
};

// The symbol (an X keysym) the map gives the event's key at its first level in the layout in
// use when the key was pressed or released (Qt's repeats of a held key: when it was pressed);
// for an event the compositor did not send, in the layout in use now. 0 when nothing is
// watched, no map has come, or the map has no such key or no symbol there.
std::uint32_t WaylandUnshiftedKeySym(const KeyEvent& event);

// The compositor's serial of the last key press heard; none when nothing is watched or no key
// has been pressed.
std::optional<std::uint32_t> WaylandKeyPressSerial();

} // namespace drevalo::desktop
