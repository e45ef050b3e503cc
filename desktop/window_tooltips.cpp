// Tooltips kept touching their window (window_tooltips.h).
#include "desktop/window_tooltips.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <QWidget>

namespace drevalo::desktop {
namespace {

// What Qt takes off a tooltip's place, beside its width or height, where the screen has no room
// for it right of or below the pointer.
constexpr int kFlipX = 4;
constexpr int kFlipY = 24;

// The place along one axis for a tooltip's span [from, from + length) that Qt put after the
// pointer, given the window's span [low, high). One that begins beyond the window goes to the
// pointer's other side by Qt's own amount for a tooltip with no room on the screen (`flip` and
// its length); one still apart from the window then, or one before it, is moved until their
// edges touch.
int OnWindow(int from, int length, int low, int high, int flip) {
    if (from >= high) {
        from -= flip + length;
    }
    if (from > high) {
        return high;
    }
    if (from + length < low) {
        return low - length;
    }
    return from;
}

class ToolTipKeeper final : public QObject {
public:
    explicit ToolTipKeeper(QWidget& window) : QObject(&window), window_(window) {
        // Qt makes a tooltip a child of the widget it is for; each is watched for its tooltips
        // being made.
        for (QWidget* widget : window.findChildren<QWidget*>()) {
            widget->installEventFilter(this);
        }
#ifdef Q_OS_WIN
        // Except on Windows, where Qt gives a tooltip no parent, lest showing it raise the
        // window: there every object's events are looked at, as few as the window has.
        QCoreApplication::instance()->installEventFilter(this);
#endif
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildAdded:
            // Not yet made whole: what it is, is seen at its show.
            static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
            break;
        case QEvent::Show: // sent before the tooltip's window is shown
        case QEvent::Move: // Qt moving a tooltip it shows again for another widget
            if (auto* tip = qobject_cast<QWidget*>(watched);
                tip != nullptr && tip->windowType() == Qt::ToolTip) {
                Keep(*tip);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Keep(QWidget& tip) const {
        const QRect window = window_.geometry();
        const QRect placed = tip.geometry();
        const QPoint to(
            OnWindow(placed.x(), placed.width(), window.x(), window.x() + window.width(), kFlipX),
            OnWindow(placed.y(), placed.height(), window.y(), window.y() + window.height(),
                     kFlipY));
        if (to != placed.topLeft()) {
            tip.move(to); // its Move finds it touching
        }
    }

    QWidget& window_;
};

} // namespace

void KeepToolTipsOnWindow(QWidget& window) {
    new ToolTipKeeper(window); // the window's child
}

} // namespace drevalo::desktop
