// drevalo-window-texts: starts the window as the program does, in the language the system's
// settings choose, and prints what a person reads on it, one "key<TAB>text" line each: every
// button's caption, tooltip, accessible name and description, the fields' names and
// descriptions, what a screen reader hears of the size after a keypad key, the link's tooltip and
// name, the copy menu's items, the fields' edit menu (Qt's words), which language's background it
// paints, and the FAT32 field's description once the size is above the FAT32 limit. The language
// test runs it under each locale of its table.
//
//   drevalo-window-texts --painted-words
// prints the places of the words a translation paints, one "name<TAB>WxH+X+Y" line each, in
// design pixels, for the shell tests to crop with;
//   drevalo-window-texts --unspoken-locale
// prints a desktop's locale whose language the window does not speak ("fr_FR");
//   drevalo-window-texts --languages
// prints the languages the window speaks, one "code<TAB>locale<TAB>background<TAB>qt<TAB>role"
// line each: a locale of the language ("de_DE"), its background's file, "qt" where Qt has its
// own words in it, else "-", and "source", "fallback" or "-";
//   drevalo-window-texts --controls
// prints the design table for the shell and Python tests, one
// "control<TAB>name<TAB>kind<TAB>role<TAB>number<TAB>x<TAB>y<TAB>w<TAB>h<TAB>tab" line a
// control in the table's order (kind and role in lower case, the place in window pixels, tab
// -1 for no place in the focus order), then "background-spot<TAB>x<TAB>y", where the tests'
// drags start, and "fat32-limit<TAB>limit<TAB>at<TAB>above": the limit in GB, the largest
// whole size not above it and the smallest above it;
//   drevalo-window-texts --results SIZE...
// prints "size<TAB>FAT32 text<TAB>NTFS text" for each size, as the calculator gives them.

#include "window_facts.h"

#include "assets/assets.h"
#include "assets/painted_words.h"
#include "core/size_formulas.h"
#include "desktop/fonts.h"
#include "desktop/testing/fake_desktop.h"
#include "translations/language.h"
#include "translations/tests/unspoken_locale.h"
#include "ui/form1.h"
#include "ui/form1_design.h"
#include "ui/form2.h"
#include "widgets/ibutton/ibutton.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

void Print(const QString& key, const QString& text) {
    std::printf("%s\t%s\n", qPrintable(key), text.toUtf8().constData());
}

// The language whose background the window shows where the painted words lie: its picture
// and the window agree pixel for pixel on the label and the link line.
QString PaintedLanguage(const QImage& window) {
    for (const drevalo::Language& language : drevalo::Languages()) {
        const QImage picture = drevalo::assets::Background(1, drevalo::LanguageCode(language))
                                   .convertToFormat(window.format());
        bool same = true;
        for (const auto& words : drevalo::assets::kTranslatedWords) {
            same = same && window.copy(words.place) == picture.copy(words.place);
        }
        if (same) {
            return drevalo::LanguageCode(language);
        }
    }
    return QStringLiteral("none");
}

const char* KindName(drevalo::design::Kind kind) {
    using drevalo::design::Kind;
    switch (kind) {
    case Kind::Timer:
        return "timer";
    case Kind::Button:
        return "button";
    case Kind::Field:
        return "field";
    case Kind::Label:
        return "label";
    }
    return "?";
}

const char* RoleName(drevalo::design::Role role) {
    using drevalo::design::Role;
    switch (role) {
    case Role::None:
        return "none";
    case Role::Poll:
        return "poll";
    case Role::Copy:
        return "copy";
    case Role::Clear:
        return "clear";
    case Role::Keypad:
        return "keypad";
    case Role::Minimize:
        return "minimize";
    case Role::Close:
        return "close";
    case Role::Field:
        return "field";
    case Role::Link:
        return "link";
    }
    return "?";
}

int PrintControls() {
    for (const drevalo::design::Control& control : drevalo::design::kForm1Controls) {
        const QRect r = drevalo::desktop::TwipsToPixels(control.place);
        std::printf("control\t%.*s\t%s\t%s\t%d\t%d\t%d\t%d\t%d\t%d\n",
                    static_cast<int>(control.name.size()), control.name.data(),
                    KindName(control.kind), RoleName(control.role), control.number, r.x(), r.y(),
                    r.width(), r.height(), control.tab);
    }
    std::printf("background-spot\t%d\t%d\n", drevalo::testing::kBackgroundSpot.x(),
                drevalo::testing::kBackgroundSpot.y());
    using drevalo::testing::SizeAboveFat32Limit;
    using drevalo::testing::SizeAtFat32Limit;
    // The two sizes must fall either side of the limit as the poll tick sees them.
    const std::u16string at = drevalo::testing::SizeText(SizeAtFat32Limit()).toStdU16String();
    const std::u16string above = drevalo::testing::SizeText(SizeAboveFat32Limit()).toStdU16String();
    if (drevalo::IsOverFat32Limit(at) || !drevalo::IsOverFat32Limit(above)) {
        std::fprintf(stderr, "%d and %d do not lie either side of the FAT32 limit\n",
                     SizeAtFat32Limit(), SizeAboveFat32Limit());
        return 1;
    }
    std::printf("fat32-limit\t%s\t%d\t%d\n", qPrintable(drevalo::testing::Fat32LimitText()),
                SizeAtFat32Limit(), SizeAboveFat32Limit());
    return 0;
}

