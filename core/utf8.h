#pragma once

// The one UTF-8 codec of the calculator and drevalo-calc: the core speaks UTF-16,
// the C library and the command line UTF-8. Our own: the core links no Qt, and the standard
// library's converter (std::codecvt_utf8_utf16) is deprecated since C++17.

#include <cstddef>
#include <string_view>
#include <vector>

namespace drevalo {

// Bytes a UTF-8 sequence with this first byte has; 0 for a byte that starts none.
constexpr std::size_t Utf8SequenceLength(unsigned char first) {
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 0;
}

// Length of the well-formed UTF-8 sequence at the start of `bytes`, its code point in
// `codePoint`; 0 when there is none (empty text, a stray or missing continuation byte,
// an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t DecodeUtf8Sequence(std::string_view bytes, char32_t& codePoint);

// UTF-8 to UTF-16 in `units`, which grows as needed and keeps its storage from call to
// call; `text` views the result. False when the bytes are not UTF-8.
bool Utf8ToUtf16(std::string_view bytes, std::vector<char16_t>& units, std::u16string_view& text);

// Room Utf16ToUtf8 needs for a text of this many UTF-16 units.
constexpr std::size_t MaxUtf8Size(std::size_t units) {
    return units * 3;
}

// UTF-16 to UTF-8 at `out`, which has room for MaxUtf8Size(text.size()) bytes; gives the
// end of what it wrote. An unpaired surrogate is written as U+FFFD.
char* Utf16ToUtf8(std::u16string_view text, char* out);

} // namespace drevalo
