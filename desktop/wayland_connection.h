#pragma once

// Qt's connection to the Wayland compositor, for the desktop seam's own Wayland objects. They
// live on queues of their own, so Qt's handlers never see them.

struct wl_display;

namespace drevalo::desktop {

// The connection Qt shows the windows on; null on any other platform or before the
// application exists.
wl_display* QtWaylandDisplay();

} // namespace drevalo::desktop
