// TextField offscreen: typing, pastes, the edit menu, the selection and the caret.
#include "core/size_fields.h"
#include "desktop/fonts.h"
#include "desktop/testing/fake_desktop.h"
#include "ui/text_field.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace drevalo {
namespace {

// Drives a TextField in a shown window and checks its text, selection, signals and clipboard use
// after each action. The tests share FieldFixture, which wires the field to the SizeFields filter
// and a limit of six, and sends keys through Press. Typed keys and input-method text pass the
// filter; pastes skip it and are only cut to fit; text given to ShowText is bound by neither. With
// the system desktop the tests share one application clipboard, so a test that depends on its
// content sets it first. Tests that must record copies or withhold an answer pass a FakeDesktop
// instead.
constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kAlt = Qt::AltModifier;
constexpr auto kNone = Qt::NoModifier;

// ---- Editing through the field ------------------------------------------------------------

struct Press {
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    const char16_t* text = nullptr; // null: the key's own text
};

// One row of the typing table: the field begins with start, the clipboard with clipboard, and
// after the presses the text must equal expected. GoogleTest builds the test's name from name, so
// it must be unique and made of ASCII letters, digits or underscores.
struct EditCase {
    const char* name;
    const char16_t* start;
    const char16_t* clipboard;
    std::vector<Press> presses;
    const char16_t* expected;
};

// A window with two fields: field is the one under test, other is there to take the focus away.
// The key filter holds this, so a fixture must stay where it was built and not be copied.
class FieldFixture {
public:
    // The desktop is held by reference, so a test that passes its own declares it before the
    // fixture. Only field gets it; other is built with its constructor's default.
    explicit FieldFixture(desktop::Desktop& desktop = desktop::SystemDesktop()) {
        window.setGeometry(50, 50, 300, 80);
        auto* layout = new QVBoxLayout(&window);
        field = new TextField(0, &window, desktop);
        other = new TextField(1, &window);
        layout->addWidget(field);
        layout->addWidget(other);
        field->SetKeyPressFilter([this](std::int16_t code) { return rules.TypeKey(code); });
        // Six is the limit behind the cut results in this suite: 1234567 pasted into an empty
        // field leaves 123456.
        field->SetDesignMaxLength(6);
        window.show();
        window.activateWindow();
        // Focus reaches a widget only while its window is active, so the wait below must succeed
        // before a test can rely on hasFocus().
        field->setFocus();
        // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used
        // in a constructor. A failure here is recorded, but the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Sends one click to the field. With a text given, the event carries that text whatever the
    // key is, which is how characters with no key of their own, such as 中, are typed. Without one,
    // QTest derives the text from the key and modifiers: Key_X alone gives a lower-case x.
    void Press(const Press& p) {
        if (p.text != nullptr) {
            QTest::sendKeyEvent(QTest::Click, field, static_cast<Qt::Key>(p.key),
                                QString::fromUtf16(p.text), p.mods);
        } else {
            QTest::keyClick(field, static_cast<Qt::Key>(p.key), p.mods);
        }
    }

    // Declared before window, so it is destroyed after it: the fields are the window's children
    // and die with it, and their filter calls into rules until then.
    SizeFields rules;
    QWidget window;
    TextField* field;
    TextField* other;
};

class FieldEditTest : public ::testing::TestWithParam<EditCase> {};

// setText leaves the caret at the end, and the rows count on that: from 13, Left then 2 gives 123,
// and Backspace on 123 takes the 3. A row that needs another caret position moves there with its
// own keys.
TEST_P(FieldEditTest, KeepsWhatTheFilterAndTheKeysAllow) {
    const EditCase& c = GetParam();
    FieldFixture f;
    QGuiApplication::clipboard()->setText(QString::fromUtf16(c.clipboard));
    f.field->setText(QString::fromUtf16(c.start));
    for (const Press& p : c.presses) {
        f.Press(p);
    }
    EXPECT_EQ(f.field->text(), QString::fromUtf16(c.expected));
}

// Lengths are counted in UTF-16 units. 1234 and an emoji make 4 + 2 = 6 and fit; 12345 and the
// same emoji make 7, and the emoji is dropped whole. In the flag row, 1, 23 and a flag make 1 + 2
// + 4 = 7, so the paste stops at 123 instead of keeping half of the flag. Rows where a key must do
// nothing still put something on the clipboard or in the field, so that a wrong action would show.
INSTANTIATE_TEST_SUITE_P(
    Typing, FieldEditTest,
    ::testing::Values(
        EditCase{"DigitsPassOthersDont",
                 u"",
                 u"",
                 {{Qt::Key_1}, {Qt::Key_A}, {Qt::Key_2}, {Qt::Key_Space}, {Qt::Key_3}},
                 u"123"},
        EditCase{"CtrlVPastesNothing", u"1", u"99", {{Qt::Key_V, kCtrl}}, u"1"},
        EditCase{"CtrlXCutsNothing",
                 u"12",
                 u"99",
                 {{Qt::Key_Home}, {Qt::Key_End, kShift}, {Qt::Key_X, kCtrl}},
                 u"12"},
        EditCase{
            "CtrlZUndoesNothing", u"", u"", {{Qt::Key_1}, {Qt::Key_2}, {Qt::Key_Z, kCtrl}}, u"12"},
        EditCase{"CtrlBackspaceDeletesNothing", u"12", u"", {{Qt::Key_Backspace, kCtrl}}, u"12"},
        EditCase{"EnterAndEscapeDoNothing", u"1", u"", {{Qt::Key_Return}, {Qt::Key_Escape}}, u"1"},
        EditCase{"BackspaceDeletesBeforeTheCaret", u"123", u"", {{Qt::Key_Backspace}}, u"12"},
        EditCase{
            "DeleteDeletesAfterTheCaret", u"123", u"", {{Qt::Key_Home}, {Qt::Key_Delete}}, u"23"},
        EditCase{"DigitGoesToTheCaret", u"13", u"", {{Qt::Key_Left}, {Qt::Key_2}}, u"123"},
        EditCase{
            "ShiftInsertPastesEvenLetters", u"", u"12abc", {{Qt::Key_Insert, kShift}}, u"12abc"},
        EditCase{"PasteIsCutToFit", u"", u"1234567", {{Qt::Key_Insert, kShift}}, u"123456"},
        // The cut keeps whole characters: an emoji (two UTF-16 units), a flag (two of those),
        // a letter with a combining accent.
        EditCase{"PasteCutLeavesNoHalfEmoji",
                 u"",
                 u"12345\U0001F600",
                 {{Qt::Key_Insert, kShift}},
                 u"12345"},
        EditCase{"PasteCutLeavesNoHalfFlag",
                 u"1",
                 u"23\U0001F1E9\U0001F1EA",
                 {{Qt::Key_End}, {Qt::Key_Insert, kShift}},
                 u"123"},
        EditCase{"PasteCutLeavesNoBareAccent",
                 u"",
                 u"12345e\u0301",
                 {{Qt::Key_Insert, kShift}},
                 u"12345"},
        EditCase{"PasteOfAWholeEmojiFits",
                 u"1234",
                 u"\U0001F600",
                 {{Qt::Key_End}, {Qt::Key_Insert, kShift}},
                 u"1234\U0001F600"},
        EditCase{"ShiftDeleteCuts",
                 u"123",
                 u"",
                 {{Qt::Key_Home}, {Qt::Key_Right, kShift}, {Qt::Key_Delete, kShift}},
                 u"23"},
        EditCase{"SeventhDigitRefused", u"123456", u"", {{Qt::Key_7}}, u"123456"},
        EditCase{"WideAndCjkCharactersSwallowed",
                 u"",
                 u"",
                 {{Qt::Key_unknown, kNone, u"中"}, {Qt::Key_unknown, kNone, u"１"}},
                 u""},
        EditCase{"AltDigitDoesNotType", u"", u"", {{Qt::Key_5, kAlt}}, u""}),
    [](const auto& info) { return std::string(info.param.name); });

// Ctrl+C must leave the clipboard alone although text is selected, while Ctrl+Insert copies it.
// The word put there first tells a refused copy from one that took place.
TEST(TextField, ClipboardSeesOnlyTheEditKeys) {
    FieldFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    f.field->setText(QStringLiteral("42"));
    f.field->selectAll();
    f.Press({Qt::Key_C, kCtrl});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    f.Press({Qt::Key_Insert, kCtrl});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
}

// Every way the field copies or cuts hands the selection to the desktop, which on Wayland waits
// for the keyboard focus a menu has just given back; a locked field copies but never cuts.
TEST(TextField, CopiesAndCutsThroughTheDesktop) {
    // way is either a key combination or the English text of a menu item, and it picks the branch
    // below. cuts says whether the selected half of 1234 must be gone afterwards.
    const struct {
        const char* way;
        bool locked;
        bool cuts;
    } cases[] = {
        {"Ctrl+Insert", false, false}, {"Shift+Delete", false, true}, {"Copy", false, false},
        {"Cut", false, true},          {"Ctrl+Insert", true, false},  {"Shift+Delete", true, false},
        {"Copy", true, false},
    };
    for (const auto& c : cases) {
        // A new desktop for each case, so copied holds only what this case handed over.
        desktop::FakeDesktop desktop;
        FieldFixture f(desktop);
        f.field->setText(QStringLiteral("1234"));
        f.field->setReadOnly(c.locked);
        // Start 2, length 2: the selection is 34, and a cut leaves 12.
        f.field->setSelection(2, 2);
        const QString way = QString::fromLatin1(c.way);
        if (way == QStringLiteral("Ctrl+Insert")) {
            f.Press({Qt::Key_Insert, kCtrl});
        } else if (way == QStringLiteral("Shift+Delete")) {
            f.Press({Qt::Key_Delete, kShift});
        } else {
            // The caller owns the menu that CreateEditMenu returns, so it is freed here at the end
            // of the case.
            const std::unique_ptr<QMenu> menu(f.field->CreateEditMenu());
            for (QAction* action : menu->actions()) {
                // The text carries an & before its mnemonic letter, which has to go before the
                // comparison with way.
                if (action->text().remove(QLatin1Char('&')) == way) {
                    action->trigger();
                }
            }
        }
        // Shift+Delete in a locked field would cut, and so does nothing, as in QLineEdit.
        const bool copies = !(c.locked && way == QStringLiteral("Shift+Delete"));
        // The whole list is compared, so copying twice fails just as copying nothing does.
        EXPECT_EQ(desktop.copied, copies ? QStringList{QStringLiteral("34")} : QStringList())
            << c.way << (c.locked ? " locked" : "");
        EXPECT_EQ(f.field->text(), c.cuts ? QStringLiteral("12") : QStringLiteral("1234"))
            << c.way << (c.locked ? " locked" : "");
    }
}

// A locked field must ignore typing, deleting, pasting and cutting, yet still move its caret. Home
// in the list is needed for the last check: it leaves the caret at 0, so Shift+End then selects
// all of 5136.
TEST(TextField, LockedFieldTakesFocusAndSelectionButNoEdit) {
    FieldFixture f;
    f.field->setReadOnly(true);
    f.field->setText(QStringLiteral("5136"));
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    for (const Press& p : std::vector<Press>{{Qt::Key_1},
                                             {Qt::Key_Backspace},
                                             {Qt::Key_Home},
                                             {Qt::Key_Delete},
                                             {Qt::Key_Insert, kShift},
                                             {Qt::Key_V, kCtrl},
                                             {Qt::Key_Delete, kShift}}) {
        f.Press(p);
    }
    EXPECT_EQ(f.field->text(), QStringLiteral("5136"));
    EXPECT_TRUE(f.field->hasFocus());
    f.Press({Qt::Key_End, kShift});
    EXPECT_EQ(f.field->selectedText(), QStringLiteral("5136"));
}

// The field must act on the code the filter returns, not on the key pressed. Key 1 comes back as
// 7, so 12 becomes 127; x comes back as 8, which the field treats as a backspace, so the 7 goes
// again.
TEST(TextField, FieldGetsTheCodeTheFilterReturns) {
    FieldFixture f;
    // Takes the place of the filter the fixture installed, so the SizeFields rules play no part in
    // this test.
    f.field->SetKeyPressFilter([](std::int16_t code) -> std::int16_t {
        return code == u'1' ? std::int16_t{u'7'} : code == u'x' ? std::int16_t{8} : code;
    });
    f.field->setText(QStringLiteral("12"));
    f.Press({Qt::Key_1});
    EXPECT_EQ(f.field->text(), QStringLiteral("127"));
    f.Press({Qt::Key_X});
    EXPECT_EQ(f.field->text(), QStringLiteral("12"));
}

// Committed text is filtered character by character: from １2中3 the full-width digit and the
// ideograph are dropped and 23 is left. A commit of which nothing passes must leave the text as it
// was.
TEST(TextField, InputMethodTextGoesThroughTheFilter) {
    FieldFixture f;
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("１2中3"));
    QApplication::sendEvent(f.field, &event);
    EXPECT_EQ(f.field->text(), QStringLiteral("23"));

