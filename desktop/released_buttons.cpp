// The buttons' release after the system move (released_buttons.h).
#include "desktop/released_buttons.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>

namespace drevalo::desktop {

// Walks a copy of Qt's held-button mask from the lowest bit up, sending one synchronous release
// per set bit, all at the cursor position read once beforehand.
void ReleaseButtonsFor(QWindow* window) {
    const QPointF global = QCursor::pos();
    const QPointF local = window->mapFromGlobal(global);
    Qt::MouseButtons held = QGuiApplication::mouseButtons();
    for (int bit = 0; held != Qt::NoButton && bit < 32; ++bit) {
        const auto button = static_cast<Qt::MouseButton>(1U << bit);
        if (!held.testFlag(button)) {
            continue;
        }
        // Cleared first because a release's buttons() excludes the button released: left and right
        // held (3) give left with 2 remaining, then right with 0, which ends the loop.
        held &= ~button;
        QMouseEvent release(QEvent::MouseButtonRelease, local, local, global, button, held,
                            QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(window, &release);
    }
}

} // namespace drevalo::desktop
