// The link label as assistive technology sees it: a link with a press action
// (link_label_accessible.h).
#include "ui/link_label_accessible.h"

#include "ui/link_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace drevalo {
namespace {

// Presents a LinkLabel to Qt's accessibility as a link with a single action, press. The installed
// factory wraps each LinkLabel it is asked about, and a press ends in Activate, the same call a
// mouse click makes.
class LinkLabelAccessible final : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            static_cast<LinkLabel*>(widget())->Activate();
        }
    }
};

QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    // LinkLabel has no Q_OBJECT, so only dynamic_cast can tell it from another QLabel.
    if (auto* label = dynamic_cast<LinkLabel*>(object)) {
        return new LinkLabelAccessible(label);
    }
    return nullptr;
}

} // namespace

void InstallLinkLabelAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor);
        return true;
    }();
    (void)installed;
}

} // namespace drevalo