    QInputMethodEvent wide;
    wide.setCommitString(QStringLiteral("数据"));
    QApplication::sendEvent(f.field, &wide);
    EXPECT_EQ(f.field->text(), QStringLiteral("23"));
}

// A character the design font lacks: plane 16's last private-use code point.
const QString kMissing = QString::fromUcs4(U"\U0010FFFD");

// True while Qt may not borrow glyphs from other fonts for this field. The flag belongs to the
// font's style strategy, so the tests can read the field's choice without looking at pixels.
bool DrawsUnmerged(const TextField& field) {
    return (field.font().styleStrategy() & QFont::NoFontMerging) != 0;
}

// One character that the design font lacks switches merging on for the entire field, and it goes
// off again as soon as no such character is left. The point size must stay 10.5 through each
// switch.
TEST(TextField, DrawsWithTheDesignFontAloneUntilACharacterIsMissing) {
    FieldFixture f;
    const QFont design = desktop::DesignFont(u"微软雅黑", 10.5);
    f.field->ShowText(QStringLiteral("42"));
    f.field->SetDesignFont(design);
    EXPECT_TRUE(DrawsUnmerged(*f.field));
    // QFontInfo names the font really in use, so both sides resolve alike even on a machine where
    // the asked family is not installed.
    EXPECT_EQ(QFontInfo(f.field->font()).family(), QFontInfo(design).family());
    EXPECT_DOUBLE_EQ(f.field->font().pointSizeF(), 10.5);

    f.field->ShowText(QStringLiteral("4") + kMissing);
    EXPECT_FALSE(DrawsUnmerged(*f.field)) << "fallback fonts draw what the design font lacks";
    EXPECT_DOUBLE_EQ(f.field->font().pointSizeF(), 10.5);
    f.field->ShowText(QStringLiteral("42"));
    EXPECT_TRUE(DrawsUnmerged(*f.field));

    // Text being composed counts too, until the composition ends.
    QInputMethodEvent composing(kMissing, {});
    // The composed character is not part of text(), so a check of the text alone would miss it.
    QApplication::sendEvent(f.field, &composing);
    EXPECT_FALSE(DrawsUnmerged(*f.field));
    // An event with neither preedit nor commit string ends the composition and inserts nothing.
    QInputMethodEvent done;
    QApplication::sendEvent(f.field, &done);
    EXPECT_TRUE(DrawsUnmerged(*f.field));
    EXPECT_EQ(f.field->text(), QStringLiteral("42"));
}

// Edited carries the field number and the new text; SelectionMoved carries the field number, the
// start and the length. ShowText and ShowSelection must raise neither, or a listener that answers
// a signal by showing its state would be called back by its own update.
TEST(TextField, ReportsUserEditsAndMovesButNotWhatItIsShown) {
    FieldFixture f;
    QSignalSpy edited(f.field, &TextField::Edited);
    QSignalSpy moved(f.field, &TextField::SelectionMoved);

    f.field->ShowText(QStringLiteral("123"));
    f.field->ShowSelection(1, 2);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(f.field->selectedText(), QStringLiteral("23"));

    f.Press({Qt::Key_Home});
    // last() needs a non-empty list, hence ASSERT. At least one is asked for, not exactly one,
    // because only the final position matters here.
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(moved.last().at(1).toInt(), 0);
    EXPECT_EQ(moved.last().at(2).toInt(), 0);
    f.Press({Qt::Key_Right, kShift});
    EXPECT_EQ(moved.last().at(1).toInt(), 0);
    EXPECT_EQ(moved.last().at(2).toInt(), 1);

    // Shift+Right has selected the 1 of 123, so typing 9 replaces it and gives 923.
    f.Press({Qt::Key_9});
    ASSERT_EQ(edited.count(), 1);
    EXPECT_EQ(edited.last().at(0).toInt(), 0);
    EXPECT_EQ(edited.last().at(1).toString(), QStringLiteral("923"));
    // The filter refuses the letter, and a refused key must not count as an edit.
    f.Press({Qt::Key_A});
    EXPECT_EQ(edited.count(), 1);
}

// Input-method commits, undo and redo move QLineEdit's caret before it announces the text; the
// field reports the edit first and the caret after it, so a listener that answers a caret move
// by showing its own copy of the text never sees a stale one.
TEST(TextField, ReportsTheEditBeforeTheCaretMoveItMade) {
    FieldFixture f;
    QStringList order;
    QObject::connect(f.field, &TextField::Edited,
                     [&](int, const QString& text) { order << QStringLiteral("edited ") + text; });
    // The text is read from the field at the moment of the signal, so an entry such as "moved 2 0
    // in 42" proves that the new text was already in place.
    QObject::connect(f.field, &TextField::SelectionMoved, [&](int, int start, int length) {
        order << QStringLiteral("moved %1 %2 in %3").arg(start).arg(length).arg(f.field->text());
    });

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("42"));
    QApplication::sendEvent(f.field, &commit);
    // Comparing the full list checks the order and also that each signal came exactly once.
    EXPECT_EQ(order, (QStringList{QStringLiteral("edited 42"), QStringLiteral("moved 2 0 in 42")}));

