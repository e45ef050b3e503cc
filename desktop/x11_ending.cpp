// The program's end on X11 when its window is destroyed from outside, the clipboard's hand-over
// at a close, and the close at a signal.
#include "desktop/x11_ending.h"

#include "desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>

namespace drevalo::desktop {
namespace {

xcb_window_t Owner(xcb_connection_t* connection, xcb_atom_t selection) {
    xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const xcb_window_t owner = reply != nullptr ? reply->owner : xcb_window_t{XCB_NONE};
    std::free(reply);
    return owner;
}

// Sees Qt's events before Qt does, and leaves them to it, as long as it lives (with its owner,
// when it has one).
class EventWatch final : public QObject, public QAbstractNativeEventFilter {
public:
    explicit EventWatch(std::function<void(const xcb_generic_event_t&)> seen,
                        QObject* owner = nullptr)
        : QObject(owner), seen_(std::move(seen)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~EventWatch() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
    EventWatch(const EventWatch&) = delete;
    EventWatch& operator=(const EventWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t") {
            seen_(*static_cast<const xcb_generic_event_t*>(message));
        }
        return false;
    }

private:
    std::function<void(const xcb_generic_event_t&)> seen_;
};

// The signals that close the program; which of them got a handler; the pipe from the handler to
// the event loop; the first signal read from it.
constexpr int kClosingSignals[] = {SIGTERM, SIGHUP, SIGINT};
bool handled[std::size(kClosingSignals)] = {};
int signalPipe[2] = {-1, -1};
int closingSignal = 0;

void NoteSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(signalPipe[1], &byte, 1);
    errno = saved;
}

// Reads what the handler wrote, keeping the first signal.
void TakeSignals() {
    unsigned char bytes[16];
    ssize_t count = 0;
    while (signalPipe[0] >= 0 && (count = read(signalPipe[0], bytes, sizeof bytes)) > 0) {
        if (closingSignal == 0) {
            closingSignal = bytes[0];
        }
    }
}

void DefaultDispositions() {
    for (std::size_t i = 0; i < std::size(kClosingSignals); ++i) {
        if (handled[i]) {
            std::signal(kClosingSignals[i], SIG_DFL);
            handled[i] = false;
        }
    }
}

} // namespace

void EndWhenDestroyed(QWidget& window) {
    if (X11Connection() == nullptr) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    auto* watch = new EventWatch(
        [id](const xcb_generic_event_t& event) {
            if ((event.response_type & 0x7F) == XCB_DESTROY_NOTIFY &&
                reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window == id) {
                QCoreApplication::exit(0);
            }
        },
        &window);
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, watch,
                     [watch] { delete watch; });
}

void CloseOnSignals() {
    if (signalPipe[0] >= 0 || pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier =
        new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        TakeSignals();
        if (closingSignal != 0) {
            DefaultDispositions();
            QCoreApplication::exit(0);
        }
    });
    // Once the event loop is over the program is ending already: a signal then must not end the
    // hand-over's own loop, and is taken by EndAsClosingSignal.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, notifier,
                     [notifier] { notifier->setEnabled(false); });
    for (std::size_t i = 0; i < std::size(kClosingSignals); ++i) {
        struct sigaction old{};
        if (sigaction(kClosingSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action{};
        action.sa_handler = NoteSignal;
        sigemptyset(&action.sa_mask);
        // The kernel gives the signal its default back as it is delivered.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        handled[i] = sigaction(kClosingSignals[i], &action, nullptr) == 0;
    }
}

void EndAsClosingSignal() {
    TakeSignals();
    if (closingSignal == 0) {
        return;
    }
    DefaultDispositions();
    std::signal(closingSignal, SIG_DFL);
    std::fflush(nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, closingSignal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(closingSignal);
}

void HandOverClipboard(std::chrono::milliseconds deadline) {
    xcb_connection_t* connection = X11Connection();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (connection == nullptr || clipboard == nullptr ||
        (!clipboard->ownsClipboard() && !clipboard->ownsSelection())) {
        return;
    }
    const xcb_atom_t manager = Atom(connection, "CLIPBOARD_MANAGER");
    if (manager == XCB_ATOM_NONE || Owner(connection, manager) == XCB_NONE) {
        return;
    }
    const xcb_atom_t clipboardAtom = Atom(connection, "CLIPBOARD");
    // Qt's hidden owner window: the one holding what we own.
    const xcb_window_t ours = Owner(
        connection, clipboard->ownsClipboard() ? clipboardAtom : xcb_atom_t{XCB_ATOM_PRIMARY});
    const xcb_atom_t saveTargets = Atom(connection, "SAVE_TARGETS");
    const xcb_atom_t property = Atom(connection, "DREVALO_SAVE_TARGETS");

    // Asked in the name of the owner window, as the manager expects; Qt answers the manager's
    // requests for the data meanwhile, in the loop below.
    QEventLoop loop;
    bool answered = false;
    EventWatch watch([&](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
            return;
        }
        const auto& notify = reinterpret_cast<const xcb_selection_notify_event_t&>(event);
        if (notify.requestor == ours && notify.selection == manager) {
            answered = true;
            loop.quit();
        }
    });
    xcb_delete_property(connection, ours, property);
    xcb_convert_selection(connection, ours, manager, saveTargets, property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    QTimer::singleShot(deadline, &loop, &QEventLoop::quit);
    loop.exec();
    if (answered) {
        return; // the manager has it, and has taken the selections or will
    }
    // Given up only while still ours: clearing after another took a selection would clear
    // theirs.
    if (clipboard->ownsClipboard() && Owner(connection, clipboardAtom) == ours) {
        clipboard->clear(QClipboard::Clipboard);
    }
    if (clipboard->ownsSelection() && Owner(connection, XCB_ATOM_PRIMARY) == ours) {
        clipboard->clear(QClipboard::Selection);
    }
}

} // namespace drevalo::desktop
