#include "core/locale_separator.h"

#include <clocale>
#include <cstring>
#include <string>

namespace drevalo {

char16_t DecodeDecimalSeparator(const char* decimalPoint) {
    if (decimalPoint == nullptr || decimalPoint[0] == '\0')
        return u'.';
    const auto* s = reinterpret_cast<const unsigned char*>(decimalPoint);
    char32_t c = 0;
    std::size_t length = 0;
    if (s[0] < 0x80) {
        c = s[0];
        length = 1;
    } else if (s[0] >= 0xC2 && s[0] <= 0xDF) {
        c = s[0] & 0x1Fu;
        length = 2;
    } else if (s[0] >= 0xE0 && s[0] <= 0xEF) {
        c = s[0] & 0x0Fu;
        length = 3;
    } else {
        return u'.'; // empty, outside the basic plane, or not UTF-8
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((s[i] & 0xC0u) != 0x80u)
            return u'.';
        c = (c << 6) | (s[i] & 0x3Fu);
    }
    if (s[length] != 0)
        return u'.'; // more than one character
    if (length == 3 && (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF)))
        return u'.';
    // A separator that could be read as part of a number would make texts ambiguous.
    if (c == 0 || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'e' || c == u'E' ||
        c == u' ' || c == u'\t' || c == u'\n')
        return u'.';
    return static_cast<char16_t>(c);
}

char16_t UserDecimalSeparator() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    const std::string previous = current ? current : "C";
    char16_t separator = u'.';
    if (std::setlocale(LC_NUMERIC, "") != nullptr)
        separator = DecodeDecimalSeparator(std::localeconv()->decimal_point);
    std::setlocale(LC_NUMERIC, previous.c_str());
    return separator;
}

} // namespace drevalo
