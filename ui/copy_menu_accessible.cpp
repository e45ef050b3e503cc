/*
 * Supplies Qt with accessible objects for marked menu actions, so that a screen reader gets the
 * tooltip along with the name, state and press action. GiveMenuItemDescription marks an action and
 * registers a factory; when Qt later wants an interface for an object, the factory answers for
 * marked actions and declines the others. The interface copies nothing: each query reads the
 * action and the menu that is its parent, so later changes to either show at once.
 */
#include "ui/copy_menu_accessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace drevalo {
namespace {

// Marks the actions this interface stands for.
constexpr const char* kDescribedItem = "drevalo_describedMenuItem";

// Qt's own menu item reads no description; this one reads Qt's name, states and press action
// and the tooltip as the description.
class DescribedMenuItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit DescribedMenuItem(QAction* action) : action_(action) {}

    // Needs both a living action and a QMenu as its parent.
    bool isValid() const override { return action_ && Menu() != nullptr; }
    QObject* object() const override { return action_; }
    QWindow* window() const override {
        const QMenu* menu = Menu();
        return menu ? menu->windowHandle() : nullptr;
    }

    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Menu());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!action_) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            // Drops the mnemonic marker: "&Copy" is read as "Copy".
            return QString(action_->text()).remove(QLatin1Char('&'));
        case QAccessible::Description:
            // With no tooltip set, QAction gives one made from its text, so the description then
            // repeats the name.
            return action_->toolTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const QMenu* menu = Menu();
        if (menu == nullptr) {
            return {};
        }
        // The geometry is relative to the menu, while accessibility clients expect screen
        // coordinates.
        const QRect place = menu->actionGeometry(action_);
        return QRect(menu->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        const QMenu* menu = Menu();
        if (menu == nullptr || !menu->isVisible() || !action_->isVisible()) {
            s.invisible = true;
        }
        // The menu's highlighted item counts as the focused one.
        if (menu != nullptr && menu->activeAction() == action_) {
            s.focused = true;
        }
        s.focusable = true;
        s.disabled = !action_->isEnabled();
        return s;
    }

    // Qt finds the press action through this cast; without it the item would offer none.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        // Tested again at the call, as the action may have been disabled or deleted since the
        // client read its state.
        if (action_ && action_->isEnabled() && actionName == pressAction()) {
            action_->activate(QAction::Trigger);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* Menu() const { return action_ ? qobject_cast<QMenu*>(action_->parent()) : nullptr; }

    // Becomes null when the action is deleted, which an interface still held by Qt can outlive.
    QPointer<QAction> action_;
};

// Null tells Qt to go on to its other factories.
QAccessibleInterface* AccessibleFor(const QString&, QObject* object) {
    auto* action = qobject_cast<QAction*>(object);
    if (action != nullptr && action->property(kDescribedItem).toBool()) {
        return new DescribedMenuItem(action);
    }
    return nullptr;
}

} // namespace

void GiveMenuItemDescription(QAction* item) {
    // The static's initializer runs on the first call only, so the factory is registered once
    // however many items are marked.
    static const bool installed = [] {
        QAccessible::installFactory(&AccessibleFor);
        return true;
    }();
    (void)installed;
    item->setProperty(kDescribedItem, true);
}

} // namespace drevalo
