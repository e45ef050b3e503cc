#include "ui/form1_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace drevalo {

AccessibleNotice::AccessibleNotice(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void AccessibleNotice::Announce(const QString& text) {
    if (isVisible() && accessibleName() == text) {
        return;
    }
    setAccessibleName(text);
    show(); // the notification's showing is what the screen reader speaks
}

void AccessibleNotice::Withdraw() {
    hide();
}

namespace {

// Marks the windows shown as frames.
constexpr const char* kFrame = "drevalo_accessibleFrame";

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget != nullptr && widget->isWindow() && widget->property(kFrame).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Window);
    }
    if (auto* notice = dynamic_cast<AccessibleNotice*>(object)) {
        return new QAccessibleWidget(notice, QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

void ShowAsFrame(QWidget* window) {
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor);
        return true;
    }();
    (void)installed;
    window->setProperty(kFrame, true);
}

} // namespace drevalo
