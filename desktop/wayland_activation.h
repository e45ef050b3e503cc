#pragma once

// Activation tokens from the Wayland compositor (xdg-activation), for the program the desktop
// starts to open an address: handed XDG_ACTIVATION_TOKEN, a browser already running may come to
// the front. Qt asks for one itself from 6.5; before, Qt has no way to, so these are asked for
// on Qt's connection with objects of our own (WaylandObjects): xdg_activation_v1 and a pointer,
// the pointer only for the serials of button presses (the compositor grants the activation only
// for the serial of a recent press in the window).

#include <chrono>
#include <memory>
#include <string>

class QWindow;

namespace drevalo::desktop {

class WaylandKeyboard;
class WaylandObjects;

// Activation of our own on Qt's Wayland connection; the real desktop keeps it (desktop.cpp).
class WaylandActivation {
public:
    // Begins hearing of the pointer's presses on the seam's objects on Qt's connection, so it is
    // made before the first window is shown; nothing comes of it where the compositor offers no
    // seat or no activation. The key presses are the keyboard's, which must outlive it.
    static std::unique_ptr<WaylandActivation> Watch(WaylandObjects& wayland,
                                                    WaylandKeyboard& keyboard);

    // Its Wayland objects are left as they are: at the program's end Qt's connection, and our
    // objects with it, may be gone.
    virtual ~WaylandActivation() = default;
    WaylandActivation(const WaylandActivation&) = delete;
    WaylandActivation& operator=(const WaylandActivation&) = delete;

    // A token for the window's last press (of a button or a key), asked of the compositor and
    // waited for at most `deadline` (a compositor that never answers must not freeze the
    // window). Empty when nothing is watched or no answer came in time.
    virtual std::string Token(QWindow* window, std::chrono::milliseconds deadline) = 0;

protected:
    WaylandActivation() = default;
};

} // namespace drevalo::desktop
