// The graphical session the window is shown in: whether one can be reached at all and which
// platform Qt is to take, asked before Qt is started, and once it is, whether Qt shows the
// windows through Wayland.
#pragma once

#include <string>

namespace drevalo::desktop {

// One line for the terminal saying why no window can be shown, or an empty string when Qt may
// go ahead. Qt ends the process (abort, core) inside QApplication's constructor when its
// platform finds no display, so the start asks first. A platform named explicitly
// (QT_QPA_PLATFORM, -platform) is left to Qt. Costs one local connect for Wayland, or one X
// connection set-up and a round trip (a fraction of a millisecond) when only X is there.
std::string GraphicalSessionProblem(int argc, char** argv);

// The platform Qt is to take where its own choice would be noisy: "xcb" when WAYLAND_DISPLAY
// names a compositor that does not answer and the X display does (Qt tries Wayland first and
// prints two lines before it falls back to X). Null otherwise, and whenever a platform is named.
const char* FallbackPlatform(int argc, char** argv);

// The value of Xft.dpi in the X resources (the root window's RESOURCE_MANAGER, as xrdb sets
// it) of the display Qt's X platform is to show the windows on, from which Qt takes its scale
// there; empty when it is not set, or Qt is to take Wayland or no display can be reached. Asked
// before Qt is started, on the connection GraphicalSessionProblem opened to that display.
std::string XftDpi(int argc, char** argv);

// Says why the window cannot be shown (one line, as the functions above and main()'s other
// checks give it) on standard error; on Windows, where a program started from Explorer has no
// standard error, in a message box when there is none.
void ShowStartProblem(const std::string& line);

// The address of the accessibility bus named on that display's root window (AT_SPI_BUS), to
// which Qt's X platform connects too; empty when none is, or as for XftDpi. Read by the same
// connection.
std::string XAtSpiBus(int argc, char** argv);

// Whether Qt shows the windows through one of its Wayland platforms (wayland, wayland-egl);
// asked once the application exists, the answer is kept.
bool QtOnWayland();

} // namespace drevalo::desktop
