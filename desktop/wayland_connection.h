#pragma once

// Qt's connection to the Wayland compositor, for the desktop seam's own Wayland objects. They
// live on queues of their own, so Qt's handlers never see them.

struct wl_display;
struct wl_event_queue;
struct wl_registry;

namespace drevalo::desktop {

// The connection Qt shows the windows on; null on any other platform or before the
// application exists.
wl_display* QtWaylandDisplay();

// The compositor's registry on a queue of the caller's: its globals, and what is bound from
// them, are heard of only when the caller dispatches that queue.
wl_registry* RegistryOnQueue(wl_display* display, wl_event_queue* queue);

} // namespace drevalo::desktop
