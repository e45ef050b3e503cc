// Activation tokens through objects of our own on Qt's Wayland connection
// (wayland_activation.h).
#include "desktop/wayland_activation.h"

#include "desktop/wayland_connection.h"
#include "desktop/wayland_keyboard.h"

#include <QGuiApplication>
#include <QWindow>

#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

#include <chrono>
#include <cstdint>
#include <memory>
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

class Activation final : public WaylandActivation {
public:
    Activation(WaylandObjects& wayland, WaylandKeyboard& keyboard) : keyboard_(keyboard) {
        if (wayland.Seat() == nullptr) {
            return;
        }
        // Version 1 of each has all that is asked: the pointer's buttons, a token.
        activation_ = static_cast<xdg_activation_v1*>(wayland.Bind(xdg_activation_v1_interface, 1));
        if (activation_ == nullptr) {
            return;
        }
        wayland_ = &wayland;
        wayland_->OnSeatCapabilities([this](std::uint32_t capabilities) {
            if ((capabilities & WL_SEAT_CAPABILITY_POINTER) != 0 && pointer_ == nullptr) {
                pointer_ = wl_seat_get_pointer(wayland_->Seat());
                wl_pointer_add_listener(pointer_, &PointerListener(), this);
            }
        });
    }

    std::string Token(QWindow* window, std::chrono::milliseconds deadline) override {
        if (wayland_ == nullptr) {
            return {};
        }
        // The press that led here came in the same read from the connection as Qt's event for
        // it: it waits in our queue.
        wayland_->DispatchPending();
        xdg_activation_token_v1* proxy = xdg_activation_v1_get_activation_token(activation_);
        Asked asked;
        xdg_activation_token_v1_add_listener(proxy, &kTokenListener, &asked);
        if (const std::optional<std::uint32_t> serial =
                Later(pressSerial_, keyboard_.KeyPressSerial())) {
            xdg_activation_token_v1_set_serial(proxy, *serial, wayland_->Seat());
        }
        if (wl_surface* surface = Surface(window)) {
            xdg_activation_token_v1_set_surface(proxy, surface);
        }
        const QString appId = QGuiApplication::desktopFileName();
        if (!appId.isEmpty()) {
            xdg_activation_token_v1_set_app_id(proxy, appId.toUtf8().constData());
        }
        xdg_activation_token_v1_commit(proxy);
        wayland_->DispatchUntil(asked.done, Clock::now() + deadline);
        // A `done` that comes later is dropped with the object.
        xdg_activation_token_v1_destroy(proxy);
        wl_display_flush(wayland_->Display());
        return asked.done ? asked.token : std::string();
    }

private:
    static wl_surface* Surface(QWindow* window) {
        QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
        if (window == nullptr || window->handle() == nullptr || native == nullptr) {
            return nullptr;
        }
        return static_cast<wl_surface*>(
            native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
    }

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

    static constexpr xdg_activation_token_v1_listener kTokenListener = {OnDone};

    WaylandKeyboard& keyboard_;         // for the serials of the key presses
    WaylandObjects* wayland_ = nullptr; // set once activation is offered
    wl_pointer* pointer_ = nullptr;
    xdg_activation_v1* activation_ = nullptr;
    std::optional<std::uint32_t> pressSerial_; // of the pointer's last button press
};

} // namespace

std::unique_ptr<WaylandActivation> WaylandActivation::Watch(WaylandObjects& wayland,
                                                            WaylandKeyboard& keyboard) {
    return std::make_unique<Activation>(wayland, keyboard);
}

} // namespace drevalo::desktop
