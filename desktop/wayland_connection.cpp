// Qt's Wayland connection and the seam's own objects on it (wayland_connection.h): the
// connection public from Qt 6.5, through the platform's native interface before.
#include "desktop/wayland_connection.h"

#include "desktop/graphical_session.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QObject>
#include <QtGlobal>

#include <wayland-client.h>

#include <poll.h>

#include <cerrno>

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
#include <QtGui/qguiapplication_platform.h>
#else
#include <qpa/qplatformnativeinterface.h>
#endif

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace drevalo::desktop {

// Finds the connection Qt already has and runs a separate event queue on it, with a registry and
// the first seat of its own. The constructor reads the globals in one round trip and the seat's
// capabilities in a second; Offers and Bind then search the list the first one filled. Events
// reach the static handlers, which recover the object from their data pointer, when the queue is
// dispatched: during construction, as the main thread is about to block, through DispatchPending,
// or inside DispatchUntil, where RoundTrip waits.
wl_display* QtWaylandDisplay() {
    if (qGuiApp == nullptr) {
        return nullptr;
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    auto* wayland = qGuiApp->nativeInterface<QNativeInterface::QWaylandApplication>();
    return wayland != nullptr ? wayland->display() : nullptr;
#else
    if (!QtOnWayland()) {
        return nullptr;
    }
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr
               ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display"))
               : nullptr;
#endif
}

WaylandObjects* WaylandObjects::OnQtConnection() {
    wl_display* display = QtWaylandDisplay();
    return display != nullptr ? new WaylandObjects(display) : nullptr;
}

WaylandObjects::WaylandObjects(wl_display* display)
    : display_(display), queue_(wl_display_create_queue(display)) {
    // A proxy made through the wrapper is born on our queue. Moving the display itself would
    // redirect Qt's new objects too, and moving the registry after its creation would leave a gap
    // in which its first events could land in the default queue.
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    registry_ = wl_display_get_registry(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    static constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemoved};
    wl_registry_add_listener(registry_, &kRegistryListener, this);
    wl_display_roundtrip_queue(display_, queue_); // the globals
    if (const Global* seat = Find(wl_seat_interface.name)) {
        seat_ =
            static_cast<wl_seat*>(wl_registry_bind(registry_, seat->name, &wl_seat_interface, 1));
        static constexpr wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};
        wl_seat_add_listener(seat_, &kSeatListener, this);
        // Binding makes the compositor send the capabilities, so capabilities_ is current before
        // anyone registers in OnSeatCapabilities.
        wl_display_roundtrip_queue(display_, queue_); // its capabilities
    }
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                         [this] { DispatchPending(); });
    }
}

const WaylandObjects::Global* WaylandObjects::Find(const char* interface) const {
    const auto found =
        std::find_if(globals_.begin(), globals_.end(),
                     [interface](const Global& global) { return global.interface == interface; });
    // Points into globals_, so it holds only until a dispatch adds or removes a global.
    return found != globals_.end() ? &*found : nullptr;
}

bool WaylandObjects::Offers(const char* interface) const {
    return Find(interface) != nullptr;
}

void* WaylandObjects::Bind(const wl_interface& interface, std::uint32_t version) {
    const Global* found = Find(interface.name);
    if (found == nullptr) {
        return nullptr;
    }
    // Binding above the offered version is a protocol error: asked for 3 where 1 is offered, this
    // binds 1.
    return wl_registry_bind(registry_, found->name, &interface, std::min(version, found->version));
}

void WaylandObjects::OnSeatCapabilities(std::function<void(std::uint32_t)> changed) {
    // Called with 0 where there is no seat.
    changed(capabilities_);
    capabilitiesHeard_.push_back(std::move(changed));
}

void WaylandObjects::DispatchPending() {
    wl_display_dispatch_queue_pending(display_, queue_);
}

void WaylandObjects::DispatchUntil(const bool& done, std::chrono::steady_clock::time_point by) {
    const int fd = wl_display_get_fd(display_);
    while (!done) {
        // Non-zero means our queue still holds events; they are handled first, since one may set
        // `done`. Zero announces a read, which must end in wl_display_read_events or
        // wl_display_cancel_read, or other reading threads would wait on it.
        if (wl_display_prepare_read_queue(display_, queue_) != 0) {
            wl_display_dispatch_queue_pending(display_, queue_);
            continue;
        }
        // Requests are only buffered until flushed; unsent, they would get no answer to wait for.
        wl_display_flush(display_);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              by - std::chrono::steady_clock::now())
                              .count();
        // Whole milliseconds are counted, so 0.6 ms left is 0 and ends the wait.
        if (left <= 0) {
            wl_display_cancel_read(display_);
            return;
        }
        pollfd ready{fd, POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left));
        if (polled > 0) {
            if (wl_display_read_events(display_) != 0) {
                return; // the connection is broken: Qt will say so
            }
        } else {
            wl_display_cancel_read(display_);
            if (polled < 0 && errno != EINTR) {
                return;
            }
        }
        // Reading only sorts events into their queues; our handlers, and so any change to `done`,
        // run here.
        wl_display_dispatch_queue_pending(display_, queue_);
    }
}

bool WaylandObjects::RoundTrip(std::chrono::steady_clock::time_point by) {
    auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue_);
    wl_callback* callback = wl_display_sync(wrapper);
    wl_proxy_wrapper_destroy(wrapper);
    // The listener writes to this local, so the callback is destroyed before returning, answered
    // or not.
    bool done = false;
    static constexpr wl_callback_listener kDone = {
        [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
    wl_callback_add_listener(callback, &kDone, &done);
    DispatchUntil(done, by);
    // An answer that comes later is dropped with the object.
    wl_callback_destroy(callback);
    return done;
}

void WaylandObjects::OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                              std::uint32_t version) {
    static_cast<WaylandObjects*>(data)->globals_.push_back({name, interface, version});
}

void WaylandObjects::OnGlobalRemoved(void* data, wl_registry*, std::uint32_t name) {
    auto& globals = static_cast<WaylandObjects*>(data)->globals_;
    // Matched by number, as several globals may share an interface; objects already bound stay.
    std::erase_if(globals, [name](const Global& global) { return global.name == name; });
}

void WaylandObjects::OnCapabilities(void* data, wl_seat*, std::uint32_t capabilities) {
    auto* self = static_cast<WaylandObjects*>(data);
    self->capabilities_ = capabilities;
    // A callback must not register another here, as growing the vector would invalidate this loop.
    for (const auto& changed : self->capabilitiesHeard_) {
        changed(capabilities);
    }
}

// Fills the listener's slot; a seat bound at version 1 is sent no name.
void WaylandObjects::OnSeatName(void*, wl_seat*, const char*) {}

} // namespace drevalo::desktop
