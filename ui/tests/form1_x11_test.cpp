// The window on a real X server, worked with xdotool as a person works it: what the window
// manager does with a move, how the server's own timestamps make double clicks, where the focus
// goes after a click, and what the screen shows of selections and carets. Run by x_session.sh;
// skipped anywhere else.
#include "ui/form1.h"

#include "window_facts.h"

#include "desktop/testing/fake_desktop.h"
#include "testing/x_input.h"
#include "widgets/ibutton/ibutton.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QStyleHints>
#include <QToolTip>
#include <QWindow>

#include <xcb/xfixes.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace drevalo {
namespace {

using testing::TabCount;
using xtest::Sync;
using xtest::WaitUntil;
using xtest::Xdotool;

// Tab, or Shift+Tab, as many times as the design table has stops from one control to another
// (none for a control that is no stop: the focus then fails to arrive).
QStringList Tabs(std::string_view from, std::string_view to) {
    return QStringList(std::max(0, TabCount(from, to)), QStringLiteral("Tab"));
}
QStringList BackTabs(std::string_view from, std::string_view to) {
    return QStringList(std::max(0, TabCount(to, from)), QStringLiteral("shift+Tab"));
}
// For a failure's message: how the focus got where it is.
std::string Tabbed(std::string_view from, std::string_view to) {
    return "after the Tab count " + std::to_string(TabCount(from, to)) + " from " +
           std::string(from) + " to " + std::string(to) + " of the design table's " +
           std::to_string(testing::TabStops().size()) + " stops";
}

class Form1X11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!xtest::InSession()) {
            GTEST_SKIP() << "needs the X session of testing/x_session.sh";
        }
        ShowForm(desktop::SystemDesktop());
        ASSERT_EQ(form->childAt(testing::kBackgroundSpot), nullptr)
            << ::testing::PrintToString(testing::kBackgroundSpot)
            << ", where the drags start, is no background";
    }

    // A new window in place of the test's, asking `desktop` (which outlives it) for the desktop.
    void ShowForm(desktop::Desktop& on) {
        form.reset();
        form = std::make_unique<Form1>(u'.', on);
        form->show();
        ASSERT_TRUE(WaitUntil([&] { return form->windowHandle()->isExposed(); }));
        form->activateWindow();
        ASSERT_TRUE(WaitUntil([&] { return form->isActiveWindow(); }));
        ASSERT_TRUE(Sync()); // what the server had to say of the new window, handled
    }

    QPoint CentreOf(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
    QPoint OnBackground() const { return form->mapToGlobal(testing::kBackgroundSpot); }
    QPoint Where() const { return xtest::WindowPosition(form->winId()); }
    QWidget* Key(int number) const { return form->Button(number)->Widget(); }
    QString Text(int i) const { return form->Text1(i)->text(); }

    void ClickOn(QWidget* w) {
        ASSERT_TRUE(xtest::MoveTo(CentreOf(w)));
        ASSERT_TRUE(Xdotool({"click", "1"}));
    }
    void Keys(const QStringList& names) {
        QStringList args{"key", "--delay", "30"};
        ASSERT_TRUE(Xdotool(args + names));
        ASSERT_TRUE(Sync());
    }
    void TypeText(const QString& text) {
        ASSERT_TRUE(Xdotool({"type", "--delay", "30", text}));
        ASSERT_TRUE(Sync());
    }

    // Moves the pointer and waits until the program is told it is there: nothing else (the
    // window manager moving the window) holds the pointer.
    bool PointerGoesTo(QPoint global) {
        return xtest::MoveTo(global) && WaitUntil([&] { return pointer.last == global; }) && Sync();
    }

    // Pixels of a field's rectangle on screen that pass a test.
    template <typename Test> int CountIn(QWidget* w, Test test) const {
        const QImage shot = xtest::Grab(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
        int n = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                if (test(QColor(shot.pixel(x, y)))) {
                    ++n;
                }
            }
        }
        return n;
    }
    int Highlighted(int field) const {
        const QColor h = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
        return CountIn(form->Text1(field), [&](const QColor& c) {
            return std::abs(c.red() - h.red()) + std::abs(c.green() - h.green()) +
                       std::abs(c.blue() - h.blue()) <
                   40;
        });
    }
    int Red(int field) const {
        return CountIn(form->Text1(field), [](const QColor& c) {
            return c.red() > 180 && c.green() < 80 && c.blue() < 80;
        });
    }
    int Dark(int field) const {
        return CountIn(form->Text1(field), [](const QColor& c) { return c.lightness() < 100; });
    }

    // The pointer's picture as the server shows it now.
    static QImage ServerCursor() {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11->connection();
        static const bool ready = [&] {
            std::free(xcb_xfixes_query_version_reply(
                connection, xcb_xfixes_query_version(connection, 4, 0), nullptr));
            return true;
        }();
        (void)ready;
        xcb_xfixes_get_cursor_image_reply_t* reply = xcb_xfixes_get_cursor_image_reply(
            connection, xcb_xfixes_get_cursor_image(connection), nullptr);
        if (reply == nullptr) {
            return {};
        }
        const QImage image =
            QImage(reinterpret_cast<const uchar*>(xcb_xfixes_get_cursor_image_cursor_image(reply)),
                   reply->width, reply->height, QImage::Format_ARGB32_Premultiplied)
                .copy();
        std::free(reply);
        return image;
    }

    desktop::FakeDesktop recording; // notes the addresses opened; outlives the window
    std::unique_ptr<Form1> form;
    xtest::PointerWatch pointer;
};

