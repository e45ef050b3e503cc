// TextField: the blinking caret of a read-only field, which QLineEdit does not draw.

#include "ui/text_field.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleHints>
#include <QTimer>

#include <algorithm>

namespace drevalo {

void TextField::ConnectCaret() {
    connect(caretBlink_, &QTimer::timeout, this, [this] {
        caretOn_ = !caretOn_;
        update();
    });
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] { RestartCaret(); });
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

} // namespace drevalo
