// Which language the window speaks for a list of UI languages as Qt reads it from the system.

#include <gtest/gtest.h>

#include <QStringList>

#include "translations/language.h"

namespace {

using drevalo::ChooseLanguage;
using drevalo::Language;

TEST(ChooseLanguage, FirstSpokenLanguageOfTheListWins) {
    const struct {
        QStringList uiLanguages;
        Language expected;
    } cases[] = {
        {{"zh-CN", "zh-Hans-CN", "zh"}, Language::Chinese},
        {{"zh-Hans-SG", "zh-SG", "zh"}, Language::Chinese},
        {{"zh-Hant-TW", "zh-TW", "zh"}, Language::Chinese},
        {{"zh-Hant-HK", "zh-HK", "zh"}, Language::Chinese},
        {{"de-DE", "de"}, Language::German},
        {{"de-AT", "de"}, Language::German},
        {{"en-US", "en"}, Language::English},
        {{"en-GB", "en"}, Language::English},
        {{"fr-FR", "fr"}, Language::English},         // no French: English, not Chinese
        {{"C"}, Language::English},                   // the C and POSIX locales
        {{}, Language::English},                      // nothing known of the user
        {{"fr-FR", "de-DE", "de"}, Language::German}, // LANGUAGE=fr:de
        {{"en-US", "de-DE"}, Language::English},      // English asked for before German
        {{"ja-JP", "zh-CN"}, Language::Chinese},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.uiLanguages), c.expected)
            << c.uiLanguages.join(QLatin1Char(',')).toStdString();
    }
}

} // namespace
