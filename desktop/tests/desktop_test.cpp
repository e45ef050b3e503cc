// The real desktop on Qt's offscreen platform.
#include "desktop/desktop.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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
