#pragma once

// Tooltips kept touching their window. Qt places a tooltip below the pointer (16 pixels on Qt
// 6.4, the cursor's height on later Qt); over the lowest rows of a window it begins below the
// window, apart from it, and a Wayland compositor may refuse such a popup at once (GNOME's
// mutter does). The same place is kept on X11, where nothing refuses it, so that a tooltip
// shows alike everywhere.

class QWidget;

namespace drevalo::desktop {

// From now on, a tooltip of a widget inside `window` that Qt would place beginning below the
// window or right of it goes to the pointer's other side, as Qt does where the screen ends
// there, before it shows and whenever Qt moves it; one still wholly apart from the window is
// moved until their edges touch. Its text and timing stay Qt's. The widgets are those the
// window holds now.
void KeepToolTipsOnWindow(QWidget& window);

} // namespace drevalo::desktop
