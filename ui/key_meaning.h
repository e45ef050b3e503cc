#pragma once

// What a key press is to a text field, judged the way a classic Windows edit control judges
// it: a character code for the KeyPress filter, an editing key, or nothing.

#include <QChar>

#include <cstdint>

class QKeyEvent;

namespace drevalo {

struct KeyMeaning {
    enum Kind {
        Character, // typed characters: go through the KeyPress filter first
        Key,       // editing and navigation keys (Delete, arrows, Home, End, Shift+Insert, ...)
        Ignore,    // neither: the field does nothing with it (Alt+letter and the like)
    };
    Kind kind;
    std::int16_t code; // the character code, for Character
};

KeyMeaning MeaningOf(const QKeyEvent& event);

// The character code of Backspace, which the filter sees and may swallow like any character.
constexpr std::int16_t kBackspaceCode = 8;

// The code of one UTF-16 unit as a signed 16-bit character code: units above 0x7FFF come out
// negative, like the double-byte codes of an input method.
inline std::int16_t CodeOf(QChar ch) {
    return static_cast<std::int16_t>(ch.unicode());
}

// A code that types a character, as opposed to a control character (Backspace, Ctrl+C, ...).
inline bool IsPrintableCode(std::int16_t code) {
    return code < 0 || (code >= 32 && code != 127);
}

} // namespace drevalo