// ---- Keypad and focus ----------------------------------------------------------------------

TEST_F(Form1X11, EveryClickOnAKeyEntersItsDigitAtAnOrdinaryPace) {
    // Four clicks make two double clicks by the server's clock; each still enters one digit.
    for (const char* delay : {"50", "200"}) {
        form->Fields().Clear();
        form->Text1(0)->clear();
        ASSERT_TRUE(xtest::MoveTo(CentreOf(Key(3))));
        ASSERT_TRUE(Xdotool({"click", "--repeat", "4", "--delay", delay, "1"}));
        EXPECT_TRUE(WaitUntil([&] { return Text(0) == "1111"; }, 2000))
            << delay << " ms apart: " << Text(0).toStdString();
        ASSERT_TRUE(xtest::WaitOutDoubleClick()); // the next clicks make none with these
    }
}

TEST_F(Form1X11, AClickOnAKeyLeavesTheFocusWhereTheUserWasTyping) {
    TypeText("1");
    ClickOn(Key(8)); // "2"
    ASSERT_TRUE(WaitUntil([&] { return Text(0) == "12"; }));
    TypeText("3");
    EXPECT_EQ(Text(0), "123");
    EXPECT_EQ(QApplication::focusWidget(), form->Text1(0));
    // The keyboard still reaches the keys: Tab through the fields and the window's buttons to
    // key 1, then Space enters its digit.
    Keys(Tabs("Text1(0)", "iButton3"));
    EXPECT_EQ(QApplication::focusWidget(), Key(3)) << Tabbed("Text1(0)", "iButton3");
    Keys({"space"});
    EXPECT_EQ(Text(0), "1231");
}

// ---- What the fields show --------------------------------------------------------------------

TEST_F(Form1X11, ASelectionIsShownOnlyWhileItsFieldHasTheFocus) {
    // Above the FAT32 limit, so that the warning's red shows beside the selection.
    const QString above = testing::SizeText(testing::SizeAboveFat32Limit());
    TypeText(above);
    // The user's own selection in field 1: its last two characters.
    Keys(Tabs("Text1(0)", "Text1(1)") + QStringList{"End", "shift+Left", "shift+Left"});
    const QString selected = Text(1).right(2);
    ASSERT_EQ(form->Text1(1)->selectedText(), selected);
    Keys(Tabs("Text1(1)", "iButton3")); // field 2, close, minimize, key 1
    ASSERT_EQ(QApplication::focusWidget(), Key(3)) << Tabbed("Text1(1)", "iButton3");
    EXPECT_EQ(form->Text1(1)->selectedText(), selected); // kept, not shown
    EXPECT_TRUE(WaitUntil([&] { return Highlighted(1) == 0; })) << Highlighted(1);
    EXPECT_TRUE(WaitUntil([&] { return Red(1) > 20; })) << "the FAT32 warning is hidden";

    // Back in a field, its selection shows again; in the size field the keypad still replaces
    // it while the focus is elsewhere.
    Keys(BackTabs("iButton3", "Text1(1)"));
    ASSERT_EQ(QApplication::focusWidget(), form->Text1(1))
        << "after Shift+Tab as often as " << Tabbed("Text1(1)", "iButton3");
    EXPECT_EQ(form->Text1(1)->selectedText(), selected);
    EXPECT_TRUE(WaitUntil([&] { return Highlighted(1) > 10; })) << Highlighted(1);
    // The size's first digit.
    Keys(BackTabs("Text1(1)", "Text1(0)") + QStringList{"Home", "shift+Right"});
    ASSERT_EQ(QApplication::focusWidget(), form->Text1(0));
    ASSERT_EQ(form->Text1(0)->selectedText(), above.left(1));
    EXPECT_TRUE(WaitUntil([&] { return Highlighted(0) > 10; })) << Highlighted(0);
    Keys(Tabs("Text1(0)", "Text1(1)"));
    EXPECT_TRUE(WaitUntil([&] { return Highlighted(0) == 0; })) << Highlighted(0);
    ClickOn(Key(5)); // "5" replaces the first digit
    EXPECT_TRUE(WaitUntil([&] { return Text(0) == "5" + above.mid(1); })) << Text(0).toStdString();
}

