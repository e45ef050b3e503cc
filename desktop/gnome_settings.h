#pragma once

// GNOME's own settings that change what the desktop seam may ask of GNOME's compositor, read
// through GSettings, as the compositor reads them. GLib's GSettings library is loaded only when
// first asked, on GNOME: everywhere else the program does without it.

#include <optional>

namespace drevalo::desktop {

// The window manager's settings; the real desktop keeps them once it has asked (desktop.cpp).
class GnomeSettings {
public:
    // Loads GSettings and looks up GNOME's window manager schema, once: the settings are kept,
    // so each answer is read afresh from what GSettings keeps up to date.
    //
    // Never destroyed, hence no public destructor: GSettings subscribes the settings to its
    // backend (dconf, over the session bus), and releasing them at the end would only send the
    // unsubscription as the process ends.
    static GnomeSettings* Load();

    GnomeSettings(const GnomeSettings&) = delete;
    GnomeSettings& operator=(const GnomeSettings&) = delete;

    // Whether GNOME resizes windows with the right button (Alt+right drag) in place of the
    // middle one (org.gnome.desktop.wm.preferences resize-with-right-button). GNOME's compositor
    // ends a window move at the release of the primary button or of that one alone. No value
    // where GSettings or GNOME's schema of it is not installed.
    virtual std::optional<bool> ResizesWithRightButton() const = 0;

protected:
    GnomeSettings() = default;
    ~GnomeSettings() = default;
};

} // namespace drevalo::desktop
