// The window in each language, as it shows itself when the program starts under a locale:
// its captions, tooltips, accessible names, copy menu, the fields' edit menu (Qt's words), the
// background it paints and the FAT32 field's warning. Each row starts drevalo-window-texts with
// that locale, and no other language setting of the caller's, and reads what it printed.

#include <gtest/gtest.h>

#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>

#include "core/size_formulas.h"
#include "translations/tests/unspoken_locale.h"
#include "ui/form1.h"
#include "window_facts.h"

namespace {

// What a person reads in one language; %1 is the link address in the link's tooltip and the
// FAT32 limit in the warning.
struct Texts {
    const char* background;
    const char* copy;
    const char* clear;
    const char* clearDescription;
    const char* close;
    const char* minimize;
    const char* linkTooltip;
    const char* linkLine; // the painted link line, which names the link
    const char* menu[drevalo::SizeFields::kFieldCount];
    const char* menuDescriptions[drevalo::SizeFields::kFieldCount];
    const char* editMenuCopy; // Qt's own word for the edit menu's Copy
    const char* fieldNames[drevalo::SizeFields::kFieldCount];
    const char* fat32Warning;     // %1 is the FAT32 limit in GB
    const char* sizeAnnouncement; // %1 is the size field's text
    const char* emptySizeAnnouncement;
};

// clang-format off
constexpr Texts kChinese{"zh_CN", "复制", "清空", "清空所有数值", "关闭", "最小化", "访问%1？", "欢迎访问作者的博客",
                         {"数据一", "数据二", "数据三"},
                         {"复制分区大小（GB）", "复制 FAT32 大小（MB）", "复制 NTFS 大小（MB）"}, "复制(&C)",
                         {"分区大小（GB）", "FAT32 大小（MB）", "NTFS 大小（MB）"},
                         "超过 FAT32 的 %1 GB 上限", "分区大小：%1 GB", "分区大小：空"};
constexpr Texts kEnglish{"en", "Copy", "Clear", "Empties all fields", "Close", "Minimize", "Visit %1",
                         "Visit the author's blog",
                         {"Size in GB", "FAT32 size in MB", "NTFS size in MB"},
                         {"Copies the size in GB", "Copies the FAT32 size in MB",
                          "Copies the NTFS size in MB"}, "&Copy",
                         {"Size in GB", "FAT32 size in MB", "NTFS size in MB"},
                         "Above the %1 GB limit of FAT32", "Size: %1 GB", "Size: empty"};
constexpr Texts kGerman{"de", "Kopieren", "Leeren", "Leert alle Felder", "Schließen", "Minimieren", "%1 besuchen",
                        "Zum Blog des Autors",
                        {"Größe in GB", "FAT32-Größe in MB", "NTFS-Größe in MB"},
                        {"Kopiert die Größe in GB", "Kopiert die FAT32-Größe in MB",
                         "Kopiert die NTFS-Größe in MB"}, "&Kopieren",
                        {"Größe in GB", "FAT32-Größe in MB", "NTFS-Größe in MB"},
                        "Über der %1-GB-Grenze von FAT32", "Größe: %1 GB", "Größe: leer"};
// clang-format on

struct Case {
    // Used only to name the row in failure messages.
    std::string name;
    QStringList environment; // NAME=value, on top of a caller's environment without locale
    // A reference, as several rows share one table; the tables are constants that outlive the
    // rows.
    const Texts& texts;
};

// Runs the program once and returns its printed lines as a map from key to text. On failure it
// records a test failure and returns an empty map, so the caller's comparisons fail as well.
QMap<QString, QString> RunWindowTexts(const QStringList& environment) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Any of these left over from the caller could outrank a row's own setting: LC_ALL goes before
    // LANG, and LANGUAGE before both for the choice of messages.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        env.remove(QString::fromLatin1(name));
    }
    for (const QString& setting : environment) {
        // Only the first = separates name from value: LANG=de_DE.UTF-8 gives LANG and de_DE.UTF-8.
        const qsizetype eq = setting.indexOf(QLatin1Char('='));
        env.insert(setting.left(eq), setting.mid(eq + 1));
    }
    // Set after the row's settings, so it holds whatever they contain, and the program needs no
    // display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(DREVALO_WINDOW_TEXTS), {});
    QMap<QString, QString> shown;
    // waitForFinished is also false when the program could not start or runs past 30 seconds; the
    // exit status is read only once it has finished.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        ADD_FAILURE() << "drevalo-window-texts failed: "
                      << process.readAllStandardError().toStdString();
        return shown;
    }
    for (const QString& line :
         QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // A line is key, tab, text, and later tabs stay in the text. Lines without a tab (-1) or
        // with an empty key (0) are dropped, among them the empty piece after the last newline; a
        // repeated key keeps its last text.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0) {
            shown.insert(line.left(tab), line.mid(tab + 1));
        }
    }
    return shown;
}