TEST_F(Form1X11, TabAndShiftTabLeaveEveryFieldsCaretAndSelectionAsTheyWere) {
    // By the keyboard: Tab to key 3, Space; once round the window (every stop of the design
    // table, the three fields among them) back to key 3, Space again: each digit goes at the
    // end.
    const auto stops = static_cast<qsizetype>(testing::TabStops().size());
    const QStringList round(stops, QStringLiteral("Tab"));
    TypeText("12");
    Keys(Tabs("Text1(0)", "iButton7") + QStringList{"space"});
    ASSERT_EQ(QApplication::focusWidget(), Key(7)) << Tabbed("Text1(0)", "iButton7");
    EXPECT_EQ(Text(0), "123");
    Keys(round + QStringList{"space"});
    ASSERT_EQ(QApplication::focusWidget(), Key(7))
        << "after " << stops << " Tabs, the Tab count of the design table's stops, from iButton7";
    EXPECT_EQ(Text(0), "1233");
    for (int field : {0, 1, 2}) {
        EXPECT_FALSE(form->Text1(field)->hasSelectedText()) << field;
    }

    // With the mouse: into field 1 and back, then a click on key 4.
    ClickOn(form->Text1(0));
    Keys(Tabs("Text1(0)", "Text1(1)") + BackTabs("Text1(1)", "Text1(0)"));
    ASSERT_EQ(QApplication::focusWidget(), form->Text1(0));
    EXPECT_FALSE(form->Text1(0)->hasSelectedText());
    ClickOn(Key(6));
    EXPECT_TRUE(WaitUntil([&] { return Text(0) == "12334"; })) << Text(0).toStdString();
}

