#include "core/short_text.h"

namespace drevalo {

void ShortText::AppendInteger(std::int64_t value) {
    // Two digits per step from a table: this runs twice for every recalculated size.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930"
        "31323334353637383940414243444546474849505152535455565758596061"
        "62636465666768697071727374757677787980818283848586878889909192"
        "93949596979899";
    char16_t digits[20];
    int at = 20;
    std::uint64_t m =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    while (m >= 100) {
        const unsigned pair = static_cast<unsigned>(m % 100) * 2;
        m /= 100;
        digits[--at] = static_cast<char16_t>(kPairs[pair + 1]);
        digits[--at] = static_cast<char16_t>(kPairs[pair]);
    }
    if (m >= 10) {
        digits[--at] = static_cast<char16_t>(kPairs[m * 2 + 1]);
        digits[--at] = static_cast<char16_t>(kPairs[m * 2]);
    } else {
        digits[--at] = static_cast<char16_t>(u'0' + m);
    }
    // A local count: size_ is a byte type, which every store into data_ could alias.
    std::size_t size = size_;
    if (value < 0 && size < kCapacity)
        data_[size++] = u'-';
    while (at < 20 && size < kCapacity)
        data_[size++] = digits[at++];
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
