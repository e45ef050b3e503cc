#include "ui/form1_accessible.h"

#include "ui/form1.h"

#include <QAccessible>
#include <QAccessibleWidget>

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

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    if (auto* form = qobject_cast<Form1*>(object)) {
        return new QAccessibleWidget(form, QAccessible::Window);
    }
    if (auto* notice = dynamic_cast<AccessibleNotice*>(object)) {
        return new QAccessibleWidget(notice, QAccessible::Notification);
    }
    return nullptr;
}

} // namespace

void InstallForm1Accessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace drevalo
