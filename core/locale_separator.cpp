// The user's decimal separator from the C library's locale (locale_separator.h).
#include "core/locale_separator.h"

#include "core/utf8.h"

#include <clocale>
#include <string>
#include <string_view>

namespace drevalo {

char16_t DecodeDecimalSeparator(const char* decimalPoint) {
    if (decimalPoint == nullptr)
        return u'.';
    const std::string_view text(decimalPoint);
    char32_t c = 0;
    // Empty, not UTF-8, more than one character, or outside the basic plane.
    if (DecodeUtf8Sequence(text, c) != text.size() || text.empty() || c > 0xFFFF)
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
