// Painting at device pixel ratios below 1: rendered at the logical size, drawn scaled down
// (downscaled_painting.h).
#include "ui/downscaled_painting.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QTransform>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace drevalo {

namespace {

// A widget cannot be rendered while it is painting (Qt refuses a recursive paint), so the
// pictures are made just before the window paints: when it is exposed or its pending updates
// are flushed. Each paint then only draws its widget's picture, scaled down.
class DownscaledPainting final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        switch (event->type()) {
        case QEvent::UpdateRequest:
        case QEvent::Expose:
            if (QWidget* top = TopLevelOf(object); top != nullptr && Small(top)) {
                RenderTree(top);
            }
            return false;
        case QEvent::Paint:
            if (object->isWidgetType()) {
                return PaintPicture(static_cast<QWidget*>(object),
                                    static_cast<QPaintEvent*>(event)->region());
            }
            return false;
        default:
            return false;
        }
    }

private:
    static bool Small(const QWidget* widget) { return widget->devicePixelRatioF() < 1.0; }

    static QWidget* TopLevelOf(QObject* object) {
        if (object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            return widget->isWindow() ? widget : nullptr;
        }
        if (object->isWindowType()) {
            const QWindow* window = static_cast<QWindow*>(object);
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->windowHandle() == window) {
                    return top;
                }
            }
        }
        return nullptr;
    }

    // The widget and every widget inside it that is not a window of its own, each at its
    // logical size without its children.
    void RenderTree(QWidget* top) {
        QList<QWidget*> widgets{top};
        for (QWidget* child : top->findChildren<QWidget*>()) {
            if (child->window() == top) {
                widgets.append(child);
            }
        }
        for (QWidget* widget : widgets) {
            if (!widget->isVisible() || widget->size().isEmpty()) {
                continue;
            }
            QImage picture(widget->size(), QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            rendering_ = widget;
            widget->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            rendering_ = nullptr;
            if (!pictures_.contains(widget)) {
                connect(widget, &QObject::destroyed, this,
                        [this, widget] { pictures_.remove(widget); });
            }
            pictures_.insert(widget, picture);
        }
    }

    bool PaintPicture(QWidget* widget, const QRegion& region) {
        if (widget == rendering_ || !Small(widget)) {
            return false; // a picture being made, or a screen Qt paints at its own size
        }
        const auto found = pictures_.constFind(widget);
        if (found == pictures_.constEnd() || found->size() != widget->size()) {
            // Not made yet (painted before any flush reached it): once this paint is over.
            QTimer::singleShot(0, widget, qOverload<>(&QWidget::update));
            return true;
        }
        QPainter painter(widget);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const qreal ratio = widget->devicePixelRatioF();
        // The picture goes to the widget's scaled place in the window, ratio device pixels to a
        // logical one, whatever of that the painter already maps: Qt 6.4 scales nothing below 1
        // and puts a child at its unscaled offset (clipped to its scaled place); Qt 6.8 scales.
        const QPointF place = QPointF(widget->mapTo(widget->window(), QPoint(0, 0))) * ratio;
        const QTransform wanted =
            QTransform::fromScale(ratio, ratio) * QTransform::fromTranslate(place.x(), place.y());
        painter.setWorldTransform(wanted * painter.deviceTransform().inverted());
        for (const QRect& part : region) {
            painter.setClipRect(part);
            painter.drawImage(QPoint(0, 0), *found);
        }
        return true;
    }

    QWidget* rendering_ = nullptr;
    QHash<QWidget*, QImage> pictures_;
};

bool AnyScreenBelowOne() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [](const QScreen* s) { return s->devicePixelRatio() < 1.0; });
}

} // namespace

void InstallDownscaledPainting(QApplication& app) {
    static DownscaledPainting* installed = nullptr;
    auto install = [&app] {
        if (installed == nullptr && AnyScreenBelowOne()) {
            installed = new DownscaledPainting(&app);
            app.installEventFilter(installed);
        }
    };
    install();
    QObject::connect(&app, &QGuiApplication::screenAdded, &app, install);
}

} // namespace drevalo
