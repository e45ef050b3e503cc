// TextField: the clipboard through the desktop: copying onto it, pasting it or the primary
// selection with a deadline for its owner, and dropping text, with one for the drag's source.

#include "ui/text_field.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace drevalo {

void TextField::CopySelection() {
    if (hasSelectedText()) {
        desktop_.PutClipboardText(selectedText());
    }
}

void TextField::CutSelection() {
    if (hasSelectedText() && !isReadOnly()) {
        CopySelection();
        del(); // as QLineEdit's cut: the user's edit, one undo step
    }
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
    // the field's usual edit path. The cut is made here, before the last whole character that
    // fits: QLineEdit's own would split an emoji or a letter from its accent.
    if (isReadOnly() || (text.isEmpty() && !hasSelectedText())) {
        return;
    }
    const qsizetype room = maxLength() - (this->text().size() - selectedText().size());
    qsizetype cut = text.size();
    if (cut > room) {
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
        characters.setPosition(std::max<qsizetype>(room, 0));
        cut = characters.isAtBoundary() ? characters.position() : characters.toPreviousBoundary();
    }
    SeparateUndoStep();
    insert(text.left(std::max<qsizetype>(cut, 0)));
    SeparateUndoStep();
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

void TextField::dropEvent(QDropEvent* event) {
    // QLineEdit's own drop, handed the text as the seam read it: Qt would ask another program
    // for it without a deadline.
    QMimeData taken;
    if (!isReadOnly()) {
        if (const std::optional<QString> text = desktop_.DroppedText(*event)) {
            taken.setText(*text);
        }
    }
    QDropEvent drop(event->position(), event->possibleActions(), &taken, event->buttons(),
                    event->modifiers(), event->type());
    QLineEdit::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

} // namespace drevalo
