// Form1 on the offscreen platform with a fake desktop: its controls, fields, keypad, copy
// menu, link, moves and poll tick, driven through Qt's events.
#include "ui/form1.h"

#include "allocation_counter.h"
#include "shown_form1.h"
#include "window_facts.h"

#include "assets/assets.h"
#include "core/size_formulas.h"
#include "desktop/fonts.h"
#include "desktop/testing/fake_desktop.h"
#include "widgets/ibutton/ibutton.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QInputMethodEvent>
#include <QMenu>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace drevalo {
namespace {

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;

using testing::Fat32Text;
using testing::SizeText;
// The whole sizes either side of the FAT32 limit: the FAT32 value is red above it only.
const QString kAbove = SizeText(testing::SizeAboveFat32Limit());
const QString kAtLimit = SizeText(testing::SizeAtFat32Limit());

// Runs the application's loop until `act` ends it; 1 if it had to be stopped from outside.
int RunUntilEnded(const std::function<void()>& act) {
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    // A zero timer fires only once the loop below is running. Called directly, act would end a
    // loop that has not started, which has no effect, and exec would then run until the watchdog
    // stops it.
    QTimer::singleShot(0, act);
    return QApplication::exec();
}

// Each test gets its own shown window and fake desktop, both held by ShownForm1. Input goes in as
// Qt events through Click, Type and WithMenu, and the results are read from the form's widgets,
// from its SizeFields, and from what the fake desktop recorded in moves and opened.
class Form1Test : public ::testing::Test {
protected:
    void SetUp() override {
        // The clipboard belongs to the application and outlives a test, so text copied by an
        // earlier one must go first.
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(window.Show());
        form->activateWindow();
        // Focus checks and focus-driven keys need an active window, and activation arrives through
        // the event loop, hence the wait. A fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    TextField* Field(int i) const { return form->Text1(i); }
    QString Text(int i) const { return Field(i)->text(); }
    QWidget* Button(int number) const { return form->Button(number)->Widget(); }

    // A click as the pointer makes it: the desktop puts the pointer where the click is, since
    // the button asks it whether a release is over the button.
    void Click(int number, QPoint at = QPoint(-1, -1)) {
        QWidget* b = Button(number);
        // A negative x, as in the default argument, stands for the middle of the button. For a 35
        // x 35 key that is (17, 17).
        const QPoint point = at.x() < 0 ? b->rect().center() : at;
        desktop.cursor = b->mapToGlobal(point);
        QTest::mouseClick(b, Qt::LeftButton, {}, point);
        // Cleared again so that this pointer position does not carry over into later steps of the
        // test.
        desktop.cursor.reset();
    }

    // The keys go to the size field whichever widget has the focus, one press and release for each
    // character, so the rules run after each digit and not once for the whole text.
    void Type(const QString& keys) { QTest::keyClicks(Field(0), keys); }

    // Reads the colour set in the field's palette, not the pixels drawn, so a change shows here as
    // soon as the tick has made it.
    QColor Fat32Colour() const { return Field(1)->palette().color(QPalette::Text); }

    // Runs `open` (which pops up the copy menu) and, inside the menu's own loop, notes where
    // the menu is and hands it to `act`, which must close it.
    QPoint WithMenu(const std::function<void()>& open, const std::function<void(QMenu*)>& act) {
        // This value is returned unchanged when no menu came up, which lets a caller tell that
        // apart from a menu that opened.
        QPoint at(-1, -1);
        // Queued before open runs, because open does not return until the menu is closed. The
        // timer then fires inside the menu's own loop, the only time at which the test can reach
        // the menu.
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                // The position is taken before act, since act closes the menu.
                at = menu->pos();
                act(menu);
            }
        });
        open();
        return at;
    }

    // Must stay the first of these members: the references and the pointer below are initialised
    // from it, and members are constructed in the order of their declaration.
    testing::ShownForm1 window;
    desktop::FakeDesktop& desktop = window.desktop;
    Form1* const form = &window.form;
    const int& moves = desktop.moves;
    const QStringList& opened = desktop.opened;
};

// ---- The window and its controls ------------------------------------------------------------

TEST_F(Form1Test, BorderlessFixedWindowWithCaptionIconAndBackground) {
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(form->size(), QSize(320, 240));
    // Equal minimum and maximum sizes are what keep the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Drevalo 2.0"));
    EXPECT_FALSE(form->windowIcon().isNull());
    const QRect area = form->screen()->availableGeometry();
    // Centred in the part of the screen that panels leave free, with whole-number division. In a
    // free area 800 wide starting at x = 0, the window's left edge is at (800 - 320) / 2 = 240.
    EXPECT_EQ(form->pos(),
              QPoint(area.x() + (area.width() - 320) / 2, area.y() + (area.height() - 240) / 2));

    const QImage shown = form->grab().toImage();
    const QImage background = assets::Background();
    ASSERT_EQ(background.size(), QSize(320, 240));
    for (QPoint p : {QPoint(0, 0), QPoint(319, 239), QPoint(100, 10), QPoint(250, 40)}) {
        // A control added over one of these points would make the colour check compare the control
        // with the background, so the test stops here and names the point.
        ASSERT_EQ(form->childAt(p), nullptr) << p.x() << "," << p.y() << " is no background";
        EXPECT_EQ(shown.pixelColor(p), background.pixelColor(p)) << p.x() << "," << p.y();
    }
}

// The window's controls in the order the design table lists them, each at its place in pixels
// (twips / 15, rounded; form1_design_test.cpp holds those places to the layout); the timer has
// none.
TEST_F(Form1Test, ControlsComeInDesignOrderAtTheirPlaces) {
    // Qt lists children in the order they were added to the parent, so the names tell the order of
    // creation. Children without a name are left out, as they are no part of the design.
    QStringList created;
    for (QObject* child : form->children()) {
        if (!child->objectName().isEmpty()) {
            created << child->objectName();
        }
    }
    QStringList designed;
    for (const design::Control& control : design::kForm1Controls) {
        // The length is passed along because the name is a view, which need not end in a null
        // character.
        designed << QString::fromLatin1(control.name.data(), qsizetype(control.name.size()));
        if (control.kind == design::Kind::Timer) {
            continue;
        }
        auto* widget = form->findChild<QWidget*>(designed.last());
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(widget->geometry(), desktop::TwipsToPixels(control.place)) << control.name;
    }
    // Compares whole lists, timer included, so a missing control, a named extra one and two
    // swapped ones all fail.
    EXPECT_EQ(created, designed);
    EXPECT_EQ(form->Timer1()->interval(), 10);
    EXPECT_TRUE(form->Timer1()->isActive());
}

