// SurfaceWidget, the child widget a button is drawn on (surface_widget.h).
#include "widgets/ibutton/surface_widget.h"

#include "desktop/twips.h"

#include "widgets/ibutton/input_codes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace drevalo {

using desktop::kTwipsPerPixel;

SurfaceWidget::SurfaceWidget(QWidget* host, const ButtonSurface& surface, SurfaceWidgetOwner& owner,
                             const desktop::Desktop& desktop)
    : QWidget(host), surface_(surface), owner_(owner), desktop_(desktop) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The keyboard focus comes by Tab only: a click leaves it where it was, so a user who
    // clicks a key goes on typing into the field.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true); // moves are reported without a button held, as hover needs
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    // The first paint on screen: a pointer that entered before it rests over the control.
    if (!painted_) {
        painted_ = true;
        if (underMouse())
            ReportRestingPointer();
    }
    // The persistent image, as it stands; the control is never asked.
    const QImage& image = owner_.ImageToShow();
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), image);
}

void SurfaceWidget::resizeEvent(QResizeEvent*) {
    owner_.WidgetResized(size());
}

void SurfaceWidget::showEvent(QShowEvent*) {
    if (auto* l = Events())
        l->SurfaceShow();
}

namespace {

// The three buttons the control knows; others (back, forward) are not the control's.
bool IsControlButton(Qt::MouseButton button) {
    return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

} // namespace

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    event->accept(); // a press on a button is the button's, never the window's
    if (!IsControlButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton) {
        primaryHeld_ = true;
        afterDoubleClick_ = false;
    }
    const QPointF p = event->position();
    if (auto* l = Events())
        l->SurfaceMouseDown(ToButtonMask(event->button()), ToShiftMask(event->modifiers()),
                            float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel));
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!IsControlButton(event->button()))
        return;
    const QPointF p = event->position();
    const bool primary = event->button() == Qt::LeftButton;
    // A release completes a click when the primary press began here, it is not the release of
    // a double click, and the pointer is over the control by the control's own answer (which
    // honours a see-through mask), asked when the control has handled the release.
    const bool clickable = primary && primaryHeld_ && !afterDoubleClick_;
    if (primary) {
        primaryHeld_ = false;
        afterDoubleClick_ = false;
    }
    QPointer<SurfaceWidget> alive(this);
    if (auto* l = Events())
        l->SurfaceMouseUp(ToButtonMask(event->button()), ToShiftMask(event->modifiers()),
                          float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel));
    if (clickable && alive && surface_.PointerOver())
        if (auto* l = Events())
            l->SurfaceClick();
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double click as this event; the control expects press,
    // release, click, double click, release, the double click for every one of its buttons.
    event->accept();
    if (!IsControlButton(event->button()))
        return;
    if (event->button() == Qt::LeftButton) {
        primaryHeld_ = true;
        afterDoubleClick_ = true;
    }
    if (auto* l = Events())
        l->SurfaceDblClick();
}

void SurfaceWidget::enterEvent(QEnterEvent*) {
    // A window that comes on screen under a resting pointer gets an enter but no move.
    if (painted_)
        ReportRestingPointer();
}

void SurfaceWidget::ReportRestingPointer() {
    if (pointerSeen_)
        return;
    pointerSeen_ = true;
    if (auto* l = Events())
        l->SurfaceShownUnderPointer();
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) {
    pointerSeen_ = true;
    const QPointF p = event->position();
    if (auto* l = Events())
        l->SurfaceMouseMove(ToButtonMask(event->buttons()), ToShiftMask(event->modifiers()),
                            float(p.x() * kTwipsPerPixel), float(p.y() * kTwipsPerPixel));
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) {
    const std::int16_t code = ToKeyCode(*event, desktop_.UnshiftedKeySym(*event));
    // Delete is a key, not a character: Qt gives it U+007F as its text.
    const QString text = event->key() == Qt::Key_Delete ? QString() : event->text();
    QPointer<SurfaceWidget> alive(this);
    if (code != 0)
        if (auto* l = Events())
            l->SurfaceKeyDown(code, ToShiftMask(event->modifiers()));
    if (alive && !text.isEmpty())
        if (auto* l = Events())
            l->SurfaceKeyPress(std::int16_t(text.at(0).unicode()));
}

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) {
    // X11 reports a held key as release/press pairs; a held key has one key up, at the end.
    if (event->isAutoRepeat())
        return;
    const std::int16_t code = ToKeyCode(*event, desktop_.UnshiftedKeySym(*event));
    if (code != 0)
        if (auto* l = Events())
            l->SurfaceKeyUp(code, ToShiftMask(event->modifiers()));
}

void SurfaceWidget::focusInEvent(QFocusEvent* event) {
    // The window's deactivation and popups take Qt's focus away and give it back without the
    // focus having moved inside the window; the control sees one focus gained and one lost.
    if (hasFocus_ &&
        (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason))
        return;
    hasFocus_ = true;
    if (auto* l = Events())
        l->SurfaceGotFocus();
}

void SurfaceWidget::focusOutEvent(QFocusEvent* event) {
    if (!hasFocus_)
        return;
    if ((event->reason() == Qt::ActiveWindowFocusReason ||
         event->reason() == Qt::PopupFocusReason) &&
        window()->focusWidget() == this)
        return;
    hasFocus_ = false;
    if (auto* l = Events())
        l->SurfaceLostFocus();
}

} // namespace drevalo
