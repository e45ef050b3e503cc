#include "ui/text_field.h"

#include "desktop/fonts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QIcon>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>

namespace drevalo {

namespace {

constexpr std::int16_t kBackspace = 8;
constexpr std::int16_t kCopy = 3;   // Ctrl+C
constexpr std::int16_t kPaste = 22; // Ctrl+V
constexpr std::int16_t kCut = 24;   // Ctrl+X
constexpr std::int16_t kUndo = 26;  // Ctrl+Z

// The code of one UTF-16 unit as a signed 16-bit character code: units above 0x7FFF come out
// negative, like the double-byte codes of an input method.
std::int16_t CodeOf(QChar ch) {
    return static_cast<std::int16_t>(ch.unicode());
}

bool IsPrintableCode(std::int16_t code) {
    return code < 0 || (code >= 32 && code != 127);
}

bool HasPrintableText(const QKeyEvent& event) {
    const QString text = event.text();
    return !text.isEmpty() && IsPrintableCode(CodeOf(text.front()));
}

} // namespace

TextField::TextField(int index, QWidget* parent, desktop::Desktop& desktop)
    : QLineEdit(parent), index_(index), desktop_(desktop), caretBlink_(new QTimer(this)) {
    connect(caretBlink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { RestartCaret(); });
    ShowSelectionColours();
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!showing_) {
            emit Edited(index_, text);
        }
    });
    // Comes after textEdited; a caret report held back for this text goes out now.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        announced_ = text;
        FitFontTo(text);
        if (selectionHeld_) {
            selectionHeld_ = false;
            ReportSelection();
        }
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { ReportSelection(); });
    connect(this, &QLineEdit::selectionChanged, this, [this] { ReportSelection(); });
}

KeyMeaning TextField::MeaningOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool alt = mods.testFlag(Qt::AltModifier) || mods.testFlag(Qt::MetaModifier);
    const int key = event.key();

    if (alt) {
        // System-menu keys: never typed into the field.
        return {HasPrintableText(event) ? KeyMeaning::Ignore : KeyMeaning::Key, 0};
    }
    if (ctrl) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) {
            return {KeyMeaning::Character, static_cast<std::int16_t>(key - Qt::Key_A + 1)};
        }
        switch (key) {
        case Qt::Key_BracketLeft:
            return {KeyMeaning::Character, 27};
        case Qt::Key_Backslash:
            return {KeyMeaning::Character, 28};
        case Qt::Key_BracketRight:
            return {KeyMeaning::Character, 29};
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return {KeyMeaning::Character, 10};
        case Qt::Key_Backspace:
            return {KeyMeaning::Character, 127};
        default:
            break;
        }
        return {HasPrintableText(event) ? KeyMeaning::Ignore : KeyMeaning::Key, 0};
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {KeyMeaning::Character, 13};
    case Qt::Key_Escape:
        return {KeyMeaning::Character, 27};
    case Qt::Key_Backspace:
        return {KeyMeaning::Character, kBackspace};
    case Qt::Key_Delete:
        return {KeyMeaning::Key, 0}; // arrives with U+007F, acts as a key
    default:
        break;
    }
    if (HasPrintableText(event)) {
        return {KeyMeaning::Character, CodeOf(event.text().front())};
    }
    return {KeyMeaning::Key, 0};
}

std::int16_t TextField::Filter(std::int16_t code) const {
    return filter_ ? filter_(code) : code;
}

void TextField::keyPressEvent(QKeyEvent* event) {
    const KeyMeaning meaning = MeaningOf(*event);
    switch (meaning.kind) {
    case KeyMeaning::Ignore:
        event->ignore();
        return;
    case KeyMeaning::Key:
        if (event->matches(QKeySequence::Paste)) {
            // Shift+Insert: QLineEdit would ask the clipboard without a deadline.
            PasteFrom(desktop::Selection::Clipboard);
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    case KeyMeaning::Character:
        break;
    }
    const QString text = event->text();
    if (text.size() > 1 && IsPrintableCode(meaning.code)) {
        // A composed sequence: one character at a time, each through the filter.
        for (QChar ch : text) {
            ReceiveCharacter(Filter(CodeOf(ch)), *event);
        }
    } else {
        ReceiveCharacter(Filter(meaning.code), *event);
    }
    event->accept();
}

void TextField::ReceiveCharacter(std::int16_t code, const QKeyEvent& original) {
    if (code == 0) {
        return;
    }
    if (code == kBackspace) {
        QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier,
                            QStringLiteral("\b"), original.isAutoRepeat());
        QLineEdit::keyPressEvent(&backspace);
        return;
    }
    if (IsPrintableCode(code)) {
        const QChar ch(static_cast<char16_t>(code));
        const int key = ch.isDigit() && ch.unicode() < 128 ? Qt::Key_0 + (ch.unicode() - u'0')
                                                           : Qt::Key_unknown;
        QKeyEvent typed(QEvent::KeyPress, key, Qt::NoModifier, QString(ch),
                        original.isAutoRepeat());
        QLineEdit::keyPressEvent(&typed);
        return;
    }
    // The edit control's own control characters; any other one does nothing.
    switch (code) {
    case kCopy:
        copy();
        break;
    case kPaste:
        PasteFrom(desktop::Selection::Clipboard);
        break;
    case kCut:
        if (!isReadOnly())
            cut();
        break;
    case kUndo:
        if (!isReadOnly())
            undo();
        break;
    default:
        break;
    }
}

