// The real desktop, SystemDesktop(): Qt, and libxcb on X11 where Qt has no call (desktop.h).
#include "desktop/desktop.h"

#include "desktop/gnome_settings.h"
#include "desktop/graphical_session.h"
#include "desktop/released_buttons.h"
#include "desktop/resting_pointer.h"
#include "desktop/selection_reader.h"
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include "desktop/wayland_activation.h"
#endif
#include "desktop/wayland_connection.h"
#include "desktop/wayland_keyboard.h"
#include "desktop/wayland_selection_reader.h"
#include "desktop/window_tooltips.h"
#include "desktop/x11_connection.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace drevalo::desktop {
namespace {

QtMessageHandler handlerBeforeAddresses = nullptr;

// Qt's warning where no handler for addresses is found (no xdg-open, no browser), at every
// click of the link, says nothing the window's user sees; the others go on as before.
void DropNoBrowserWarning(QtMsgType type, const QMessageLogContext& context,
                          const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("Unable to detect a web browser to launch"))) {
        return;
    }
    handlerBeforeAddresses(type, context, message);
}

QtMessageHandler handlerBeforeBusKeys = nullptr;

// Qt's accessibility bridge, while a screen reader listens for keys, hands each key to the
// accessibility bus first and, when the bus does not answer, delivers it after 100 ms with a
// warning: at every key press and release of a bus that stopped answering. One line says so;
// the others would only repeat it.
void OnceBusKeyWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QLatin1String("QSpiApplication::keyEventError"))) {
        static std::atomic_flag said = ATOMIC_FLAG_INIT;
        if (!said.test_and_set()) {
            std::fputs("drevalo: the accessibility bus does not answer; each key waits 0.1 s "
                       "for it\n",
                       stderr);
        }
        return;
    }
    handlerBeforeBusKeys(type, context, message);
}

// Whether the window manager announces on the root window that it moves windows on request.
bool MovesOnRequest(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t moveResize) {
    static const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    bool found = false;
    if (reply != nullptr && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        found = std::find(atoms, atoms + count, moveResize) != atoms + count;
    }
    std::free(reply);
    return found;
}

// The EWMH move request, made here rather than by Qt: Qt names the pointer where it is now, so
// a request made once the pointer has moved leaves the window behind it by that much.
bool StartX11Move(xcb_connection_t* connection, QWindow* window, QPoint pressedAt) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_get_geometry_cookie_t cookie = xcb_get_geometry(connection, id);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(connection, cookie, nullptr);
    if (geometry == nullptr) {
        return false;
    }
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    // An atom stands for the server's life, so each is asked once; what the window manager
    // supports is read at each move, since another one may have taken over meanwhile.
    static const xcb_atom_t moveResize = Atom(connection, "_NET_WM_MOVERESIZE");
    if (moveResize == XCB_ATOM_NONE || !MovesOnRequest(connection, root, moveResize)) {
        return false;
    }
    // The server counts device pixels.
    const QPointF native = QPointF(pressedAt) * window->devicePixelRatio();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = id;
    event.type = moveResize;
    event.data.data32[0] = static_cast<std::uint32_t>(std::lround(native.x()));
    event.data.data32[1] = static_cast<std::uint32_t>(std::lround(native.y()));
    event.data.data32[2] = 8; // _NET_WM_MOVERESIZE_MOVE
    event.data.data32[3] = XCB_BUTTON_INDEX_1;
    event.data.data32[4] = 1; // from an ordinary application
    // The press's grab of the pointer goes, so the window manager can take it.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
    return true;
}

// How long a copy waits for the compositor to answer what came before it on the connection,
// and then for the keyboard focus to come back to the program: the answer takes a round trip,
// and KWin 5.27 hands the focus back about 5 ms after a menu's end.
constexpr std::chrono::milliseconds kFocusAnswerDeadline{100};
constexpr std::chrono::milliseconds kFocusReturnDeadline{250};

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
// How long the link waits for the compositor's activation token: a compositor that never
// answers holds the window that long, and the address opens without one.
constexpr std::chrono::milliseconds kActivationTokenDeadline{250};

