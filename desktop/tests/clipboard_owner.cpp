// A clipboard owner for the tests of the selection read, on the X server named by DISPLAY. It
// takes CLIPBOARD and PRIMARY, says "owner ready" on standard output, and answers every
// request (whatever its target) as the mode says:
//
//   clipboard_owner hung                   no answer ever; notes each request ("request
//                                          CLIPBOARD UTF8_STRING"), ends once it has lost both
//   clipboard_owner text TYPE DATA [FORMAT] DATA as a property of type TYPE, in units of FORMAT
//                                          bits (8, 16 or 32; 8 unless told)
//   clipboard_owner incr COUNT SIZE END    in parts: COUNT parts of SIZE sevens (0: forever),
//                                          then END: "end" (the empty part), "late" (the empty
//                                          part, 1.5 s later) or "exit" (the owner ends)
//   clipboard_owner late FIRST LATER DATA  DATA, the first answer FIRST ms late, the others LATER
//   clipboard_owner retake DATA            no answer to the first request; 700 ms after it, it
//                                          takes both selections again ("retaken"), then
//                                          answers DATA 250 ms after each request
//   clipboard_owner manager never          a clipboard manager (CLIPBOARD_MANAGER alone) that
//                                          notes "asked to save" and never answers
//   clipboard_owner manager saves          one that saves the clipboard's text when asked
//                                          ("saved TEXT"), takes CLIPBOARD and gives that text
//   clipboard_owner crowd                  no selections: opens connections until the server
//                                          refuses one ("server full"), keeps them until
//                                          standard input ends
//
// It notes "answered" after each answer. In DATA, \xHH stands for the byte HH, for the bytes an
// argument cannot hold (NUL) and those that are not UTF-8.
#include "owner_bytes.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <sys/select.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// A transfer in parts: the requestor's window and property, and the parts still to send.
struct Transfer {
    Window requestor = None;
    Atom property = None;
    long sent = 0;
    bool active = false;
};

struct Pending {
    Clock::time_point due;
    XSelectionRequestEvent request;
};

// Puts `bytes` in the property in units of `format` bits; Xlib takes 32-bit units as longs.
void PutProperty(Display* display, Window window, Atom property, Atom type, int format,
                 const std::string& bytes) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int units = static_cast<int>(bytes.size()) / (format / 8);
    std::vector<long> longs;
    if (format == 32) {
        for (int i = 0; i < units; ++i) {
            std::uint32_t unit = 0;
            std::memcpy(&unit, data + i * 4, 4);
            longs.push_back(static_cast<long>(unit));
        }
        data = reinterpret_cast<const unsigned char*>(longs.data());
    }
    XChangeProperty(display, window, property, type, format, PropModeReplace, data, units);
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

Time ServerTime(Display* display, Window window) {
    XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("owner"), 5);
    XEvent event;
    do {
        XWindowEvent(display, window, PropertyChangeMask, &event);
    } while (event.type != PropertyNotify);
    return event.xproperty.time;
}

bool TakeSelections(Display* display, Window window) {
    const Time now = ServerTime(display, window);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, now);
    XSetSelectionOwner(display, XA_PRIMARY, window, now);
    return XGetSelectionOwner(display, clipboard) == window &&
           XGetSelectionOwner(display, XA_PRIMARY) == window;
}

void Notify(Display* display, const XSelectionRequestEvent& request, Atom property) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.property = property;
    reply.xselection.time = request.time;
    XSendEvent(display, request.requestor, False, NoEventMask, &reply);
}

int Crowd() {
    std::vector<Display*> crowd;
    while (Display* display = XOpenDisplay(nullptr)) {
        crowd.push_back(display);
    }
    Say("server full");
    char buffer[64];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    for (Display* display : crowd) {
        XCloseDisplay(display);
    }
    return 0;
}

// Prints an atom's name; "?" for none.
void PrintName(Display* display, Atom atom) {
    char* name = atom != None ? XGetAtomName(display, atom) : nullptr;
    std::printf(" %s", name != nullptr ? name : "?");
    if (name != nullptr) {
        XFree(name);
    }
}

int Hung(Display* display) {
    int owned = 2;
    while (owned > 0) {
        XEvent event;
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

// Gives `data` as UTF8_STRING to each request for CLIPBOARD, until killed.
[[noreturn]] void Serve(Display* display, const std::string& data) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            const Atom property = request.property != None ? request.property : request.target;
            XChangeProperty(display, request.requestor, property, utf8, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()),
                            static_cast<int>(data.size()));
            Notify(display, request, property);
            XFlush(display);
        }
    }
}

