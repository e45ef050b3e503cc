#pragma once

// The one UTF-8 codec of the calculator and drevalo-calc: the core speaks UTF-16,
// the C library and the command line UTF-8.

#include <cstddef>
#include <string_view>
#include <vector>

namespace drevalo {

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