// An environment variable set for as long as it lives, then as it was before (set to what it
// was, or unset).
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value)
        : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), before_(qgetenv(name)) {
        qputenv(name_, QByteArray::fromStdString(value));
    }
    ~ScopedEnvironment() {
        if (wasSet_) {
            qputenv(name_, before_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray before_;
};
#endif

// The server time of the last drop onto our windows from another program, as its XdndDrop
// message gives it, seen on Qt's connection before Qt handles it.
class X11DropTime final : public QAbstractNativeEventFilter {
public:
    explicit X11DropTime(xcb_atom_t drop) : drop_(drop) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~X11DropTime() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
    X11DropTime(const X11DropTime&) = delete;
    X11DropTime& operator=(const X11DropTime&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
            const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
            if (client->type == drop_ && drop_ != XCB_ATOM_NONE && client->format == 32) {
                time = client->data.data32[2];
            }
        }
        return false;
    }

    std::uint32_t time = XCB_CURRENT_TIME;

private:
    xcb_atom_t drop_;
};

// The real desktop, made at the first ask, once the application exists, and destroyed at the
// program's end. It owns the parts of the seam that keep state: on Wayland its objects on Qt's
// connection and what hears on them, made here, before the first window is shown, since the
// compositor tells of the selections and the modifiers from a focus gained after; the X11
// selection reader at the first read; GNOME's settings at the first ask.
class QtDesktop final : public Desktop {
public:
    QtDesktop()
        : wayland_(QtOnWayland() ? WaylandObjects::OnQtConnection() : nullptr),
          waylandSelections_(wayland_ != nullptr ? WaylandSelectionReader::Watch(*wayland_)
                                                 : nullptr),
          keyboard_(wayland_ != nullptr ? WaylandKeyboard::Watch(*wayland_) : nullptr) {
        static const bool filtered = [] {
            handlerBeforeBusKeys = qInstallMessageHandler(OnceBusKeyWarning);
            return true;
        }();
        (void)filtered;
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        if (wayland_ != nullptr) {
            activation_ = WaylandActivation::Watch(*wayland_, *keyboard_);
        }
#endif
        if (xcb_connection_t* connection = X11Connection()) {
            x11DropTime_ = std::make_unique<X11DropTime>(Atom(connection, "XdndDrop"));
        }
        if (wayland_ != nullptr) {
            // mutter 48 sends the text input's leave for a menu's surface once Qt has
            // destroyed it, naming none; Qt 6.8 warns of that at every menu's close, on the
            // terminal of a user who started the program there, though nothing is amiss. Its
            // warnings are off; QT_LOGGING_RULES, read after these rules, can turn them on.
            QLoggingCategory::setFilterRules(
                QStringLiteral("qt.qpa.wayland.textinput.warning=false"));
        }
    }
    // The Wayland objects, the Wayland selection reader and GNOME's settings are left, as their
    // headers say why; the rest go in the reverse order of the members below.
    ~QtDesktop() override = default;
    QtDesktop(const QtDesktop&) = delete;
    QtDesktop& operator=(const QtDesktop&) = delete;

    QPoint CursorPos() const override {
        // X11 is asked; a Wayland client only hears where the pointer enters and moves.
        return QtOnWayland() ? HeardPointerPos() : QCursor::pos();
    }

    QWidget* WidgetAt(QPoint global) const override {
        QWidget* widget = QApplication::widgetAt(global);
        // Wayland tells a client nothing about the pointer outside its windows: QCursor::pos()
        // stays at the last point seen inside them. There the leave event is what says the
        // pointer has gone, so a widget the pointer has left is no longer under it.
        if (widget != nullptr && QtOnWayland() && !widget->underMouse()) {
            return nullptr;
        }
        return widget;
    }

    bool StartSystemMove(QWidget* window, QPoint pressedAt) override {
        if (window == nullptr) {
            return false;
        }
        QWindow* handle = window->window()->windowHandle();
        if (handle == nullptr) {
            return false;
        }
        if (xcb_connection_t* connection = X11Connection()) {
            return StartX11Move(connection, handle, pressedAt);
        }
        if (!handle->startSystemMove()) {
            return false;
        }
        ReleaseButtonsFor(handle);
        return true;
    }

    bool MovesFromPress(Qt::MouseButton button) const override {
        if (!QtOnWayland()) {
            return false;
        }
        // GNOME's compositor, known by its own shell interface, ends a move only at the release
        // of the primary button or of its resize button (the middle one, or the right one when
        // so set): a move begun with the other would go on after its release. Others end it
        // once the buttons are up.
        if (!gnome_) {
            gnome_ = wayland_ != nullptr && wayland_->Offers("gtk_shell1");
        }
        if (!*gnome_ || button == Qt::LeftButton) {
            return true;
        }
        if (gnomeSettings_ == nullptr) {
            gnomeSettings_ = GnomeSettings::Load();
        }
        const bool rightResizes = gnomeSettings_->ResizesWithRightButton().value_or(false);
        return button == (rightResizes ? Qt::RightButton : Qt::MiddleButton);
    }

    std::uint32_t UnshiftedKeySym(const QKeyEvent& event) const override {
        const std::uint32_t keycode = event.nativeScanCode();
        // Qt's Wayland platform names the key by its xkb keycode, as X does; 0 names none.
        if (QtOnWayland()) {
            const auto time = static_cast<std::uint32_t>(event.timestamp());
            return keyboard_ != nullptr ? keyboard_->UnshiftedKeySym(
                                              {keycode, time, event.type() == QEvent::KeyPress})
                                        : 0;
        }
        xcb_connection_t* connection = X11Connection();
        if (connection == nullptr || keycode < 8 || keycode > 255) {
            return 0;
        }
        // Asked of the server at each key event, so a layout changed meanwhile is the one read.
        const xcb_get_keyboard_mapping_cookie_t cookie =
            xcb_get_keyboard_mapping(connection, static_cast<xcb_keycode_t>(keycode), 1);
        xcb_get_keyboard_mapping_reply_t* reply =
            xcb_get_keyboard_mapping_reply(connection, cookie, nullptr);
        if (reply == nullptr) {
            return 0;
        }
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int count = xcb_get_keyboard_mapping_keysyms_length(reply);
        // The core map lists each group's two levels in turn; the event's state names its group.
        const int group = static_cast<int>((event.nativeModifiers() >> 13) & 3);
        std::uint32_t symbol = 2 * group < count ? symbols[2 * group] : 0;
        if (symbol == 0 && count > 0) {
            symbol = symbols[0];
        }
        std::free(reply);
        return symbol;
    }

    bool PutClipboardText(const QString& text) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) {
            return false;
        }
        waiting_.reset(); // this text replaces one still waiting for the focus
        // A Wayland compositor takes the clipboard only from the client with the keyboard
        // focus. An item chosen from a menu with the keys comes once the menu has gone: the
        // focus was the menu's, and some compositors (KWin 5.27) hand it back to the window
        // only a moment later, refusing the clipboard meanwhile. So the compositor's answer to
        // the menu's end is heard first, and without the focus the text waits for it to come
        // back, a short while at most: past that the compositor decides as it would have.
        if (keyboard_ != nullptr &&
            (!wayland_->RoundTrip(std::chrono::steady_clock::now() + kFocusAnswerDeadline) ||
             !keyboard_->Focused())) {
            waiting_ = text;
            const unsigned ticket = ++waitingTicket_;
            keyboard_->WhenFocused([this, ticket] {
                // Once Qt too has heard of the focus, whose serial it names.
                QTimer::singleShot(0, qApp, [this, ticket] { PutWaiting(ticket); });
            });
            QTimer::singleShot(kFocusReturnDeadline, qApp, [this, ticket] { PutWaiting(ticket); });
            return true;
        }
        PutNow(*clipboard, text);
        return true;
    }

    std::optional<QString> ClipboardText(Selection which,
                                         std::chrono::milliseconds deadline) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        const QClipboard::Mode mode =
            which == Selection::Primary ? QClipboard::Selection : QClipboard::Clipboard;
        if (clipboard == nullptr || (mode == QClipboard::Selection && !HasPrimarySelection())) {
            return std::nullopt;
        }
        // What this program owns Qt answers from memory. On X11 and Wayland anything else is
        // asked with the deadline, past Qt's clipboard, which waits seconds for each of its
        // requests; other platforms keep Qt's own way.
        static const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
        const bool owned =
            mode == QClipboard::Clipboard ? clipboard->ownsClipboard() : clipboard->ownsSelection();
        if (mode == QClipboard::Clipboard && waiting_) {
            return waiting_;
        }
        if (owned) {
            return clipboard->text(mode);
        }
        if (x11) {
            if (x11Selections_ == nullptr) {
                x11Selections_ = X11SelectionReader::Create();
            }
            return x11Selections_->Read(which, deadline);
        }
        if (waylandSelections_ != nullptr) {
            return waylandSelections_->Read(which, deadline);
        }
        return clipboard->text(mode);
    }

    std::optional<QString> DroppedText(const QDropEvent& event) override {
        const QMimeData* data = event.mimeData();
        if (data == nullptr || !data->hasText()) {
            return std::nullopt;
        }
        // Qt hands the data of this program's own drags as they are; another program's drag
        // Qt would ask of its source for each text type in turn, five seconds each.
        if (event.source() == nullptr && x11DropTime_ != nullptr) {
            if (x11Selections_ == nullptr) {
                x11Selections_ = X11SelectionReader::Create();
            }
            return x11Selections_->ReadDragged(x11DropTime_->time, kPasteDeadline);
        }
        return data->text();
    }

    void FollowRestingPointer(QWidget& window) override {
        desktop::FollowRestingPointer(window, {[this] { return CursorPos(); },
                                               [this](QPoint global) { return WidgetAt(global); }});
    }

    void KeepToolTipsOnWindow(QWidget& window) override { desktop::KeepToolTipsOnWindow(window); }

    bool HasPrimarySelection() const override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard != nullptr && clipboard->supportsSelection();
    }

    bool OpenAddress(const QString& address) override {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative()) {
            return false;
        }
        // Kept from the first address on, not only for the call: on Wayland, Qt from 6.5 looks
        // for the handler once the compositor has given it an activation token, after the call.
        static const bool filtered = [] {
            handlerBeforeAddresses = qInstallMessageHandler(DropNoBrowserWarning);
            return true;
        }();
        (void)filtered;
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
        // Qt asks the compositor for an activation token itself from 6.5, and hands it to the
        // handler it starts (xdg-open, in our environment) as XDG_ACTIVATION_TOKEN; before, the
        // token is asked for here and set for that start only, as later Qt does.
        if (activation_ != nullptr) {
            const std::string token =
                activation_->Token(QGuiApplication::focusWindow(), kActivationTokenDeadline);
            if (!token.empty()) {
                const ScopedEnvironment handed("XDG_ACTIVATION_TOKEN", token);
                return QDesktopServices::openUrl(url);
            }
        }
