// The UTF-8 character type put into the environment before Qt starts.
#include "core/utf8_locale.h"

#include "core/locale_separator.h"

#include <langinfo.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drevalo {
namespace {

// Checks TakeUtf8CharacterType by resolving the environment's locale before and after the call and
// comparing the two results. Each table row replaces the process's locale variables; Resolve then
// adopts that environment as the current locale, reads the categories back and restores what was
// current. German rows depend on locales that the test compiles into a temporary directory and
// finds through LOCPATH, and they are skipped when compiling fails. The environment is shared by
// the whole process, so the outside values are saved first and put back after the last row.
const char* const kLocaleVariables[] = {
    "LANG",       "LC_ALL",       "LC_CTYPE",       "LC_NUMERIC",       "LC_TIME",
    "LC_COLLATE", "LC_MONETARY",  "LC_MESSAGES",    "LC_PAPER",         "LC_NAME",
    "LC_ADDRESS", "LC_TELEPHONE", "LC_MEASUREMENT", "LC_IDENTIFICATION"};

using Environment = std::map<std::string, std::string>;

// An unset variable gets no entry while an empty one is kept as an empty string, so comparing two
// of these maps tells the cases apart.
Environment LocaleEnvironment() {
    Environment set;
    for (const char* name : kLocaleVariables) {
        if (const char* value = std::getenv(name)) {
            set[name] = value;
        }
    }
    return set;
}

// Every listed variable is cleared first, so one that `set` lacks ends up unset instead of
// lingering from the previous row.
void SetLocaleEnvironment(const Environment& set) {
    for (const char* name : kLocaleVariables) {
        ::unsetenv(name);
    }
    for (const auto& [name, value] : set) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

// What Qt's start sees: the environment's locale taken as a whole (nothing where it cannot be).
struct Resolved {
    std::string characterType;
    bool utf8 = false;
    std::map<int, std::string> others;
    char16_t separator = 0;
};

std::optional<Resolved> Resolve() {
    // Copied because later setlocale calls may overwrite the string it returns.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    std::optional<Resolved> resolved;
    if (std::setlocale(LC_ALL, "") != nullptr) {
        resolved.emplace();
        resolved->characterType = std::setlocale(LC_CTYPE, nullptr);
        // nl_langinfo answers for the current locale, so this has to run before the saved one is
        // restored.
        resolved->utf8 = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
        for (int category : {LC_NUMERIC, LC_TIME, LC_COLLATE, LC_MONETARY, LC_MESSAGES}) {
            resolved->others[category] = std::setlocale(category, nullptr);
        }
    }
    std::setlocale(LC_ALL, saved.c_str());
    if (resolved) {
        resolved->separator = UserDecimalSeparator();
    }
    return resolved;
}

TEST(Utf8CharacterType, TakesUtf8AndKeepsEveryOtherCategory) {
    // German in two encodings, compiled into a private directory where localedef is available.
    char dir[] = "/tmp/drevalo-utf8-locale-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    bool german = true;
    for (const char* encoding : {"UTF-8", "ISO-8859-1"}) {
        const std::string command = std::string("localedef -i de_DE -f ") + encoding + " '" + dir +
                                    "/de_DE." + encoding + "' >/dev/null 2>&1";
        german = german && std::system(command.c_str()) == 0;
    }
    const Environment outside = LocaleEnvironment();
    const char* const outsideLocpath = std::getenv("LOCPATH");
    // The value is copied before LOCPATH is overwritten, which may invalidate getenv's pointer;
    // afterwards the pointer serves only to tell set from unset.
    const std::string savedLocpath = outsideLocpath ? outsideLocpath : "";
    ::setenv("LOCPATH", dir, 1);

    struct Case {
        const char* name;
        Environment set;
        bool needsGerman;
        const char* characterType; // after the call; nullptr: the environment is left alone
    } const cases[] = {
        {"nothing set", {}, false, "C.UTF-8"},
        {"LANG=C", {{"LANG", "C"}}, false, "C.UTF-8"},
        {"LC_ALL=POSIX", {{"LC_ALL", "POSIX"}}, false, "C.UTF-8"},
        {"LC_CTYPE=C under a UTF-8 LANG",
         {{"LANG", "C.UTF-8"}, {"LC_CTYPE", "C"}},
         false,
         "C.UTF-8"},
        {"a comma LC_NUMERIC under LANG=C",
         {{"LANG", "C"}, {"LC_NUMERIC", "de_DE.UTF-8"}},
         true,
         "C.UTF-8"},
        {"LC_ALL=C over a comma LC_NUMERIC",
         {{"LC_ALL", "C"}, {"LC_NUMERIC", "de_DE.UTF-8"}},
         true,
         "C.UTF-8"},
        {"Latin-1 German", {{"LANG", "de_DE.ISO-8859-1"}}, true, "de_DE.UTF-8"},
        {"LC_ALL in Latin-1 German, a variant",
         {{"LC_ALL", "de_DE.ISO-8859-1@euro"}},
         true,
         "de_DE.UTF-8"},
        {"LANG=C.UTF-8", {{"LANG", "C.UTF-8"}}, false, nullptr},
        {"UTF-8 German", {{"LC_ALL", "de_DE.UTF-8"}}, true, nullptr},
        {"a UTF-8 LC_CTYPE under LANG=C", {{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}}, false, nullptr},
        {"a locale not installed", {{"LANG", "xx_XX.UTF-8"}}, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsGerman && !german) {
            continue;
        }
        SetLocaleEnvironment(c.set);
        const std::optional<Resolved> before = Resolve();
        const std::string current = std::setlocale(LC_ALL, nullptr);

        TakeUtf8CharacterType();

        EXPECT_EQ(std::setlocale(LC_ALL, nullptr), current) << "the current locale changed";
        const std::optional<Resolved> after = Resolve();
        // Rows that expect no change end here, including the locale not installed, for which
        // Resolve gives nothing and the assertion below would fail.
        if (c.characterType == nullptr) {
            EXPECT_EQ(LocaleEnvironment(), c.set);
            continue;
        }
        ASSERT_TRUE(before && after);
        EXPECT_EQ(after->characterType, c.characterType);
        EXPECT_TRUE(after->utf8);
        // With LC_ALL=C over LC_NUMERIC=de_DE.UTF-8, the number format is C beforehand. Removing
        // LC_ALL alone would let the German value through, so this holds only because LC_ALL's
        // value is first written over LC_NUMERIC.
        EXPECT_EQ(after->others, before->others);
        EXPECT_EQ(after->separator, before->separator);
    }

    SetLocaleEnvironment(outside);
    if (outsideLocpath) {
        ::setenv("LOCPATH", savedLocpath.c_str(), 1);
    } else {
        ::unsetenv("LOCPATH");
    }
    // Deleted last, once LOCPATH no longer points into it.
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace drevalo
