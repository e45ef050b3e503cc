#pragma once

// For the tests: a desktop's locale whose language the window does not speak, whatever rows
// translations/languages.txt has gained, so a test of the fallback keeps testing it when a
// language is added.

#include <QLocale>
#include <QString>

#include <algorithm>

#include "translations/language.h"

namespace drevalo::testing {

// "fr_FR" while the window speaks no French, else the next candidate; empty when it speaks
// them all.
inline QString UnspokenLocale() {
    for (const char* name : {"fr_FR", "es_ES", "it_IT", "pt_BR", "nl_NL", "pl_PL", "ja_JP"}) {
        const QLocale::Language language = QLocale(QString::fromLatin1(name)).language();
        const auto spoken = Languages();
        if (std::none_of(spoken.begin(), spoken.end(), [&](const Language& l) {
                return QLocale(QLatin1String(l.code)).language() == language;
            })) {
            return QString::fromLatin1(name);
        }
    }
    return {};
}

} // namespace drevalo::testing
