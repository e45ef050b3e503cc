// The decimal separator read from the C library's locale.
#include "core/locale_separator.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace drevalo {
namespace {

TEST(DecimalSeparator, DecodesOneCharacter) {
    struct Case {
        const char* decimalPoint;
        char16_t separator;
    } const cases[] = {
        {".", u'.'},
        {",", u','},
        {"\xD9\xAB", u'\u066B'},     // Arabic decimal separator
        {"\xE2\x80\xA4", u'\u2024'}, // three UTF-8 bytes
        {"", u'.'},
        {nullptr, u'.'},
        {"..", u'.'},               // more than one character
        {"\xFF", u'.'},             // not UTF-8
        {"\xC2", u'.'},             // cut short
        {"\xC0\xAE", u'.'},         // overlong
        {"\xED\xA0\x80", u'.'},     // a surrogate
        {"\xF0\x9F\x98\x80", u'.'}, // beyond one UTF-16 unit
        {"5", u'.'},                // would read as part of a number
        {"e", u'.'},
        {"-", u'.'},
        {" ", u'.'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeDecimalSeparator(c.decimalPoint), c.separator)
            << (c.decimalPoint ? c.decimalPoint : "(null)");
}

TEST(DecimalSeparator, ReadsTheUserLocaleAndRestoresIt) {
    const char* saved = std::getenv("LC_ALL");
    const std::string savedValue = saved ? saved : "";
    ::setenv("LC_ALL", "C", 1);
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(UserDecimalSeparator(), u'.');
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    // A comma locale is tested where one is installed.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name) == nullptr)
            continue;
        std::setlocale(LC_NUMERIC, "C");
        ::setenv("LC_ALL", name, 1);
        EXPECT_EQ(UserDecimalSeparator(), u',') << name;
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        break;
    }
    if (saved)
        ::setenv("LC_ALL", savedValue.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

} // namespace
} // namespace drevalo
