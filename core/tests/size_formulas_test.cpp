#include "core/size_formulas.h"
#include "core/tests/ascii_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace drevalo {
namespace {

using test::A;
using test::U;

std::optional<std::string> A(const std::optional<std::u16string>& text) {
    if (!text)
        return std::nullopt;
    return A(std::u16string_view(*text));
}

constexpr double Inf = std::numeric_limits<double>::infinity();
const std::nullopt_t None = std::nullopt;

// Field 0 text -> field 1, field 2, over the FAT32 limit, anything to copy.
struct SizeCase {
    const char* size;
    std::optional<std::string> fat32;
    std::optional<std::string> ntfs;
    bool over;
    bool canCopy;
};

TEST(SizeTexts, WorkedAndPastedValues) {
    const SizeCase cases[] = {
        {"0", "-4", "8", false, true},
        {"1", "1024", "1028", false, true},
        {"2", "2052", "2056", false, true},
        {"3", "3080", "3075", false, true},
        {"10", "10276", "10245", false, true},
        {"32", "32892", "32774", false, true},
        {"000032", "32892", "32774", false, true},
        {"33", "33920", "33793", true, true},
        {"100", "102796", "102407", true, true},
        {"500", "513996", "512002", true, true},
        {"1000", "1027996", "1024003", true, true},
        {"16065", "16514816", "16450568", true, true},
        {"999999", "1027998968", "1023998977", true, true},
        {"", None, None, false, false},
        // pasted text
        {"-5", "-5144", "-5105", false, true},
        {"1.5", "1538", "1538", false, true},
        {"40abc", None, None, true, true},
        {"abc", None, None, false, true},
        {"12abc", None, None, false, true},
        {"   ", None, None, false, true},
        {" 7 ", "7192", "7170", false, true},
        {"0.001", "-2.972", "8", false, true},
        {"1e15", "1.028E+18", "1.024E+18", true, true},
        {"1e309", None, None, true, true},
        {"-1e309", None, None, false, true},
        {"1e306", None, None, true, true}, // x * 1024 overflows in both formulas
        {"1.75e305", None, "1.792E+308", true, true},
        // the FAT32 value rounds to 15 digits above the largest double
        {"1.7487287304108128e305", None, "1.79069821994067E+308", true, true},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.size);
        const std::u16string text = U(c.size);
        EXPECT_EQ(A(Fat32SizeText(text, u'.')), c.fat32);
        EXPECT_EQ(A(NtfsSizeText(text, u'.')), c.ntfs);
        EXPECT_EQ(IsOverFat32Limit(text), c.over);
        EXPECT_EQ(CanCopy(text), c.canCopy);
        SizeTexts both;
        SizeTextsInto(text, u'.', both);
        EXPECT_EQ(both.fat32Status == SizeStatus::Ok ? std::optional(A(both.fat32.View())) : None,
                  c.fat32);
        EXPECT_EQ(both.ntfsStatus == SizeStatus::Ok ? std::optional(A(both.ntfs.View())) : None,
                  c.ntfs);
    }
}

// SizeTextsInto takes a whole-number shortcut for sizes up to 999999; around its edges it
// must give what the two texts give one by one.
TEST(SizeTexts, BothAtOnceMatchOneByOne) {
    for (const char* size : {"999999", "1000000", "999999.5", "0", "-0", "-1", "+5", "5e0", "0.5",
                             "16065", "1e6", "9007199254740993", "abc", ""}) {
        SCOPED_TRACE(size);
        const std::u16string text = U(size);
        for (char16_t sep : {u'.', u','}) {
            SizeTexts both;
            SizeTextsInto(text, sep, both);
            ShortText fat, ntfs;
            EXPECT_EQ(both.fat32Status, Fat32SizeTextInto(text, sep, fat));
            EXPECT_EQ(both.ntfsStatus, NtfsSizeTextInto(text, sep, ntfs));
            if (both.fat32Status == SizeStatus::Ok) {
                EXPECT_EQ(A(both.fat32.View()), A(fat.View()));
            }
            if (both.ntfsStatus == SizeStatus::Ok) {
                EXPECT_EQ(A(both.ntfs.View()), A(ntfs.View()));
            }
        }
    }
}

