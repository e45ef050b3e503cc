// The button as Qt's accessibility presents it (ibutton_accessible.h).
#include "widgets/ibutton/ibutton_accessible.h"

#include "widgets/ibutton/surface_widget.h"

#include <QAccessible>
#include <QMetaObject>

namespace drevalo {

namespace {

QAccessibleInterface* ButtonAccessibleFor(const QString&, QObject* object) {
    if (auto* surface = qobject_cast<SurfaceWidget*>(object))
        return new ButtonAccessible(surface);
    return nullptr;
}

} // namespace

ButtonAccessible::ButtonAccessible(SurfaceWidget* surface)
    : QAccessibleWidget(surface, QAccessible::PushButton) {}

SurfaceWidget* ButtonAccessible::Surface() const {
    return static_cast<SurfaceWidget*>(widget());
}

QString ButtonAccessible::text(QAccessible::Text t) const {
    QString text = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && text.isEmpty()) {
        // A host that names nothing: the caption, else the tooltip (an image-only button).
        if (const SurfaceEvents* control = Surface()->Events())
            text = control->SurfaceAccessibleState().caption;
        if (text.isEmpty())
            text = widget()->toolTip();
    }
    return text;
}

QAccessible::State ButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (const SurfaceEvents* control = Surface()->Events()) {
        const AccessibleButtonState button = control->SurfaceAccessibleState();
        state.pressed = button.pressed;
        state.checkable = button.checkable;
        state.checked = button.checked;
    }
    return state;
}

QStringList ButtonAccessible::actionNames() const {
    QStringList names;
    if (widget()->isEnabled())
        names << pressAction(); // first: clients take the first action as the default one
    names << QAccessibleWidget::actionNames();
    return names;
}

void ButtonAccessible::doAction(const QString& actionName) {
    if (actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    if (!widget()->isEnabled())
        return;
    // The client is answered first and the press comes from the event loop: a Click handler may
    // run a modal loop (the copy menu's), which would hold the reply until that loop ends. The
    // call goes with the widget if the widget goes first.
    SurfaceWidget* surface = Surface();
    QMetaObject::invokeMethod(
        surface,
        [surface] {
            if (SurfaceEvents* control = surface->Events())
                control->SurfaceAccessiblePress();
        },
        Qt::QueuedConnection);
}

void InstallButtonAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&ButtonAccessibleFor);
        return true;
    }();
    (void)installed;
}

void NotifyButtonStateChanged(QWidget* surface, bool pressedChanged, bool checkedChanged) {
    if (surface == nullptr || !QAccessible::isActive() || !(pressedChanged || checkedChanged))
        return;
    QAccessible::State changed;
    changed.pressed = pressedChanged;
    changed.checked = checkedChanged;
    QAccessibleStateChangeEvent event(surface, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace drevalo