// The design's settings of each button: caption, tooltip, font size and the size of its skin
// strip.
struct DesignedButton {
    // The number after iButton in the control's name, which Form1::Button takes. It is not the
    // digit on the key: button 8 shows 2.
    int number;
    const char16_t* caption;
    const char16_t* tooltip;
    double points;
    // The strip is as high as the button and five button widths long: 350 for the 70-pixel
    // buttons, 140 for the 28-pixel ones and 175 for the 35-pixel keys.
    QSize strip;
};
// clang-format off
const DesignedButton kDesignedButtons[] = {
    {13, u"复制", u"复制",   10.5, {350, 35}},
    {14, u"清空", u"清空",   10.5, {350, 35}},
    {1,  u"",     u"关闭",   9,    {140, 28}},
    {2,  u"",     u"最小化", 9,    {140, 28}},
    {3,  u"1",    u"1",      9,    {175, 35}},
    {8,  u"2",    u"2",      9,    {175, 35}},
    {7,  u"3",    u"3",      9,    {175, 35}},
    {6,  u"4",    u"4",      9,    {175, 35}},
    {5,  u"5",    u"5",      9,    {175, 35}},
    {4,  u"6",    u"6",      9,    {175, 35}},
    {9,  u"7",    u"7",      9,    {175, 35}},
    {10, u"8",    u"8",      9,    {175, 35}},
    {11, u"9",    u"9",      9,    {175, 35}},
    {12, u"0",    u"0",      9,    {175, 35}},
};
// clang-format on

// kDesignedButtons and the design table hold the same buttons: a button added to the table
// is told here, and a button told here is one of the table's.
TEST_F(Form1Test, TheDesignedButtonsAreTheTablesButtons) {
    std::set<int> listed;
    for (const DesignedButton& designed : kDesignedButtons) {
        // insert reports false in second when the number is already in the set, which is how a
        // repeated row is found.
        EXPECT_TRUE(listed.insert(designed.number).second)
            << "iButton" << designed.number << " comes twice in kDesignedButtons";
    }
    std::set<int> tabled;
    for (const design::Control& control : design::kForm1Controls) {
        if (control.kind == design::Kind::Button) {
            tabled.insert(control.number);
            EXPECT_EQ(listed.count(control.number), 1u)
                << control.name << " is in the design table but not in kDesignedButtons";
        }
    }
    for (const int number : listed) {
        EXPECT_EQ(tabled.count(number), 1u)
            << "iButton" << number << " is in kDesignedButtons but not in the design table";
    }
}

TEST_F(Form1Test, ButtonsComeFromTheirSavedProperties) {
    for (const DesignedButton& designed : kDesignedButtons) {
        SCOPED_TRACE(designed.number);
        const iButton* b = form->Button(designed.number);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->Caption(), QString::fromUtf16(designed.caption));
        // Compared as unsigned because the top bit of the value is set: a signed 32-bit type would
        // hold it as a negative number.
        EXPECT_EQ(static_cast<std::uint32_t>(b->cForeColor()), 0x80000012u);
        EXPECT_EQ(b->cDrawMode(), 13);
        EXPECT_DOUBLE_EQ(b->cFont().pointSizeF(), designed.points);
        EXPECT_EQ(b->Style(), 0);
        // AutoSize and Enabled are compared with the number -1. A comparison with C++ true would
        // fail, since true converts to 1.
        EXPECT_EQ(b->AutoSize(), -1);
        EXPECT_EQ(b->Enabled(), -1);
        ASSERT_NE(b->BackPicture(), nullptr);
        EXPECT_EQ(b->BackPicture()->Image().size(), designed.strip);
        EXPECT_EQ(b->Widget()->toolTip(), QString::fromUtf16(designed.tooltip));
    }
    // Compares the pointers, not the pixels: the first and the last digit key must share one
    // picture object and not hold equal copies.
    EXPECT_EQ(form->Button(3)->BackPicture(), form->Button(12)->BackPicture());
}

TEST_F(Form1Test, FieldsHaveTheirLimitsLocksAndFont) {
    // The length limit of each field by index. The size field takes six characters, and the two
    // result fields ten each.
    const int limits[] = {6, 10, 10};
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        EXPECT_EQ(Field(i)->DesignMaxLength(), limits[i]);
        EXPECT_EQ(Field(i)->isReadOnly(), i != 0);
        EXPECT_FALSE(Field(i)->hasFrame());
        EXPECT_DOUBLE_EQ(Field(i)->font().pointSizeF(), 10.5);
        EXPECT_TRUE(Text(i).isEmpty());
    }
}

TEST_F(Form1Test, FieldsDrawWithTheInstalledCjkFont) {
    // An empty result means that no CJK font was found, and there is then nothing to compare with,
    // so the test is skipped.
    const QString cjk = desktop::InstallFontSubstitutions();
    if (cjk.isEmpty()) {
        GTEST_SKIP() << "no CJK font installed (fonts-wqy-microhei)";
    }
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        // QFontInfo tells which family is really used for drawing, whereas the QFont itself would
        // only repeat the family asked for.
        EXPECT_EQ(QFontInfo(Field(i)->font()).family(), cjk) << i;
    }
}

// Tab visits the design table's stops in the order of their places, round to the size field.
TEST_F(Form1Test, FocusStartsInTheSizeFieldAndTabFollowsTheDesign) {
    EXPECT_EQ(QApplication::focusWidget(), Field(0));
    const std::vector<std::string_view> stops = testing::TabStops();
    ASSERT_FALSE(stops.empty());
    ASSERT_EQ(stops.front(), "Text1(0)");
    // Runs one step past the last stop so that the way back is tested too. With n stops, step n
    // gives n % n = 0, the size field again. The check above for an empty list also keeps this
    // remainder from dividing by zero.
    for (std::size_t i = 1; i <= stops.size(); ++i) {
        const std::string_view expected = stops[i % stops.size()];
        // Sent to whichever widget has the focus now, so each step starts from where the last Tab
        // really led. One wrong stop therefore usually upsets the steps after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), expected)
            << "Tab " << i << " of the Tab count " << stops.size() << " (the design table's stops)";
    }
    EXPECT_EQ(form->Label1()->focusPolicy(), Qt::NoFocus);
}

