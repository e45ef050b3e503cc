// SizeFields: the three field texts, the rules on what they hold, and the Change they raise.
#include "core/size_fields.h"
#include "core/testing/recalculation_depth.h"
#include "core/tests/ascii_text.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace drevalo {
namespace {

using test::A;
using test::U;

// A SizeFields that records every Change it raises and how deeply its recalculations nest.
struct Fields {
    SizeFields fields;
    testing::RecalculationDepth depth{fields};
    std::vector<int> changes;

    explicit Fields(char16_t sep = u'.') : fields(sep) {
        fields.OnChange([this](int index) { changes.push_back(index); });
    }
    std::vector<std::string> Texts() const {
        return {A(fields.Text(0)), A(fields.Text(1)), A(fields.Text(2))};
    }
    std::pair<int, int> Selection() const {
        return {fields.SelectionStart(), fields.SelectionLength()};
    }
    // The field's own edit of field 0, as the window reports it.
    void Edit(std::string_view text) { fields.SetText(0, U(text)); }
};

using Texts = std::vector<std::string>;

TEST(SizeFields, StartsEmpty) {
    Fields f;
    EXPECT_EQ(f.Texts(), (Texts{"", "", ""}));
    EXPECT_EQ(f.Selection(), (std::pair{0, 0}));
    EXPECT_FALSE(f.fields.IsOverFat32Limit());
    EXPECT_FALSE(f.fields.CanCopy());
    EXPECT_EQ(f.depth.Deepest(), 0);
}

TEST(SizeFields, NestedRecalculation) {
    Fields f;
    std::vector<Texts> seenOnChange1;
    f.fields.OnChange([&](int index) {
        if (index == 1)
            seenOnChange1.push_back(f.Texts());
    });
    f.Edit("5");
    EXPECT_EQ(f.Texts(), (Texts{"5", "5136", "5123"}));
    EXPECT_EQ(f.Selection(), (std::pair{1, 0}));
    // Each listener after the built-in recalculation sees its Change once the nested
    // runs have finished: the innermost change first.
    EXPECT_EQ(f.changes, (std::vector{2, 1, 0}));
    EXPECT_EQ(seenOnChange1, (std::vector<Texts>{{"5", "5136", "5123"}}));
    EXPECT_EQ(f.depth.Deepest(), 3);

    f.depth.Reset();
    f.changes.clear();
    f.Edit("5"); // equal text: silent
    f.fields.SetText(1, u"5136");
    f.fields.SetText(2, u"5123");
    EXPECT_TRUE(f.changes.empty());
    EXPECT_EQ(f.depth.Deepest(), 0);

    f.Edit("55");
    EXPECT_EQ(f.Texts(), (Texts{"55", "56536", "56322"}));
    EXPECT_EQ(f.depth.Deepest(), 3);

    // A result for which only one text changes nests one level less.
    f.depth.Reset();
    f.fields.SetText(2, u"x");
    EXPECT_EQ(f.Texts(), (Texts{"55", "56536", "56322"}));
    EXPECT_EQ(f.depth.Deepest(), 2);
}

TEST(SizeFields, FailingResultKeepsItsField) {
    Fields f;
    f.Edit("1");
    f.Edit(""); // backspaced to empty
    EXPECT_EQ(f.Texts(), (Texts{"", "1024", "1028"}));
    EXPECT_FALSE(f.fields.CanCopy());
    EXPECT_FALSE(f.fields.IsOverFat32Limit());
    f.Edit("12abc"); // pasted
    EXPECT_EQ(f.Texts(), (Texts{"12abc", "1024", "1028"}));
    EXPECT_EQ(f.Selection(), (std::pair{5, 0})); // the caret step runs all the same
    EXPECT_FALSE(f.fields.IsOverFat32Limit());
    EXPECT_TRUE(f.fields.CanCopy());
    f.Edit("40abc");
    EXPECT_TRUE(f.fields.IsOverFat32Limit());
    f.Edit("0"); // a typed 0 is accepted on the empty field
    EXPECT_EQ(f.Texts(), (Texts{"0", "-4", "8"}));
    // A result emptied while field 0 converts is written back.
    f.fields.SetText(1, u"");
    EXPECT_EQ(f.Texts(), (Texts{"0", "-4", "8"}));
}

TEST(SizeFields, TypingInTheMiddleMovesTheCaretToTheEnd) {
    Fields f;
    f.Edit("12");
    f.fields.SetSelection(1, 0);
    f.Edit("132");
    EXPECT_EQ(f.Texts(), (Texts{"132", "135692", "135172"}));
    EXPECT_EQ(f.Selection(), (std::pair{3, 0}));
}

TEST(SizeFields, Keypad) {
    struct Case {
        const char* before;
        int selStart, selLength;
        const char* digit;
        const char* after;
        std::pair<int, int> selection;
    } const cases[] = {
        {"", 0, 0, "0", "", {0, 0}}, // "0" does nothing on an empty field
        {"", 0, 0, "5", "5", {1, 0}},
        {"5", 1, 0, "0", "50", {2, 0}},
        {"12", 1, 0, "3", "132", {3, 0}},     // at the caret, then the caret to the end
        {"12345", 1, 2, "9", "1945", {4, 0}}, // replaces the selection
        {"12345", 5, 0, "6", "123456", {6, 0}},
        {"123456", 6, 0, "7", "123456", {6, 0}}, // a seventh digit is refused
        {"123456", 0, 6, "7", "123456", {0, 6}}, // the test looks at the whole text
        {"12", 2, 0, "12", "12", {2, 0}},        // not one keypad digit
        {"12", 2, 0, "a", "12", {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " + " + c.digit);
        Fields f;
        f.Edit(c.before);
        f.fields.SetSelection(c.selStart, c.selLength);
        const Texts resultsBefore = f.Texts();
        f.changes.clear();
        f.fields.PressKeypadDigit(U(c.digit));
        EXPECT_EQ(A(f.fields.Text(0)), c.after);
        EXPECT_EQ(f.Selection(), c.selection);
        if (std::string_view(c.before) == c.after) {
            EXPECT_TRUE(f.changes.empty());
            EXPECT_EQ(f.Texts(), resultsBefore);
        }
    }
}

TEST(SizeFields, ClearEmptiesFieldZeroFirst) {
    Fields f;
    f.Edit("33");
    EXPECT_TRUE(f.fields.IsOverFat32Limit());
    f.changes.clear();
    f.fields.Clear();
    EXPECT_EQ(f.Texts(), (Texts{"", "", ""}));
    EXPECT_EQ(f.changes, (std::vector{0, 1, 2}));
    EXPECT_EQ(f.Selection(), (std::pair{0, 0}));
    EXPECT_FALSE(f.fields.IsOverFat32Limit());
    EXPECT_FALSE(f.fields.CanCopy());
    f.changes.clear();
    f.fields.Clear(); // nothing left to change
    EXPECT_TRUE(f.changes.empty());
}

TEST(SizeFields, SelectionIsBoundedByTheText) {
    struct Case {
        int start, length;
        std::pair<int, int> selection;
    } const cases[] = {
        {0, 0, {0, 0}},  {1, 2, {1, 2}},  {0, 4, {0, 4}},  {-1, 2, {0, 2}},
        {2, 10, {2, 2}}, {10, 1, {4, 0}}, {1, -3, {1, 0}}, {4, 0, {4, 0}},
    };
    Fields f;
    f.Edit("1234");
    f.changes.clear();
    for (const Case& c : cases) {
        f.fields.SetSelection(c.start, c.length);
        EXPECT_EQ(f.Selection(), c.selection) << c.start << "," << c.length;
    }
    EXPECT_TRUE(f.changes.empty());
    f.fields.SetSelection(1, 2);
    f.Edit("9"); // a new text resets the selection; the recalculation then moves the caret
    EXPECT_EQ(f.Selection(), (std::pair{1, 0}));
}

TEST(SizeFields, ReplaceSelectionRaisesChange) {
    Fields f;
    f.Edit("1234");
    f.fields.SetSelection(1, 2);
    f.changes.clear();
    f.fields.ReplaceSelection(u"");
    EXPECT_EQ(A(f.fields.Text(0)), "14");
    EXPECT_EQ(f.changes.back(), 0);
    EXPECT_EQ(f.Texts(), (Texts{"14", "14388", "14340"}));
}

TEST(SizeFields, TypeKeyPassesDigitsAndBackspaceOnly) {
    const SizeFields fields;
    for (int code = -32768; code <= 32767; ++code) {
        const auto c = static_cast<std::int16_t>(code);
        const bool passes = (code >= 48 && code <= 57) || code == 8;
        ASSERT_EQ(fields.TypeKey(c), passes ? c : 0) << code;
    }
    // Ctrl+C, Ctrl+V, Ctrl+X, Ctrl+Z, Enter, Escape, full-width 0 as a signed code, 256 + '0'
    for (int code : {3, 22, 24, 26, 13, 27, 0xFF10 - 0x10000, 304, 127, 0})
        EXPECT_EQ(fields.TypeKey(static_cast<std::int16_t>(code)), 0) << code;
}

TEST(SizeFields, FieldSettings) {
    // Every field has its rule: a field without one would take text of any length.
    for (int i = 0; i < SizeFields::kFieldCount; ++i)
        EXPECT_GT(SizeFields::MaxLength(i), 0) << "field " << i << " has no rule";
    const struct {
        int maxLength;
        bool locked;
    } designed[] = {{6, false}, {10, true}, {10, true}};
    ASSERT_EQ(std::size(designed), std::size_t{SizeFields::kFieldCount});
    for (int i = 0; i < SizeFields::kFieldCount; ++i) {
        EXPECT_EQ(SizeFields::MaxLength(i), designed[i].maxLength) << i;
        EXPECT_EQ(SizeFields::Locked(i), designed[i].locked) << i;
    }
    for (int index : {SizeFields::kFieldCount, -1}) {
        EXPECT_EQ(SizeFields::MaxLength(index), 0) << index;
        EXPECT_FALSE(SizeFields::Locked(index)) << index;
    }
}

TEST(SizeFields, InvalidIndexIsIgnored) {
    Fields f;
    f.fields.SetText(SizeFields::kFieldCount, u"5");
    f.fields.SetText(-1, u"5");
    EXPECT_TRUE(f.changes.empty());
    for (int index : {SizeFields::kFieldCount, -1, 7})
        EXPECT_EQ(f.fields.Text(index), u"") << index;
}

TEST(SizeFields, ListenersRunInOrderAndMayBeAddedDuringChange) {
    SizeFields fields;
    std::vector<std::pair<char, int>> calls;
    fields.OnChange([&](int index) {
        calls.emplace_back('a', index);
        if (calls.size() == 1)
            fields.OnChange([&](int i) { calls.emplace_back('c', i); });
    });
    fields.OnChange([&](int index) { calls.emplace_back('b', index); });
    fields.SetText(1, u"x"); // field 0 empty: the recalculation changes nothing
    using Calls = std::vector<std::pair<char, int>>;
    EXPECT_EQ(calls, (Calls{{'a', 1}, {'b', 1}}));
    fields.SetText(1, u"y");
    EXPECT_EQ(calls, (Calls{{'a', 1}, {'b', 1}, {'a', 1}, {'b', 1}, {'c', 1}}));
}

TEST(SizeFields, BeginListenersHearEachRaiseBeforeItsRecalculation) {
    SizeFields fields;
    // What was heard: '+' as a raise begins (with field 1 then), '-' as it ends, 'l' by a
    // begin listener added during the first raise.
    using Heard = std::vector<std::tuple<char, int, std::string>>;
    Heard heard;
    fields.OnChangeBegins([&](int index) {
        heard.emplace_back('+', index, A(fields.Text(1)));
        if (heard.size() == 1)
            fields.OnChangeBegins([&](int i) { heard.emplace_back('l', i, ""); });
    });
    fields.OnChange([&](int index) { heard.emplace_back('-', index, ""); });
    fields.SetText(0, u"5");
    // Field 1 is still empty as field 0's raise begins: the recalculation comes after.
    EXPECT_EQ(heard, (Heard{{'+', 0, ""},
                            {'+', 1, "5136"},
                            {'l', 1, ""},
                            {'+', 2, "5136"},
                            {'l', 2, ""},
                            {'-', 2, ""},
                            {'-', 1, ""},
                            {'-', 0, ""}}));
}

TEST(SizeFields, CommaSeparator) {
    Fields f(u',');
    f.Edit("1,5");
    EXPECT_EQ(f.Texts(), (Texts{"1,5", "1538", "1538"}));
    f.Edit("1.5");
    EXPECT_EQ(f.Texts(), (Texts{"1.5", "1538", "1538"})); // no result: the fields keep theirs
    EXPECT_EQ(f.fields.DecimalSeparator(), u',');
}

TEST(SizeFields, LongResultsAreNotCut) {
    Fields f;
    f.Edit("-1e15");
    EXPECT_EQ(f.Texts(), (Texts{"-1e15", "-1.028E+18", "-1.024E+18"}));
    f.Edit("-1.5e9");
    EXPECT_EQ(f.Texts(), (Texts{"-1.5e9", "-1542000000004", "-1535999999988"}));
}

} // namespace
} // namespace drevalo
