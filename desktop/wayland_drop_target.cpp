// Drags from other programs handed to our window as Qt's drag events (wayland_drop_target.h).
#include "desktop/wayland_drop_target.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QVariant>
#include <QWindow>
#include <QtGlobal>

#include <utility>

namespace drevalo::desktop {
namespace {

// Dragged text, asked of its source only when a widget wants it (at the drop), and once: Qt
// asks for it as UTF-8 text, then as plain text.
class DraggedText final : public QMimeData {
public:
    explicit DraggedText(WaylandDropTarget::TextReader read) : read_(std::move(read)) {}

    QStringList formats() const override {
        return {QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain")};
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }

protected:
    QVariant retrieveData(const QString& type, QMetaType) const override {
        if (!hasFormat(type)) {
            return {};
        }
        if (!asked_) {
            asked_ = true;
            text_ = read_();
        }
        return text_ ? QVariant(*text_) : QVariant();
    }

private:
    WaylandDropTarget::TextReader read_;
    mutable bool asked_ = false;
    mutable std::optional<QString> text_;
};

// The window a drag over ours is over. The compositor names its surface, which Qt does not map
// to a window for us; the only windows of this program that take drops are the ordinary ones
// shown (not menus or tooltips), and it shows one.
QWindow* DropWindow() {
    QWindow* found = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const Qt::WindowType type = window->type();
        if (!window->isVisible() || (type != Qt::Window && type != Qt::Dialog)) {
            continue;
        }
        if (found != nullptr) {
            return nullptr;
        }
        found = window;
    }
    return found;
}

// Qt's own scale factor (QT_SCALE_FACTOR), by which a window's surface is larger than the window
// in Qt's coordinates; the compositor's scale leaves surface coordinates as they are. Read as Qt
// reads it, which does not say what it made of it.
double QtScaleFactor() {
    bool number = false;
    const double factor = qgetenv("QT_SCALE_FACTOR").toDouble(&number);
    return number && factor > 0 ? factor : 1.0;
}

} // namespace

WaylandDropTarget::WaylandDropTarget() = default;
WaylandDropTarget::~WaylandDropTarget() = default;

bool WaylandDropTarget::Entered(QPointF surfaceAt, TextReader read) {
    Left();
    const QPointF at = surfaceAt / QtScaleFactor();
    window_ = DropWindow();
    if (window_ == nullptr) {
        return false;
    }
    data_ = std::make_unique<DraggedText>(std::move(read));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data_.get(),
                          QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window_, &enter);
    accepted_ = enter.isAccepted() && enter.dropAction() != Qt::IgnoreAction;
    return Offer(at);
}

bool WaylandDropTarget::Moved(QPointF surfaceAt) {
    return window_ != nullptr && Offer(surfaceAt / QtScaleFactor());
}

// As Qt's own platforms do: each move is offered to the widget under the point, as taken when
// the one before was.
bool WaylandDropTarget::Offer(QPointF at) {
    at_ = at;
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data_.get(), QGuiApplication::mouseButtons(),
                        QGuiApplication::keyboardModifiers());
    if (accepted_) {
        move.setDropAction(Qt::CopyAction);
        move.accept();
    }
    QCoreApplication::sendEvent(window_, &move);
    accepted_ = move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    return accepted_;
}

void WaylandDropTarget::Left() {
    if (window_ != nullptr) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(window_, &leave);
    }
    window_ = nullptr;
    data_.reset();
    accepted_ = false;
}

bool WaylandDropTarget::Dropped() {
    if (window_ == nullptr || !accepted_) {
        Left();
        return false;
    }
    QDropEvent drop(at_, Qt::CopyAction, data_.get(), QGuiApplication::mouseButtons(),
                    QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(window_, &drop);
    const bool taken = drop.isAccepted() && drop.dropAction() != Qt::IgnoreAction;
    window_ = nullptr;
    data_.reset();
    accepted_ = false;
    return taken;
}

} // namespace drevalo::desktop