TEST_F(Form1Test, EveryControlHasAnAccessibleNameAndDescription) {
    const char16_t* fieldNames[] = {u"分区大小（GB）", u"FAT32 大小（MB）", u"NTFS 大小（MB）"};
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Field(i));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::EditableText);
        EXPECT_EQ(a->state().readOnly, i != 0);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf16(fieldNames[i]));
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty());
    }
    for (const DesignedButton& designed : kDesignedButtons) {
        const int n = designed.number;
        ASSERT_NE(form->Button(n), nullptr) << n;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Button(n));
        ASSERT_NE(a, nullptr);
        // The tooltip serves as the spoken name, which matters most for buttons 1 and 2, whose
        // captions are empty.
        EXPECT_EQ(a->text(QAccessible::Name), Button(n)->toolTip()) << n;
        EXPECT_FALSE(a->text(QAccessible::Description).isEmpty()) << n;
    }
    // A keypad key's description names its digit.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Button(5))->text(QAccessible::Description),
              QStringLiteral("输入数字 5"));
    const QString tooltip = QStringLiteral("访问") + Form1::LinkAddress() + QStringLiteral("？");
    EXPECT_EQ(form->Label1()->toolTip(), tooltip);
    QAccessibleInterface* link = QAccessible::queryAccessibleInterface(form->Label1());
    // Named as the window shows it, described by what it opens.
    EXPECT_EQ(link->text(QAccessible::Name), QStringLiteral("欢迎访问作者的博客"));
    EXPECT_EQ(link->text(QAccessible::Description), Form1::LinkAddress());
    EXPECT_EQ(link->role(), QAccessible::Link);
    ASSERT_NE(link->actionInterface(), nullptr);
    // The link acts within the call, so the address is checked straight away. A button's press
    // action instead waits for the event loop, as the next test shows.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, QStringList{Form1::LinkAddress()});
}

// ---- Fields and keypad ---------------------------------------------------------------------

// What a screen reader's press does, button by button: what a click does, from the event loop
// once the action has returned.
TEST_F(Form1Test, EachButtonsPressActionDoesWhatItsClickDoes) {
    // The lambda returns nothing because the fatal assertions need that. A failure in them leaves
    // the lambda only, and the test goes on.
    const auto press = [this](int number) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Button(number));
        ASSERT_EQ(a->role(), QAccessible::PushButton) << number;
        ASSERT_EQ(a->actionInterface()->actionNames().value(0),
                  QAccessibleActionInterface::pressAction());
        a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    };
    for (int number : {7, 7, 4}) { // 3, 3, 6
        press(number);
    }
    // Still empty: the three presses are waiting in the event loop. They are handled, in order, by
    // the processEvents call that follows.
    EXPECT_TRUE(Text(0).isEmpty());
    QApplication::processEvents();
    EXPECT_EQ(Text(0), QStringLiteral("336"));
    press(14);
    QApplication::processEvents();
    EXPECT_TRUE(Text(0).isEmpty());

    press(13);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr); // the menu's loop has not begun
    // The press of button 13 is still queued, so running the event loop is what opens the menu.
    // That makes processEvents the open step here, and it returns only after Escape has closed the
    // menu.
    const QPoint shown = WithMenu([] { QApplication::processEvents(); },
                                  [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
    EXPECT_EQ(shown, form->mapToGlobal(testing::CopyMenuCorner()));

    press(2);
    QApplication::processEvents();
    EXPECT_TRUE(form->isMinimized());
    // Comes last because this press ends the application's loop. A result of 0 means the button
    // ended it, and 1 that the watchdog had to.
    EXPECT_EQ(RunUntilEnded([&] { press(1); }), 0);
}

TEST_F(Form1Test, TypingRecalculatesAndPutsTheCaretAtTheEnd) {
    Type(QStringLiteral("5"));
    EXPECT_EQ(Text(1), QStringLiteral("5136"));
    EXPECT_EQ(Text(2), QStringLiteral("5123"));
    EXPECT_EQ(Field(0)->cursorPosition(), 1);

    // With the caret at the start, a plain insertion of 1 would leave it at 1, between the digits.
    // It is expected at 2 because the caret goes to the end after each recalculation, and
    // SizeFields must report the same position as the field.
    QTest::keyClick(Field(0), Qt::Key_Home);
    Type(QStringLiteral("1"));
    EXPECT_EQ(Text(0), QStringLiteral("15"));
    EXPECT_EQ(Field(0)->cursorPosition(), 2);
    EXPECT_EQ(form->Fields().SelectionStart(), 2);
    EXPECT_EQ(Text(1), QString::fromStdU16String(form->Fields().Text(1)));
}

TEST_F(Form1Test, KeypadKeysEnterTheirDigitsUpToSix) {
    struct Key {
        int number;
        const char* expected;
    };
    // Each expected text is the whole field after that press, as nothing is cleared between rows.
    // The first row shows that 0 is ignored in an empty field, and the last that a seventh digit
    // is ignored, leaving 123456.
    const Key keys[] = {{12, ""},    {3, "1"},     {8, "12"},     {7, "123"},
                        {6, "1234"}, {5, "12345"}, {4, "123456"}, {9, "123456"}};
    for (const Key& k : keys) {
        Click(k.number);
        EXPECT_EQ(Text(0), QString::fromLatin1(k.expected)) << "iButton" << k.number;
    }
    Click(14);
    // A second run from an empty field covers the remaining digits. Here 0 is accepted, since the
    // field already holds 789.
    for (const Key& k : {Key{9, "7"}, Key{10, "78"}, Key{11, "789"}, Key{12, "7890"}}) {
        Click(k.number);
        EXPECT_EQ(Text(0), QString::fromLatin1(k.expected)) << "iButton" << k.number;
    }
}

TEST_F(Form1Test, ZeroIsTypedButNotKeyedIntoAnEmptyField) {
    Click(12);
    EXPECT_TRUE(Text(0).isEmpty());
    Type(QStringLiteral("0"));
    EXPECT_EQ(Text(0), QStringLiteral("0"));
    // A typed zero is calculated like any other size, even though the result is negative. The
    // FAT32 values this file expects, -4 for 0, 5136 for 5 and 10276 for 10, all fit 1028 times
    // the size less 4.
    EXPECT_EQ(Text(1), QStringLiteral("-4"));
    EXPECT_EQ(Text(2), QStringLiteral("8"));
}

TEST_F(Form1Test, KeypadReplacesTheSelectionTheUserMade) {
    Type(QStringLiteral("1234"));
    // Selects two characters from index 1, the 23 of 1234. The key puts 5 in their place, giving
    // 154, and the caret ends at 3, after the last digit and not just after the 5.
    Field(0)->setSelection(1, 2);
    Click(5); // the key takes the focus; the field keeps its selection
    EXPECT_EQ(Text(0), QStringLiteral("154"));
    EXPECT_EQ(Field(0)->cursorPosition(), 3);
}

TEST_F(Form1Test, EnterOnAFocusedKeyEntersItsDigit) {
    Button(3)->setFocus(Qt::TabFocusReason);
    // The key events go to the button, yet the digit lands in the size field. Return and Space
    // enter one digit each, hence 11.
    QTest::keyClick(Button(3), Qt::Key_Return);
    QTest::keyClick(Button(3), Qt::Key_Space);
    EXPECT_EQ(Text(0), QStringLiteral("11"));
}

TEST_F(Form1Test, ClearEmptiesAllThreeFieldsAndTheNextTickFollows) {
    Type(kAbove);
    form->Timer1_Timer();
    EXPECT_EQ(Fat32Colour(), QColor(255, 0, 0));
    Click(14);
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        EXPECT_TRUE(Text(i).isEmpty()) << i;
    }
    // Clearing empties the texts at once, but the colour and the copy items follow only in a tick.
    // It is called directly so that the test need not wait for the timer.
    form->Timer1_Timer();
    EXPECT_EQ(Fat32Colour(), QGuiApplication::palette().color(QPalette::Text));
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        EXPECT_FALSE(form->ExistingForm2()->Item(i)->isEnabled());
    }
}

