// A clipboard owner for the tests of the selection read on Wayland, a client of the compositor
// named by WAYLAND_DISPLAY. Taking a selection needs the keyboard focus: it shows a small window
// of its own (64x64, transparent, taking no pointer input), takes the clipboard and the primary
// selection once the window has the focus, closes the window again, and says "owner ready" on
// standard output. Its sources offer text/plain;charset=utf-8, UTF8_STRING and text/plain (or
// the one type --offer names; with --types N, N made-up types besides on the clipboard). It notes
// each request
// ("request clipboard text/plain") and answers it as the mode says:
//
//   wayland_clipboard_owner hung                  never writes, keeps the pipe open
//   wayland_clipboard_owner text DATA             writes DATA and closes the pipe; in DATA, \xHH
//                                                 stands for the byte HH (NUL, bytes that are
//                                                 not UTF-8)
//   wayland_clipboard_owner trickle MS DATA       DATA one byte every MS ms, then closes
//   wayland_clipboard_owner big SIZE              SIZE sevens
//   wayland_clipboard_owner late FIRST LATER DATA DATA, the first answer FIRST ms late, the
//                                                 others LATER
//   wayland_clipboard_owner clear                 no owner: empties both selections, says
//                                                 "cleared" and ends
//   wayland_clipboard_owner retake DATA           no answer to the first request; 700 ms after
//                                                 it, it takes both selections again
//                                                 ("retaken"), then answers DATA 250 ms after
//                                                 each request
//
// "First" is the first request after "owner ready": what comes while it takes the selections is
// the compositor's own (mutter keeps a copy of each new clipboard text). It notes "answered"
// after each answer it has written whole, and "lost clipboard" or "lost primary" when another
// client takes a selection; it ends once it has lost both.
#include "owner_bytes.h"

#include <primary-selection-unstable-v1-client-protocol.h>
#include <wayland-client.h>
#include <xdg-shell-client-protocol.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kSize = 64;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "wayland_clipboard_owner: %s\n", why);
    std::exit(1);
}

// One request's pipe and what is still to be written to it.
struct Answer {
    int fd = -1;
    std::string data;
    std::size_t written = 0;
    Clock::time_point due;    // when the next write may happen
    milliseconds interval{0}; // 0: all at once; else one byte, then wait this long
    bool never = false;       // kept open, nothing written
};

struct Owner {
    // What to answer.
    std::string mode;
    std::string data;
    milliseconds first{0};
    milliseconds later{0};
    milliseconds interval{0};
    std::vector<std::string> types;
    std::size_t textTypes = 0; // the first of types; the rest made up (--types)
    long requests = 0;
    Clock::time_point retakeAt = Clock::time_point::max();

    // The globals.
    wl_display* display = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_data_device_manager* dataManager = nullptr;
    zwp_primary_selection_device_manager_v1* primaryManager = nullptr;

    wl_keyboard* keyboard = nullptr;
    wl_data_device* dataDevice = nullptr;
    zwp_primary_selection_device_v1* primaryDevice = nullptr;
    wl_data_source* dataSource = nullptr;
    zwp_primary_selection_source_v1* primarySource = nullptr;
    wl_data_offer* dataOffer = nullptr;
    zwp_primary_selection_offer_v1* primaryOffer = nullptr;

    // The window that gets the focus.
    wl_surface* surface = nullptr;
    xdg_surface* shellSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    wl_buffer* buffer = nullptr;
    bool configured = false;
    bool focused = false;
    std::uint32_t focusSerial = 0;

    // Set by the compositor's selection events while the selections are being taken.
    bool taking = false;
    bool heldClipboard = false;
    bool heldPrimary = false;
    int owned = 0;

    std::vector<Answer> answers;
};

Owner owner;

// --- Listeners: libwayland calls one for every event of the versions bound.

void ShellPing(void*, xdg_wm_base* shell, std::uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}
const xdg_wm_base_listener kShellListener = {ShellPing};

void SurfaceConfigure(void*, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    owner.configured = true;
}
const xdg_surface_listener kSurfaceListener = {SurfaceConfigure};

void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
void ToplevelClose(void*, xdg_toplevel*) {}
void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose, ToplevelBounds,
                                                 ToplevelCapabilities};

