#include "translations/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace drevalo {

namespace {

struct Installed {
    Language language = Language::Chinese;
    std::unique_ptr<QTranslator> own;
    std::unique_ptr<QTranslator> qt;
};

Installed& Current() {
    static Installed installed;
    return installed;
}

std::unique_ptr<QTranslator> Load(const QString& file, const QString& directory) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, directory)) {
        return nullptr;
    }
    return translator;
}

} // namespace

Language ChooseLanguage(const QStringList& uiLanguages) {
    for (const QString& name : uiLanguages) {
        switch (QLocale(name).language()) {
        case QLocale::Chinese:
            return Language::Chinese;
        case QLocale::German:
            return Language::German;
        case QLocale::English:
            return Language::English;
        default:
            break; // "C" and every language without a translation: look further
        }
    }
    return Language::English;
}

Language SystemLanguage() {
    return ChooseLanguage(QLocale::system().uiLanguages());
}

QString LanguageCode(Language language) {
    switch (language) {
    case Language::English:
        return QStringLiteral("en");
    case Language::German:
        return QStringLiteral("de");
    case Language::Chinese:
        break;
    }
    return QStringLiteral("zh_CN");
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
    if (language != Language::Chinese) {
        own = Load(QStringLiteral("drevalo_") + LanguageCode(language),
                   QStringLiteral(":/drevalo/i18n"));
        if (!own) {
            InstallTranslations(Language::Chinese); // one language, not Chinese beside Qt's German
            return false;
        }
    }
    std::unique_ptr<QTranslator> qt;
    if (language != Language::English) {
        // Qt's Simplified Chinese for any Chinese locale: the window's own texts are Simplified.
        qt = Load(QStringLiteral("qtbase_") + LanguageCode(language),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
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