TEST_F(Form1Test, EditKeysSwallowedAndPastedTextKeptAsIs) {
    Type(QStringLiteral("9"));
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    // None of these may act. An unchanged text rules out paste, cut and undo, and a clipboard that
    // still holds 77 rules out copy and cut.
    for (auto key : {Qt::Key_V, Qt::Key_C, Qt::Key_X, Qt::Key_Z}) {
        QTest::keyClick(Field(0), key, kCtrl);
    }
    QTest::keyClick(Field(0), Qt::Key_Return);
    QTest::keyClick(Field(0), Qt::Key_Escape);
    EXPECT_EQ(Text(0), QStringLiteral("9"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("77"));

    // Kept for comparison, because pasted text that is no number must leave both results as they
    // were for the size 9.
    const QString fat32 = Text(1);
    const QString ntfs = Text(2);
    Field(0)->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("12abcde"));
    // Shift+Insert is the keyboard paste that stays open while Ctrl+V is swallowed. The seven
    // characters 12abcde are cut to the six that the field holds, and SizeFields must keep that
    // same cut text.
    QTest::keyClick(Field(0), Qt::Key_Insert, kShift);
    EXPECT_EQ(Text(0), QStringLiteral("12abcd")) << "cut to six";
    EXPECT_EQ(QString::fromStdU16String(form->Fields().Text(0)), Text(0));
    EXPECT_EQ(Text(1), fat32);
    EXPECT_EQ(Text(2), ntfs);
    form->Timer1_Timer();
    EXPECT_NE(Fat32Colour(), QColor(255, 0, 0));
    EXPECT_TRUE(form->ExistingForm2()->a()->isEnabled());
}

TEST_F(Form1Test, LockedResultsTakeNoEdit) {
    Type(QStringLiteral("5"));
    Field(1)->setFocus(Qt::MouseFocusReason);
    QGuiApplication::clipboard()->setText(QStringLiteral("1"));
    for (auto key : {Qt::Key_1, Qt::Key_Backspace, Qt::Key_Delete}) {
        QTest::keyClick(Field(1), key);
    }
    // The clipboard holds 1, so a paste that got through would change the text. Both the field and
    // SizeFields are then checked, since either could change without the other.
    QTest::keyClick(Field(1), Qt::Key_Insert, kShift);
    EXPECT_EQ(Text(1), QStringLiteral("5136"));
    EXPECT_EQ(QString::fromStdU16String(form->Fields().Text(1)), QStringLiteral("5136"));
}