void KeyboardKeymap(void*, wl_keyboard*, std::uint32_t, int fd, std::uint32_t) {
    close(fd);
}
void KeyboardEnter(void*, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
    if (surface != nullptr && surface == owner.surface) {
        owner.focused = true;
        owner.focusSerial = serial;
    }
}
void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
void KeyboardKey(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}
void KeyboardModifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t,
                       std::uint32_t, std::uint32_t) {}
void KeyboardRepeat(void*, wl_keyboard*, std::int32_t, std::int32_t) {}
const wl_keyboard_listener kKeyboardListener = {KeyboardKeymap, KeyboardEnter,     KeyboardLeave,
                                                KeyboardKey,    KeyboardModifiers, KeyboardRepeat};

void SeatCapabilities(void*, wl_seat* seat, std::uint32_t capabilities) {
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && owner.keyboard == nullptr) {
        owner.keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(owner.keyboard, &kKeyboardListener, nullptr);
    }
}
void SeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

void NoteRequest(const char* selection, const char* type, int fd) {
    std::printf("request %s %s\n", selection, type);
    std::fflush(stdout);
    // What comes while the selections are being taken is the compositor's own.
    if (!owner.taking) {
        ++owner.requests;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    Answer answer;
    answer.fd = fd;
    answer.data = owner.data;
    answer.interval = owner.interval;
    milliseconds delay = owner.later;
    if (owner.mode == "hung") {
        answer.never = true;
    } else if (owner.mode == "retake" && owner.requests == 1 && !owner.taking) {
        answer.never = true;
        owner.retakeAt = Clock::now() + milliseconds(700);
    } else if (owner.mode == "late" && owner.requests == 1 && !owner.taking) {
        delay = owner.first;
    }
    answer.due = Clock::now() + delay;
    owner.answers.push_back(answer);
}

void Lost(const char* selection) {
    Say(std::string("lost ") + selection);
    --owner.owned;
}

void DataSourceTarget(void*, wl_data_source*, const char*) {}
void DataSourceSend(void*, wl_data_source*, const char* type, int fd) {
    NoteRequest("clipboard", type, fd);
}
void DataSourceCancelled(void*, wl_data_source* source) {
    if (source == owner.dataSource) {
        owner.dataSource = nullptr;
        Lost("clipboard");
    }
    wl_data_source_destroy(source);
}
void DataSourceDropPerformed(void*, wl_data_source*) {}
void DataSourceFinished(void*, wl_data_source*) {}
void DataSourceAction(void*, wl_data_source*, std::uint32_t) {}
const wl_data_source_listener kDataSourceListener = {DataSourceTarget,    DataSourceSend,
                                                     DataSourceCancelled, DataSourceDropPerformed,
                                                     DataSourceFinished,  DataSourceAction};

void PrimarySourceSend(void*, zwp_primary_selection_source_v1*, const char* type, int fd) {
    NoteRequest("primary", type, fd);
}
void PrimarySourceCancelled(void*, zwp_primary_selection_source_v1* source) {
    if (source == owner.primarySource) {
        owner.primarySource = nullptr;
        Lost("primary");
    }
    zwp_primary_selection_source_v1_destroy(source);
}
const zwp_primary_selection_source_v1_listener kPrimarySourceListener = {PrimarySourceSend,
                                                                         PrimarySourceCancelled};

// The compositor tells the focused client of each new selection, its own too: one that arrives
// while the selections are being taken says the compositor took the request.
void DataDeviceOffer(void*, wl_data_device*, wl_data_offer*) {}
void DataDeviceEnter(void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                     wl_data_offer* offer) {
    if (offer != nullptr) {
        wl_data_offer_destroy(offer);
    }
}
void DataDeviceLeave(void*, wl_data_device*) {}
void DataDeviceMotion(void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {}
void DataDeviceDrop(void*, wl_data_device*) {}
void DataDeviceSelection(void*, wl_data_device*, wl_data_offer* offer) {
    if (owner.dataOffer != nullptr) {
        wl_data_offer_destroy(owner.dataOffer);
    }
    owner.dataOffer = offer;
    if (owner.taking && offer != nullptr) {
        owner.heldClipboard = true;
    }
}
const wl_data_device_listener kDataDeviceListener = {DataDeviceOffer, DataDeviceEnter,
                                                     DataDeviceLeave, DataDeviceMotion,
                                                     DataDeviceDrop,  DataDeviceSelection};

void PrimaryDeviceOffer(void*, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1*) {}
void PrimaryDeviceSelection(void*, zwp_primary_selection_device_v1*,
                            zwp_primary_selection_offer_v1* offer) {
    if (owner.primaryOffer != nullptr) {
        zwp_primary_selection_offer_v1_destroy(owner.primaryOffer);
    }
    owner.primaryOffer = offer;
    if (owner.taking && offer != nullptr) {
        owner.heldPrimary = true;
    }
}
const zwp_primary_selection_device_v1_listener kPrimaryDeviceListener = {PrimaryDeviceOffer,
                                                                         PrimaryDeviceSelection};

void Global(void*, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version) {
    const auto bind = [&](const wl_interface* type, std::uint32_t most) {
        return wl_registry_bind(registry, name, type, std::min(version, most));
    };
    if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
        owner.compositor = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        owner.shm = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && owner.seat == nullptr) {
        owner.seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        wl_seat_add_listener(owner.seat, &kSeatListener, nullptr);
    } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
        owner.shell = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
        xdg_wm_base_add_listener(owner.shell, &kShellListener, nullptr);
    } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0) {
        owner.dataManager =
            static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
    } else if (std::strcmp(interface, zwp_primary_selection_device_manager_v1_interface.name) ==
               0) {
        owner.primaryManager = static_cast<zwp_primary_selection_device_manager_v1*>(
            bind(&zwp_primary_selection_device_manager_v1_interface, 1));
    }
}
void GlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

