#pragma once

// A drag from another program over our window on Wayland, heard by the seam's own data device
// (wayland_selection_reader.h says why Qt hears none on GNOME's compositor), handed to the
// window as the drag events Qt itself would send: its widgets take or refuse a drop as they do
// on X11. Only text is offered to them; it is asked of the drag's source when dropped, with a
// deadline. Compositors that tell every data device of a client of a drag (wlroots') tell Qt's
// too: once Qt is seen handing the window a drag itself, this leaves the drags to Qt.

#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QEvent;
class QMimeData;
class QWindow;

namespace drevalo::desktop {

class WaylandDropTarget {
public:
    // Reads the dragged text from its source; no value when it gave none in time.
    using TextReader = std::function<std::optional<QString>()>;

    WaylandDropTarget();
    ~WaylandDropTarget();
    WaylandDropTarget(const WaylandDropTarget&) = delete;
    WaylandDropTarget& operator=(const WaylandDropTarget&) = delete;

    // A drag offering text came over our window at `surfaceAt` (the compositor's coordinates
    // on the window's surface). True when the widget there takes it.
    bool Entered(QPointF surfaceAt, TextReader read);
    // The drag moved on; true when the widget now under it takes it.
    bool Moved(QPointF surfaceAt);
    // The drag left the window, or was given up.
    void Left();
    // The drag was dropped where it last moved to; true when the widget there took the text.
    bool Dropped();

    // Whether Qt has been seen handing the window a drag of its own accord: from then on the
    // drags are Qt's, and nothing of them is to be answered here, to the compositor either.
    bool QtHearsDrags() const { return qtHearsDrags_; }

private:
    class QtDragWatch;

    bool Offer(QPointF at);
    void Send(QEvent& event);
    // Drops the drag under way, telling the window nothing.
    void Forget();
    void QtHandedADrag();

    QPointer<QWindow> window_; // the window the drag is over; null when it offers no text
    std::unique_ptr<QMimeData> data_;
    QPointF at_;       // where the drag was last, in the window's coordinates
    double scale_ = 1; // Qt's scale factor for the window
    bool sending_ = false;
    bool qtHearsDrags_ = false;
    std::unique_ptr<QtDragWatch> watch_;
    bool accepted_ = false;
};

} // namespace drevalo::desktop
