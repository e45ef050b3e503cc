#include "core/short_text.h"

#include <charconv>

namespace drevalo {

void ShortText::AppendInteger(std::int64_t value) {
    char digits[20]; // INT64_MIN: a sign and 19 digits
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    // A local count: size_ is a byte type, which every store into data_ could alias.
    std::size_t size = size_;
    for (const char* p = digits; p != end && size < kCapacity; ++p)
        data_[size++] = static_cast<char16_t>(*p);
    size_ = static_cast<std::uint8_t>(size);
}

void ShortText::Append(std::u16string_view s) {
    for (char16_t c : s) {
        if (size_ == kCapacity)
            return;
        data_[size_++] = c;
    }
}

} // namespace drevalo
