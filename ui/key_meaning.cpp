// What a key press is to a text field (key_meaning.h).
#include "ui/key_meaning.h"

#include <QKeyEvent>
#include <QString>

namespace drevalo {

namespace {

// Sorts a key press by asking first about Alt or Meta, then Ctrl, then a few named keys, and last
// the text the event carries, so a combination is settled before its text could pass for typing.
// This helper judges the first UTF-16 unit alone; half of a surrogate pair is a negative code and
// so counts as printable.
bool HasPrintableText(const QKeyEvent& event) {
    const QString text = event.text();
    return !text.isEmpty() && IsPrintableCode(CodeOf(text.front()));
}

} // namespace

KeyMeaning MeaningOf(const QKeyEvent& event) {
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
        // Ctrl+letter becomes the codes 1 to 26: Ctrl+C is C - A + 1 = 3. Shift is not looked at,
        // so Ctrl+Shift+C gives 3 too.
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
    // These keys are settled by key, not by text, so Delete never reaches the filter as code 127.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return {KeyMeaning::Character, 13};
    case Qt::Key_Escape:
        return {KeyMeaning::Character, 27};
    case Qt::Key_Backspace:
        return {KeyMeaning::Character, kBackspaceCode};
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

} // namespace drevalo
