// TextField: what it shows and reports, and its font (text_field.h lists the other files).
#include "ui/text_field.h"

#include "desktop/fonts.h"

#include <QTimer>

#include <algorithm>

namespace drevalo {

TextField::TextField(int index, QWidget* parent, desktop::Desktop& desktop)
    : QLineEdit(parent), index_(index), desktop_(desktop), caretBlink_(new QTimer(this)) {
    InstallAccessibleInterface();
    ConnectCaret();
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
    const auto show = [&] {
        setText(text);
        // A result is shown from its start, caret first, as an edit control shows a text it is
        // given: scrolled to its end, a long one would read as another number. An editable
        // field's caret is placed by whoever shows its selection next (its six characters fit),
        // and is not moved twice for nothing.
        if (isReadOnly()) {
            setCursorPosition(0);
        }
    };
    // A selection kept while the focus is elsewhere goes with the old text, as an edit
    // control's does. Told of it, a screen reader would say "unselected" of a field the user is
    // not in, of a selection the field does not show while it lacks the focus.
    if (!focused_ && hasSelectedText()) {
        WithoutSelectionNotice(show);
    } else {
        show();
    }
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
