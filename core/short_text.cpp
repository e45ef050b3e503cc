// The inline short text of the hot paths (short_text.h).
#include "core/short_text.h"

#include <algorithm>
#include <array>

namespace drevalo {
namespace {

// "00" to "99", so the digits are written two at a time.
constexpr auto kDigitPairs = [] {
    std::array<char16_t, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char16_t>(u'0' + i / 10);
        pairs[2 * i + 1] = static_cast<char16_t>(u'0' + i % 10);
    }
    return pairs;
}();

} // namespace

void ShortText::AppendInteger(std::int64_t value) {
    // From the last digit back, in a buffer of its own: one store to the text at the end.
    char16_t digits[20]; // INT64_MIN: a sign and 19 digits
    char16_t* p = std::end(digits);
    std::uint64_t rest =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    while (rest >= 100) {
        const std::size_t pair = 2 * (rest % 100);
        rest /= 100;
        *--p = kDigitPairs[pair + 1];
        *--p = kDigitPairs[pair];
    }
    if (rest >= 10) {
        *--p = kDigitPairs[2 * rest + 1];
        *--p = kDigitPairs[2 * rest];
    } else {
        *--p = static_cast<char16_t>(u'0' + rest);
    }
    if (value < 0)
        *--p = u'-';
    Append({p, static_cast<std::size_t>(std::end(digits) - p)});
}

} // namespace drevalo
