#include "ui/form1_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>

namespace drevalo {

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

void InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor);
        return true;
    }();
    (void)installed;
}

// Qt keeps the first interface made for an object. One made before the object could be told
// apart (a screen reader's query while it was being set up; Qt 6.8 asks while a window is
// still being built) is dropped, so the next query goes to the factory above.
void DropInterfaceUnless(QObject* object, QAccessible::Role role) {
    if (!QAccessible::isActive()) {
        return;
    }
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(object);
        made != nullptr && made->role() != role) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

} // namespace

AccessibleNotice::AccessibleNotice(QWidget* parent) : QWidget(parent) {
    InstallFactory();
    DropInterfaceUnless(this, QAccessible::Notification);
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

void AccessibleNotice::AnnounceAgain(const QString& text) {
    hide();
    Announce(text);
}

void AccessibleNotice::Withdraw() {
    hide();
}

void ShowAsFrame(QWidget* window) {
    InstallFactory();
    window->setProperty(kFrame, true);
    DropInterfaceUnless(window, QAccessible::Window);
}

} // namespace drevalo