void TextField::SetDesignFont(const QFont& font) {
    designFont_ = font;
    unmergedFont_ = desktop::UnmergedFont(font);
    unmergedInUse_.reset();
    FitFontTo(text());
}

void TextField::FitFontTo(const QString& text, const QString& preedit) {
    if (!designFont_) {
        return;
    }
    const bool unmerged = desktop::HoldsEveryCharacter(unmergedFont_, text) &&
                          desktop::HoldsEveryCharacter(unmergedFont_, preedit);
    if (unmergedInUse_ != unmerged) {
        unmergedInUse_ = unmerged;
        setFont(unmerged ? unmergedFont_ : *designFont_);
    }
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    // Text being composed shows in the field before it is committed.
    FitFontTo(text(), event->preeditString());
    const QString commit = event->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Committed text reaches the field as typed characters would.
    QString passed;
    for (QChar ch : commit) {
        const std::int16_t code = Filter(CodeOf(ch));
        if (code != 0 && IsPrintableCode(code)) {
            passed.append(QChar(static_cast<char16_t>(code)));
        }
    }
    if (passed == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    if (!passed.isEmpty()) {
        filtered.setCommitString(passed, event->replacementStart(), event->replacementLength());
    }
    QLineEdit::inputMethodEvent(&filtered);
    event->accept();
}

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
    QLineEdit::focusInEvent(event);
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

void TextField::RestartCaret() {
    if (!isReadOnly()) {
        return; // QLineEdit's own caret
    }
    const bool focused = focused_;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    caretOn_ = focused;
    if (focused && flash > 0) {
        caretBlink_->start(flash / 2);
    } else {
        caretBlink_->stop();
    }
    update();
}

void TextField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // A locked edit control shows its caret where the user may select from.
    if (isReadOnly() && caretOn_ && focused_) {
        const QRect caret = cursorRect();
        const int width =
            std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
        QPainter painter(this);
        painter.fillRect(QRect(caret.center().x(), caret.top(), width, caret.height()),
                         palette().color(QPalette::Text));
    }
}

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
                &QLineEdit::cut);
    }
    connect(AddEditAction(menu, "&Copy", "edit-copy", selected), &QAction::triggered, this,
            &QLineEdit::copy);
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

void TextField::PasteFrom(desktop::Selection which) {
    if (isReadOnly()) {
        return;
    }
    const std::optional<QString> text = desktop_.ClipboardText(which, kClipboardDeadline);
    if (text) {
        PasteText(*text);
    }
}

void TextField::PasteText(const QString& text) {
    // As QLineEdit pastes: the text, cut to the field's limit, in place of the selection (an
    // empty text still removes the selection), one step of its own for undo. It goes through
    // the field's usual edit path.
    if (!isReadOnly() && (!text.isEmpty() || hasSelectedText())) {
        SeparateUndoStep();
        insert(text);
        SeparateUndoStep();
    }
}

void TextField::SeparateUndoStep() {
    // QLineEdit ends an undo step whenever the caret moves; its paste ends one itself, which
    // nothing public does. The caret goes away and back, selection and all, unreported.
    const int length = static_cast<int>(text().size());
    if (length == 0) {
        return;
    }
    const int caret = cursorPosition();
    const bool selected = hasSelectedText();
    const int start = selectionStart();
    const int count = static_cast<int>(selectedText().size());
    showing_ = true;
    setCursorPosition(caret == 0 ? 1 : 0);
    if (!selected) {
        setCursorPosition(caret);
    } else if (caret == start) {
        setSelection(start + count, -count); // selected backwards: the caret at the start
    } else {
        setSelection(start, count);
    }
    showing_ = false;
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the primary selection; QLineEdit would read it without a
    // deadline.
    if (event->button() == Qt::MiddleButton && desktop_.HasPrimarySelection()) {
        if (!isReadOnly()) {
            deselect();
            PasteFrom(desktop::Selection::Primary);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateEditMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

int TextField::SelectionFrom() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TextField::SelectionCount() const {
    return selectionLength();
}

void TextField::SetDesignMaxLength(int length) {
    designMaxLength_ = length;
    showing_ = true;
    setMaxLength(std::max(length, static_cast<int>(text().size())));
    showing_ = false;
}

void TextField::ShowText(const QString& text) {
    if (text == QLineEdit::text()) {
        return;
    }
    // QLineEdit cuts every text to its limit; the limit is for the user only, so it stretches
    // for a longer text and comes back as soon as the text fits again.
    const int limit = std::max(designMaxLength_, static_cast<int>(text.size()));
    showing_ = true;
    if (limit > maxLength()) {
        setMaxLength(limit);
    }
    setText(text);
    if (limit < maxLength()) {
        setMaxLength(limit);
    }
    showing_ = false;
}

void TextField::ShowSelection(int start, int length) {
    if (SelectionFrom() == start && SelectionCount() == length) {
        return;
    }
    showing_ = true;
    if (length == 0) {
        setCursorPosition(start);
    } else {
        setSelection(start, length);
    }
    showing_ = false;
}

void TextField::ReportSelection() {
    if (showing_) {
        return;
    }
    if (text() != announced_) {
        // An input-method commit, undo and redo move the caret before the field announces
        // their text. Reported now, the move would be answered with the old text shown again;
        // it waits for the edit instead.
        selectionHeld_ = true;
        return;
    }
    emit SelectionMoved(index_, SelectionFrom(), SelectionCount());
}

} // namespace drevalo
