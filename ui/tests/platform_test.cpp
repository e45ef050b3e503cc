/*
 * Checks the form's design table and the platform helpers against a running QApplication. The
 * table tests convert each visible control's twips to pixels and compare the places with a
 * written-out layout, then with each other and with the window's bounds. The platform tests
 * resolve colours and fonts, put text on the clipboard, refuse bad addresses and look up widgets
 * by screen point. Several depend on the surroundings: the font test is skipped when no CJK font
 * is found, and the clipboard test replaces whatever the clipboard held.
 */
#include "ui/form1_design.h"
#include "ui/platform.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace drevalo {
namespace {

using platform::TwipsToPixels;

// Every control's place in pixels, as the window's layout is drawn at 15 twips per pixel.
TEST(DesignTable, PlacesInPixelsMatchTheLayout) {
    // Keyed by control name and written as x, y, width, height. At 15 twips per pixel an x of 16
    // here stands for 240 twips in the table. Timers have no place on the window and are left out,
    // so a new visible control needs a row here too.
    const std::map<std::string, QRect> expected{
        {"iButton13", {16, 192, 70, 35}},  {"iButton3", {192, 56, 35, 35}},
        {"iButton2", {263, 1, 28, 28}},    {"iButton1", {291, 1, 28, 28}},
        {"Text1(2)", {64, 153, 81, 21}},   {"Text1(1)", {64, 103, 81, 21}},
        {"Text1(0)", {64, 59, 81, 21}},    {"iButton4", {272, 96, 35, 35}},
        {"iButton5", {232, 96, 35, 35}},   {"iButton6", {192, 96, 35, 35}},
        {"iButton7", {272, 56, 35, 35}},   {"iButton8", {232, 56, 35, 35}},
        {"iButton9", {192, 136, 35, 35}},  {"iButton10", {232, 136, 35, 35}},
        {"iButton11", {272, 136, 35, 35}}, {"iButton12", {232, 176, 35, 35}},
        {"iButton14", {104, 192, 70, 35}}, {"Label1", {192, 220, 113, 17}},
    };
    // Counts the controls that were matched. The lookup below catches a control that has no row
    // here; comparing this count with the map's size catches a row whose control has gone from the
    // table.
    std::size_t seen = 0;
    for (const design::Control& control : design::kForm1Controls) {
        if (control.kind == design::Kind::Timer) {
            continue;
        }
        const auto it = expected.find(std::string(control.name));
        // An assertion that ends the test, because the next line reads through the iterator and
        // must not do so at end().
        ASSERT_NE(it, expected.end()) << control.name;
        EXPECT_EQ(TwipsToPixels(control.place), it->second) << control.name;
        ++seen;
    }
    EXPECT_EQ(seen, expected.size());
    // The client area is 320 by 240 pixels, which is 4800 by 3600 twips at 15 to the pixel.
    EXPECT_EQ(TwipsToPixels(design::kClientWidthTwips), 320);
    EXPECT_EQ(TwipsToPixels(design::kClientHeightTwips), 240);
}

TEST(DesignTable, ControlsDoNotOverlapAndFocusOrderIsComplete) {
    std::vector<QRect> places;
    std::vector<int> tabs;
    for (const design::Control& control : design::kForm1Controls) {
        if (control.kind == design::Kind::Timer) {
            continue;
        }
        const QRect place = TwipsToPixels(control.place);
        // Each control is compared with the ones before it, so every pair is tested once.
        // Rectangles that only touch pass: iButton2 covers x from 263 to 290 and iButton1 starts
        // at 291.
        for (const QRect& other : places) {
            EXPECT_FALSE(place.intersects(other)) << control.name;
        }
        places.push_back(place);
        tabs.push_back(control.tab);
        EXPECT_TRUE(QRect(0, 0, 320, 240).contains(place)) << control.name;
    }
    // Once sorted, the tab numbers must equal their indexes, which rules out gaps and duplicates
    // together: 0, 1, 1, 3 would fail at index 2, where 1 stands in place of 2.
    std::sort(tabs.begin(), tabs.end());
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(tabs[i], static_cast<int>(i));
    }
}

