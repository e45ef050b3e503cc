// Activation tokens through objects of our own on Qt's Wayland connection
// (wayland_activation.h).
#include "desktop/wayland_activation.h"

#include "desktop/wayland_connection.h"
#include "desktop/wayland_keyboard.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QObject>
#include <QWindow>

#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace drevalo::desktop {
namespace {

using Clock = std::chrono::steady_clock;

// The later of two of the compositor's serials, which count up and wrap.
std::optional<std::uint32_t> Later(std::optional<std::uint32_t> a, std::optional<std::uint32_t> b) {
    if (!a || !b) {
        return a ? a : b;
    }
    return static_cast<std::int32_t>(*a - *b) >= 0 ? a : b;
}

// One token asked for: what the compositor answered, if it has.
struct Asked {
    bool done = false;
    std::string token;
};

class Activation {
public:
    static Activation& Instance() {
        static Activation activation;
        return activation;
    }

    Activation(const Activation&) = delete;
    Activation& operator=(const Activation&) = delete;

    void Start() {
        if (started_) {
            return;
        }
        started_ = true;
        display_ = QtWaylandDisplay();
        if (display_ == nullptr) {
            return;
        }
        queue_ = wl_display_create_queue(display_);
        wl_registry* registry = RegistryOnQueue(display_, queue_);
        wl_registry_add_listener(registry, &kRegistryListener, this);
        wl_display_roundtrip_queue(display_, queue_); // the globals: the seat and activation bound
        if (activation_ == nullptr || seat_ == nullptr) {
            return;
        }
        wl_display_roundtrip_queue(display_, queue_); // the seat's capabilities: the pointer
        // The pointer's events are taken each time the main thread goes idle, not left to pile
        // up in our queue.
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                             [this] { wl_display_dispatch_queue_pending(display_, queue_); });
        }
    }

    std::string Token(QWindow* window, std::chrono::milliseconds deadline) {
        if (activation_ == nullptr || seat_ == nullptr) {
            return {};
        }
        // The press that led here came in the same read from the connection as Qt's event for
        // it: it waits in our queue.
        wl_display_dispatch_queue_pending(display_, queue_);
        xdg_activation_token_v1* proxy = xdg_activation_v1_get_activation_token(activation_);
        Asked asked;
        xdg_activation_token_v1_add_listener(proxy, &kTokenListener, &asked);
        if (const std::optional<std::uint32_t> serial =
                Later(pressSerial_, WaylandKeyPressSerial())) {
            xdg_activation_token_v1_set_serial(proxy, *serial, seat_);
        }
        if (wl_surface* surface = Surface(window)) {
            xdg_activation_token_v1_set_surface(proxy, surface);
        }
        const QString appId = QGuiApplication::desktopFileName();
        if (!appId.isEmpty()) {
            xdg_activation_token_v1_set_app_id(proxy, appId.toUtf8().constData());
        }
        xdg_activation_token_v1_commit(proxy);
        Await(asked, Clock::now() + deadline);
        // A `done` that comes later is dropped with the object.
        xdg_activation_token_v1_destroy(proxy);
        wl_display_flush(display_);
        return asked.done ? asked.token : std::string();
    }

private:
    Activation() = default;
    // Left as they are at the program's end: Qt's connection, and our objects with it, may be
    // gone by then.
    ~Activation() = default;

    static wl_surface* Surface(QWindow* window) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (window == nullptr || window->handle() == nullptr || native == nullptr) {
            return nullptr;
        }
        return static_cast<wl_surface*>(
            native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
    }

    // Reads the connection until the compositor has answered or `by` has passed. Qt reads the
    // same connection: libwayland puts what either reads in the queue of the object it is for,
    // so Qt's own events wait in Qt's queue for Qt's next dispatch.
    void Await(const Asked& asked, Clock::time_point by) {
        const int fd = wl_display_get_fd(display_);
        while (!asked.done) {
            if (wl_display_prepare_read_queue(display_, queue_) != 0) {
                wl_display_dispatch_queue_pending(display_, queue_);
                continue;
            }
            wl_display_flush(display_);
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(by - Clock::now()).count();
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
            wl_display_dispatch_queue_pending(display_, queue_);
        }
    }

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t) {
        auto* self = static_cast<Activation*>(data);
        // Version 1 of each has all that is asked: the pointer's buttons, a token.
        if (std::strcmp(interface, wl_seat_interface.name) == 0 && self->seat_ == nullptr) {
            self->seat_ =
                static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
            wl_seat_add_listener(self->seat_, &kSeatListener, self);
        } else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 &&
                   self->activation_ == nullptr) {
            self->activation_ = static_cast<xdg_activation_v1*>(
                wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        }
    }
    static void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

    // Asking a seat that never had a pointer for one is a protocol error, which would end Qt's
    // connection: asked once the seat says it has one.
    static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
        auto* self = static_cast<Activation*>(data);
        if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && self->pointer_ == nullptr) {
            self->pointer_ = wl_seat_get_pointer(seat);
            wl_pointer_add_listener(self->pointer_, &PointerListener(), self);
        }
    }
    static void OnSeatName(void*, wl_seat*, const char*) {}

    // The pointer's place and shape are Qt's.
    static void OnEnter(void*, wl_pointer*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t) {}
    static void OnLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
    static void OnMotion(void*, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
    static void OnButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                         std::uint32_t, std::uint32_t state) {
        if (state == WL_POINTER_BUTTON_STATE_PRESSED) {
            static_cast<Activation*>(data)->pressSerial_ = serial;
        }
    }
    static void OnAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
    // For a version 1 pointer: the compositor sends none of the later events, whose number
    // differs between libwayland's releases.
    static const wl_pointer_listener& PointerListener() {
        static const wl_pointer_listener listener = [] {
            wl_pointer_listener events{};
            events.enter = OnEnter;
            events.leave = OnLeave;
            events.motion = OnMotion;
            events.button = OnButton;
            events.axis = OnAxis;
            return events;
        }();
        return listener;
    }

    static void OnDone(void* data, xdg_activation_token_v1*, const char* token) {
        auto* asked = static_cast<Asked*>(data);
        asked->done = true;
        asked->token = token;
    }

    static constexpr wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemoved};
    static constexpr wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};
    static constexpr xdg_activation_token_v1_listener kTokenListener = {OnDone};

    bool started_ = false;
    wl_display* display_ = nullptr;
    wl_event_queue* queue_ = nullptr;
    wl_seat* seat_ = nullptr; // our own binding of the first seat
    wl_pointer* pointer_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
    std::optional<std::uint32_t> pressSerial_; // of the pointer's last button press
};

} // namespace

void WatchWaylandActivation() {
    Activation::Instance().Start();
}

std::string WaylandActivationToken(QWindow* window, std::chrono::milliseconds deadline) {
    Activation& activation = Activation::Instance();
    activation.Start();
    return activation.Token(window, deadline);
}

} // namespace drevalo::desktop
