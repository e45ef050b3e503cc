#pragma once

// The window as the offscreen tests take it: on a fake desktop (which records the system move
// and the addresses opened), shown and on screen.

#include "desktop/testing/fake_desktop.h"
#include "ui/form1.h"

#include <QTest>

namespace drevalo::testing {

struct ShownForm1 {
    desktop::FakeDesktop desktop; // before the window, which it outlives
    Form1 form{u'.', desktop};

    // Shows the window; true once it is on screen.
    [[nodiscard]] bool Show() {
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    }
};

} // namespace drevalo::testing