TEST_F(Form1X11, ATextTheProgramWritesIsShownFromItsStart) {
    // 9.9e-9 gives a FAT32 value longer than its field: shown from its start, the minus sign
    // first, not scrolled to its end (where it would read as another, positive number).
    QGuiApplication::clipboard()->setText(QStringLiteral("9.9e-9"));
    ClickOn(form->Text1(0));
    Keys({"shift+Insert"});
    ASSERT_TRUE(WaitUntil([&] { return Text(1).startsWith(u'-'); })) << Text(1).toStdString();
    ASSERT_GT(form->Text1(1)->fontMetrics().horizontalAdvance(Text(1)), form->Text1(1)->width());
    // The height of the ink in the first three inked columns on screen: a minus sign is a short
    // dash, a digit is tall; 0 while nothing is drawn.
    const auto firstInkHeight = [&] {
        const QImage shot =
            xtest::Grab(QRect(form->Text1(1)->mapToGlobal(QPoint(0, 0)), form->Text1(1)->size()));
        int first = -1;
        int top = shot.height(), bottom = -1;
        for (int x = 0; x < shot.width() && (first < 0 || x <= first + 2); ++x) {
            for (int y = 0; y < shot.height(); ++y) {
                if (QColor(shot.pixel(x, y)).lightness() < 128) {
                    first = first < 0 ? x : first;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom - top + 1;
    };
    EXPECT_TRUE(WaitUntil([&] {
        const int height = firstInkHeight();
        return height > 0 && height <= 3;
    })) << "field 1 starts with a glyph "
        << firstInkHeight() << " pixels tall, not the minus sign";
}

TEST_F(Form1X11, ShiftF10OpensAFieldsEditMenuAsTheMenuKeyDoes) {
    for (int field : {0, 1}) {
        for (const char* key : {"Menu", "shift+F10"}) {
            ClickOn(form->Text1(field));
            Keys({key});
            EXPECT_TRUE(WaitUntil(
                [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                2000))
                << key << " in field " << field;
            Keys({"Escape"});
            ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        }
    }
}

// ---- Buttons, the copy menu and the link ---------------------------------------------------

TEST_F(Form1X11, AButtonUnderAPointerRestingThereShowsTheHoverLookAtOnce) {
    const QPoint key5 = CentreOf(Key(5));
    form.reset();
    ASSERT_TRUE(xtest::MoveTo(key5));
    ASSERT_TRUE(Sync());
    ShowForm(desktop::SystemDesktop());
    ASSERT_EQ(CentreOf(Key(5)), key5) << "the window came up elsewhere";
    iButton* five = form->Button(5);
    EXPECT_TRUE(WaitUntil([&] { return five->CurState() == StateHover; }, 2000));
    // The hover timer runs on: the pointer's leaving brings the normal look back.
    ASSERT_TRUE(xtest::MoveTo(OnBackground()));
    EXPECT_TRUE(WaitUntil([&] { return five->CurState() == StateNormal; }, 2000));
}

TEST_F(Form1X11, TheCopyMenusItemsReactToTheLeftButtonOnly) {
    TypeText("10");
    QMenu* menu = form->EnsureForm2()->s();
    const QPoint corner = form->mapToGlobal(form->CopyMenuPoint());
    const auto item = [&](QAction* action) {
        const QPoint p = corner + menu->actionGeometry(action).center();
        return QStringList{"mousemove", QString::number(p.x()), QString::number(p.y())};
    };
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QPoint copy = CentreOf(form->Button(13)->Widget());
    // The menu is modal: one run of xdotool opens it, right- and middle-clicks the NTFS item,
    // then left-clicks the FAT32 one. Had either of the first two chosen the NTFS item, the
    // menu would have closed and the last click found nothing.
    ASSERT_TRUE(Xdotool(
        QStringList{"mousemove", QString::number(copy.x()), QString::number(copy.y()), "click", "1",
                    "sleep", "0.4"} +
        item(form->ExistingForm2()->c()) +
        QStringList{"sleep", "0.3", "click", "3", "sleep", "0.3", "click", "2", "sleep", "0.3"} +
        item(form->ExistingForm2()->b()) + QStringList{"sleep", "0.3", "click", "1"}));
    EXPECT_TRUE(WaitUntil([] { return !QApplication::activePopupWidget(); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "10276");
}

TEST_F(Form1X11, AClickOnTheLinkOpensItsAddressOnceAndSoDoesADoubleClick) {
    ShowForm(recording);
    const QPoint link = CentreOf(form->Label1());
    // The double click first: a single click after it starts no double click with it.
    for (const char* clicks : {"2", "1"}) {
        recording.opened.clear();
        ASSERT_TRUE(Xdotool({"mousemove", QString::number(link.x()), QString::number(link.y()),
                             "click", "--repeat", clicks, "--delay", "60", "1"}));
        ASSERT_TRUE(Sync());
        EXPECT_EQ(recording.opened, QStringList{Form1::LinkAddress()}) << clicks << " click(s)";
    }
}

TEST_F(Form1X11, ResultFieldsShowACaretWhenTheyHaveTheFocus) {
    // The fields are empty: anything dark in one is its caret, which blinks.
    const int blink = QGuiApplication::styleHints()->cursorFlashTime();
    for (int field : {0, 1, 2}) {
        form->Text1(field)->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(WaitUntil([&] { return Dark(field) >= 8; }, 2 * blink + 1000))
            << "no caret in field " << field;
    }
    // The caret goes with the focus: once a key has it, no field shows one for a whole blink.
    Key(3)->setFocus(Qt::TabFocusReason);
    const auto noCaret = [&] { return Dark(0) == 0 && Dark(1) == 0 && Dark(2) == 0; };
    EXPECT_TRUE(WaitUntil(noCaret));
    EXPECT_TRUE(xtest::HoldsFor(blink, noCaret))
        << "carets in the fields: " << Dark(0) << ", " << Dark(1) << ", " << Dark(2);
}

// ---- Moving the window -----------------------------------------------------------------------

struct Drag {
    int button;
    const char* name;
};
const Drag kButtons[] = {{1, "left"}, {3, "right"}, {2, "middle"}};

TEST_F(Form1X11, TheLinkKeepsItsHandWhileItsTooltipShowsAndThePointerMovesAlongIt) {
    ASSERT_TRUE(PointerGoesTo(OnBackground()));
    QImage arrow;
    ASSERT_TRUE(WaitUntil([&] { return !(arrow = ServerCursor()).isNull(); }));
    QWidget* link = form->Label1();
    const QPoint start = link->mapToGlobal(QPoint(8, link->height() / 2));
    ASSERT_TRUE(PointerGoesTo(start));
    QImage hand;
    ASSERT_TRUE(WaitUntil([&] { return (hand = ServerCursor()) != arrow; }));
    ASSERT_TRUE(WaitUntil([] { return QToolTip::isVisible(); }));
    for (int dx : {0, 6, 14}) {
        ASSERT_TRUE(PointerGoesTo(start + QPoint(dx, 0)));
        EXPECT_TRUE(xtest::HoldsFor(300, [&] { return ServerCursor() == hand; })) << dx;
    }
}

TEST_F(Form1X11, ADragWithAnyButtonMovesTheWindowUntilThatButtonIsReleased) {
    for (const Drag& d : kButtons) {
        const QPoint start = Where();
        const QPoint from = OnBackground();
        ASSERT_TRUE(PointerGoesTo(from));
        ASSERT_TRUE(Xdotool({"mousedown", QString::number(d.button)}));
        for (int i = 1; i <= 5; ++i) {
            ASSERT_TRUE(xtest::MoveTo(from + QPoint(12 * i, 8 * i)));
            ASSERT_TRUE(Sync());
        }
        const QPoint to = from + QPoint(60, 40);
        const QPoint moved = start + QPoint(60, 40);
        // The window follows the held pointer. The window manager moves it by the motion made
        // once it has the pointer, so the pointer is nudged until the window is there.
        for (int nudge = 0; nudge < 20 && !WaitUntil([&] { return Where() == moved; }, 250);
             ++nudge) {
            ASSERT_TRUE(xtest::MoveTo(to + QPoint(1, 0)));
            ASSERT_TRUE(xtest::MoveTo(to));
        }
        EXPECT_EQ(Where(), moved) << d.name << " while held";
        ASSERT_TRUE(Xdotool({"mouseup", QString::number(d.button)}));
        EXPECT_TRUE(WaitUntil([&] { return Where() == moved; }))
            << d.name << ": at " << Where().x() << "," << Where().y();
        // Released: the pointer goes on without the window, and the program hears of it again.
        EXPECT_TRUE(PointerGoesTo(to + QPoint(-40, -30))) << d.name << ": the pointer is held";
        EXPECT_EQ(Where(), moved) << d.name;
    }
}

TEST_F(Form1X11, AShortClickOnTheBackgroundLeavesTheWindowWhereItIs) {
    for (const Drag& d : kButtons) {
        const QPoint start = Where();
        const QPoint at = OnBackground();
        ASSERT_TRUE(Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click",
                             QString::number(d.button)}));
        ASSERT_TRUE(Sync());
        EXPECT_TRUE(PointerGoesTo(at + QPoint(80, 50))) << d.name << ": the pointer is held";
        EXPECT_EQ(Where(), start) << d.name << " click left the window on the pointer";
        if (Where() != start) {
            ASSERT_TRUE(Xdotool({"click", "1"})); // lets go of anything still attached
            ASSERT_TRUE(Sync());
            form->move(start);
            ASSERT_TRUE(WaitUntil([&] { return Where() == start; }));
        }
    }
}

TEST_F(Form1X11, AHeldPressThatHasNotMovedMovesNothing) {
    const QPoint start = Where();
    ASSERT_TRUE(xtest::MoveTo(OnBackground()));
    ASSERT_TRUE(Xdotool({"mousedown", "1"}));
    const int within = QGuiApplication::styleHints()->startDragDistance() / 2;
    ASSERT_TRUE(xtest::MoveTo(OnBackground() + QPoint(within, 0)));
    ASSERT_TRUE(Sync());
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    EXPECT_TRUE(PointerGoesTo(OnBackground() + QPoint(70, 70))) << "the pointer is held";
    EXPECT_EQ(Where(), start);
}

} // namespace
} // namespace drevalo
