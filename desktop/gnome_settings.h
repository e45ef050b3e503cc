#pragma once

// GNOME's own settings that change what the desktop seam may ask of GNOME's compositor, read
// through GSettings, as the compositor reads them. GLib's GSettings library is loaded only when
// first asked, on GNOME: everywhere else the program does without it.

#include <optional>

namespace drevalo::desktop {

// Whether GNOME resizes windows with the right button (Alt+right drag) in place of the middle
// one (org.gnome.desktop.wm.preferences resize-with-right-button). GNOME's compositor ends a
// window move at the release of the primary button or of that one alone. No value where
// GSettings or GNOME's schema of it is not installed.
std::optional<bool> GnomeResizesWithRightButton();

} // namespace drevalo::desktop
