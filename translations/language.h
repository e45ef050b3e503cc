#pragma once

// The languages the window speaks, as translations/languages.txt lists them, and the choice
// among them. The window's texts are written in the source language (the design's Chinese)
// where they are defined and marked for Qt's translation tools; every other language comes
// from its translation file built into the program (drevalo_<code>.qm).

#include <QString>
#include <QStringList>

#include <span>

namespace drevalo {

// One row of the table. Languages are compared by code.
struct Language {
    const char* code; // as in the names of its files: "zh_CN", "en", "de"
    bool qtWords;     // Qt has its own words in it (qtbase_<code>.qm)

    friend bool operator==(const Language& a, const Language& b) {
        return QLatin1String(a.code) == QLatin1String(b.code);
    }
};

// Every language the window speaks, in the table's order.
std::span<const Language> Languages();

// The language the texts are written in: no translation file of its own.
Language SourceLanguage();

// The language a desktop in a language without a row gets.
Language FallbackLanguage();

// The first of the user's UI languages, most wanted first as QLocale::uiLanguages() lists
// them, that the window speaks, in any variant (any country, any script: Traditional Chinese
// gives the Chinese texts). A list without one, the C locale's included, gives the fallback.
Language ChooseLanguage(const QStringList& uiLanguages);

// The language ChooseLanguage picks from the UI languages Qt reads from the system (LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG).
Language SystemLanguage();

// The language's code: "zh_CN", "en", "de".
QString LanguageCode(Language language);

// Makes the application speak `language`: installs Drevalo's translation of it (none for the
// source language) and Qt's own translation of the same language for the words Qt supplies,
// such as the fields' edit menu (Qt's zh_CN for any Chinese; none where the table says Qt has
// no words of its own in it, as for English, Qt's own language). Replaces what an earlier call
// installed. If Drevalo's translation cannot be loaded, the application speaks the source
// language, Qt's words included, and false is returned; a missing translation of Qt's leaves
// only Qt's words in English.
bool InstallTranslations(Language language);

// The language of the installed translations: the one whose background the window paints.
// The source language until InstallTranslations has made the application speak another.
Language WindowLanguage();

} // namespace drevalo
