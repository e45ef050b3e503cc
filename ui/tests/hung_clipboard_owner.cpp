// A clipboard owner that never answers: takes CLIPBOARD and PRIMARY on the X server named by
// DISPLAY, says "owner ready" on standard output, then notes every request it is sent
// ("request CLIPBOARD UTF8_STRING") and answers none. It runs until it is killed or loses both
// selections.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

// Prints an atom's name; "?" for none.
void PrintName(Display* display, Atom atom) {
    char* name = atom != None ? XGetAtomName(display, atom) : nullptr;
    std::printf(" %s", name != nullptr ? name : "?");
    if (name != nullptr) {
        XFree(name);
    }
}

} // namespace

int main() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "hung_clipboard_owner: cannot open the display\n");
        return 1;
    }
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    // A real timestamp, as ICCCM asks: from a property change on our own window.
    XSelectInput(display, window, PropertyChangeMask);
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("hung owner"), 10);
    XEvent event;
    do {
        XNextEvent(display, &event);
    } while (event.type != PropertyNotify);
    const Time now = event.xproperty.time;
    XSetSelectionOwner(display, clipboard, window, now);
    XSetSelectionOwner(display, XA_PRIMARY, window, now);
    if (XGetSelectionOwner(display, clipboard) != window ||
        XGetSelectionOwner(display, XA_PRIMARY) != window) {
        std::fprintf(stderr, "hung_clipboard_owner: could not take the selections\n");
        return 1;
    }
    std::printf("owner ready\n");
    std::fflush(stdout);

    int owned = 2;
    while (owned > 0) {
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            std::printf("request");
            PrintName(display, event.xselectionrequest.selection);
            PrintName(display, event.xselectionrequest.target);
            std::printf("\n");
            std::fflush(stdout);
        } else if (event.type == SelectionClear) {
            --owned;
        }
    }
    XCloseDisplay(display);
    return 0;
}
