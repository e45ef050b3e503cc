// The start and the end of the program on Windows (graphical_session.h, session_bus.h,
// x11_ending.h): a Windows session always has its desktop and no D-Bus, and Qt's Windows
// platform already ends the program as Windows asks and leaves the clipboard's text behind it.
#include "desktop/graphical_session.h"
#include "desktop/session_bus.h"
#include "desktop/x11_ending.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>

namespace drevalo::desktop {

// The program is started on the user's desktop; there is no display to name or miss.
std::string GraphicalSessionProblem(int, char**) {
    return {};
}

const char* FallbackPlatform(int, char**) {
    return nullptr;
}

std::string XftDpi(int, char**) {
    return {};
}

std::string XAtSpiBus(int, char**) {
    return {};
}

// Windows' accessibility is UI Automation, in the system itself: no bus to wait for.
std::string LeaveSilentBuses(const std::string&, std::chrono::milliseconds) {
    return {};
}

void ShowStartProblem(const std::string& line) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
        return;
    }
    const int size = MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(std::max(size, 1)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, line.c_str(), -1, text.data(), size);
    MessageBoxW(nullptr, text.c_str(), L"Drevalo", MB_OK | MB_ICONERROR);
}

bool QtOnWayland() {
    return false;
}

// No other program can destroy a window on Windows, only ask it to close (WM_CLOSE, as taskkill
// does), which Qt turns into the close button's close.
void EndWhenDestroyed(QWidget&) {}

// A Windows program with a window has no console and gets no signals; the end of the session
// (WM_QUERYENDSESSION, WM_ENDSESSION) is Qt's to answer, and it closes the window.
void CloseOnSignals() {}

void EndAsClosingSignal() {}

// Qt's clipboard hands the text over itself when its clipboard window goes at the end
// (OleFlushClipboard): Windows then keeps a copy of its own, with no manager and no wait.
void HandOverClipboard(std::chrono::milliseconds) {}

} // namespace drevalo::desktop