// Every way the user edits the size field must reach SizeFields with the text the field ends up
// showing. Some of them (input-method commits, undo, redo) move the caret before the field
// announces the new text; a caret report handled first would show the old text again.
TEST_F(Form1Test, EveryEditOfTheSizeFieldReachesTheRules) {
    TextField* size = Field(0);
    // Sends the presses in order. In the row with Backspace and Delete, 1234 becomes 123,
    // Shift+Left selects the 3, and Delete removes it, which leaves 12.
    auto keys = [size](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
        for (const auto& [key, mods] : presses) {
            QTest::keyClick(size, key, mods);
        }
    };
    auto inputMethod = [size](const QString& commit, const QString& preedit = {}) {
        // Preedit is text still being composed and is no part of the field's text. The commit
        // string is what the input method finally enters. sendEvent delivers at once, so the event
        // can live on the stack.
        QInputMethodEvent event(preedit, {});
        event.setCommitString(commit);
        QApplication::sendEvent(size, &event);
    };
    auto menu = [size](const char* item) {
        // A new menu is made for each use, so its items are enabled according to the field's
        // present text and selection. The caller owns the menu, and the unique_ptr deletes it on
        // each way out.
        std::unique_ptr<QMenu> edit(size->CreateEditMenu());
        for (QAction* action : edit->actions()) {
            // The marker for the shortcut letter is removed first, so that &Paste matches Paste.
            if (action->text().remove(QLatin1Char('&')) == QLatin1String(item)) {
                // Triggering a disabled action does nothing, so without this check a greyed item
                // would only show up later as a wrong text.
                ASSERT_TRUE(action->isEnabled()) << item;
                action->trigger();
                return;
            }
        }
        FAIL() << "no menu item " << item;
    };
    const auto none = Qt::NoModifier;

    struct Case {
        const char* name;
        const char* start; // typed first
        std::function<void()> edit;
        // The full text of the size field after the edit. Rows that paste count on the 34 which
        // the loop puts on the clipboard.
        const char16_t* expected;
    };
    const Case cases[] = {
        {"TypedDigits", "", [&] { Type(QStringLiteral("42")); }, u"42"},
        {"InputMethodDigits", "", [&] { inputMethod(QStringLiteral("42")); }, u"42"},
        {"InputMethodDigitsAtTheCaret", "15",
         [&] {
             // Home moves the caret before the 5 and the 1, so the committed 4 goes in front and
             // gives 415. A commit that was always appended would give 154.
             keys({{Qt::Key_Home, none}});
             inputMethod(QStringLiteral("4"));
         },
         u"415"},
        {"InputMethodCutToFit", "12345", [&] { inputMethod(QStringLiteral("678")); }, u"123456"},
        {"InputMethodWideDigitsSwallowed", "1", [&] { inputMethod(QStringLiteral("４２")); }, u"1"},
        {"InputMethodMixedKeepsTheDigits", "", [&] { inputMethod(QStringLiteral("4２中2")); },
         u"42"},
        {"InputMethodPreeditIsNoEdit", "12", [&] { inputMethod({}, QStringLiteral("shu")); },
         u"12"},
        {"PreeditThenCommit", "1",
         [&] {
             // The composed 2 must vanish when the commit arrives. If it counted as entered text,
             // the result would be 122 instead of 12.
             inputMethod({}, QStringLiteral("2"));
             inputMethod(QStringLiteral("2"));
         },
         u"12"},
        {"BackspaceAndDeleteWithASelection", "1234",
         [&] { keys({{Qt::Key_Backspace, none}, {Qt::Key_Left, kShift}, {Qt::Key_Delete, none}}); },
         u"12"},
        {"MenuPaste", "12", [&] { menu("Paste"); }, u"1234"},
        {"ShiftInsert", "12", [&] { keys({{Qt::Key_Insert, kShift}}); }, u"1234"},
        {"MenuCut", "123",
         [&] {
             // The caret is at the end after typing, so Shift+Left selects just the 3. Cut and
             // Delete need a selection, without which their menu items are greyed.
             keys({{Qt::Key_Left, kShift}});
             menu("Cut");
         },
         u"12"},
        {"MenuDelete", "123",
         [&] {
             keys({{Qt::Key_Left, kShift}});
             menu("Delete");
         },
         u"12"},
        {"MenuUndo", "12",
         [&] {
             // The paste turns 12 into 1234, and one undo must take back both pasted digits
             // together.
             keys({{Qt::Key_Insert, kShift}});
             menu("Undo");
         },
         u"12"},
        {"MenuRedo", "12",
         [&] {
             keys({{Qt::Key_Insert, kShift}});
             menu("Undo");
             menu("Redo");
         },
         u"1234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one window, so the clear button empties the fields before each. The click
        // takes the focus to that button, and the next line gives it back to the size field.
        Click(14);
        size->setFocus(Qt::OtherFocusReason);
        // Set again for each row, because the row MenuCut leaves its own 3 on the clipboard and
        // the undo and redo rows after it paste 34.
        QGuiApplication::clipboard()->setText(QStringLiteral("34"));
        Type(QString::fromLatin1(c.start));
        c.edit();
        const SizeFields& rules = form->Fields();
        EXPECT_EQ(Text(0), QString::fromUtf16(c.expected));
        // The field and SizeFields hold their texts separately. Comparing all three, and the
        // selection, catches an edit that changed the widget but never reached the rules.
        EXPECT_EQ(QString::fromStdU16String(rules.Text(0)), Text(0));
        EXPECT_EQ(QString::fromStdU16String(rules.Text(1)), Text(1));
        EXPECT_EQ(QString::fromStdU16String(rules.Text(2)), Text(2));
        EXPECT_EQ(size->SelectionFrom(), rules.SelectionStart());
        EXPECT_EQ(size->SelectionCount(), rules.SelectionLength());
    }
}

// ---- Poll timer ---------------------------------------------------------------------------

// At the FAT32 limit, above it, and with the size deleted (the FAT32 value stays).
TEST_F(Form1Test, FatFieldTurnsRedAboveTheLimitAfterATick) {
    const QString kWarning =
        QStringLiteral("超过 FAT32 的 %1 GB 上限").arg(testing::Fat32LimitText());
    // What the last tick left showing. Each row first checks that the edit alone has not changed
    // the description, and then that the tick has. In the third row the warning therefore still
    // stands after the size is deleted, and goes with the tick.
    bool shownRed = false;
    struct Case {
        QString size;
        QString fat32;
        bool red;
    };
    for (const Case& c : {Case{kAtLimit, Fat32Text(testing::SizeAtFat32Limit()), false},
                          Case{kAbove, Fat32Text(testing::SizeAboveFat32Limit()), true},
                          Case{{}, Fat32Text(testing::SizeAboveFat32Limit()), false}}) {
        SCOPED_TRACE(c.size.toStdString());
        ASSERT_FALSE(c.fat32.isEmpty());
        // Selecting everything lets the first typed digit replace the previous row's size, and
        // lets a single Backspace delete it.
        Field(0)->selectAll();
        if (!c.size.isEmpty()) {
            Type(c.size);
        } else {
            QTest::keyClick(Field(0), Qt::Key_Backspace);
        }
        // The description changes with the colour, in the tick: a screen reader hears of the
        // warning while the value is red, and only then.
        const auto described = [&] {
            return "described as " + ::testing::PrintToString(Field(1)->accessibleDescription()) +
                   ", the warning " + ::testing::PrintToString(kWarning);
        };
        EXPECT_EQ(Field(1)->accessibleDescription() == kWarning, shownRed) << described();
        form->Timer1_Timer();
        EXPECT_EQ(Field(1)->accessibleDescription() == kWarning, c.red) << described();
        shownRed = c.red;
        EXPECT_FALSE(Field(1)->accessibleDescription().isEmpty());
        EXPECT_EQ(Text(1), c.fat32);
        EXPECT_EQ(Fat32Colour(),
                  c.red ? QColor(255, 0, 0) : QGuiApplication::palette().color(QPalette::Text));
        // Only the FAT32 field may turn red, so the fields on either side must keep the
        // application's text colour in all three rows.
        EXPECT_EQ(Field(0)->palette().color(QPalette::Text),
                  QGuiApplication::palette().color(QPalette::Text));
        EXPECT_EQ(Field(2)->palette().color(QPalette::Text),
                  QGuiApplication::palette().color(QPalette::Text));
        for (int i = 0; i < SizeFields::kFieldCount; ++i) {
            // The copy items follow the size field alone: in the third row they are off although
            // the FAT32 field still shows a value.
            EXPECT_EQ(form->ExistingForm2()->Item(i)->isEnabled(), !c.size.isEmpty());
        }
    }
}

// Counts how often a widget's palette really changes. Returning false passes each event on, so the
// field behaves as it would without the filter.
class EventCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            ++palettes;
        }
        return false;
    }
    int palettes = 0;
};

