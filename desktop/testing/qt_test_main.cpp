// One QApplication for every test of the window and of the desktop seam, on the offscreen
// platform unless told otherwise, with the design fonts mapped as the window maps them.
#include "desktop/fonts.h"
#include "desktop/graphical_session.h"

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
    // Qt's Wayland teardown can wait for ever (app/teardown_limit.h says how; about one run in a
    // hundred of the selection tests). The tests are over by then: the program ends without that
    // teardown (and so without LeakSanitizer's look at the end).
    if (drevalo::desktop::QtOnWayland()) {
        std::fflush(nullptr);
        std::_Exit(result);
    }
    return result;
}
