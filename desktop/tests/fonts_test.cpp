// The design's faces on the installed fonts.
#include "desktop/fonts.h"

#include <QFontInfo>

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

} // namespace
} // namespace drevalo::desktop
