#pragma once

// The core speaks UTF-16; the tests write their cases in ASCII.

#include <string>
#include <string_view>

namespace drevalo::test {

inline std::u16string U(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

// Back to ASCII for readable failure messages; anything else shows as '?'.
inline std::string A(std::u16string_view text) {
    std::string s;
    for (char16_t c : text)
        s += c < 0x80 ? static_cast<char>(c) : '?';
    return s;
}

} // namespace drevalo::test
