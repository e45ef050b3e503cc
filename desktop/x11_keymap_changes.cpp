// Keyboard-map changes on X11 handed to Qt at most once a tick (x11_keymap_changes.h).
#include "desktop/x11_keymap_changes.h"

#include "desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace drevalo::desktop {
namespace {

// XKB's events share one code, the kind in their second byte (XKB's protocol).
constexpr std::uint8_t kNewKeyboardNotify = 0;
constexpr std::uint8_t kMapNotify = 1;
// The byte that names the keyboard in each of them.
constexpr std::size_t kDeviceByte = 8;

using Event = std::array<char, 32>;

class Changes final : public X11KeymapChanges, public QAbstractNativeEventFilter {
public:
    Changes(xcb_connection_t* connection, std::uint8_t xkbEvent)
        : connection_(connection), xkbEvent_(xkbEvent) {
        // A window of our own on Qt's connection to send the change to: XKB's events name no
        // window, so Qt takes one sent to any of its connection's windows as the server's.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        window_ = xcb_generate_id(connection);
        xcb_create_window(connection, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_flush(connection);
        tick_.setSingleShot(true);
        tick_.setInterval(kKeymapTick);
        QObject::connect(&tick_, &QTimer::timeout, [this] { HandOn(); });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Changes() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(event);
        const bool sent = (event->response_type & 0x80) != 0;
        const std::uint8_t kind = event->response_type & 0x7F;
        const bool key = kind == XCB_KEY_PRESS || kind == XCB_KEY_RELEASE;
        const bool change =
            kind == xkbEvent_ && (bytes[1] == kMapNotify || bytes[1] == kNewKeyboardNotify);
        if (!key && !change) {
            return false;
        }
        // One of ours coming back: Qt takes it, in the order it was sent.
        if (sent && inFlight_ > 0) {
            --inFlight_;
            return false;
        }
        if (key) {
            // A key must meet the map of every change made before it: a change still held is
            // sent ahead of it, and the key after it, as are the keys that follow until what
            // was sent has come back.
            HandOn();
            if (inFlight_ == 0) {
                return false;
            }
            Send(reinterpret_cast<const xcb_key_press_event_t*>(event)->event, event);
            return true;
        }
        // The server's change: the first after a quiet tick goes to Qt at once, in its place
        // among the keys; those after it within the tick are held back, the last one kept.
        if (!tick_.isActive() && held_.empty() && inFlight_ == 0) {
            tick_.start();
            return false;
        }
        // Each device's changes are told apart (XKB tells of each keyboard, Qt hears the core
        // one's only), so the last is kept for each.
        const auto same = [device = bytes[kDeviceByte]](const Event& held) {
            return static_cast<std::uint8_t>(held[kDeviceByte]) == device;
        };
        auto place = std::find_if(held_.begin(), held_.end(), same);
        if (place == held_.end()) {
            place = held_.insert(held_.end(), Event{});
        }
        std::memcpy(place->data(), event, place->size());
        if (!tick_.isActive()) {
            tick_.start();
        }
        return true;
    }

private:
    // Qt is told of each device's last change held as a map change, which has it read the
    // whole map anew.
    void HandOn() {
        if (held_.empty()) {
            return;
        }
        tick_.start(); // what comes meanwhile waits for the next tick
        for (Event& event : held_) {
            event[1] = static_cast<char>(kMapNotify);
            Send(window_, event.data());
        }
        held_.clear(); // its room kept for the next
    }

    // Sent to Qt's own window, an event comes back on Qt's connection after everything sent
    // before it, with nothing of it changed but the mark of a sent event.
    void Send(xcb_window_t window, const void* event) {
        ++inFlight_;
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       static_cast<const char*>(event));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    std::uint8_t xkbEvent_;
    xcb_window_t window_ = XCB_NONE;
    QTimer tick_;
    std::vector<Event> held_; // the last change held back for the tick, for each device
    int inFlight_ = 0;        // changes and keys sent on to Qt and not yet seen again
};

} // namespace

std::unique_ptr<X11KeymapChanges> X11KeymapChanges::Watch() {
    xcb_connection_t* connection = X11Connection();
    if (connection == nullptr) {
        return nullptr;
    }
    constexpr const char* kXkb = "XKEYBOARD";
    xcb_query_extension_reply_t* xkb = xcb_query_extension_reply(
        connection,
        xcb_query_extension(connection, static_cast<std::uint16_t>(std::strlen(kXkb)), kXkb),
        nullptr);
    const bool present = xkb != nullptr && xkb->present != 0;
    const std::uint8_t first = present ? xkb->first_event : 0;
    std::free(xkb);
    // Without XKB Qt takes the core map's changes, which cost it little.
    if (!present) {
        return nullptr;
    }
    return std::make_unique<Changes>(connection, first);
}

} // namespace drevalo::desktop
