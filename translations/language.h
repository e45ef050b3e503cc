#pragma once

// The languages the window speaks and the choice among them. The window's texts are written
// in Chinese where they are defined and marked for Qt's translation tools; English and German
// come from the translation files built into the program (drevalo_en.qm, drevalo_de.qm).

#include <QString>
#include <QStringList>

namespace drevalo {

enum class Language { Chinese, English, German };

// The first of the user's UI languages, most wanted first as QLocale::uiLanguages() lists
// them, that the window speaks: any Chinese (Simplified or Traditional, any country) gives
// the Chinese texts. A list without one of the three, the C locale's included, gives English.
Language ChooseLanguage(const QStringList& uiLanguages);

// The language ChooseLanguage picks from the UI languages Qt reads from the system (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG).
Language SystemLanguage();

// The code in the names of the language's translation files: "zh_CN", "en", "de".
QString LanguageCode(Language language);

// Makes the application speak `language`: installs Drevalo's translation of it (none for
// Chinese, the texts' own language) and Qt's own translation of the same language for the
// words Qt supplies, such as the fields' edit menu (Qt's zh_CN for any Chinese, none for
// English, whose words are Qt's own). Replaces what an earlier call installed. If Drevalo's
// translation cannot be loaded, the application speaks Chinese, Qt's words included, and
// false is returned; a missing translation of Qt's leaves only Qt's words in English.
bool InstallTranslations(Language language);

// The language of the installed translations: the one whose background the window paints.
// Chinese until InstallTranslations has made the application speak another.
Language WindowLanguage();

} // namespace drevalo