    order.clear();
    f.field->undo();
    // Undo empties the field, so both entries end with nothing after the space.
    EXPECT_EQ(order, (QStringList{QStringLiteral("edited "), QStringLiteral("moved 0 0 in ")}));
    order.clear();
    f.field->redo();
    EXPECT_EQ(order, (QStringList{QStringLiteral("edited 42"), QStringLiteral("moved 2 0 in 42")}));
}

// Which end of the selection holds the caret is not part of start and length, so writing an equal
// selection again could lose it. Here the anchor is 3 and the caret 2. Kept that way, the next
// Shift+Left grows the selection to 1..3, which is 23; with the caret put back at 3, it would
// shrink to nothing.
TEST(TextField, ShowingWritesOnlyWhatDiffers) {
    FieldFixture f;
    f.field->ShowText(QStringLiteral("1234"));
    f.field->ShowSelection(3, 0);
    f.Press({Qt::Key_Left, kShift}); // selection 2..3 with the caret at its start
    ASSERT_EQ(f.field->cursorPosition(), 2);
    f.field->ShowText(QStringLiteral("1234"));
    f.field->ShowSelection(2, 1);
    EXPECT_EQ(f.field->cursorPosition(), 2) << "an equal selection is not rewritten";
    f.Press({Qt::Key_Left, kShift});
    EXPECT_EQ(f.field->selectedText(), QStringLiteral("23"));
}