#endif
        return QDesktopServices::openUrl(url);
    }

private:
    static void PutNow(QClipboard& clipboard, const QString& text) {
        clipboard.clear();
        clipboard.setText(text);
    }

    // The text waiting for the focus, if it still is and no later one has replaced it.
    void PutWaiting(unsigned ticket) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (ticket != waitingTicket_ || !waiting_ || clipboard == nullptr) {
            return;
        }
        PutNow(*clipboard, *std::exchange(waiting_, std::nullopt));
    }

    // Never destroyed (wayland_connection.h); null on other platforms.
    WaylandObjects* const wayland_;
    // Never destroyed (wayland_selection_reader.h); null where the selections are Qt's to read.
    WaylandSelectionReader* const waylandSelections_;
    const std::unique_ptr<WaylandKeyboard> keyboard_;
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Asks the keyboard for its last press: made after it, destroyed before it.
    std::unique_ptr<WaylandActivation> activation_;
#endif
    std::unique_ptr<X11SelectionReader> x11Selections_; // its connection closed at the end
    std::unique_ptr<X11DropTime> x11DropTime_;          // on X11 only
    mutable std::optional<bool> gnome_;                 // the compositor is GNOME's
    std::optional<QString> waiting_; // for the keyboard focus, to go on the clipboard
    unsigned waitingTicket_ = 0;     // of the last text that waited
    // Never destroyed (gnome_settings.h).
    mutable GnomeSettings* gnomeSettings_ = nullptr;
};

} // namespace

Desktop& SystemDesktop() {
    static QtDesktop desktop;
    return desktop;
}

} // namespace drevalo::desktop
