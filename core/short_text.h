#pragma once

// A short UTF-16 text kept inline, so the hot paths (one keypress, one line of
// drevalo-calc) never allocate. Every text NumberText can produce fits.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace drevalo {

class ShortText {
public:
    static constexpr std::size_t kCapacity = 32;

    std::u16string_view View() const { return {data_, size_}; }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }
    void Push(char16_t c) { data_[size_++] = c; }
    // Both append what fits and drop the rest.
    void Append(std::u16string_view s) {
        const std::size_t count = std::min(s.size(), kCapacity - std::size_t{size_});
        for (std::size_t i = 0; i < count; ++i)
            data_[size_ + i] = s[i];
        size_ = static_cast<std::uint8_t>(size_ + count);
    }
    void AppendInteger(std::int64_t value);

private:
    char16_t data_[kCapacity];
    std::uint8_t size_ = 0;
};

} // namespace drevalo