// The shown text has 11 characters and includes letters, yet it must appear uncut. The limit of
// six is checked after the next short text, so showing a long one must not raise it for good.
TEST(TextField, ShownTextIsWholeAndTheLimitComesBack) {
    FieldFixture f;
    f.field->ShowText(QStringLiteral("-1.028E+18x"));
    EXPECT_EQ(f.field->text(), QStringLiteral("-1.028E+18x"));
    f.field->ShowText(QStringLiteral("1"));
    EXPECT_EQ(f.field->maxLength(), 6);
}

// QLineEdit drops its selection when a click moves the focus to another widget, so keeping it is
// the field's own doing. SelectionFrom and SelectionCount must still answer 0 and 2 after the
// focus has gone.
TEST(TextField, KeepsItsSelectionWhenAnotherControlTakesTheFocus) {
    FieldFixture f;
    f.field->setText(QStringLiteral("123"));
    f.field->setSelection(0, 2);
    f.other->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(f.other->hasFocus());
    EXPECT_EQ(f.field->SelectionFrom(), 0);
    EXPECT_EQ(f.field->SelectionCount(), 2);
}

} // namespace
} // namespace drevalo

namespace drevalo {
namespace {

// Qt writes a key hint into an action's text after a tab, so a text without a tab shows no hint.
// The paste takes the first six of eight characters and must be reported as one edit.
TEST(TextField, EditMenuPastesAndShowsNoKeyHints) {
    FieldFixture f;
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678"));
    std::unique_ptr<QMenu> menu(f.field->CreateEditMenu());
    QAction* paste = nullptr;
    for (QAction* action : menu->actions()) {
        EXPECT_FALSE(action->text().contains(QLatin1Char('\t'))) << action->text().toStdString();
        if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Paste")) {
            paste = action;
        }
    }
    // Ends the test here if no item is called Paste, since the pointer is used below.
    ASSERT_NE(paste, nullptr);
    QSignalSpy edited(f.field, &TextField::Edited);
    paste->trigger();
    EXPECT_EQ(f.field->text(), QStringLiteral("123456")) << "cut to fit";
    EXPECT_EQ(edited.count(), 1);
}

} // namespace
} // namespace drevalo

