// The table of the languages the window speaks, and the choice among them (language.h).
#include "translations/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

#include "translations/language_table.h" // kLanguages, kSourceIndex, kFallbackIndex

namespace drevalo {

namespace {

// What the application speaks at the moment. QCoreApplication keeps only plain pointers to
// installed translators, so this struct owns them, and they must be removed there before they are
// destroyed here. The default value means the source language with nothing installed.
struct Installed {
    Language language = kLanguages[kSourceIndex];
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

// Gives null when no translation could be loaded, so a translator that exists is one that can be
// installed.
std::unique_ptr<QTranslator> Load(const QString& file, const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, directory)) {
        return nullptr;
    }
    return translator;
}

} // namespace

std::span<const Language> Languages() {
    return kLanguages;
}

Language SourceLanguage() {
    return kLanguages[kSourceIndex];
}

Language FallbackLanguage() {
    return kLanguages[kFallbackIndex];
}

// The user's list is the outer loop, so its order decides, not the table's. Only the language part
// is compared: "de-AT" and the row "de" both give German and match.
Language ChooseLanguage(const QStringList& uiLanguages) {
    for (const QString& name : uiLanguages) {
        // "C" and every language without a row match none: look further.
        const QLocale::Language wanted = QLocale(name).language();
        for (const Language& language : kLanguages) {
            if (QLocale(QLatin1String(language.code)).language() == wanted) {
                return language;
            }
        }
    }
    return FallbackLanguage();
}

Language SystemLanguage() {
    return ChooseLanguage(QLocale::system().uiLanguages());
}

QString LanguageCode(Language language) {
    return QString::fromLatin1(language.code);
}

bool InstallTranslations(Language language) {
    Installed& current = Current();
    for (auto* translator : {current.own.get(), current.qt.get()}) {
        if (translator != nullptr) {
            QCoreApplication::removeTranslator(translator);
        }
    }
    current = Installed{};

    std::unique_ptr<QTranslator> own;
    if (language != SourceLanguage()) {
        own = Load(QStringLiteral("drevalo_") + LanguageCode(language),
                   QStringLiteral(":/drevalo/i18n"));
        if (!own) {
            InstallTranslations(SourceLanguage()); // one language, not Chinese beside Qt's German
            return false;
        }
    }
    std::unique_ptr<QTranslator> qt;
    if (language.qtWords) {
        // Qt's Simplified Chinese for any Chinese locale: the window's own texts are Simplified.
#ifdef DREVALO_QT_TRANSLATIONS
        // Built into the program, where the system has no Qt translations (Windows).
        const QString qtTranslations = QStringLiteral(DREVALO_QT_TRANSLATIONS);
#else
        const QString qtTranslations = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
#endif
        qt = Load(QStringLiteral("qtbase_") + LanguageCode(language), qtTranslations);
    }
    for (auto* translator : {own.get(), qt.get()}) {
        if (translator != nullptr) {
            QCoreApplication::installTranslator(translator);
        }
    }
    current.language = language;
    current.own = std::move(own);
    current.qt = std::move(qt);
    return true;
}

Language WindowLanguage() {
    return Current().language;
}

} // namespace drevalo