int PrintResults(int count, char** sizes) {
    for (int i = 0; i < count; ++i) {
        const std::u16string size = QString::fromLocal8Bit(sizes[i]).toStdU16String();
        const auto fat32 = drevalo::Fat32SizeText(size, u'.');
        const auto ntfs = drevalo::NtfsSizeText(size, u'.');
        std::printf("%s\t%s\t%s\n", sizes[i],
                    fat32 ? QString::fromStdU16String(*fat32).toUtf8().constData() : "",
                    ntfs ? QString::fromStdU16String(*ntfs).toUtf8().constData() : "");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--controls") == 0) {
        return PrintControls();
    }
    if (argc >= 2 && std::strcmp(argv[1], "--results") == 0) {
        return PrintResults(argc - 2, argv + 2);
    }
    if (argc == 2 && std::strcmp(argv[1], "--painted-words") == 0) {
        for (const auto& words : drevalo::assets::kTranslatedWords) {
            const QRect& r = words.place;
            std::printf("%s\t%dx%d+%d+%d\n", words.name, r.width(), r.height(), r.x(), r.y());
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--unspoken-locale") == 0) {
        const QString locale = drevalo::testing::UnspokenLocale();
        std::printf("%s\n", qPrintable(locale));
        return locale.isEmpty() ? 1 : 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--languages") == 0) {
        using drevalo::Language;
        for (const Language& language : drevalo::Languages()) {
            const bool source = language == drevalo::SourceLanguage();
            const QString code = drevalo::LanguageCode(language);
            std::printf("%s\t%s\t%s\t%s\t%s\n", language.code, qPrintable(QLocale(code).name()),
                        qPrintable(source ? QStringLiteral("background.jpg")
                                          : QStringLiteral("background-%1.jpg").arg(code)),
                        language.qtWords ? "qt" : "-",
                        source                                    ? "source"
                        : language == drevalo::FallbackLanguage() ? "fallback"
                                                                  : "-");
        }
        return 0;
    }
    QApplication app(argc, argv);
    drevalo::InstallTranslations(drevalo::SystemLanguage());
    drevalo::desktop::InstallFontSubstitutions();
    static drevalo::desktop::FakeDesktop desktop; // outlives the window
    auto form = std::make_unique<drevalo::Form1>(u'.', desktop);
    form->show();
    for (const drevalo::design::Control& control : drevalo::design::kForm1Controls) {
        if (control.kind != drevalo::design::Kind::Button) {
            continue;
        }
        const drevalo::iButton* button = form->Button(control.number);
        const QString key = QStringLiteral("iButton%1").arg(control.number);
        Print(key + QStringLiteral(".caption"), button->Caption());
        Print(key + QStringLiteral(".tooltip"), button->Widget()->toolTip());
        Print(key + QStringLiteral(".name"), button->Widget()->accessibleName());
        Print(key + QStringLiteral(".description"), button->Widget()->accessibleDescription());
    }
    for (int i = 0; i < drevalo::SizeFields::kFieldCount; ++i) {
        const QString key = QStringLiteral("Text1(%1)").arg(i);
        Print(key + QStringLiteral(".name"), form->Text1(i)->accessibleName());
        Print(key + QStringLiteral(".description"), form->Text1(i)->accessibleDescription());
    }
    // What a screen reader hears after a keypad key or Clear, %1 for the size.
    Print(QStringLiteral("Text1(0).announcement"),
          drevalo::Form1::SizeAnnouncement(QStringLiteral("%1")));
    Print(QStringLiteral("Text1(0).announcement-empty"), drevalo::Form1::SizeAnnouncement({}));
    Print(QStringLiteral("Label1.tooltip"), form->Label1()->toolTip());
    Print(QStringLiteral("Label1.name"), form->Label1()->accessibleName());
    drevalo::Form2* host = form->EnsureForm2();
    for (int i = 0; i < drevalo::SizeFields::kFieldCount; ++i) {
        const QString key = QStringLiteral("menu.%1").arg(QChar(u'a' + i));
        Print(key, host->Item(i)->text());
        // As assistive technology reads it, through the item's accessible interface.
        Print(key + QStringLiteral(".description"),
              QAccessible::queryAccessibleInterface(host->Item(i))->text(QAccessible::Description));
    }
    std::unique_ptr<QMenu> edit(form->Text1(0)->CreateEditMenu());
    QStringList items;
    for (const QAction* action : edit->actions()) {
        if (!action->isSeparator()) {
            items.append(action->text());
        }
    }
    Print(QStringLiteral("editmenu"), items.join(QLatin1Char('|')));
    Print(QStringLiteral("background"), PaintedLanguage(form->grab().toImage()));
    // Above the FAT32 limit the poll tick gives the FAT32 field its warning.
    form->Fields().SetText(
        0, drevalo::testing::SizeText(drevalo::testing::SizeAboveFat32Limit()).toStdU16String());
    form->Timer1_Timer();
    Print(QStringLiteral("Text1(1).warning"), form->Text1(1)->accessibleDescription());
    return 0;
}
