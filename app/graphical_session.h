// Whether the window can be shown at all, asked before Qt is started.
#pragma once

#include <string>

namespace drevalo {

// One line for the terminal saying why no window can be shown, or an empty string when Qt may
// go ahead. Qt ends the process (abort, core) inside QApplication's constructor when its
// platform finds no display, so the start asks first. A platform named explicitly
// (QT_QPA_PLATFORM, -platform) is left to Qt. Costs one local connect for Wayland, or one X
// connection set-up (a fraction of a millisecond) when only X is there.
std::string GraphicalSessionProblem(int argc, char** argv);

// The platform Qt is to take where its own choice would be noisy: "xcb" when WAYLAND_DISPLAY
// names a compositor that does not answer and the X display does (Qt tries Wayland first and
// prints two lines before it falls back to X). Null otherwise, and whenever a platform is named.
const char* FallbackPlatform(int argc, char** argv);

} // namespace drevalo
