// The UTF-8 codec of the calculator and drevalo-calc (utf8.h).
#include "core/utf8.h"

namespace drevalo {

std::size_t DecodeUtf8Sequence(std::string_view bytes, char32_t& codePoint) {
    if (bytes.empty())
        return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    // By length: the bits the first byte carries, the least code point of that length.
    static constexpr unsigned char kFirstBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    const std::size_t length = Utf8SequenceLength(s[0]);
    if (length == 0 || bytes.size() < length)
        return 0;
    char32_t c = s[0] & kFirstBits[length];
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (s[i] & 0x3F);
    }
    if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    codePoint = c;
    return length;
}

bool Utf8ToUtf16(std::string_view bytes, std::vector<char16_t>& units, std::u16string_view& text) {
    if (units.size() < bytes.size())
        units.resize(bytes.size()); // never more units than bytes
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    char16_t* d = units.data();
    std::size_t used = 0;
    std::size_t i = 0;
    // Plain ASCII, the common case, widens byte by byte.
    while (i < n && s[i] < 0x80)
        d[used++] = s[i++];
    while (i < n) {
        char32_t c;
        const std::size_t length = DecodeUtf8Sequence(bytes.substr(i), c);
        if (length == 0)
            return false;
        i += length;
        if (c < 0x10000) {
            d[used++] = static_cast<char16_t>(c);
        } else {
            c -= 0x10000;
            d[used++] = static_cast<char16_t>(0xD800 + (c >> 10));
            d[used++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
    }
    text = std::u16string_view(d, used);
    return true;
}

char* Utf16ToUtf8(std::u16string_view text, char* out) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    // Plain ASCII, every result text but the separator, narrows unit by unit.
    while (i < n && text[i] < 0x80)
        *out++ = static_cast<char>(text[i++]);
    for (; i < n; ++i) {
        char32_t c = text[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF) {
            // A pair takes two units and writes four bytes, within the room of two.
            if (c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
                *out++ = static_cast<char>(0xF0 | (c >> 18));
                *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (c & 0x3F));
                continue;
            }
            c = 0xFFFD;
        }
        if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace drevalo