// System colours are compared with the application's palette rather than with fixed numbers, since
// they change with the desktop's theme. The plain value 0x00FF8000 reads from the low byte up as
// red 0, green 128, blue 255.
TEST(Platform, ResolvesPlainAndSystemColours) {
    const QPalette palette = QGuiApplication::palette();
    EXPECT_EQ(platform::ResolveColor(platform::kColorRed), QColor(255, 0, 0));
    EXPECT_EQ(platform::ResolveColor(0x00FF8000u), QColor(0, 128, 255)); // red in the low byte
    EXPECT_EQ(platform::ResolveColor(platform::kColorWindowText), palette.color(QPalette::Text));
    EXPECT_EQ(platform::ResolveColor(platform::kColorWindowBackground),
              palette.color(QPalette::Base));
    EXPECT_EQ(platform::ResolveColor(platform::kColorButtonText),
              palette.color(QPalette::ButtonText));
}

TEST(Platform, DesignFacesResolveToAnInstalledCjkFont) {
    // Returns the family chosen to stand in for the design faces, or an empty string if there is
    // none, in which case there is nothing to compare.
    const QString chosen = platform::InstallFontSubstitutions();
    if (chosen.isEmpty()) {
        GTEST_SKIP() << "no CJK font installed";
    }
    for (const char16_t* face : {u"微软雅黑", u"宋体"}) {
        const QFont font = platform::DesignFont(QStringView(face), 10.5);
        // QFontInfo reports the font that Qt really matched, while QFont::family() would only
        // repeat the name asked for and could not show a failed substitution.
        const QFontInfo info(font);
        EXPECT_NE(info.family(), QStringLiteral("DejaVu Sans"))
            << QString::fromUtf16(face).toStdString();
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 10.5);
        EXPECT_EQ(font.weight(), QFont::Normal);
        EXPECT_FALSE(font.italic() || font.underline() || font.strikeOut());
    }
    EXPECT_EQ(QFontInfo(platform::DesignFont(u"微软雅黑", 9)).family(), chosen);
}

// Text counts as held only if the font has a glyph for every whole code point. U+10FFFD takes two
// UTF-16 units and must be judged as one character; a surrogate without its partner, or a pair in
// the wrong order, is never held. Empty text has nothing to miss and is held.
TEST(Platform, HoldsEveryCharacterJudgesWholeCodePoints) {
    const QFont unmerged = platform::UnmergedFont(platform::DesignFont(u"微软雅黑", 10.5));
    // Without this flag Qt would borrow missing glyphs from other fonts, and the answer would no
    // longer be about this font alone.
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
        EXPECT_EQ(platform::HoldsEveryCharacter(unmerged, c.text), c.held) << c.what;
    }
}

TEST(Platform, ClipboardTakesPlainTextOnly) {
    // The clipboard takes ownership of this object in setMimeData, so it is not deleted here. It
    // puts HTML in place first, so that the last check can tell a full replacement from plain text
    // added beside the old formats.
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<b>old</b>"));
    QGuiApplication::clipboard()->setMimeData(html);
    ASSERT_TRUE(platform::PutClipboardText(QStringLiteral("10276")));
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(now->text(), QStringLiteral("10276"));
    EXPECT_FALSE(now->hasHtml());
}

// Each string fails in its own way: nothing at all, no scheme, a bare path, and a space inside the
// host name.
TEST(Platform, RefusesAddressesThatAreNotAbsolute) {
    for (const char* address : {"", "drevalo.org", "/tmp/x", "http://exa mple.org/"}) {
        EXPECT_FALSE(platform::OpenAddress(QString::fromLatin1(address))) << address;
    }
}

TEST(Platform, WindowFromPointFindsTheDeepestWidgetOfOurs) {
    QWidget top;
    // The child covers 10 to 59 in both directions, so (20, 20) falls on it and (150, 50) on the
    // bare parent. The points go through mapToGlobal, so the result does not depend on where the
    // window was really placed.
    top.setGeometry(100, 100, 200, 100);
    auto* child = new QWidget(&top);
    child->setGeometry(10, 10, 50, 50);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    EXPECT_EQ(platform::WindowFromPoint(top.mapToGlobal(QPoint(20, 20))), child);
    EXPECT_EQ(platform::WindowFromPoint(top.mapToGlobal(QPoint(150, 50))), &top);
    EXPECT_EQ(platform::WindowFromPoint(QPoint(5000, 5000)), nullptr);
}

} // namespace
} // namespace drevalo
