/*
 * Writes Qt's texts and places to the stream GoogleTest hands over, keeping no state between
 * calls. A string goes on to the view's overload, which joins surrogate pairs into code points and
 * passes each to one character printer; that one writes it as UTF-8 or as an escape. A single
 * QChar shares the character printer but has its own rule for quotes, and a rectangle is put
 * together from the point's and the size's printers.
 */
#include "testing/qt_printers.h"

#include <cstdio>

namespace {

// Whether a character is written as it is: printable, and not a space of another kind.
bool ShowsAsItself(char32_t code) {
    // The switch below has no case for control characters, so without this test they would be
    // written raw.
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
        return false;
    }
    // The plain space is a Separator_Space as well, so it must be let through before the switch.
    if (code == U' ') {
        return true;
    }
    const QChar::Category category = QChar::category(code);
    switch (category) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
        return false;
    default:
        return !QChar::isNonCharacter(code);
    }
}

void PrintCharacter(char32_t code, std::ostream& out) {
    switch (code) {
    case U'"':
        out << "\\\"";
        return;
    case U'\\':
        out << "\\\\";
        return;
    case U'\n':
        out << "\\n";
        return;
    case U'\r':
        out << "\\r";
        return;
    case U'\t':
        out << "\\t";
        return;
    default:
        break;
    }
    if (ShowsAsItself(code)) {
        out << QString::fromUcs4(&code, 1).toStdString();
        return;
    }
    // The longest escape, \U0010FFFF, takes 10 characters and the terminator.
    char escaped[12];
    std::snprintf(escaped, sizeof escaped, code > 0xFFFF ? "\\U%08X" : "\\u%04X",
                  static_cast<unsigned>(code));
    out << escaped;
}

} // namespace

void PrintTo(QStringView text, std::ostream* out) {
    // A long text (a paste of kilobytes) shows by its head and its length.
    constexpr qsizetype kLongText = 200;
    constexpr qsizetype kHead = 100;
    const qsizetype shown = text.size() > kLongText ? kHead : text.size();
    *out << '"';
    for (qsizetype i = 0; i < shown; ++i) {
        const QChar unit = text[i];
        // The bound is the text's size, not `shown`, so a pair across the cut is printed whole:
        // with its high half at index 99, 101 units are shown. A half without its partner goes on
        // alone and is escaped.
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            PrintCharacter(QChar::surrogateToUcs4(unit, text[i + 1]), *out);
            ++i;
        } else {
            PrintCharacter(unit.unicode(), *out);
        }
    }
    *out << '"';
    if (shown < text.size()) {
        *out << "... (" << text.size() << " UTF-16 units)";
    }
}

void PrintTo(const QString& text, std::ostream* out) {
    // The explicit view picks the other overload; passing `text` itself would call this function
    // again.
    PrintTo(QStringView(text), out);
}

void PrintTo(QChar character, std::ostream* out) {
    *out << '\'';
    // Between single quotes the roles change: ' needs the backslash and " does not, the reverse of
    // what PrintCharacter does.
    if (character == u'\'') {
        *out << "\\'";
    } else if (character == u'"') {
        *out << '"';
    } else {
        PrintCharacter(character.unicode(), *out);
    }
    *out << '\'';
}

void PrintTo(QPoint point, std::ostream* out) {
    *out << point.x() << ',' << point.y();
}

void PrintTo(QSize size, std::ostream* out) {
    *out << size.width() << 'x' << size.height();
}

// The second part is the width and height, not the far corner: QRect(64, 59, 81, 21) ends with
// 81x21, though its bottomRight() is 144,79.
void PrintTo(const QRect& rect, std::ostream* out) {
    PrintTo(rect.topLeft(), out);
    *out << ' ';
    PrintTo(rect.size(), out);
}