TEST(SizeTexts, FailuresSayWhy) {
    struct Case {
        const char* size;
        SizeStatus fat32, ntfs;
    } const cases[] = {
        {"5", SizeStatus::Ok, SizeStatus::Ok},
        {"", SizeStatus::NotANumber, SizeStatus::NotANumber},
        {"5x", SizeStatus::NotANumber, SizeStatus::NotANumber},
        {"1e309", SizeStatus::TooLarge, SizeStatus::TooLarge},
        {"1e306", SizeStatus::TooLarge, SizeStatus::TooLarge},
        {"1.75e305", SizeStatus::TooLarge, SizeStatus::Ok},
        {"1.7487287304108128e305", SizeStatus::TooLarge, SizeStatus::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        ShortText out;
        EXPECT_EQ(Fat32SizeTextInto(U(c.size), u'.', out), c.fat32);
        EXPECT_EQ(NtfsSizeTextInto(U(c.size), u'.', out), c.ntfs);
    }
}

// Every text the keypad can form, against exact integer arithmetic:
// FAT32 = 1028x - 4; NTFS: n = floor(x * 1024 * 2048 / 16065) + 1 cylinders,
// r = floor(n * 16065 / 2048) + 1.
TEST(SizeTexts, EveryDigitsOnlySizeMatchesExactArithmetic) {
    ShortText fat, ntfs;
    for (std::int64_t x = 0; x <= 999999; ++x) {
        const std::u16string text = U(std::to_string(x));
        const std::int64_t n = x * 2097152 / 16065 + 1;
        const std::string exactNtfs = std::to_string(n * 16065 / 2048 + 1);
        const std::string exactFat = std::to_string(1028 * x - 4);
        for (char16_t sep : {u'.', u','}) {
            ASSERT_EQ(Fat32SizeTextInto(text, sep, fat), SizeStatus::Ok) << x;
            ASSERT_EQ(NtfsSizeTextInto(text, sep, ntfs), SizeStatus::Ok) << x;
            ASSERT_EQ(A(fat.View()), exactFat) << x;
            ASSERT_EQ(A(ntfs.View()), exactNtfs) << x;
            SizeTexts both;
            SizeTextsInto(text, sep, both);
            ASSERT_EQ(A(both.fat32.View()), exactFat) << x;
            ASSERT_EQ(A(both.ntfs.View()), exactNtfs) << x;
        }
        ASSERT_LE(fat.Size(), 10u);
        ASSERT_NE(exactFat, exactNtfs) << x;
        ASSERT_EQ(IsOverFat32Limit(text), x > 32) << x;
    }
}

TEST(SizeTexts, CommaSeparator) {
    struct Case {
        const char* size;
        std::optional<std::string> fat32, ntfs;
    } const cases[] = {
        {"1,5", "1538", "1538"},
        {"1.5", None, None},  // the period is not this locale's separator
        {"0,001", "-2", "8"}, // -2,972 read back up to the comma
        {"1e15", "1", "1"},   // 1,028E+18 and 1,024E+18 read back up to the comma
        {"100000000000", "102799999999996", "102400000000003"},
        {"1000000000000", "1", "1"}, // 1,028E+15 and 1,024E+15
        {"5", "5136", "5123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(A(Fat32SizeText(U(c.size), u',')), c.fat32);
        EXPECT_EQ(A(NtfsSizeText(U(c.size), u',')), c.ntfs);
    }
    EXPECT_EQ(IsOverFat32Limit(U("32,5")), false); // read with "." only: 32
}

TEST(Formulas, StepsAndFailures) {
    EXPECT_EQ(Fat32Megabytes(0), -4);
    EXPECT_EQ(NtfsMegabytes(0), 8);
    EXPECT_EQ(Fat32Megabytes(-5), -5144);
    EXPECT_EQ(NtfsMegabytes(-5), -5105); // both truncations toward zero
    EXPECT_EQ(NtfsMegabytes(16065), 16450568);
    for (double bad : {Inf, -Inf, std::nan(""), DBL_MAX, -DBL_MAX}) {
        EXPECT_FALSE(Fat32Megabytes(bad)) << bad;
        EXPECT_FALSE(NtfsMegabytes(bad)) << bad;
    }
    EXPECT_EQ(CylinderMb, 16065.0 / 2048.0);
    EXPECT_EQ(Fat32Limit, 32.0);
}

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
        {"", u'.', None},
        {"   ", u'.', None},
        {".", u'.', None},
        {"-", u'.', None},
        {"1.2.3", u'.', None},
        {"1-2", u'.', None},
        {"--5", u'.', None},
        {"5 5", u'.', None},
        {"5a", u'.', None},
        {"1e", u'.', None},
        {"1e+", u'.', None},
        {"e5", u'.', None},
        {"1,5", u'.', None},
        {"1.5", u',', None},
        {"1,000.5", u'.', None},
        {"0x10", u'.', None},
        {"inf", u'.', None},
        {"nan", u'.', None},
        {"5\n", u'.', None},
        {"1e309", u'.', None},
        {"-1e309", u'.', None},
        {"1000000000000000000000000000000000000000e270", u'.', None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrictValue(U(c.text), c.sep), c.value);
    }
    EXPECT_FALSE(StrictValue(u"\uFF15", u'.')); // a full-width digit
    EXPECT_EQ(StrictValue(u"1\u066B5", u'\u066B'), 1.5);
    EXPECT_EQ(ParseStrict(u"1e309", u'.').status, StrictStatus::OutOfRange);
    EXPECT_EQ(ParseStrict(u"x", u'.').status, StrictStatus::NotANumber);
}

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
        {"1e309", Inf},
        {"-1e309", -Inf},
        {"1e-400", 0},
        {"12345678901234567890", 1.2345678901234567e19},
        {"1.79769313486232E+308", Inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LenientValue(U(c.text)), c.value);
    }
}

TEST(LenientValue, OverFat32Limit) {
    struct Case {
        const char* text;
        bool over;
    } const cases[] = {
        {"", false},    {"32", false},  {"33", true},    {"32.0000001", true}, {"40abc", true},
        {"abc", false}, {" 3 3", true}, {"1e309", true}, {"-1e309", false},    {"-40", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsOverFat32Limit(U(c.text)), c.over) << c.text;
}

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
        {Inf, u'.', "inf"},
        {-Inf, u'.', "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(A(std::u16string_view(NumberText(c.v, c.sep))), c.text) << c.v;
    EXPECT_EQ(A(std::u16string_view(NumberText(std::nan(""), u'.'))), "nan");
}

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
