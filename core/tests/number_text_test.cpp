// Reading numbers (strict and lenient) and writing them as the fields show them.
#include "core/number_readers.h"
#include "core/number_text.h"
#include "core/tests/ascii_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace drevalo {
namespace {

using test::A;
using test::U;

constexpr double kInf = std::numeric_limits<double>::infinity();
// Stands for "no number" in the table; it converts to an empty optional, which differs from an
// optional holding 0.
const std::nullopt_t kNone = std::nullopt;

// The whole text has to be one number, with only blanks and tabs allowed around it and only the
// given separator inside it. The two ends of the range differ: 1e-400 is accepted as 0, while
// 1e309 is refused. In the last row neither the digits nor the exponent is too large alone; only
// their combination overflows.
TEST(StrictValue, Forms) {
    struct Case {
        const char* text;
        char16_t sep;
        std::optional<double> value;
    } const cases[] = {
        {"5", u'.', 5},
        {" \t5  ", u'.', 5},
        {"+5", u'.', 5},
        {"-5", u'.', -5},
        {"1.5", u'.', 1.5},
        {".5", u'.', 0.5},
        {"5.", u'.', 5},
        {"0.1", u'.', 0.1},
        {"1e3", u'.', 1000},
        {"1E+3", u'.', 1000},
        {"2.5e-3", u'.', 0.0025},
        {"12345678901234567890", u'.', 12345678901234567890.0},
        {"1e-400", u'.', 0}, // the nearest double
        {"0e999999999999", u'.', 0},
        {"1,5", u',', 1.5},
        {"", u'.', kNone},
        {"   ", u'.', kNone},
        {".", u'.', kNone},
        {"-", u'.', kNone},
        {"1.2.3", u'.', kNone},
        {"1-2", u'.', kNone},
        {"--5", u'.', kNone},
        {"5 5", u'.', kNone},
        {"5a", u'.', kNone},
        {"1e", u'.', kNone},
        {"1e+", u'.', kNone},
        {"e5", u'.', kNone},
        {"1,5", u'.', kNone},
        {"1.5", u',', kNone},
        {"1,000.5", u'.', kNone},
        {"0x10", u'.', kNone},
        {"inf", u'.', kNone},
        {"nan", u'.', kNone},
        {"5\n", u'.', kNone},
        {"1e309", u'.', kNone},
        {"-1e309", u'.', kNone},
        {"1000000000000000000000000000000000000000e270", u'.', kNone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares optionals, so a refused text that came back as 0 would fail the test.
        EXPECT_EQ(StrictValue(U(c.text), c.sep), c.value);
    }
    // These two cases need UTF-16 literals, because U widens its input one char at a time and
    // cannot form such characters.
    EXPECT_FALSE(StrictValue(u"\uFF15", u'.')); // a full-width digit
    EXPECT_EQ(StrictValue(u"1\u066B5", u'\u066B'), 1.5);
    // StrictValue returns the same empty optional for both failures; only the status tells a
    // number out of range from a text that is no number.
    EXPECT_EQ(ParseStrict(u"1e309", u'.').status, StrictStatus::OutOfRange);
    EXPECT_EQ(ParseStrict(u"x", u'.').status, StrictStatus::NotANumber);
}

// Reads as much of the start as forms a number and gives 0 when nothing does. Blanks, tabs and
// newlines are skipped even between digits, so " 1 2 3" is 123, but a carriage return stops the
// reading. An unfinished exponent is dropped: "5e+" is 5. Overflow gives an infinity instead of a
// failure, and the last row shows that even the largest double's own 15-digit text overflows when
// read back.
TEST(LenientValue, Prefixes) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {
        {"", 0},
        {"abc", 0},
        {"40abc", 40},
        {" 1 2 3", 123},
        {"1 . 5", 1.5},
        {"\n-\t5", -5},
        {"+7x", 7},
        {"1,5", 1},
        {"5e", 5},
        {"5e+", 5},
        {"5e2", 500},
        {"5 e - 2", 0.05},
        {".5", 0.5},
        {"5.", 5},
        {".", 0},
        {"-", 0},
        {"1.2.3", 1.2},
        {"1E+15", 1e15},
        {"0x10", 0},
        {"\r5", 0},
        {"1e309", kInf},
        {"-1e309", -kInf},
        {"1e-400", 0},
        {"12345678901234567890", 1.2345678901234567e19},
        {"1.79769313486232E+308", kInf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LenientValue(U(c.text)), c.value);
    }
}

// At most 15 significant digits are written, which is why 0.1 + 0.2 shows as 0.3. The form is
// chosen after rounding: 999999999999999.4 stays a plain number, while 999999999999999.5 rounds up
// to 10^15 and takes the exponent form. At the small end 0.0001 is still plain and 0.00001 is not.
// Exponents carry a sign and at least two digits.
TEST(NumberText, Forms) {
    struct Case {
        double v;
        char16_t sep;
        const char* text;
    } const cases[] = {
        // whole numbers below 10^15
        {0, u'.', "0"},
        {-0.0, u'.', "0"},
        {5, u'.', "5"},
        {-5144, u'.', "-5144"},
        {999999999999999, u'.', "999999999999999"},
        {999999999999999.4, u'.', "999999999999999"},
        {123456789012345.67, u'.', "123456789012346"}, // whole once rounded
        // fractions
        {1.5, u'.', "1.5"},
        {1.5, u',', "1,5"},
        {0.5, u'.', "0.5"},
        {-0.25, u'.', "-0.25"},
        {0.1 + 0.2, u'.', "0.3"},
        {12345.678901234567, u'.', "12345.6789012346"},
        {0.0001, u'.', "0.0001"},
        {0.000123456789012345678, u'.', "0.000123456789012346"},
        // exponent form
        {999999999999999.5, u'.', "1E+15"}, // a tie, rounded to even
        {1e15, u'.', "1E+15"},
        {-1e15, u'.', "-1E+15"},
        {1028e15, u'.', "1.028E+18"},
        {1028e15, u',', "1,028E+18"},
        {1e100, u'.', "1E+100"},
        {DBL_MAX, u'.', "1.79769313486232E+308"},
        {0.00001, u'.', "1E-05"},
        {-1.5e-7, u'.', "-1.5E-07"},
        {5e-324, u'.', "4.94065645841247E-324"},
        // not finite
        {kInf, u'.', "inf"},
        {-kInf, u'.', "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A(std::u16string_view(NumberText(c.v, c.sep))), c.text) << c.v;
    EXPECT_EQ(A(std::u16string_view(NumberText(std::nan(""), u'.'))), "nan");
}

// The number is written with the given separator and then read back with the period only, so a
// comma cuts the text. 1.5 is written as "1,5" and read back as 1; 1.5e-7 is written as "1,5E-07"
// and also ends as 1, losing its exponent. 1e15 survives because "1E+15" contains no separator.
TEST(DisplayText, ReadBackWithTheLocaleSeparator) {
    struct Case {
        double v;
        char16_t sep;
        const char* text;
    } const cases[] = {
        {1538, u'.', "1538"},   {1.5, u'.', "1.5"},    {1028e15, u'.', "1.028E+18"},
        {1.5, u',', "1"},       {-1.5, u',', "-1"},    {1028e15, u',', "1"},
        {-1028e15, u',', "-1"}, {1e15, u',', "1E+15"}, {0.00001, u',', "1E-05"},
        {1.5e-7, u',', "1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A(std::u16string_view(DisplayText(c.v, c.sep))), c.text) << c.v;
}

} // namespace
} // namespace drevalo