int Manager(Display* display, Window window, bool saves) {
    const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom saved = XInternAtom(display, "SAVED", False);
    XSetSelectionOwner(display, manager, window, ServerTime(display, window));
    if (XGetSelectionOwner(display, manager) != window) {
        std::fprintf(stderr, "clipboard_owner: could not take CLIPBOARD_MANAGER\n");
        return 1;
    }
    Say("manager ready");
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionRequest || event.xselectionrequest.selection != manager) {
            continue;
        }
        const XSelectionRequestEvent request = event.xselectionrequest;
        Say("asked to save");
        if (!saves) {
            continue;
        }
        XConvertSelection(display, clipboard, utf8, saved, window, CurrentTime);
        do {
            XNextEvent(display, &event);
        } while (event.type != SelectionNotify);
        std::string text;
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* value = nullptr;
        if (event.xselection.property != None &&
            XGetWindowProperty(display, window, saved, 0, 1024, True, AnyPropertyType, &type,
                               &format, &count, &after, &value) == Success &&
            value != nullptr) {
            text.assign(reinterpret_cast<const char*>(value), count);
            XFree(value);
        }
        XSetSelectionOwner(display, clipboard, window, ServerTime(display, window));
        Notify(display, request, request.property);
        XSync(display, False);
        std::printf("saved %s\n", text.c_str());
        std::fflush(stdout);
        Serve(display, text);
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "crowd") {
        return Crowd();
    }
    const bool valid = (mode == "hung" && argc == 2) ||
                       (mode == "text" && (argc == 4 || argc == 5)) ||
                       (mode == "incr" && argc == 5) || (mode == "late" && argc == 5) ||
                       (mode == "retake" && argc == 3) || (mode == "manager" && argc == 3);
    if (!valid) {
        std::fprintf(stderr, "clipboard_owner: unknown mode or arguments\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    // A requestor may go away in the middle of a transfer; that is no reason to end.
    XSetErrorHandler(IgnoreErrors);
    const Window window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(display, window, PropertyChangeMask);
    if (mode == "manager") {
        return Manager(display, window, std::string(argv[2]) == "saves");
    }
    if (!TakeSelections(display, window)) {
        std::fprintf(stderr, "clipboard_owner: could not take the selections\n");
        return 1;
    }
    Say("owner ready");
    if (mode == "hung") {
        return Hung(display);
    }

    const Atom incr = XInternAtom(display, "INCR", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string data;
    Atom type = utf8;
    int format = 8;
    long count = 0;
    std::string end;
    std::chrono::milliseconds first{0};
    std::chrono::milliseconds later{0};
    if (mode == "text") {
        type = XInternAtom(display, argv[2], False);
        data = drevalo::testing::Unescape(argv[3]);
        format = argc == 5 ? std::atoi(argv[4]) : 8;
        if (format != 8 && format != 16 && format != 32) {
            std::fprintf(stderr, "clipboard_owner: the format is 8, 16 or 32\n");
            return 2;
        }
    } else if (mode == "incr") {
        count = std::atol(argv[2]);
        data.assign(static_cast<std::size_t>(std::atol(argv[3])), '7');
        end = argv[4];
    } else if (mode == "late") {
        first = std::chrono::milliseconds(std::atol(argv[2]));
        later = std::chrono::milliseconds(std::atol(argv[3]));
        data = argv[4];
    } else {
        later = std::chrono::milliseconds(250);
        data = argv[2];
    }

    Transfer transfer;
    std::vector<Pending> pending;
    Clock::time_point retakeAt = Clock::time_point::max();
    Clock::time_point lastPartAt = Clock::time_point::max();
    long requests = 0;
    const auto sendPart = [&](const std::string& part) {
        XChangeProperty(display, transfer.requestor, transfer.property, utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(part.data()),
                        static_cast<int>(part.size()));
        XFlush(display);
    };
    const auto answer = [&](const XSelectionRequestEvent& request) {
        const Atom property = request.property != None ? request.property : request.target;
        if (mode == "incr") {
            transfer = Transfer{request.requestor, property, 0, true};
            XSelectInput(display, request.requestor, PropertyChangeMask);
            const long length = 1 << 20;
            XChangeProperty(display, request.requestor, property, incr, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&length), 1);
        } else {
            PutProperty(display, request.requestor, property, type, format, data);
        }
        Notify(display, request, property);
        XSync(display, False); // the answer is at the server before it is said

        Say("answered");
    };

    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == SelectionRequest) {
                ++requests;
                const XSelectionRequestEvent& request = event.xselectionrequest;
                if (mode == "retake" && requests == 1) {
                    retakeAt = Clock::now() + std::chrono::milliseconds(700);
                } else {
                    const auto delay = mode == "late" && requests == 1 ? first : later;
                    pending.push_back({Clock::now() + delay, request});
                }
            } else if (event.type == PropertyNotify && transfer.active &&
                       event.xproperty.window == transfer.requestor &&
                       event.xproperty.atom == transfer.property &&
                       event.xproperty.state == PropertyDelete) {
                if (count == 0 || transfer.sent < count) {
                    ++transfer.sent;
                    sendPart(data);
                } else if (end == "end") {
                    sendPart("");
                    transfer.active = false;
                } else if (end == "late") {
                    lastPartAt = Clock::now() + std::chrono::milliseconds(1500);
                } else {
                    Say("owner exits");
                    XCloseDisplay(display);
                    return 0;
                }
            }
        }
        const Clock::time_point now = Clock::now();
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->due <= now) {
                answer(it->request);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        if (retakeAt <= now) {
            retakeAt = Clock::time_point::max();
            TakeSelections(display, window);
            Say("retaken");
        }
        if (lastPartAt <= now && transfer.active) {
            lastPartAt = Clock::time_point::max();
            sendPart("");
            transfer.active = false;
        }
        XFlush(display);
        // Wait for the next event or the next due time, whichever comes first.
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        timeval wait{0, 10000};
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &wait);
    }
}
