// The design's faces on the installed fonts.
#include "desktop/fonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace drevalo::desktop {
namespace {

TEST(Fonts, DesignFacesResolveToAnInstalledCjkFont) {
    const QString chosen = InstallFontSubstitutions();
    if (chosen.isEmpty()) {
        GTEST_SKIP() << "no CJK font installed (fonts-wqy-microhei)";
    }
    for (const char16_t* face : {u"微软雅黑", u"宋体"}) {
        const QFont font = DesignFont(QStringView(face), 10.5);
        const QFontInfo info(font);
        EXPECT_NE(info.family(), QStringLiteral("DejaVu Sans"))
            << QString::fromUtf16(face).toStdString();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.5);
        EXPECT_EQ(font.weight(), QFont::Normal);
        EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut());
    }
    EXPECT_EQ(QFontInfo(DesignFont(u"微软雅黑", 9)).family(), chosen);
}

// The font database names families in the user's language where a font has a name in it, so
// a Chinese locale lists WenQuanYi Micro Hei as 文泉驿微米黑. In every locale the design's faces
// must map to the font they map to here, not fall to whatever Qt's fallback search finds.
TEST(Fonts, DesignFacesMapToTheSameFontInEveryLocale) {
    const QString chosen = InstallFontSubstitutions();
    if (chosen.isEmpty()) {
        GTEST_SKIP() << "no CJK font installed";
    }
    const QString drawnHere = QFontInfo(DesignFont(u"微软雅黑", 9)).family();
    for (const char* locale : {"zh_CN.UTF-8", "zh_TW.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        QProcess probe;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("LC_ALL"));
        environment.remove(QStringLiteral("LANGUAGE"));
        environment.insert(QStringLiteral("LANG"), QString::fromLatin1(locale));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        probe.setProcessEnvironment(environment);
        probe.start(QStringLiteral(DREVALO_FONT_MAPPING_PROBE), {});
        ASSERT_TRUE(probe.waitForFinished(30000));
        const QStringList lines =
            QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[0].toStdString(), chosen.toStdString())
            << "the face was mapped to another family, or to none";
        // The family drawn there, perhaps under its name in that language, is the one drawn here.
        QFont there(lines[1]);
        there.setStyleStrategy(QFont::NoFontMerging);
        EXPECT_EQ(QFontInfo(there).family().toStdString(), drawnHere.toStdString())
            << lines[1].toStdString();
    }
}

TEST(Fonts, HoldsEveryCharacterJudgesWholeCodePoints) {
    const QFont unmerged = UnmergedFont(DesignFont(u"微软雅黑", 10.5));
    EXPECT_TRUE(unmerged.styleStrategy() & QFont::NoFontMerging);
    const struct {
        const char* what;
        QString text;
        bool held;
    } cases[] = {
        {"empty", QString(), true},
        {"digits", QStringLiteral("0123456789"), true},
        {"a code point no font has", QString::fromUcs4(U"1\U0010FFFD"), false},
        {"a lone high surrogate", QString(QChar(0xD83D)), false},
        {"a lone low surrogate", QStringLiteral("1") + QChar(0xDE00), false},
        {"low before high", QString(QChar(0xDE00)) + QChar(0xD83D), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoldsEveryCharacter(unmerged, c.text), c.held) << c.what;
    }
}

// A widget built in a font: it and its parent see that font while it is made, and afterwards
// the application's font, the desktop theme's fonts for widget classes, the parent's font
// (inherited or set) and the fonts of its other children are what they were.
TEST(Fonts, BuildInFontLeavesEveryOtherFontAsItWas) {
    const QFont wanted = UnmergedFont(DesignFont(u"微软雅黑", 10.5));
    const QFont menuFont(QStringLiteral("Monospace"), 13);
    QApplication::setFont(menuFont, "QMenu");
    const QFont applicationFont = QApplication::font();
    for (const bool parentHasFont : {false, true}) {
        SCOPED_TRACE(parentHasFont ? "parent with a font of its own" : "parent inheriting");
        QWidget parent;
        const QFont parentFont(QStringLiteral("Serif"), 15);
        if (parentHasFont) {
            parent.setFont(parentFont);
        }
        const QFont expectedParentFont = parent.font();
        auto* sibling = new QWidget(&parent);
        QLineEdit* made = nullptr;
        QFont seenByQt;
        BuildInFont(parent, wanted, [&] {
            seenByQt = QFont();
            made = new QLineEdit(&parent);
            EXPECT_EQ(made->font(), wanted);
            made->setFont(wanted);
        });
        EXPECT_EQ(seenByQt, wanted);
        EXPECT_EQ(QApplication::font(), applicationFont);
        EXPECT_EQ(QFont(), applicationFont);
        EXPECT_EQ(QApplication::font("QMenu"), menuFont);
        EXPECT_EQ(parent.font(), expectedParentFont);
        EXPECT_EQ(parent.testAttribute(Qt::WA_SetFont), parentHasFont);
        EXPECT_EQ(sibling->font(), expectedParentFont);
        EXPECT_EQ(made->font(), wanted);
        // A child made afterwards inherits as before.
        EXPECT_EQ(QWidget(&parent).font(), expectedParentFont);
    }
    QApplication::setFont(QApplication::font(), "QMenu");
}

} // namespace
} // namespace drevalo::desktop
