// LinkLabel, the window's link (link_label.h).
#include "ui/link_label.h"

#include <QEvent>
#include <QMouseEvent>

#include <utility>

namespace drevalo {

LinkLabel::LinkLabel(QWidget* parent, std::function<void()> onClick)
    : QLabel(parent), onClick_(std::move(onClick)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void LinkLabel::Activate() {
    if (onClick_) {
        onClick_();
    }
}

bool LinkLabel::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    // Qt's Wayland platform has one pointer shape for all of a program's windows, and the
    // tooltip's window, made as it shows, sets its arrow there though the pointer is still over
    // the link; on X11 each window has its own and this sets the one already set.
    if (event->type() == QEvent::ToolTip && testAttribute(Qt::WA_SetCursor)) {
        setCursor(cursor());
    }
    return handled;
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        Activate();
    }
}

void LinkLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click starts no click of its own (QWidget's default would
    // hand it to mousePressEvent), so its release opens nothing more.
    pressed_ = false;
    event->accept();
}

} // namespace drevalo
