#pragma once

// Real input on a real X server for tests run by testing/x_session.sh: the tools (xdotool,
// setxkbmap) run while the program under test goes on handling its events, as it does while a
// person works the mouse and keyboard; what the test then checks is what the program made of
// the server's own events, native key codes and timestamps included.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QRect>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace drevalo::xtest {

// True inside x_session.sh on Qt's X11 platform; elsewhere these tests skip.
inline bool InSession() {
    return qEnvironmentVariableIsSet("DREVALO_X_WM") && QGuiApplication::platformName() == "xcb";
}

// Whether a window manager runs on the session's display.
inline bool HasWindowManager() {
    return qgetenv("DREVALO_X_WM") != "none";
}

// Handles the program's events for a while.
inline void Pause(int ms) {
    QDeadlineTimer until(ms);
    while (!until.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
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
    const bool set = Run(QStringLiteral("setxkbmap"), {layout});
    Pause(100); // the program reads the new map when the server announces it
    return set;
}

// What the screen shows in a rectangle of it, read back from the server.
inline QImage Grab(const QRect& global) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(0, global.x(), global.y(), global.width(), global.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace drevalo::xtest
