#pragma once

// Real input on a real X server for tests run by testing/x_session.sh: the tools (xdotool,
// setxkbmap) run while the program under test goes on handling its events, as it does while a
// person works the mouse and keyboard; what the test then checks is what the program made of
// the server's own events, native key codes and timestamps included.

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QStyleHints>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace drevalo::xtest {

// True inside x_session.sh on Qt's X11 platform; elsewhere these tests skip.
inline bool InSession() {
    return qEnvironmentVariableIsSet("DREVALO_X_WM") && QGuiApplication::platformName() == "xcb";
}

// Whether a window manager runs on the session's display.
inline bool HasWindowManager() {
    return qgetenv("DREVALO_X_WM") != "none";
}

// Handles events until the condition holds or the time is up; the condition's last answer.
template <typename Condition> bool WaitUntil(Condition condition, int ms = 5000) {
    QDeadlineTimer until(ms);
    while (!condition()) {
        if (until.hasExpired()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Handles events for a while, checking the condition all along; false as soon as it fails. For
// what must stay so for a time, such as no caret over a whole blink of the caret.
template <typename Condition> bool HoldsFor(int ms, Condition condition) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        if (!condition()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return condition();
}

// A round trip through the server: a property of a window of its own changed by the program,
// seen coming back. The server sends its events in order, so once the change is back, every
// event it had sent the program before has arrived; its notification also carries the server's
// clock, by which the server stamps input. And one through the window manager, which handles its
// events in order too: once it has answered a request, it has handled what came before (a press
// it holds before handing it on, a move the program asked of it).
class ServerRoundTrip final : public QAbstractNativeEventFilter {
public:
    // Made at the first use and kept to the end: the application keeps it as a filter.
    static ServerRoundTrip& Instance() {
        static ServerRoundTrip* const trip = new ServerRoundTrip;
        return *trip;
    }

    // The server time of the change made now; 0 when it did not come back in time.
    xcb_timestamp_t Run(int ms) {
        const int asked = ++asked_;
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atom_, XCB_ATOM_CARDINAL,
                            32, 1, &asked);
        xcb_flush(connection_);
        return WaitUntil([&] { return answered_ == asked; }, ms) ? time_ : 0;
    }

    // Whether the window manager answered, in time, a request for the frame it would give the
    // window (it sets the window's _NET_FRAME_EXTENTS).
    bool ThroughWindowManager(int ms) {
        const int before = framesAnswered_;
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window_;
        request.type = requestFrame_;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection_);
        return WaitUntil([&] { return framesAnswered_ > before; }, ms);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            if (change->window == window_ && change->atom == atom_) {
                ++answered_;
                time_ = change->time;
            } else if (change->window == window_ && change->atom == frame_) {
                ++framesAnswered_;
            }
        }
        return false;
    }

private:
    ServerRoundTrip() {
        connection_ = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        atom_ = Atom("DREVALO_TEST_ROUND_TRIP");
        requestFrame_ = Atom("_NET_REQUEST_FRAME_EXTENTS");
        frame_ = Atom("_NET_FRAME_EXTENTS");
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    xcb_atom_t Atom(std::string_view name) const {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.data()),
            nullptr);
        const xcb_atom_t atom = reply != nullptr ? xcb_atom_t{reply->atom} : xcb_atom_t{0};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t window_ = 0;
    xcb_atom_t atom_ = 0;
    xcb_atom_t requestFrame_ = 0;
    xcb_atom_t frame_ = 0;
    int asked_ = 0;
    int answered_ = 0;
    int framesAnswered_ = 0;
    xcb_timestamp_t time_ = 0;
};

// Handles every event the server has sent the program up to now: what the tools ran before made
// of the keyboard and the pointer, also where the window manager had it first. False when the
// server or the window manager did not answer in time.
inline bool Sync(int ms = 5000) {
    ServerRoundTrip& trip = ServerRoundTrip::Instance();
    if ((HasWindowManager() && !trip.ThroughWindowManager(ms)) || trip.Run(ms) == 0) {
        return false;
    }
    // The input read with the answer goes out to the widgets in the next round of the loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return true;
}

// The server's clock now, in milliseconds; 0 when it did not answer.
inline xcb_timestamp_t ServerTime() {
    return ServerRoundTrip::Instance().Run(5000);
}

// Waits until the server's clock has run past the double-click time since now, so that the
// next press makes no double click with those before.
inline bool WaitOutDoubleClick() {
    const xcb_timestamp_t from = ServerTime();
    const auto interval =
        static_cast<xcb_timestamp_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    return from != 0 && WaitUntil([&] { return ServerTime() - from > interval; }, 10000);
}

// Where the program was last told the pointer is, by the pointer events its windows get: a
// pointer held by the window manager (a move in progress) tells it nothing.
class PointerWatch final : public QObject {
public:
    PointerWatch() { QCoreApplication::instance()->installEventFilter(this); }
    QPoint last{-1, -1};

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target->isWindowType() &&
            (event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress ||
             event->type() == QEvent::MouseButtonRelease)) {
            last = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        }
        return false;
    }
};

// Runs a tool to its end, handling the program's events meanwhile. True when it exited with 0.
inline bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    process.start(program, arguments);
    if (process.state() != QProcess::NotRunning) {
        loop.exec();
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline bool Xdotool(const QStringList& arguments) {
    return Run(QStringLiteral("xdotool"), arguments);
}

// Moves the pointer to a point of the screen.
inline bool MoveTo(QPoint global) {
    return Xdotool(
        {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Where the server has a top-level window now. Qt learns of a move by the window manager only
// when the move is over, so a window still being moved is asked for here.
inline QPoint WindowPosition(WId window) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"),
                                              QStringLiteral("--shell"), QString::number(window)});
    process.waitForFinished(10000);
    QPoint at(-1, -1);
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        if (line.startsWith("X=")) {
            at.setX(line.mid(2).toInt());
        } else if (line.startsWith("Y=")) {
            at.setY(line.mid(2).toInt());
        }
    }
    return at;
}

// The server's keyboard layout, as setxkbmap names it ("us", "de").
inline bool SetLayout(const QString& layout) {
    // The program reads the new map when the server announces it.
    return Run(QStringLiteral("setxkbmap"), {layout}) && Sync();
}

// What the screen shows in a rectangle of it, read back from the server.
inline QImage Grab(const QRect& global) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace drevalo::xtest
