// One QApplication for every test of the window and of the desktop seam, on the offscreen
// platform unless told otherwise, with the design fonts mapped as the window maps them.
#include "desktop/fonts.h"
#include "desktop/wayland_connection.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    drevalo::desktop::InstallFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Qt's Wayland platform (6.4 and 6.8) can hang in its connection's teardown: an event thread
    // told to stop just after the main thread prepared a read for it leaves that read open, and
    // the other event thread waits for it for ever (about one run in a hundred of the selection
    // tests, whose owners come and go to the end). The tests are over by then: the program ends
    // without that teardown (and so without LeakSanitizer's look at the end).
    if (drevalo::desktop::QtOnWayland()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
