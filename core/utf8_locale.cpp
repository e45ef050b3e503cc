// The UTF-8 character type taken before Qt starts (utf8_locale.h).
#include "core/utf8_locale.h"

#ifndef _WIN32
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>
#endif

namespace drevalo {

#ifdef _WIN32
// Qt on Windows reads no character type: it talks to Windows in UTF-16 whatever the code page.
void TakeUtf8CharacterType() {}
#else

namespace {

// What LC_ALL stands for in the GNU C library, LC_CTYPE apart.
constexpr const char* kOtherCategories[] = {
    "LC_NUMERIC", "LC_TIME",    "LC_COLLATE",   "LC_MONETARY",    "LC_MESSAGES",      "LC_PAPER",
    "LC_NAME",    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

// The test Qt makes of the current character type.
bool Utf8CharacterType() {
    return std::string_view(nl_langinfo(CODESET)).starts_with("UTF");
}

} // namespace

void TakeUtf8CharacterType() {
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // Where some category names a locale that is not installed, the C library takes none of
    // them; Qt then warns, rightly: the locale needs mending.
    if (std::setlocale(LC_ALL, "") != nullptr && !Utf8CharacterType()) {
        std::string own = std::setlocale(LC_CTYPE, nullptr);
        own = own.substr(0, own.find_first_of(".@")) + ".UTF-8";
        std::string taken;
        for (const std::string& name : {own, std::string("C.UTF-8")}) {
            if (std::setlocale(LC_CTYPE, name.c_str()) != nullptr && Utf8CharacterType()) {
                taken = name;
                break;
            }
        }
        if (!taken.empty()) {
            if (const char* all = std::getenv("LC_ALL"); all != nullptr && *all != '\0') {
                const std::string value = all;
                for (const char* category : kOtherCategories) {
                    ::setenv(category, value.c_str(), 1);
                }
                ::unsetenv("LC_ALL");
            }
            ::setenv("LC_CTYPE", taken.c_str(), 1);
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
}

#endif

} // namespace drevalo