namespace drevalo {
namespace {

// One menu item as the user sees it: its words without a key hint, and whether it can be chosen;
// a separator is "-".
std::vector<std::pair<QString, bool>> Items(const QMenu& menu) {
    std::vector<std::pair<QString, bool>> items;
    for (QAction* action : menu.actions()) {
        // Keeps what stands before the tab: "&Undo", a tab and "Ctrl+Z" become "&Undo". The &
        // stays, so a different mnemonic counts as a difference between two menus.
        items.emplace_back(action->isSeparator() ? QStringLiteral("-")
                                                 : action->text().section(QLatin1Char('\t'), 0, 0),
                           action->isEnabled());
    }
    return items;
}

// The field's own edit menu stands in for QLineEdit's, which asks the clipboard without a
// deadline: the same items, words (Qt's, in the language Qt is translated to) and states.
TEST(TextField, EditMenuIsQtsOwnInQtsWords) {
    // Builds Qt's menu and the field's own in the same state and compares them item by item, so a
    // change in Qt's menu shows up here as a failure.
    FieldFixture f;
    QTranslator german;
    // False when the translation file is not found. The German pass is then skipped with a note on
    // standard error, and the English pass alone decides the result.
    const bool translated =
        german.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    struct State {
        const char* name;
        const char* text;
        int selectFrom;
        int selectCount;
        bool readOnly;
        const char* clipboard;
    };
    const State states[] = {
        {"empty, nothing to paste", "", 0, 0, false, ""},
        {"text selected, something to paste", "1234", 1, 2, false, "56"},
        {"all selected", "1234", 0, 4, false, "56"},
        {"read-only with a selection", "1234", 0, 2, true, "56"},
    };
    for (const bool inGerman : {false, true}) {
        if (inGerman && !translated) {
            std::fprintf(stderr, "skipped in German: Qt's translations (qt6-translations-l10n) "
                                 "are not installed\n");
            continue;
        }
        if (inGerman) {
            // Menu words are looked up when a menu is built, so the translator has to be installed
            // before either menu of this pass is made.
            QCoreApplication::installTranslator(&german);
        }
        for (const State& state : states) {
            SCOPED_TRACE(std::string(state.name) + (inGerman ? ", German" : ""));
            f.field->setReadOnly(false);
            f.field->ShowText(QString::fromLatin1(state.text));
            f.field->setSelection(state.selectFrom, state.selectCount);
            f.field->setReadOnly(state.readOnly);
            // Set before both menus are built, because whether Paste is enabled is settled then
            // from the clipboard's content.
            QGuiApplication::clipboard()->setText(QString::fromLatin1(state.clipboard));
            const std::unique_ptr<QMenu> qts(f.field->createStandardContextMenu());
            const std::unique_ptr<QMenu> ours(f.field->CreateEditMenu());
            EXPECT_EQ(Items(*ours), Items(*qts));
        }
        if (inGerman) {
            const std::unique_ptr<QMenu> ours(f.field->CreateEditMenu());
            // Two menus that both stayed English would pass the comparison above, so this makes
            // sure that the translation took effect. Undo is the first item.
            EXPECT_NE(Items(*ours)[0].first, QStringLiteral("&Undo")) << "not translated";
            QCoreApplication::removeTranslator(&german);
        }
    }
    f.field->setReadOnly(false);
}

// A clipboard whose owner does not answer: each way of pasting asks it once, with the deadline,
// and changes nothing; the menu offers no Paste. An answer is pasted by the field's rules.
TEST(TextField, PastesOnlyWhatTheClipboardGivesInTime) {
    desktop::FakeDesktop desktop;
    // Empty stands for a clipboard that gave no answer in time. The callback reads it at each
    // request, so the test changes the answer by assigning to it.
    std::optional<QString> given;
    int asked = 0;
    desktop.clipboardText = [&](desktop::Selection) {
        ++asked;
        return given;
    };
    FieldFixture f(desktop);
    // Put in before the spy exists, so edited counts only what the pastes do.
    f.field->insert(QStringLiteral("12"));
    QSignalSpy edited(f.field, &TextField::Edited);
    std::unique_ptr<QMenu> menu;
    // Builds a new menu and returns its Paste item, or null if there is none. reset() deletes the
    // previous menu with its actions, so a pointer from an earlier call is dead after the next
    // one.
    const auto menuPaste = [&]() -> QAction* {
        menu.reset(f.field->CreateEditMenu());
        for (QAction* action : menu->actions()) {
            if (action->text().remove(QLatin1Char('&')) == QStringLiteral("Paste")) {
                return action;
            }
        }
        return nullptr;
    };

    QTest::keyClick(f.field, Qt::Key_Insert, Qt::ShiftModifier);
    QAction* paste = menuPaste();
    ASSERT_NE(paste, nullptr);
    EXPECT_FALSE(paste->isEnabled());
    // One request from Shift+Insert and one from building the menu, which asks in order to enable
    // or disable Paste.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(desktop.lastDeadline, TextField::kClipboardDeadline);
    EXPECT_EQ(f.field->text(), QStringLiteral("12"));
    EXPECT_EQ(edited.count(), 0);

    // 12 and 3456789 make nine characters, so only 3456 of the paste fits.
    given = QStringLiteral("3456789");
    QTest::keyClick(f.field, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(f.field->text(), QStringLiteral("123456")) << "cut to fit";
    EXPECT_EQ(edited.count(), 1);
    f.field->setSelection(0, 6);
    given = QStringLiteral("7");
    // The menu must be built again, because the old Paste item was disabled when no answer came
    // and does not follow the clipboard.
    paste = menuPaste();
    ASSERT_TRUE(paste->isEnabled());
    paste->trigger();
    EXPECT_EQ(f.field->text(), QStringLiteral("7"));
    // The paste removed six selected characters and inserted one. If those were separate steps, a
    // single undo would not bring back 123456.
    f.field->undo();
    EXPECT_EQ(f.field->text(), QStringLiteral("123456")) << "a paste is one undo step";
}

} // namespace
} // namespace drevalo
