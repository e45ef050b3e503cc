// The window's tooltips kept on it, and the pointer come to rest without a move, offscreen.
#include "desktop/resting_pointer.h"
#include "desktop/testing/fake_desktop.h"
#include "desktop/window_tooltips.h"

#include <QApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <gtest/gtest.h>

namespace drevalo::desktop {
namespace {

QWidget* ShownToolTip() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->windowType() == Qt::ToolTip && widget->isVisible()) {
            return widget;
        }
    }
    return nullptr;
}

void HideToolTip() {
    QToolTip::hideText();
    QTest::qWait(400); // Qt hides it on a timer
}

// A 320x240 window, as the program's, with a strip along its bottom and one down its right.
class WindowToolTips : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(200, 200, 320, 240);
        bottom = new QWidget(&window);
        bottom->setGeometry(0, 220, 320, 20);
        right = new QWidget(&window);
        right->setGeometry(300, 0, 20, 220);
        KeepToolTipsOnWindow(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { HideToolTip(); }

    QWidget window;
    QWidget* bottom = nullptr;
    QWidget* right = nullptr;
};

TEST_F(WindowToolTips, StayWhereQtPutsThemWhereThatTouchesTheWindow) {
    const QPoint at = window.mapToGlobal(QPoint(100, 205)); // Qt's place begins on the window
    QToolTip::showText(at, QStringLiteral("Copy"), bottom);
    QWidget* tip = ShownToolTip();
    ASSERT_NE(tip, nullptr);
    // Below the pointer and right of it, as Qt places it, since it still meets the window.
    EXPECT_GT(tip->y(), at.y());
    EXPECT_GT(tip->x(), at.x());
    EXPECT_LE(tip->y(), window.geometry().bottom() + 1);
}

// From where Qt would put the tooltip beyond the window, it goes to the pointer's other side:
// above it from the lowest rows, left of it from the rightmost columns.
TEST_F(WindowToolTips, GoToThePointersOtherSideWhereTheyWouldBeginBeyondTheWindow) {
    const struct {
        QPoint local;
        bool above;
        bool left;
    } cases[] = {
        {{100, 239}, true, false}, {{100, 236}, true, false}, {{318, 100}, false, true},
        {{319, 239}, true, true},  {{319, 200}, false, true},
    };
    for (const auto& c : cases) {
        QWidget* owner = c.local.y() >= 220 ? bottom : right;
        const QPoint at = window.mapToGlobal(c.local);
        QToolTip::showText(at, QStringLiteral("Visit https://drevalo.org/"), owner);
        QWidget* tip = ShownToolTip();
        ASSERT_NE(tip, nullptr) << c.local.x() << "," << c.local.y();
        const QRect placed = tip->geometry();
        EXPECT_TRUE(placed.intersects(window.geometry()))
            << placed.x() << "," << placed.y() << " from " << c.local.x() << "," << c.local.y();
        EXPECT_EQ(placed.bottom() < at.y(), c.above) << c.local.x() << "," << c.local.y();
        EXPECT_EQ(placed.right() < at.x(), c.left) << c.local.x() << "," << c.local.y();
        HideToolTip();
    }
}

// A widget that counts the moves and the tooltip events it gets.
class Counting : public QWidget {
public:
    using QWidget::QWidget;
    int moves = 0;
    QPoint lastMove;
    int toolTips = 0;

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        ++moves;
        lastMove = event->position().toPoint();
    }
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ToolTip) {
            ++toolTips;
            return true;
        }
        return QWidget::event(event);
    }
};

class RestingPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setGeometry(100, 100, 200, 100);
        key = new Counting(&window);
        key->setGeometry(20, 20, 40, 40);
        key->setMouseTracking(true);
        desktop.widgetAt = [this](QPoint global) {
            return key->rect().contains(key->mapFromGlobal(global)) ? key : nullptr;
        };
        desktop.FollowRestingPointer(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        QTest::qWait(50);
        key->moves = 0;
        key->toolTips = 0;
    }

    // The pointer enters the window at a point of its own and stays there.
    void EnterAt(QPoint local) {
        const QPoint global = window.mapToGlobal(local);
        desktop.cursor = global;
        QEnterEvent enter(local, local, global);
        QApplication::sendEvent(&window, &enter);
    }

    static int ToolTipDelay(const QWidget& widget) {
        return widget.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, &widget);
    }

    FakeDesktop desktop;
    QWidget window;
    Counting* key = nullptr;
};

TEST_F(RestingPointerTest, AnEnterWithoutAMoveBringsAMoveThereAndThenTheTooltip) {
    EnterAt({30, 35});
    ASSERT_TRUE(QTest::qWaitFor([&] { return key->moves == 1; }, 1000));
    EXPECT_EQ(key->lastMove, QPoint(10, 15));
    EXPECT_EQ(key->toolTips, 0); // not before the delay
    EXPECT_TRUE(QTest::qWaitFor([&] { return key->toolTips == 1; }, ToolTipDelay(*key) + 1000));
}

TEST_F(RestingPointerTest, APointerThatMovesOnBeforeTheDelayBringsNoTooltipOfItsOwn) {
    EnterAt({30, 35});
    ASSERT_TRUE(QTest::qWaitFor([&] { return key->moves == 1; }, 1000));
    desktop.cursor = window.mapToGlobal(QPoint(31, 35)); // moved: Qt's own timer decides
    QTest::qWait(ToolTipDelay(*key) + 300);
    EXPECT_EQ(key->toolTips, 0);
}

TEST_F(RestingPointerTest, NothingWhereThePointerRestsOnNoWidgetOrAButtonIsHeld) {
    EnterAt({150, 80}); // the background: the fake finds no widget there
    QTest::qWait(100);
    EXPECT_EQ(key->moves, 0);
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
    EnterAt({30, 35});
    QTest::qWait(100);
    EXPECT_EQ(key->moves, 0);
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 80));
}

} // namespace
} // namespace drevalo::desktop