TEST_F(Form1Test, AnUnchangedTickChangesNothing) {
    Type(kAbove);
    // This first tick turns the value red and makes sure the copy menu's host exists, so the
    // hundred ticks below have nothing left to change. The counters are attached only afterwards.
    form->Timer1_Timer();
    EventCounter counter;
    Field(1)->installEventFilter(&counter);
    QSignalSpy changed(form->ExistingForm2()->b(), &QAction::changed);
    const std::size_t allocationsBefore = testing::AllocationCount();
    for (int i = 0; i < 100; ++i) {
        form->Timer1_Timer();
    }
    // Worked out before the checks below, which may allocate memory themselves.
    const std::size_t allocations = testing::AllocationCount() - allocationsBefore;
    EXPECT_EQ(counter.palettes, 0);
    EXPECT_EQ(changed.count(), 0);
    if (testing::AllocationCountAvailable()) {
        // A counter that is not linked in would stay at 0, and the difference would then be 0
        // however much a tick allocates.
        ASSERT_GT(allocationsBefore, 0u) << "the allocation counter is not in use";
        EXPECT_EQ(allocations, 0u) << "an unchanged tick allocates";
    }
    Field(0)->selectAll();
    Type(kAtLimit); // red no more
    form->Timer1_Timer();
    // One change, from red back to the normal colour, although several keys were typed. It also
    // proves that the filter was counting, so the 0 above means something.
    EXPECT_EQ(counter.palettes, 1);
}

// Whatever palette is set from outside, the next tick shows the colour the rules give: red above
// the FAT32 limit, else the application's window-text colour (the system's, whatever the
// window's says).
TEST_F(Form1Test, TickShowsTheRightColourWhicheverPaletteChanged) {
    // The application's palette is shared by all tests in this program, so the row that changes it
    // has to put this copy back.
    const QPalette saved = QGuiApplication::palette();
    const QColor blue(0, 0, 200);
    const auto withBlueText = [&](QPalette palette) {
        palette.setColor(QPalette::Text, blue);
        return palette;
    };
    struct Case {
        const char* what;
        std::function<void(Form1&)> change;
        // Takes the change back. The row for the field's own palette has nothing to do here, as
        // the tick after the change has already set the right colour over it.
        std::function<void(Form1&)> undo;
    };
    const Case cases[] = {
        {"the field's own",
         [&](Form1& f) { f.Text1(1)->setPalette(withBlueText(f.Text1(1)->palette())); },
         [](Form1&) {}},
        {"the window's", [&](Form1& f) { f.setPalette(withBlueText(f.palette())); },
         [](Form1& f) { f.setPalette(QPalette()); }},
        {"the application's", [&](Form1&) { QApplication::setPalette(withBlueText(saved)); },
         [&](Form1&) { QApplication::setPalette(saved); }},
    };
    for (const Case& c : cases) {
        for (const bool over : {false, true}) {
            // A fresh window each time: its field has shown no colour of its own yet.
            Form1 fresh(u'.', desktop);
            QTest::keyClicks(fresh.Text1(0), over ? kAbove : kAtLimit);
            // This tick settles the colour before the palette is changed, so the later tick has to
            // notice the outside change although the size is still the same.
            fresh.Timer1_Timer();
            c.change(fresh);
            QCoreApplication::processEvents(); // Qt posts some changes; the loop delivers them
            fresh.Timer1_Timer();
            // Read after the change, so the expected colour follows the row: blue when the
            // application's palette was changed, and the unchanged colour when only the field's or
            // the window's was.
            const QColor text = QGuiApplication::palette().color(QPalette::Text);
            EXPECT_EQ(fresh.Text1(1)->palette().color(QPalette::Text),
                      over ? QColor(255, 0, 0) : text)
                << c.what << (over ? ", over the limit" : "");
            c.undo(fresh);
            QCoreApplication::processEvents();
            fresh.Timer1_Timer();
            EXPECT_EQ(fresh.Text1(1)->palette().color(QPalette::Text),
                      over ? QColor(255, 0, 0) : saved.color(QPalette::Text))
                << c.what << (over ? ", over the limit" : "") << ", undone";
        }
    }
}

// A copy item switched from outside is switched back by the next tick.
TEST_F(Form1Test, TickSwitchesACopyItemSetFromOutsideBack) {
    Type(QStringLiteral("40"));
    form->Timer1_Timer();
    // The size stays 40 between the two ticks, so a tick that acted only on a new size would leave
    // this item switched off.
    form->ExistingForm2()->b()->setEnabled(false);
    form->Timer1_Timer();
    EXPECT_TRUE(form->ExistingForm2()->b()->isEnabled());
}

