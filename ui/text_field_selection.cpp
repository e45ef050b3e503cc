// TextField: the selection kept while the focus is elsewhere, and the colours it shows in.

#include "ui/text_field.h"

#include <QApplication>
#include <QFocusEvent>

namespace drevalo {

void TextField::focusOutEvent(QFocusEvent* event) {
    // An edit control keeps its selection while another control has the focus, so a keypad
    // key still replaces what the user selected. QLineEdit drops it except for these reasons.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
    } else {
        QFocusEvent keep(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QLineEdit::focusOutEvent(&keep);
    }
    // A popup (the field's own edit menu) leaves the focus where it was, as a menu does to an
    // edit control; anything else takes it, and with it the highlight and the caret.
    if (reason != Qt::PopupFocusReason) {
        focused_ = false;
        ShowSelectionColours();
        RestartCaret();
    }
}

void TextField::focusInEvent(QFocusEvent* event) {
    // Tab, Shift+Tab and a shortcut leave the caret and any selection as they were: QLineEdit
    // selects the whole text for them, and a keypad digit would then replace it unseen.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
    } else {
        QLineEdit::focusInEvent(event);
    }
    focused_ = true;
    ShowSelectionColours();
    RestartCaret();
}

void TextField::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    // A new text colour (the FAT32 warning) or system palette: the hidden selection follows.
    if (event->type() == QEvent::PaletteChange) {
        ShowSelectionColours();
    }
}

QPalette TextField::WithSelectionColours(QPalette colours) const {
    const QPalette system = QApplication::palette(this);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Highlight,
                         focused_ ? system.color(group, QPalette::Highlight)
                                  : colours.color(group, QPalette::Base));
        colours.setColor(group, QPalette::HighlightedText,
                         focused_ ? system.color(group, QPalette::HighlightedText)
                                  : colours.color(group, QPalette::Text));
    }
    return colours;
}

void TextField::ShowSelectionColours() {
    if (colouring_) {
        return;
    }
    const QPalette colours = WithSelectionColours(palette());
    if (colours == palette() && colours.resolveMask() == palette().resolveMask()) {
        return;
    }
    colouring_ = true;
    setPalette(colours);
    colouring_ = false;
}

void TextField::ShowTextColor(const QColor& color) {
    const QPalette& current = palette();
    if (current.color(QPalette::Active, QPalette::Text) == color &&
        current.color(QPalette::Inactive, QPalette::Text) == color) {
        return;
    }
    QPalette colours = current;
    colours.setColor(QPalette::Text, color);
    // One palette change, the hidden selection's colour with it.
    colouring_ = true;
    setPalette(WithSelectionColours(colours));
    colouring_ = false;
}

} // namespace drevalo
