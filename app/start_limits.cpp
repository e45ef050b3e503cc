// The starts that could give no usable window: the scale factor, the colour depth, the address
// space, and memory or threads running out (start_limits.h).
#include "app/start_limits.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QStringView>

#ifndef _WIN32
#include <sys/resource.h>
#endif
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>

namespace drevalo {
namespace {

QtMessageHandler qtHandler = nullptr;

// Writes `line` and ends at once: nothing more is allocated, and no destructor runs.
[[noreturn]] void EndWith(const char* line) {
    (void)!write(STDERR_FILENO, line, std::strlen(line));
    _exit(1);
}

// The line for memory that ran out, naming the address-space limit when there is one.
[[noreturn]] void EndOutOfMemory() {
    char line[200];
#ifndef _WIN32
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        std::snprintf(line, sizeof line,
                      "drevalo: out of memory under an address-space limit of %llu KiB "
                      "(ulimit -v)\n",
                      static_cast<unsigned long long>(limit.rlim_cur / 1024));
        EndWith(line);
    }
#endif
    std::snprintf(line, sizeof line, "drevalo: out of memory\n");
    EndWith(line);
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // Qt's word for a thread it could not start; it then waits for that thread for good.
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        EndWith("drevalo: Qt could not start a thread (a limit on processes or memory: "
                "ulimit -u, ulimit -v)\n");
    }
    qtHandler(type, context, message);
}

} // namespace

std::string ScaleFactorProblem() {
    const QByteArray value = qgetenv("QT_SCALE_FACTOR");
    bool number = false;
    const double factor = value.toDouble(&number);
    const auto inside = [](double f) {
        return std::isfinite(f) && f >= kMinScaleFactor && f <= kMaxScaleFactor;
    };
    char line[300];
    // What is not a number Qt ignores itself.
    if ((number && !inside(factor)) || (!number && value.trimmed().toLower().contains("nan"))) {
        std::snprintf(line, sizeof line,
                      "drevalo: QT_SCALE_FACTOR=%s cannot be drawn; it must be between %g and %g",
                      value.constData(), kMinScaleFactor, kMaxScaleFactor);
        return line;
    }
    // Each screen's factor multiplies QT_SCALE_FACTOR's. Qt reads the list as ";"-separated
    // "NAME=FACTOR" or FACTOR entries and skips a factor that is no number or not above 0.
    const double global = number ? factor : 1.0;
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    for (const QStringView entry : QStringView(screens).split(u';')) {
        bool screenNumber = false;
        const double screen = entry.mid(entry.lastIndexOf(u'=') + 1).toDouble(&screenNumber);
        if (screenNumber && screen > 0 && !inside(global * screen)) {
            std::snprintf(line, sizeof line,
                          "drevalo: QT_SCREEN_SCALE_FACTORS=%.80s cannot be drawn; each factor%s "
                          "must be between %g and %g",
                          screens.toLocal8Bit().constData(), number ? " times QT_SCALE_FACTOR" : "",
                          kMinScaleFactor, kMaxScaleFactor);
            return line;
        }
    }
    return {};
}

std::string DpiProblem(const std::string& xftDpi) {
    const auto outside = [](double dpi) {
        return !std::isfinite(dpi) || dpi < kMinDpi || dpi > kMaxDpi;
    };
    char line[300];
    // Qt reads QT_FONT_DPI as a whole number, 0 (or none) leaving the desktop's dpi.
    const QByteArray font = qgetenv("QT_FONT_DPI");
    bool fontNumber = false;
    const int fontDpi = font.toInt(&fontNumber);
    if (fontNumber && fontDpi != 0 && outside(fontDpi)) {
        std::snprintf(line, sizeof line,
                      "drevalo: QT_FONT_DPI=%s cannot be drawn; it must be between %g and %g",
                      font.constData(), kMinDpi, kMaxDpi);
        return line;
    }
    bool number = false;
    const double dpi = QByteArray::fromStdString(xftDpi).toDouble(&number);
    if (!number || !outside(dpi)) {
        return {};
    }
    std::snprintf(line, sizeof line,
                  "drevalo: Xft.dpi %.40s in the X resources (xrdb) cannot be drawn; it must be "
                  "between %g and %g",
                  xftDpi.c_str(), kMinDpi, kMaxDpi);
    return line;
}

std::string AddressSpaceProblem() {
#ifdef _WIN32
    // Windows sets no such limit on a process of its own accord.
    return {};
#else
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= kMinAddressSpace) {
        return {};
    }
    return "drevalo: an address-space limit of " + std::to_string(limit.rlim_cur / 1024) +
           " KiB (ulimit -v) is too small for the window; it needs at least " +
           std::to_string(kMinAddressSpace / 1024) + " KiB";
#endif
}

void EndOnExhaustion() {
    qtHandler = qInstallMessageHandler(OnQtMessage);
    std::set_new_handler([] { EndOutOfMemory(); });
    // Qt's own checks throw std::bad_alloc where malloc failed, and nothing catches it.
    static const std::terminate_handler previous = std::set_terminate([] {
        if (const std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::bad_alloc&) {
                EndOutOfMemory();
            } catch (...) {
            }
        }
        previous();
    });
}

std::string ColourDepthProblem() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr || screen->depth() >= 15) {
        return {};
    }
    return "drevalo: the screen shows " + std::to_string(screen->depth()) +
           "-bit colour, too few for the window; it needs at least 15 bits (16-bit or 24-bit "
           "colour)";
}

} // namespace drevalo