// --- The window.

wl_buffer* TransparentBuffer() {
    const int stride = kSize * 4;
    const int bytes = stride * kSize;
    const int fd = memfd_create("wayland_clipboard_owner", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, bytes) != 0) {
        Fail("no shared memory for the window");
    }
    // A new memfd reads as zeros: every pixel transparent.
    wl_shm_pool* pool = wl_shm_create_pool(owner.shm, fd, bytes);
    wl_buffer* buffer =
        wl_shm_pool_create_buffer(pool, 0, kSize, kSize, stride, WL_SHM_FORMAT_ARGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

// Handles the compositor's events, waiting for them up to `timeout` ms (-1: without limit),
// and for one of `more` (whose results poll sets) if any is given.
void Dispatch(int timeout, std::vector<pollfd> more = {}) {
    more.insert(more.begin(), pollfd{wl_display_get_fd(owner.display), POLLIN, 0});
    while (wl_display_prepare_read(owner.display) != 0) {
        wl_display_dispatch_pending(owner.display);
    }
    wl_display_flush(owner.display);
    if (poll(more.data(), more.size(), timeout) < 0 && errno != EINTR) {
        wl_display_cancel_read(owner.display);
        Fail("poll failed");
    }
    if ((more[0].revents & POLLIN) != 0) {
        if (wl_display_read_events(owner.display) < 0) {
            Fail("the compositor closed the connection");
        }
    } else {
        wl_display_cancel_read(owner.display);
    }
    if (wl_display_dispatch_pending(owner.display) < 0) {
        Fail("the compositor closed the connection");
    }
}

void WaitFor(const bool& condition, const char* what) {
    const auto end = Clock::now() + milliseconds(10000);
    while (!condition) {
        const auto left = std::chrono::ceil<milliseconds>(end - Clock::now()).count();
        if (left <= 0) {
            Fail(what);
        }
        Dispatch(static_cast<int>(left));
    }
}

void ShowWindow() {
    owner.surface = wl_compositor_create_surface(owner.compositor);
    // Clicks go through it to what is beneath.
    wl_region* nothing = wl_compositor_create_region(owner.compositor);
    wl_surface_set_input_region(owner.surface, nothing);
    wl_region_destroy(nothing);
    owner.shellSurface = xdg_wm_base_get_xdg_surface(owner.shell, owner.surface);
    xdg_surface_add_listener(owner.shellSurface, &kSurfaceListener, nullptr);
    owner.toplevel = xdg_surface_get_toplevel(owner.shellSurface);
    xdg_toplevel_add_listener(owner.toplevel, &kToplevelListener, nullptr);
    xdg_toplevel_set_title(owner.toplevel, "clipboard owner");
    owner.configured = false;
    owner.focused = false;
    wl_surface_commit(owner.surface);
    WaitFor(owner.configured, "the window was never configured");
    wl_surface_attach(owner.surface, owner.buffer, 0, 0);
    wl_surface_commit(owner.surface);
    WaitFor(owner.focused, "the window never got the keyboard focus");
}

void CloseWindow() {
    xdg_toplevel_destroy(owner.toplevel);
    xdg_surface_destroy(owner.shellSurface);
    wl_surface_destroy(owner.surface);
    owner.toplevel = nullptr;
    owner.shellSurface = nullptr;
    owner.surface = nullptr;
    // Once this returns the compositor has given the focus back to the window that had it.
    wl_display_roundtrip(owner.display);
}

// Takes both selections with new sources, from the focus of a window shown for it.
void TakeSelections() {
    ShowWindow();
    // Sources of an earlier take are cancelled by the compositor as these take over.
    owner.dataSource = wl_data_device_manager_create_data_source(owner.dataManager);
    wl_data_source_add_listener(owner.dataSource, &kDataSourceListener, nullptr);
    owner.primarySource =
        zwp_primary_selection_device_manager_v1_create_source(owner.primaryManager);
    zwp_primary_selection_source_v1_add_listener(owner.primarySource, &kPrimarySourceListener,
                                                 nullptr);
    for (std::size_t i = 0; i < owner.types.size(); ++i) {
        wl_data_source_offer(owner.dataSource, owner.types[i].c_str());
        // The made-up types go to the clipboard alone.
        if (i < owner.textTypes) {
            zwp_primary_selection_source_v1_offer(owner.primarySource, owner.types[i].c_str());
        }
        // Thousands of requests fill the socket: each hundred is sent before the next.
        if (i % 100 == 99) {
            while (wl_display_flush(owner.display) < 0 && errno == EAGAIN) {
                pollfd fd{wl_display_get_fd(owner.display), POLLOUT, 0};
                ::poll(&fd, 1, -1);
            }
        }
    }
    owner.taking = true;
    owner.heldClipboard = false;
    owner.heldPrimary = false;
    wl_data_device_set_selection(owner.dataDevice, owner.dataSource, owner.focusSerial);
    zwp_primary_selection_device_v1_set_selection(owner.primaryDevice, owner.primarySource,
                                                  owner.focusSerial);
    wl_display_roundtrip(owner.display);
    // A compositor kept busy (thousands of types, a loaded machine) may tell of the new
    // selections only after the round trip's answer: they are waited for a while.
    for (int wait = 0; wait < 20 && !(owner.heldClipboard && owner.heldPrimary) &&
                       owner.dataSource != nullptr && owner.primarySource != nullptr;
         ++wait) {
        pollfd fd{wl_display_get_fd(owner.display), POLLIN, 0};
        ::poll(&fd, 1, 100);
        wl_display_roundtrip(owner.display);
    }
    owner.taking = false;
    if (!owner.heldClipboard || !owner.heldPrimary || owner.dataSource == nullptr ||
        owner.primarySource == nullptr) {
        Fail("the compositor did not give it the selections");
    }
    owner.owned = 2;
    CloseWindow();
}

// --- Answers.

// Writes what is due; false once the answer is done with (written whole, or the reader gone).
bool Write(Answer& answer, Clock::time_point now) {
    if (answer.never || now < answer.due) {
        return true;
    }
    const std::size_t step = answer.interval.count() > 0 ? 1 : answer.data.size() - answer.written;
    while (answer.written < answer.data.size()) {
        const ssize_t n = write(answer.fd, answer.data.data() + answer.written,
                                std::min(step, answer.data.size() - answer.written));
        if (n < 0) {
            if (errno == EAGAIN) {
                return true; // the pipe is full: on when the reader has taken some
            }
            close(answer.fd); // the reader has gone
            return false;
        }
        answer.written += static_cast<std::size_t>(n);
        if (answer.interval.count() > 0) {
            answer.due = now + answer.interval;
            if (answer.written < answer.data.size()) {
                return true;
            }
        }
    }
    close(answer.fd);
    Say("answered");
    return false;
}

void Serve() {
    while (owner.owned > 0) {
        const Clock::time_point now = Clock::now();
        if (owner.retakeAt <= now) {
            owner.retakeAt = Clock::time_point::max();
            owner.later = milliseconds(250);
            TakeSelections();
            Say("retaken");
            continue;
        }
        std::erase_if(owner.answers, [now](Answer& answer) { return !Write(answer, now); });

        // Wait for the compositor, a pipe with room, or the next thing due.
        std::vector<pollfd> pipes;
        Clock::time_point next = owner.retakeAt;
        for (const Answer& answer : owner.answers) {
            if (answer.never) {
                continue;
            }
            if (answer.due <= now) {
                pipes.push_back({answer.fd, POLLOUT, 0});
            } else {
                next = std::min(next, answer.due);
            }
        }
        int timeout = -1;
        if (next != Clock::time_point::max()) {
            timeout = static_cast<int>(
                std::chrono::ceil<milliseconds>(std::max(next - now, Clock::duration::zero()))
                    .count());
        }
        Dispatch(timeout, std::move(pipes));
    }
}

// Leaves both selections without an owner.
void ClearSelections() {
    ShowWindow();
    wl_data_device_set_selection(owner.dataDevice, nullptr, owner.focusSerial);
    zwp_primary_selection_device_v1_set_selection(owner.primaryDevice, nullptr, owner.focusSerial);
    wl_display_roundtrip(owner.display);
    CloseWindow();
}

bool ParseArguments(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    owner.types = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};
    if (arguments.size() >= 2 && arguments[0] == "--offer") {
        owner.types = {arguments[1]};
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    owner.textTypes = owner.types.size();
    if (arguments.size() >= 2 && arguments[0] == "--types") {
        const long count = std::atol(arguments[1].c_str());
        for (long i = 0; i < count; ++i) {
            owner.types.push_back("application/x-drevalo-test-" + std::to_string(i));
        }
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (arguments.empty()) {
        return false;
    }
    owner.mode = arguments[0];
    const std::size_t count = arguments.size();
    if (owner.mode == "hung" || owner.mode == "clear") {
        return count == 1;
    }
    if (owner.mode == "text" && count == 2) {
        owner.data = drevalo::testing::Unescape(arguments[1]);
        return true;
    }
    if (owner.mode == "trickle" && count == 3) {
        owner.interval = milliseconds(std::atol(arguments[1].c_str()));
        owner.data = arguments[2];
        return owner.interval.count() > 0;
    }
    if (owner.mode == "big" && count == 2) {
        owner.data.assign(static_cast<std::size_t>(std::atol(arguments[1].c_str())), '7');
        return true;
    }
    if (owner.mode == "late" && count == 4) {
        owner.first = milliseconds(std::atol(arguments[1].c_str()));
        owner.later = milliseconds(std::atol(arguments[2].c_str()));
        owner.data = arguments[3];
        return true;
    }
    if (owner.mode == "retake" && count == 2) {
        owner.data = arguments[1];
        return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (!ParseArguments(argc, argv)) {
        std::fprintf(stderr, "wayland_clipboard_owner: unknown mode or arguments\n");
        return 2;
    }
    // A reader that gives up closes its end of the pipe: a write then fails, and must not end us.
    std::signal(SIGPIPE, SIG_IGN);
    owner.display = wl_display_connect(nullptr);
    if (owner.display == nullptr) {
        Fail("cannot connect to the compositor");
    }
    wl_registry* registry = wl_display_get_registry(owner.display);
    wl_registry_add_listener(registry, &kRegistryListener, nullptr);
    wl_display_roundtrip(owner.display);
    if (owner.compositor == nullptr || owner.shm == nullptr || owner.seat == nullptr ||
        owner.shell == nullptr || owner.dataManager == nullptr || owner.primaryManager == nullptr) {
        Fail("the compositor lacks a global it needs (compositor, shm, seat, xdg_wm_base, "
             "data device manager, primary selection)");
    }
    wl_display_roundtrip(owner.display); // the seat's capabilities
    owner.dataDevice = wl_data_device_manager_get_data_device(owner.dataManager, owner.seat);
    wl_data_device_add_listener(owner.dataDevice, &kDataDeviceListener, nullptr);
    owner.primaryDevice =
        zwp_primary_selection_device_manager_v1_get_device(owner.primaryManager, owner.seat);
    zwp_primary_selection_device_v1_add_listener(owner.primaryDevice, &kPrimaryDeviceListener,
                                                 nullptr);
    owner.buffer = TransparentBuffer();
    if (owner.mode == "clear") {
        ClearSelections();
        Say("cleared");
        wl_display_disconnect(owner.display);
        return 0;
    }
    TakeSelections();
    Say("owner ready");
    Serve();
    wl_display_disconnect(owner.display);
    return 0;
}
