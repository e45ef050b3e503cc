// Which language the window speaks for a list of UI languages as Qt reads it from the system.

#include <gtest/gtest.h>

#include <QStringList>

#include "translations/language.h"
#include "translations/tests/unspoken_locale.h"

namespace {

using drevalo::ChooseLanguage;
using drevalo::LanguageCode;

TEST(ChooseLanguage, FirstSpokenLanguageOfTheListWins) {
    // As Qt lists a desktop's UI languages: "fr-FR", then "fr".
    const QString unspoken =
        drevalo::testing::UnspokenLocale().replace(QLatin1Char('_'), QLatin1Char('-'));
    ASSERT_FALSE(unspoken.isEmpty()) << "the window speaks every language this test knows";
    const struct {
        QStringList uiLanguages;
        const char* expected;
    } cases[] = {
        {{"zh-CN", "zh-Hans-CN", "zh"}, "zh_CN"},
        {{"zh-Hans-SG", "zh-SG", "zh"}, "zh_CN"},
        {{"zh-Hant-TW", "zh-TW", "zh"}, "zh_CN"},
        {{"zh-Hant-HK", "zh-HK", "zh"}, "zh_CN"},
        {{"de-DE", "de"}, "de"},
        {{"de-AT", "de"}, "de"},
        {{"en-US", "en"}, "en"},
        {{"en-GB", "en"}, "en"},
        {{unspoken, unspoken.left(2)}, "en"}, // not spoken: English, not Chinese
        {{"C"}, "en"},                        // the C and POSIX locales
        {{}, "en"},                           // nothing known of the user
        {{unspoken, "de-DE", "de"}, "de"},    // LANGUAGE=fr:de
        {{"en-US", "de-DE"}, "en"},           // English asked for before German
        {{unspoken, "zh-CN"}, "zh_CN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LanguageCode(ChooseLanguage(c.uiLanguages)), QLatin1String(c.expected))
            << c.uiLanguages.join(QLatin1Char(',')).toStdString();
    }
}

} // namespace
