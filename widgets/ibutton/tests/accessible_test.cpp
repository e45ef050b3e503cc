// The button as Qt's accessibility layer presents it (what the AT-SPI bridge hands on): role,
// name, states that follow the control, and the press action, on the real surface.
#include "widgets/ibutton/ibutton.h"
#include "widgets/ibutton/qt_button_surface.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace drevalo::testing {
namespace {

struct AccessibleFixture {
    QWidget host;
    std::unique_ptr<iButton> button;
    std::vector<std::string> log;

    explicit AccessibleFixture(std::int32_t style = 0, const QString& caption = {}) {
        QCursor::setPos(3000, 3000); // far from every window
        host.resize(200, 100);
        button = std::make_unique<iButton>(
            std::make_unique<QtButtonSurface>(&host, desktop::SystemDesktop()));
        button->Click = [this] { log.push_back("Click " + std::to_string(button->Value())); };
        QImage strip(35 * (style == 1 ? 10 : 5), 35, QImage::Format_RGB32);
        strip.fill(Qt::gray);
        PropertyStore store;
        store.Write("style", style);
        store.Write("backpicture", Picture::FromImage(strip));
        store.Write("caption", caption);
        EXPECT_TRUE(button->LoadProperties(store));
        button->Move(300, 300, 525, 525);
        host.show();
    }

    QWidget& Widget() { return *button->Widget(); }
    QAccessibleInterface* Accessible() { return QAccessible::queryAccessibleInterface(&Widget()); }
    QAccessibleActionInterface* Actions() { return Accessible()->actionInterface(); }
    void Press() { Actions()->doAction(QAccessibleActionInterface::pressAction()); }
    void Key(QEvent::Type type, int key, const QString& text) {
        QKeyEvent e(type, key, Qt::NoModifier, text);
        QApplication::sendEvent(&Widget(), &e);
    }
};

TEST(ButtonAccessible, IsAPushButtonNamedByItsHostElseByItsCaptionElseByItsTooltip) {
    AccessibleFixture f(0, QStringLiteral("清空"));
    QAccessibleInterface* a = f.Accessible();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::PushButton);
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("清空"));
    f.Widget().setAccessibleName(QStringLiteral("Leeren"));
    EXPECT_EQ(a->text(QAccessible::Name), QStringLiteral("Leeren"));

    AccessibleFixture image;
    image.Widget().setToolTip(QStringLiteral("关闭"));
    EXPECT_EQ(image.Accessible()->text(QAccessible::Name), QStringLiteral("关闭"));
    const QAccessible::State s = image.Accessible()->state();
    EXPECT_TRUE(s.focusable);
    EXPECT_FALSE(s.disabled || s.pressed || s.checkable || s.checked);
}

TEST(ButtonAccessible, PressIsTheFirstActionAndClicksFromTheEventLoop) {
    AccessibleFixture f;
    const QStringList names = f.Actions()->actionNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), QAccessibleActionInterface::pressAction());
    f.Press();
    // Nothing yet: the client's call returns before a Click handler can run a modal loop.
    EXPECT_TRUE(f.log.empty());
    QApplication::processEvents();
    EXPECT_EQ(f.log, std::vector<std::string>{"Click 0"});
}

TEST(ButtonAccessible, PressedWhileTheControlShowsItsPressedFrame) {
    AccessibleFixture f;
    f.Widget().setFocus();
    f.Key(QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(f.Accessible()->state().pressed);
    f.Key(QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(f.Accessible()->state().pressed);
    EXPECT_EQ(f.log, std::vector<std::string>{"Click 0"});
    // A host showing the pressed frame itself counts as well.
    f.button->cMouseAction(StatePressed, 0);
    EXPECT_TRUE(f.Accessible()->state().pressed);
}

TEST(ButtonAccessible, AToggleIsCheckableAndCheckedFollowsValue) {
    AccessibleFixture f(1);
    EXPECT_TRUE(f.Accessible()->state().checkable);
    EXPECT_FALSE(f.Accessible()->state().checked);
    f.button->Value(-1);
    EXPECT_TRUE(f.Accessible()->state().checked);
    // The press flips Value before Click, as a click does.
    f.Press();
    QApplication::processEvents();
    EXPECT_FALSE(f.Accessible()->state().checked);
    f.Press();
    QApplication::processEvents();
    EXPECT_TRUE(f.Accessible()->state().checked);
    EXPECT_EQ(f.log, (std::vector<std::string>{"Click 0", "Click -1"}));
}

TEST(ButtonAccessible, ADisabledButtonOffersNoPressAndIgnoresOneAlreadyAsked) {
    AccessibleFixture f(1);
    f.Press(); // asked while enabled, run after the button was disabled
    f.button->Enabled(0);
    QApplication::processEvents();
    EXPECT_TRUE(f.Accessible()->state().disabled);
    EXPECT_FALSE(f.Actions()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    f.Press();
    QApplication::processEvents();
    EXPECT_TRUE(f.log.empty());
    EXPECT_EQ(f.button->Value(), 0);
}

TEST(ButtonAccessible, APressAskedBeforeTheButtonWentIsDropped) {
    std::vector<std::string> clicks; // outlives both buttons
    AccessibleFixture kept;
    auto gone = std::make_unique<AccessibleFixture>();
    kept.button->Click = [&] { clicks.push_back("kept"); };
    gone->button->Click = [&] { clicks.push_back("gone"); };
    gone->Press();
    kept.Press();
    gone.reset();
    QApplication::processEvents();
    // The press asked of the button that stayed runs; the other's never reaches its control.
    EXPECT_EQ(clicks, std::vector<std::string>{"kept"});
}

} // namespace
} // namespace drevalo::testing
