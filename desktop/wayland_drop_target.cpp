// Drags from other programs handed to our window as Qt's drag events (wayland_drop_target.h).
#include "desktop/wayland_drop_target.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QWindow>
#include <QtGlobal>

#include <optional>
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

// A factor of Qt's environment: a positive number, as Qt reads it.
std::optional<double> Factor(QStringView text) {
    bool number = false;
    const double factor = text.toDouble(&number);
    return number && factor > 0 ? std::optional(factor) : std::nullopt;
}

// Qt's own scale factor for a window on `screen`, by which its surface is larger than the window
// in Qt's coordinates (the compositor's scale leaves surface coordinates as they are), from the
// two variables Qt takes it from as Qt reads them: QT_SCALE_FACTOR for every screen, times
// QT_SCREEN_SCALE_FACTORS' factor for this one (";"-separated, each "NAME=FACTOR" or a factor
// by the screen's place in Qt's list). Qt does not say what it made of them.
double QtScaleFactor(const QScreen* screen) {
    double factor = Factor(qEnvironmentVariable("QT_SCALE_FACTOR")).value_or(1.0);
    const QString screens = qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS");
    const qsizetype place = QGuiApplication::screens().indexOf(screen);
    qsizetype index = 0;
    for (const QStringView entry : QStringView(screens).split(u';')) {
        const qsizetype equals = entry.lastIndexOf(u'=');
        const bool named = equals > 0;
        if (named ? screen != nullptr && entry.left(equals) == screen->name() : index == place) {
            factor *= Factor(named ? entry.mid(equals + 1) : entry).value_or(1.0);
            break;
        }
        ++index;
    }
    return factor;
}

// Whether the widget an event reached takes the drag (enter, move) or the drop.
bool Takes(const QDropEvent& event) {
    return event.isAccepted() && event.dropAction() != Qt::IgnoreAction;
}

} // namespace

// Watches the application's events for drag events Qt hands a window while this target sends
// none.
class WaylandDropTarget::QtDragWatch final : public QObject {
public:
    explicit QtDragWatch(WaylandDropTarget& target) : target_(target) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop) &&
            !target_.sending_ && watched->isWindowType()) {
            target_.QtHandedADrag();
        }
        return false;
    }

private:
    WaylandDropTarget& target_;
};

WaylandDropTarget::WaylandDropTarget() {
    if (QCoreApplication::instance() != nullptr) {
        watch_ = std::make_unique<QtDragWatch>(*this);
    }
}

WaylandDropTarget::~WaylandDropTarget() = default;

void WaylandDropTarget::Send(QEvent& event) {
    sending_ = true;
    QCoreApplication::sendEvent(window_, &event);
    sending_ = false;
}

// Qt hands the window the drags itself: a drag begun here is given up without a word to the
// window, which Qt's own events now drive, and no more are taken. The filter is no longer needed.
void WaylandDropTarget::QtHandedADrag() {
    if (qtHearsDrags_) {
        return;
    }
    qtHearsDrags_ = true;
    Forget();
    QtDragWatch* watch = watch_.release();
    QCoreApplication::instance()->removeEventFilter(watch);
    watch->deleteLater();
}

bool WaylandDropTarget::Entered(QPointF surfaceAt, TextReader read) {
    Left();
    if (qtHearsDrags_) {
        return false;
    }
    window_ = DropWindow();
    if (window_ == nullptr) {
        return false;
    }
    scale_ = QtScaleFactor(window_->screen());
    const QPointF at = surfaceAt / scale_;
    data_ = std::make_unique<DraggedText>(std::move(read));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data_.get(),
                          QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    Send(enter);
    accepted_ = Takes(enter);
    return Offer(at);
}

bool WaylandDropTarget::Moved(QPointF surfaceAt) {
    return window_ != nullptr && Offer(surfaceAt / scale_);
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
    Send(move);
    accepted_ = Takes(move);
    return accepted_;
}

void WaylandDropTarget::Left() {
    if (window_ != nullptr) {
        QDragLeaveEvent leave;
        Send(leave);
    }
    Forget();
}

void WaylandDropTarget::Forget() {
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
    Send(drop);
    Forget();
    return Takes(drop);
}

} // namespace drevalo::desktop
