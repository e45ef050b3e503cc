// The pointer at rest over a window it came onto without a move (resting_pointer.h).
#include "desktop/resting_pointer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QToolTip>
#include <QWidget>
#include <QWindow>

#include <optional>
#include <utility>

namespace drevalo::desktop {
namespace {

// The pointer's place at the last enter into a window of ours, and Qt's idea of it then; kept
// while no move has come since.
struct HeardPointer {
    std::optional<QPoint> enteredAt;
    QPoint qtAtEnter;
};

HeardPointer& Heard() {
    static HeardPointer heard;
    return heard;
}

void HearEnter(QPoint global) {
    Heard() = {global, QCursor::pos()};
}

class RestingPointer final : public QObject {
public:
    RestingPointer(QWidget& window, PointerQueries pointer)
        : QObject(&window), window_(window), pointer_(std::move(pointer)) {
        toolTipWake_.setSingleShot(true);
        connect(&toolTipWake_, &QTimer::timeout, this, &RestingPointer::WakeToolTip);
        window_.installEventFilter(this);
        Watch(window_.windowHandle());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            switch (event->type()) {
            case QEvent::WinIdChange:
            case QEvent::Show:
                Watch(window_.windowHandle());
                break;
            case QEvent::Enter:
                HearEnter(static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
                // Once Qt has told the widgets inside, which then know the pointer is over them.
                if (exposed_) {
                    QTimer::singleShot(0, this, &RestingPointer::Arrived);
                }
                break;
            case QEvent::Leave:
                toolTipWake_.stop();
                break;
            default:
                break;
            }
        } else if (watched == handle_) {
            if (event->type() == QEvent::Expose) {
                // Back on screen (the first show, a restore): a pointer resting there was
                // entered while the window could not be seen, or not at all.
                const bool exposed = handle_->isExposed();
                if (exposed && !exposed_) {
                    QTimer::singleShot(0, this, &RestingPointer::Arrived);
                }
                exposed_ = exposed;
            } else if (event->type() == QEvent::MouseMove && event->spontaneous()) {
                Heard().enteredAt.reset();
                toolTipWake_.stop(); // a real move: Qt's own tooltip timer runs
            }
        }
        return false;
    }

private:
    void Watch(QWindow* handle) {
        if (handle == nullptr || handle == handle_) {
            return;
        }
        if (handle_ != nullptr) {
            handle_->removeEventFilter(this);
        }
        handle_ = handle;
        exposed_ = handle->isExposed();
        handle->installEventFilter(this);
    }

    // The widget of ours under the pointer, if the pointer is over this window with no button
    // held (a press or a drag is Qt's own).
    QWidget* Under(QPoint global) const {
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            return nullptr;
        }
        QWidget* under = pointer_.widgetAt(global);
        return under != nullptr && under->window() == &window_ ? under : nullptr;
    }

    void Arrived() {
        const QPoint global = pointer_.cursorPos();
        QWidget* under = Under(global);
        if (under == nullptr) {
            return;
        }
        const QPointF local = under->mapFromGlobal(QPointF(global));
        QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                         QGuiApplication::keyboardModifiers());
        QPointer<QWidget> alive(under);
        QCoreApplication::sendEvent(under, &move);
        if (alive == nullptr) {
            return;
        }
        under_ = under;
        at_ = global;
        toolTipWake_.start(
            under->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, under));
    }

    void WakeToolTip() {
        if (under_ == nullptr || QToolTip::isVisible()) {
            return;
        }
        const QPoint global = pointer_.cursorPos();
        if (global != at_ || Under(global) != under_) {
            return; // moved or gone: Qt's own timer, or none, decides
        }
        QHelpEvent help(QEvent::ToolTip, under_->mapFromGlobal(global), global);
        QCoreApplication::sendEvent(under_, &help);
    }

    QWidget& window_;
    const PointerQueries pointer_;
    QPointer<QWindow> handle_;
    bool exposed_ = false;
    QTimer toolTipWake_;
    QPointer<QWidget> under_; // where the pointer came to rest, and when
    QPoint at_;
};

} // namespace

QPoint HeardPointerPos() {
    const QPoint qt = QCursor::pos();
    HeardPointer& heard = Heard();
    // Qt's answer moved on: a move came that the window's filter did not see (over another
    // window of ours).
    if (heard.enteredAt && qt != heard.qtAtEnter) {
        heard.enteredAt.reset();
    }
    return heard.enteredAt.value_or(qt);
}

void FollowRestingPointer(QWidget& window, PointerQueries pointer) {
    new RestingPointer(window, std::move(pointer)); // the window's child
}

} // namespace drevalo::desktop
