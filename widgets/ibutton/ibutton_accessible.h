#pragma once

// The button as Qt's accessibility (so AT-SPI on Linux) presents it: ButtonAccessible, the
// factory that gives every surface widget one, and the notice of a changed state.

#include <QAccessibleWidget>

class QWidget;

namespace drevalo {

class SurfaceWidget;

// A button as assistive technology sees it: a push button whose press action does what a click
// does (with no key binding, as Qt's own buttons), with the pressed state while the control shows
// its pressed frame. A toggle button (Style 1) is a push button too, since Qt 6.4 has no
// toggle-button role, with the checkable state and a checked state that follows Value. Focus,
// focusability and the enabled state are the surface widget's own.
class ButtonAccessible final : public QAccessibleWidget {
public:
    explicit ButtonAccessible(SurfaceWidget* surface);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    SurfaceWidget* Surface() const;
};

// Has Qt build a ButtonAccessible for every surface widget. Costs nothing until assistive
// technology asks; repeated calls do nothing.
void InstallButtonAccessibility();

// Tells assistive technology, when any listens, that a surface's pressed or checked state has
// changed.
void NotifyButtonStateChanged(QWidget* surface, bool pressedChanged, bool checkedChanged);

} // namespace drevalo
