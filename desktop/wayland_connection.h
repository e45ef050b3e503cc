#pragma once

// Qt's connection to the Wayland compositor, and the desktop seam's own Wayland objects on it.
// Those live on one queue of ours, so Qt's handlers never see them, and ours run only on the
// main thread when the seam dispatches it.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct wl_display;
struct wl_event_queue;
struct wl_interface;
struct wl_registry;
struct wl_seat;

namespace drevalo::desktop {

// The connection Qt shows the windows on; null on any other platform or before the
// application exists.
wl_display* QtWaylandDisplay();

// The seam's queue on Qt's connection, with the compositor's globals read and its first seat
// bound (at version 1: capabilities, and the keyboard and pointer asked of it). What comes for
// its objects is handled each time the main thread goes idle, so nothing piles up, and at
// DispatchPending(). The real desktop makes one and hands it to the parts of the seam that
// keep objects of their own on it (SystemDesktop() in desktop.cpp).
class WaylandObjects {
public:
    // A new one on Qt's connection; null where Qt has no Wayland connection. It is never
    // destroyed, hence no public destructor: at the program's end Qt's connection, and our
    // objects with it, may already be gone.
    static WaylandObjects* OnQtConnection();

    WaylandObjects(const WaylandObjects&) = delete;
    WaylandObjects& operator=(const WaylandObjects&) = delete;

    wl_display* Display() const { return display_; }
    wl_event_queue* Queue() const { return queue_; }
    // Null where the compositor offers no seat.
    wl_seat* Seat() const { return seat_; }

    // Whether the compositor offers a global of this interface (named as in its protocol).
    bool Offers(const char* interface) const;

    // The compositor's first global of `interface`, bound on our queue at `version` or the
    // one offered if lower; null where it offers none.
    void* Bind(const wl_interface& interface, std::uint32_t version);

    // Calls `changed` with the seat's capabilities (WL_SEAT_CAPABILITY_*) now and at each
    // change. Asking a seat for a keyboard or a pointer it does not have is a protocol error,
    // which would end Qt's connection.
    void OnSeatCapabilities(std::function<void(std::uint32_t)> changed);

    void DispatchPending();

    // Reads the connection and dispatches our queue until `done` holds or `by` has passed. Qt
    // reads the same connection: libwayland puts what either reads in the queue of the object
    // it is for, so Qt's own events wait in Qt's queue for Qt's next dispatch.
    void DispatchUntil(const bool& done, std::chrono::steady_clock::time_point by);

    // A round trip on our queue: what the compositor sent our objects in answer to every
    // request made on the connection before (Qt's as well as ours) has been handled once it
    // returns true; false when no answer came by `by`.
    bool RoundTrip(std::chrono::steady_clock::time_point by);

private:
    struct Global {
        std::uint32_t name;
        std::string interface;
        std::uint32_t version;
    };

    explicit WaylandObjects(wl_display* display);
    ~WaylandObjects() = default;

    // The compositor's first global of `interface`; null where it offers none.
    const Global* Find(const char* interface) const;

    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name,
                         const char* interface, std::uint32_t version);
    static void OnGlobalRemoved(void* data, wl_registry* registry, std::uint32_t name);
    static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities);
    static void OnSeatName(void* data, wl_seat* seat, const char* name);

    wl_display* display_;
    wl_event_queue* queue_;
    wl_registry* registry_;
    wl_seat* seat_ = nullptr; // our own binding of the first seat
    std::vector<Global> globals_;
    std::uint32_t capabilities_ = 0;
    std::vector<std::function<void(std::uint32_t)>> capabilitiesHeard_;
};

} // namespace drevalo::desktop
