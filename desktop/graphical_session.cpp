// Whether a display can be reached, asked through libxcb before Qt starts, and the platform Qt
// took (graphical_session.h).
#include "desktop/graphical_session.h"

#include <QGuiApplication>
#include <QLatin1String>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace drevalo::desktop {
namespace {

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// The value of a Qt command-line option given as -name or --name (Qt reads both), or null.
const char* QtOption(int argc, char** argv, std::string_view name) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg.starts_with("--")) {
            arg.remove_prefix(1);
        }
        if (arg.size() == name.size() + 1 && arg.front() == '-' && arg.substr(1) == name) {
            return argv[i + 1];
        }
    }
    return nullptr;
}

// A compositor listens on WAYLAND_DISPLAY, a name under XDG_RUNTIME_DIR or an absolute path.
bool WaylandReachable(const char* display) {
    std::string path = display;
    if (path.front() != '/') {
        const char* runtimeDir = NonEmptyEnv("XDG_RUNTIME_DIR");
        if (runtimeDir == nullptr) {
            return false;
        }
        path = std::string(runtimeDir) + '/' + path;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    const bool connected =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return connected;
}

// What the start asks of an X display before Qt opens it: whether it can be reached (the same
// connection Qt's X platform opens covers a missing server and a refused one) and its
// resources (the root window's RESOURCE_MANAGER, as xrdb sets it). One connection answers
// both, and the start asks of one display only, so the answer is kept.
struct XDisplayProbe {
    bool reachable = false;
    std::string resources;
    std::string atSpiBus; // the root window's AT_SPI_BUS, as the accessibility bus sets it
};

// A root window property of text, at most `most` bytes of it; empty when there is none.
std::string RootText(xcb_connection_t* connection, xcb_get_property_cookie_t cookie) {
    std::string text;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply != nullptr && reply->format == 8) {
        text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    }
    std::free(reply);
    return text;
}

const XDisplayProbe& ProbeX(const char* display) {
    static std::string probed;
    static XDisplayProbe probe;
    static bool done = false;
    if (done && probed == display) {
        return probe;
    }
    done = true;
    probed = display;
    probe = {};
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    probe.reachable = xcb_connection_has_error(connection) == 0;
    if (probe.reachable) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        constexpr std::string_view kAtSpiBus = "AT_SPI_BUS";
        const xcb_intern_atom_cookie_t atSpiBusAtom = xcb_intern_atom(
            connection, 1, static_cast<std::uint16_t>(kAtSpiBus.size()), kAtSpiBus.data());
        // A megabyte, far more than any desktop's resources.
        probe.resources = RootText(connection, xcb_get_property(connection, 0, screen->root,
                                                                XCB_ATOM_RESOURCE_MANAGER,
                                                                XCB_ATOM_STRING, 0, 1 << 18));
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atSpiBusAtom, nullptr);
        if (atom != nullptr && atom->atom != XCB_ATOM_NONE) {
            probe.atSpiBus =
                RootText(connection, xcb_get_property(connection, 0, screen->root, atom->atom,
                                                      XCB_ATOM_STRING, 0, 1024));
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return probe;
}

bool XReachable(const char* display) {
    return ProbeX(display).reachable;
}

// The display Qt's X platform opens: -display, else DISPLAY; null for none.
const char* XDisplayName(int argc, char** argv) {
    const char* x = QtOption(argc, argv, "display");
    return x != nullptr ? x : NonEmptyEnv("DISPLAY");
}

// Whether Qt is to take one of its Wayland platforms: named, or found first.
bool QtTakesWayland(int argc, char** argv) {
    const char* named = NonEmptyEnv("QT_QPA_PLATFORM");
    if (const char* option = QtOption(argc, argv, "platform")) {
        named = option;
    }
    if (named != nullptr) {
        return std::string_view(named).starts_with("wayland");
    }
    const char* wayland = NonEmptyEnv("WAYLAND_DISPLAY");
    return wayland != nullptr && WaylandReachable(wayland);
}

} // namespace

std::string XftDpi(int argc, char** argv) {
    const char* x = XDisplayName(argc, argv);
    if (x == nullptr || QtTakesWayland(argc, argv)) {
        return {};
    }
    // Lines of "name:\tvalue"; the last Xft.dpi counts, as in Xlib's resource database.
    std::string value;
    std::string_view rest = ProbeX(x).resources;
    constexpr std::string_view kName = "Xft.dpi:";
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (line.starts_with(kName)) {
            line.remove_prefix(kName.size());
            const std::size_t first = line.find_first_not_of(" \t");
            const std::size_t last = line.find_last_not_of(" \t");
            value = first == std::string_view::npos
                        ? std::string()
                        : std::string(line.substr(first, last - first + 1));
        }
    }
    return value;
}

std::string XAtSpiBus(int argc, char** argv) {
    const char* x = XDisplayName(argc, argv);
    if (x == nullptr || QtTakesWayland(argc, argv)) {
        return {};
    }
    return ProbeX(x).atSpiBus;
}

std::string GraphicalSessionProblem(int argc, char** argv) {
    if (NonEmptyEnv("QT_QPA_PLATFORM") != nullptr || QtOption(argc, argv, "platform") != nullptr) {
        return {};
    }
    const char* wayland = NonEmptyEnv("WAYLAND_DISPLAY");
    const char* x = XDisplayName(argc, argv);
    const std::string prefix = "drevalo: a graphical session is needed to show the window, but ";
    const std::string advice =
        "; start Drevalo from the desktop (drevalo-calc works in a terminal)";
    if (wayland == nullptr && x == nullptr) {
        return prefix + "neither DISPLAY nor WAYLAND_DISPLAY is set" + advice;
    }
    // Wayland first: its check is a plain connect, the X one a whole connection set-up.
    if ((wayland != nullptr && WaylandReachable(wayland)) || (x != nullptr && XReachable(x))) {
        return {};
    }
    std::string unreachable;
    if (x != nullptr) {
        unreachable = "the X display \"" + std::string(x) + '"';
    }
    if (wayland != nullptr) {
        unreachable += (unreachable.empty() ? "the" : " and the");
        unreachable += " Wayland display \"" + std::string(wayland) + '"';
    }
    return prefix + unreachable + " cannot be reached" + advice;
}

const char* FallbackPlatform(int argc, char** argv) {
    if (NonEmptyEnv("QT_QPA_PLATFORM") != nullptr || QtOption(argc, argv, "platform") != nullptr) {
        return nullptr;
    }
    const char* wayland = NonEmptyEnv("WAYLAND_DISPLAY");
    const char* x = XDisplayName(argc, argv);
    if (wayland == nullptr || x == nullptr || WaylandReachable(wayland) || !XReachable(x)) {
        return nullptr;
    }
    return "xcb";
}

void ShowStartProblem(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

bool QtOnWayland() {
    static const bool wayland =
        QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return wayland;
}

} // namespace drevalo::desktop
