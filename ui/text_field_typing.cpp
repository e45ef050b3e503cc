// TextField: typed characters and committed input-method text through the KeyPress filter.

#include "ui/text_field.h"

#include "ui/key_meaning.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace drevalo {

namespace {

constexpr std::int16_t kCopy = 3;   // Ctrl+C
constexpr std::int16_t kPaste = 22; // Ctrl+V
constexpr std::int16_t kCut = 24;   // Ctrl+X
constexpr std::int16_t kUndo = 26;  // Ctrl+Z

} // namespace

std::int16_t TextField::Filter(std::int16_t code) const {
    return filter_ ? filter_(code) : code;
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // Shift+F10 opens the edit menu as the Menu key does, at the caret.
        const QPoint at = cursorRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, mapToGlobal(at));
        contextMenuEvent(&menu);
        event->accept();
        return;
    }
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
        // Ctrl+Insert and Shift+Delete: through the desktop, as every copy of the window.
        if (event->matches(QKeySequence::Copy)) {
            CopySelection();
            event->accept();
            return;
        }
        if (event->matches(QKeySequence::Cut)) {
            CutSelection();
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
    if (code == kBackspaceCode) {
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
        CopySelection();
        break;
    case kPaste:
        PasteFrom(desktop::Selection::Clipboard);
        break;
    case kCut:
        CutSelection();
        break;
    case kUndo:
        if (!isReadOnly())
            undo();
        break;
    default:
        break;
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

} // namespace drevalo
