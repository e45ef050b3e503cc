#pragma once

// The pointer come to rest over a window without a move: entered straight onto it (KWin and
// labwc send a Wayland enter with no motion after it) or still where it was when the window
// comes back on screen under it (a restore). Windows tells a window of that by a move at once,
// and the controls were made for that; Qt waits for the next real move, so no hover look and no
// tooltip would come until the pointer stirred.

#include <QPoint>

#include <functional>

class QWidget;

namespace drevalo::desktop {

// The desktop's answers to where the pointer is (global logical coordinates) and which widget
// of ours lies under a point (Desktop::CursorPos, Desktop::WidgetAt).
struct PointerQueries {
    std::function<QPoint()> cursorPos;
    std::function<QWidget*(QPoint global)> widgetAt;
};

// From now on, whenever the pointer comes to rest over `window` so, the widget under it gets a
// mouse move there, with no button, and after the style's tooltip delay, if the pointer has not
// moved meanwhile, the tooltip event Qt would have sent after a move. `pointer` tells where the
// pointer is and what lies under it; what it asks must outlive the window.
void FollowRestingPointer(QWidget& window, PointerQueries pointer);

// The pointer's place in global logical coordinates as Qt last heard it, the enter into a
// followed window included: Qt on Wayland learns the place from the moves alone, so after an
// enter with no move QCursor::pos() still tells where the pointer last moved, perhaps in
// another window or nowhere of ours.
QPoint HeardPointerPos();

} // namespace drevalo::desktop
