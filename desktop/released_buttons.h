#pragma once

// What the seam's system move does on the platforms whose window manager takes the press over:
// the widgets are told that the buttons held have been released.

class QWindow;

namespace drevalo::desktop {

// Sends `window` a release of each button Qt takes as held. A window manager (a Wayland
// compositor, Windows' own move) that takes over a press for its move never sends the release to
// the window: Qt would go on taking the pointer as held by the widget pressed, which then gets
// every pointer event (no hover anywhere else) and swallows the next click.
void ReleaseButtonsFor(QWindow* window);

} // namespace drevalo::desktop
