// The inline short text of the hot paths (short_text.h).
#include "core/short_text.h"

#include <algorithm>
#include <charconv>

namespace drevalo {

void ShortText::AppendInteger(std::int64_t value) {
    char digits[20]; // INT64_MIN: a sign and 19 digits
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const std::size_t count =
        std::min(static_cast<std::size_t>(end - digits), kCapacity - std::size_t{size_});
    std::copy_n(digits, count, data_ + size_);
    size_ = static_cast<std::uint8_t>(size_ + count);
}

void ShortText::Append(std::u16string_view s) {
    for (char16_t c : s) {
        if (size_ == kCapacity)
            return;
        data_[size_++] = c;
    }
}

} // namespace drevalo
