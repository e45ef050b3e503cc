// The real desktop on Qt's offscreen platform.
#include "desktop/desktop.h"
#include "desktop/selection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace drevalo::desktop {
namespace {

// Rich text is put there first, so the last check fails if the put merely adds plain text beside
// the old HTML.
TEST(Desktop, ClipboardTakesPlainTextOnly) {
    auto* html = new QMimeData;
    html->setHtml(QStringLiteral("<b>old</b>"));
    // The clipboard takes ownership of the object, so the test must not delete or use it after it
    // is replaced.
    QGuiApplication::clipboard()->setMimeData(html);
    ASSERT_TRUE(SystemDesktop().PutClipboardText(QStringLiteral("10276")));
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    EXPECT_EQ(now->text(), QStringLiteral("10276"));
    EXPECT_FALSE(now->hasHtml());
}

// An owner's bytes as text, on X11 and Wayland alike: what is no text ends it, as a character
// cut at the end does.
TEST(Desktop, SelectionTextEndsWhereTheBytesStopBeingText) {
    const struct {
        std::string bytes;
        bool latin1;
        QString text;
    } cases[] = {
        {"12345\xf0\x9f\x98\x80", false, QStringLiteral("12345\U0001F600")},
        {"12\xf0\x9f\x98", false, QStringLiteral("12")}, // cut inside a character
        {std::string("12\0zz", 5), false, QStringLiteral("12")},
        {"56\xffzz", false, QStringLiteral("56")},
        {"56\xe2zz", false, QStringLiteral("56")},             // a character begun, never ended
        {"90\xc0\xb1", false, QStringLiteral("90")},           // overlong '1'
        {"90\xed\xa0\x80", false, QStringLiteral("90")},       // a surrogate
        {"\xef\xbf\xbdzz", false, QStringLiteral("\uFFFDzz")}, // U+FFFD itself is text
        {"37\xe9", true, QStringLiteral("37\u00e9")},
        {std::string("34\0zz", 5), true, QStringLiteral("34")},
        {"", false, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectionText(c.bytes, c.latin1), c.text)
            << QByteArray::fromStdString(c.bytes).toHex().toStdString();
    }
}

// What Windows' clipboard holds in UTF-16 as text, by the same rule: a NUL or a surrogate
// without its pair ends it.
TEST(Desktop, Utf16SelectionTextEndsWhereTheUnitsStopBeingText) {
    const struct {
        std::u16string units;
        QString text;
    } cases[] = {
        {u"12345\U0001F600", QStringLiteral("12345\U0001F600")},
        {std::u16string(u"12\0zz", 5), QStringLiteral("12")},
        {u"12" + std::u16string(1, 0xD83D), QStringLiteral("12")},         // cut inside a pair
        {u"34" + std::u16string(1, 0xD83D) + u"zz", QStringLiteral("34")}, // a pair begun only
        {u"56" + std::u16string(1, 0xDE00) + u"zz", QStringLiteral("56")}, // the end of a pair
        {u"\uFFFDzz", QStringLiteral("\uFFFDzz")},
        {u"", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SelectionText(std::u16string_view(c.units)), c.text)
            << QString::fromUtf16(c.units.data(), static_cast<qsizetype>(c.units.size()))
                   .toStdString();
    }
}

TEST(Desktop, RefusesAddressesThatAreNotAbsolute) {
    // The last one has a scheme but a space in its host, so a check for a scheme alone would let
    // it through.
    for (const char* address : {"", "drevalo.org", "/tmp/x", "http://exa mple.org/"}) {
        EXPECT_FALSE(SystemDesktop().OpenAddress(QString::fromLatin1(address))) << address;
    }
}

TEST(Desktop, NoSystemMoveWithoutAWindowManager) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(
        SystemDesktop().StartSystemMove(&window, QPoint(5, 5))); // the offscreen platform has none
    EXPECT_FALSE(SystemDesktop().StartSystemMove(nullptr, QPoint(5, 5)));
}

TEST(Desktop, WidgetAtFindsTheDeepestWidgetOfOurs) {
    QWidget top;
    top.setGeometry(100, 100, 200, 100);
    // Made before show(), since a child added to a visible parent stays hidden until shown itself.
    auto* child = new QWidget(&top);
    child->setGeometry(10, 10, 50, 50);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    // The child covers 10 to 59 both ways, so (20, 20) hits it and (150, 50) only its parent.
    EXPECT_EQ(SystemDesktop().WidgetAt(top.mapToGlobal(QPoint(20, 20))), child);
    EXPECT_EQ(SystemDesktop().WidgetAt(top.mapToGlobal(QPoint(150, 50))), &top);
    EXPECT_EQ(SystemDesktop().WidgetAt(QPoint(5000, 5000)), nullptr);
}

} // namespace
} // namespace drevalo::desktop
