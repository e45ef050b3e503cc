// TextField: the edit menu, Qt's own items, the clipboard taken through the desktop and read
// with a deadline.

#include "ui/text_field.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>

namespace drevalo {

namespace {

// An item of the edit menu in QLineEdit's own words, so Qt's translations name it, with the
// theme's icon where it has one, as Qt's menu shows it.
QAction* AddEditAction(QMenu* menu, const char* text, const char* icon, bool enabled) {
    QAction* action = menu->addAction(QCoreApplication::translate("QLineEdit", text));
    const QString iconName = QLatin1String(icon);
    if (!iconName.isEmpty() && QIcon::hasThemeIcon(iconName)) {
        action->setIcon(QIcon::fromTheme(iconName));
    }
    action->setEnabled(enabled);
    return action;
}

} // namespace

QMenu* TextField::CreateEditMenu() {
    // QLineEdit's standard menu reads the clipboard without a deadline to enable its Paste; this
    // one has the same items, states and words, and no key hints, since the field ignores
    // Ctrl+V and the like.
    auto* menu = new QMenu(this);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    if (editable) {
        connect(AddEditAction(menu, "&Undo", "edit-undo", isUndoAvailable()), &QAction::triggered,
                this, &QLineEdit::undo);
        connect(AddEditAction(menu, "&Redo", "edit-redo", isRedoAvailable()), &QAction::triggered,
                this, &QLineEdit::redo);
        menu->addSeparator();
        connect(AddEditAction(menu, "Cu&t", "edit-cut", selected), &QAction::triggered, this,
                &TextField::CutSelection);
    }
    connect(AddEditAction(menu, "&Copy", "edit-copy", selected), &QAction::triggered, this,
            &TextField::CopySelection);
    if (editable) {
        const std::optional<QString> clipboard =
            desktop_.ClipboardText(desktop::Selection::Clipboard, kClipboardDeadline);
        const QString text = clipboard.value_or(QString());
        connect(AddEditAction(menu, "&Paste", "edit-paste", !text.isEmpty()), &QAction::triggered,
                this, [this, text] { PasteText(text); });
        connect(AddEditAction(menu, "Delete", "edit-delete", selected), &QAction::triggered, this,
                &QLineEdit::del);
    }
    menu->addSeparator();
    connect(AddEditAction(menu, "Select All", "", !text().isEmpty() && selectedText() != text()),
            &QAction::triggered, this, &QLineEdit::selectAll);
    return menu;
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateEditMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace drevalo