TEST_F(Form1Test, CopyMenuHostIsCreatedHiddenOnFirstNeed) {
    // A window of its own is needed, because the fixture's window is already shown with its timer
    // running and may have had its first tick.
    Form1 fresh(u'.', desktop);
    EXPECT_EQ(fresh.ExistingForm2(), nullptr);
    fresh.Timer1_Timer();
    ASSERT_NE(fresh.ExistingForm2(), nullptr);
    EXPECT_FALSE(fresh.ExistingForm2()->isVisible());
    Form2* first = fresh.ExistingForm2();
    fresh.Timer1_Timer();
    // The same pointer as before: later ticks reuse the one host and do not create another.
    EXPECT_EQ(fresh.ExistingForm2(), first);
}

// ---- Copy menu ----------------------------------------------------------------------------

TEST_F(Form1Test, MenuOpensAtTheCopyButtonsBottomLeftWhereverClicked) {
    EXPECT_EQ(form->CopyMenuPoint(), testing::CopyMenuCorner());
    const QPoint expected = form->mapToGlobal(testing::CopyMenuCorner());
    // Points near two opposite corners and in the middle of the 70 x 35 button. A menu that opened
    // at the pointer would appear at three different places.
    for (QPoint at : {QPoint(1, 1), QPoint(35, 17), QPoint(68, 33)}) {
        const QPoint shown = WithMenu([&] { Click(13, at); },
                                      [](QMenu* menu) { QTest::keyClick(menu, Qt::Key_Escape); });
        EXPECT_EQ(shown, expected) << at.x() << "," << at.y();
    }
    EXPECT_TRUE(Text(0).isEmpty());
}

TEST_F(Form1Test, ItemsCopyTheirFieldsChosenWithTheArrowKeys) {
    Type(QStringLiteral("10"));
    // The copy items are enabled by a tick, not by typing. Without this call they could still be
    // greyed when the menu opens.
    form->Timer1_Timer();
    const char* expected[] = {"10", "10276", "10245"};
    for (int item = 0; item < 3; ++item) {
        // With a known old text on the clipboard, an item that copies nothing cannot pass on what
        // the previous item left there.
        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        Button(13)->setFocus(Qt::TabFocusReason);
        WithMenu([&] { QTest::keyClick(Button(13), Qt::Key_Return); },
                 [&](QMenu* menu) {
                     // The menu opens with no item chosen, so the first Down goes to the first
                     // item. Item 2 thus takes three presses.
                     for (int i = 0; i <= item; ++i) {
                         QTest::keyClick(menu, Qt::Key_Down);
                     }
                     QTest::keyClick(menu, Qt::Key_Return);
                 });
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromLatin1(expected[item]));
    }
    EXPECT_EQ(Text(0), QStringLiteral("10"));
}

// A screen reader's press of an item: the same copy, and the menu closes as after a click.
TEST_F(Form1Test, AnItemsPressActionCopiesAndClosesTheMenu) {
    Type(QStringLiteral("10"));
    form->Timer1_Timer();
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    bool closed = false;
    WithMenu([&] { Click(13); },
             [&](QMenu* menu) {
                 // Children count from 0, so this is the second item, the one that copies the
                 // FAT32 value: 10276 for a size of 10.
                 QAccessibleInterface* item = QAccessible::queryAccessibleInterface(menu)->child(1);
                 ASSERT_NE(item, nullptr);
                 EXPECT_EQ(item->role(), QAccessible::MenuItem);
                 EXPECT_EQ(item->text(QAccessible::Name), QStringLiteral("数据二"));
                 item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                 // Noted while the menu's loop is still running, straight after the press. Once
                 // WithMenu has returned, the menu is closed whatever the press did.
                 closed = !menu->isVisible();
                 if (!closed) {
                     menu->close(); // so the test goes on to fail, not hang
                 }
             });
    EXPECT_TRUE(closed);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("10276"));
}

