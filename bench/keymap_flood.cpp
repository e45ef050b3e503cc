// The X client of bench/keymap_flood: changes the keyboard map in a tight loop, as a hostile or
// broken client would, and times how long a window's event loop takes to answer a ping of the
// window manager's kind (_NET_WM_PING, which Qt answers from its event loop).
//
//   drevalo-keymap-flood flood RATE SECONDS   RATE changes a second for SECONDS: one key's
//                                             symbols swapped back and forth (every client is
//                                             told of each); prints how many were made
//   drevalo-keymap-flood ping WINDOW          prints the milliseconds until WINDOW's program
//                                             answers a ping, or "none" after 60 s
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

int Flood(Display* display, double rate, double seconds) {
    // A key far from the digits, so what the window shows of typed keys stays as it is.
    const KeyCode key = XKeysymToKeycode(display, XK_F12);
    if (key == 0) {
        std::fprintf(stderr, "drevalo-keymap-flood: no F12 key in the map\n");
        return 1;
    }
    const auto step = std::chrono::duration<double>(1.0 / rate);
    const Clock::time_point start = Clock::now();
    const Clock::time_point end =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    long changes = 0;
    for (Clock::time_point next = start; next < end;
         next += std::chrono::duration_cast<Clock::duration>(step)) {
        KeySym symbols[2] = {static_cast<KeySym>(changes % 2 == 0 ? XK_F11 : XK_F12), NoSymbol};
        XChangeKeyboardMapping(display, key, 2, symbols, 1);
        XFlush(display);
        ++changes;
        std::this_thread::sleep_until(next);
    }
    KeySym symbols[2] = {XK_F12, NoSymbol};
    XChangeKeyboardMapping(display, key, 2, symbols, 1);
    XSync(display, False);
    std::printf("%ld\n", changes);
    return 0;
}

int Ping(Display* display, Window window) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(window);
    const Clock::time_point start = Clock::now();
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    while (Clock::now() - start < std::chrono::seconds(60)) {
        while (XPending(display) > 0) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols &&
                static_cast<Atom>(answer.xclient.data.l[0]) == ping &&
                static_cast<Window>(answer.xclient.data.l[2]) == window) {
                const auto ms = std::chrono::duration<double, std::milli>(Clock::now() - start);
                std::printf("%.1f\n", ms.count());
                return 0;
            }
        }
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        ::poll(&fd, 1, 100);
    }
    std::printf("none\n");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const bool flood = argc == 4 && std::strcmp(argv[1], "flood") == 0;
    const bool ping = argc == 3 && std::strcmp(argv[1], "ping") == 0;
    if (!flood && !ping) {
        std::fprintf(stderr, "usage: drevalo-keymap-flood flood RATE SECONDS | ping WINDOW\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "drevalo-keymap-flood: cannot open the display\n");
        return 1;
    }
    const int status = flood ? Flood(display, std::atof(argv[2]), std::atof(argv[3]))
                             : Ping(display, std::strtoul(argv[2], nullptr, 0));
    XCloseDisplay(display);
    return status;
}
