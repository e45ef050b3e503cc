#pragma once

// Activation tokens from the Wayland compositor (xdg-activation), for the program the desktop
// starts to open an address: handed XDG_ACTIVATION_TOKEN, a browser already running may come to
// the front. Qt asks for one itself from 6.5; before, Qt has no way to, so these are asked for
// on Qt's connection with objects of our own (WaylandObjects): xdg_activation_v1 and a pointer,
// the pointer only for the serials of button presses (the compositor grants the activation only
// for the serial of a recent press in the window).

#include <chrono>
#include <string>

class QWindow;

namespace drevalo::desktop {

// Begins hearing of the pointer's presses on Qt's Wayland connection, so it is called before
// the first window is shown; nothing comes of it where there is no Wayland connection of Qt's
// or the compositor offers no activation.
void WatchWaylandActivation();

// A token for the window's last press (of a button or a key), asked of the compositor and
// waited for at most `deadline` (a compositor that never answers must not freeze the window).
// Empty when nothing is watched or no answer came in time.
std::string WaylandActivationToken(QWindow* window, std::chrono::milliseconds deadline);

} // namespace drevalo::desktop