TEST_F(Form1Test, GreyedItemsCopyNothing) {
    // With all fields empty, this tick greys the items.
    form->Timer1_Timer();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    const QPoint shown = WithMenu([&] { Click(13); },
                                  [](QMenu* menu) {
                                      QTest::keyClick(menu, Qt::Key_Down);
                                      QTest::keyClick(menu, Qt::Key_Return);
                                      // Return on a greyed item may leave the menu open, and the
                                      // click that opened it returns only when it closes.
                                      if (menu->isVisible()) {
                                          QTest::keyClick(menu, Qt::Key_Escape);
                                      }
                                  });
    // Proves that the menu did open. Without it, an unchanged clipboard would also be the result
    // of a click that did nothing.
    EXPECT_NE(shown, QPoint(-1, -1));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

// ---- Chrome -------------------------------------------------------------------------------

TEST_F(Form1Test, ADragOnTheBackgroundMovesTheWindowButAClickOrAControlDoesNot) {
    // The primary button asks the desktop for its move (this one has none, so the window moves
    // itself); the others move the window here. A press and release that did not move asks for
    // nothing.
    struct Press {
        Qt::MouseButton button;
        Qt::KeyboardModifiers mods;
        // How many times one drag with this button asks the desktop to move the window: 1 for the
        // primary button, whatever keys are held, and 0 for the others.
        int requests;
    };
    // Further than the distance at which Qt counts a movement as a drag. With a distance of 10
    // this is (14, 3).
    const QPoint way(QGuiApplication::styleHints()->startDragDistance() + 4, 3);
    int expected = 0;
    for (const Press& p : {Press{Qt::LeftButton, {}, 1}, Press{Qt::RightButton, {}, 0},
                           Press{Qt::MiddleButton, kShift, 0}, Press{Qt::LeftButton, kCtrl, 1},
                           Press{Qt::LeftButton, Qt::AltModifier, 1}}) {
        for (QPoint at : {QPoint(100, 12), QPoint(20, 60), QPoint(5, 235)}) {
            ASSERT_EQ(form->childAt(at), nullptr) << at.x() << "," << at.y() << " is no background";
            const QPoint start = form->pos();
            // Press and release at one point: the desktop must not be asked and the window must
            // stay where it is.
            QTest::mousePress(form, p.button, p.mods, at);
            QTest::mouseRelease(form, p.button, p.mods, at);
            EXPECT_EQ(moves, expected);
            EXPECT_EQ(form->pos(), start);

            QTest::mousePress(form, p.button, p.mods, at);
            QTest::mouseMove(form, at + way);
            QTest::mouseRelease(form, p.button, p.mods, at + way);
            expected += p.requests;
            EXPECT_EQ(moves, expected) << at.x() << "," << at.y();
            // The window moves by the full way for each button, since the fake desktop declines
            // the request and the window then follows the pointer itself.
            EXPECT_EQ(form->pos(), start + way) << at.x() << "," << at.y();
            // Put back so that each drag starts from the same place and the window does not wander
            // across the screen.
            form->move(start);
        }
    }
    // The same drags started on controls must neither ask nor move. The count therefore stays at
    // 9, from three rows with one request each at three points.
    for (QWidget* control :
         {static_cast<QWidget*>(Field(0)), Button(3), Button(1), form->Label1()}) {
        const QPoint start = form->pos();
        for (auto b : {Qt::LeftButton, Qt::RightButton}) {
            QTest::mousePress(control, b, {}, QPoint(2, 2));
            QTest::mouseMove(control, QPoint(2, 2) + way);
            QTest::mouseRelease(control, b, {}, QPoint(2, 2) + way);
            // A right press can open a menu, such as the text field's edit menu. Left open, it
            // would take the mouse events meant for the next control.
            if (QApplication::activePopupWidget() != nullptr) {
                QApplication::activePopupWidget()->close();
            }
        }
        EXPECT_EQ(moves, expected) << control->objectName().toStdString();
        EXPECT_EQ(form->pos(), start) << control->objectName().toStdString();
    }
}

TEST_F(Form1Test, AButtonTheDesktopMovesFromThePressAsksAtThePressOnTheBackgroundOnly) {
    // The desktop now wants to be asked at the press for these two buttons, and accepts the move
    // when asked.
    desktop.movesFromPress = Qt::LeftButton | Qt::MiddleButton;
    desktop.moveResult = true;
    int expected = 0;
    for (auto b : {Qt::LeftButton, Qt::MiddleButton}) {
        const QPoint start = form->pos();
        QTest::mousePress(form, b, {}, QPoint(100, 12));
        // Already counted before any movement. The move and release that follow must not ask a
        // second time, so the count ends at 2, one for each button.
        EXPECT_EQ(moves, ++expected);
        QTest::mouseMove(form, QPoint(140, 40));
        QTest::mouseRelease(form, b, {}, QPoint(140, 40));
        EXPECT_EQ(moves, expected) << "asked again once moving";
        // The desktop took the move over, so the window must not move itself as well. The fake
        // desktop moves nothing, so the position stays as it was.
        EXPECT_EQ(form->pos(), start) << "moved by the window too";
        QTest::mousePress(Button(3), b, {}, QPoint(2, 2));
        QTest::mouseRelease(Button(3), b, {}, QPoint(2, 2));
        if (QApplication::activePopupWidget() != nullptr) {
            QApplication::activePopupWidget()->close();
        }
        EXPECT_EQ(moves, expected) << "asked at a press on a control";
    }
}

TEST_F(Form1Test, ButtonsAskTheWindowsDesktopWhereThePointerIs) {
    // The real pointer is far away; the window's desktop says it is over the copy button.
    QCursor::setPos(5000, 5000);
    iButton* copy = form->Button(13);
    QWidget* surface = copy->Widget();
    const QPoint over = surface->mapToGlobal(surface->rect().center());
    desktop.cursor = over;
    // Answers with the button's surface for this one point only, so the hover state depends on
    // what the desktop is asked and not on the real pointer.
    desktop.widgetAt = [&](QPoint global) { return global == over ? surface : nullptr; };
    QTest::mouseMove(surface, surface->rect().center());
    EXPECT_EQ(copy->CurState(), StateHover);
    EXPECT_EQ(copy->MouseIn(), kTrue16);

    // The pointer leaves without any mouse event reaching the button, so the button has to find
    // out by asking the desktop again. That takes a while, hence the wait of up to two seconds.
    desktop.cursor = QPoint(5000, 5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return copy->MouseIn() == kFalse16; }, 2000));
    EXPECT_EQ(copy->CurState(), StateNormal);
}

TEST_F(Form1Test, LinkShowsTheHandAndOpensTheAddressOnALeftClick) {
    QWidget* label = form->Label1();
    EXPECT_EQ(label->cursor().shape(), Qt::BitmapCursor);
    // The hot spot is the pixel of the cursor picture that does the pointing, here in its top row,
    // five pixels from the left.
    EXPECT_EQ(label->cursor().hotSpot(), QPoint(5, 0));
    QTest::mouseClick(label, Qt::RightButton);
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(label, Qt::LeftButton);
    // Fatal, since front on an empty list is undefined.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.front(), Form1::LinkAddress());
}

TEST_F(Form1Test, MinimizeKeepsFieldsAndTimer) {
    Type(kAbove);
    Click(2);
    EXPECT_TRUE(form->isMinimized());
    EXPECT_TRUE(form->Timer1()->isActive());
    // A tick must still do its work while the window is minimized: the value stays and turns red
    // as it would in a visible window.
    form->Timer1_Timer();
    EXPECT_EQ(Text(1), Fat32Text(testing::SizeAboveFat32Limit()));
    EXPECT_EQ(Fat32Colour(), QColor(255, 0, 0));
}

TEST_F(Form1Test, CloseButtonEndsTheProgramAtOnce) {
    Type(QStringLiteral("33"));
    // The tick makes sure that the hidden menu host exists, so the close button is tested with
    // that second window present.
    form->Timer1_Timer();
    EXPECT_EQ(RunUntilEnded([this] { Click(1); }), 0);
}

TEST_F(Form1Test, ClosingTheWindowEndsTheProgramDespiteTheHiddenMenuHost) {
    form->Timer1_Timer();
    // The test proves something only while the host exists: Qt ends a program when its last
    // visible window closes, and this hidden one must not keep the loop running.
    ASSERT_NE(form->ExistingForm2(), nullptr);
    EXPECT_EQ(RunUntilEnded([this] { form->close(); }), 0);
}

} // namespace
} // namespace drevalo