TEST(WindowLanguage, FollowsTheLocaleTheProgramStartsIn) {
    const QString unspoken = drevalo::testing::UnspokenLocale();
    ASSERT_FALSE(unspoken.isEmpty()) << "the window speaks every language this test knows";
    const Case cases[] = {
        {"zh_CN", {"LANG=zh_CN.UTF-8"}, kChinese},
        {"zh_TW (Qt's Simplified words too)", {"LANG=zh_TW.UTF-8"}, kChinese},
        {"en_US", {"LANG=en_US.UTF-8"}, kEnglish},
        {"de_DE", {"LANG=de_DE.UTF-8"}, kGerman},
        {unspoken.toStdString() + " (not spoken: all English)",
         {"LANG=" + unspoken + ".UTF-8"},
         kEnglish},
        {"C", {"LC_ALL=C"}, kEnglish},
        {"LANGUAGE=de over en_US", {"LANG=en_US.UTF-8", "LANGUAGE=de"}, kGerman},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QString> shown = RunWindowTexts(c.environment);
        const Texts& t = c.texts;
        const auto u = [](const char* text) { return QString::fromUtf8(text); };
        EXPECT_EQ(shown.value("background"), u(t.background));
        EXPECT_EQ(shown.value("iButton13.caption"), u(t.copy));
        EXPECT_EQ(shown.value("iButton14.caption"), u(t.clear));
        EXPECT_EQ(shown.value("iButton14.description"), u(t.clearDescription));
        const struct {
            const char* button;
            const char* text;
        } tooltips[] = {{"iButton13", t.copy},
                        {"iButton14", t.clear},
                        {"iButton1", t.close},
                        {"iButton2", t.minimize}};
        for (const auto& b : tooltips) {
            EXPECT_EQ(shown.value(u(b.button) + ".tooltip"), u(b.text)) << b.button;
            EXPECT_EQ(shown.value(u(b.button) + ".name"), u(b.text)) << b.button;
        }
        // A keypad key shows its digit in every language.
        const struct {
            const char* button;
            const char* digit;
        } keypad[] = {{"iButton3", "1"},  {"iButton8", "2"}, {"iButton7", "3"}, {"iButton6", "4"},
                      {"iButton5", "5"},  {"iButton4", "6"}, {"iButton9", "7"}, {"iButton10", "8"},
                      {"iButton11", "9"}, {"iButton12", "0"}};
        for (const auto& b : keypad) {
            for (const char* what : {".caption", ".tooltip", ".name"}) {
                EXPECT_EQ(shown.value(u(b.button) + what), u(b.digit)) << b.button << what;
            }
        }
        // Every button the window shows is one of the above, so a new one needs its texts here.
        QStringList known;
        for (const auto& b : tooltips) {
            known << u(b.button);
        }
        for (const auto& b : keypad) {
            known << u(b.button);
        }
        QStringList buttons;
        for (const QString& key : shown.keys()) {
            if (key.startsWith(QLatin1String("iButton")) &&
                key.endsWith(QLatin1String(".tooltip"))) {
                buttons << key.chopped(8);
            }
        }
        known.sort();
        buttons.sort();
        EXPECT_EQ(buttons.join(' ').toStdString(), known.join(' ').toStdString())
            << "the buttons the window shows (the design table's) against those this test "
               "knows the texts of";
        const QString link = u(t.linkTooltip).arg(drevalo::Form1::LinkAddress());
        EXPECT_EQ(shown.value("Label1.tooltip"), link);
        // Beyond the design's own Chinese, which keeps its full-width question mark after the
        // address, the address stands apart: no punctuation is read as part of it.
        if (&t != &kChinese) {
            const QString tooltip = shown.value("Label1.tooltip");
            const qsizetype at = tooltip.indexOf(drevalo::Form1::LinkAddress());
            const qsizetype after = at + drevalo::Form1::LinkAddress().size();
            ASSERT_GE(at, 0) << tooltip.toStdString();
            EXPECT_TRUE(at == 0 || tooltip[at - 1].isSpace()) << tooltip.toStdString();
            EXPECT_TRUE(after == tooltip.size() || tooltip[after].isSpace())
                << tooltip.toStdString();
        }
        EXPECT_EQ(shown.value("Label1.name"), u(t.linkLine));
        for (int i = 0; i < drevalo::SizeFields::kFieldCount; ++i) {
            const QString item = QStringLiteral("menu.%1").arg(QChar(u'a' + i));
            EXPECT_EQ(shown.value(item), u(t.menu[i]));
            EXPECT_EQ(shown.value(item + ".description"), u(t.menuDescriptions[i]));
            EXPECT_EQ(shown.value(QStringLiteral("Text1(%1).name").arg(i)), u(t.fieldNames[i]));
        }
        EXPECT_EQ(shown.value("Text1(0).announcement"), u(t.sizeAnnouncement));
        EXPECT_EQ(shown.value("Text1(0).announcement-empty"), u(t.emptySizeAnnouncement));
        EXPECT_EQ(shown.value("Text1(1).warning"),
                  u(t.fat32Warning).arg(drevalo::testing::Fat32LimitText()));
        EXPECT_TRUE(shown.value("editmenu").split('|').contains(u(t.editMenuCopy)))
            << shown.value("editmenu").toStdString();
    }
    // A language of translations/languages.txt that no row starts in goes untested.
    for (const drevalo::Language& language : drevalo::Languages()) {
        EXPECT_TRUE(std::any_of(std::begin(cases), std::end(cases),
                                [&](const Case& c) {
                                    return QLatin1String(c.texts.background) ==
                                           QLatin1String(language.code);
                                }))
            << "no row starts the window in " << language.code;
    }
}

} // namespace
