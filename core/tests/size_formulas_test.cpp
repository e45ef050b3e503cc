// The FAT32 and NTFS formulas, from a size text to the result fields' texts.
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

// Overload for results that may be absent: no result stays empty, so it cannot be mistaken for an
// empty text.
std::optional<std::string> A(const std::optional<std::u16string>& text) {
    if (!text)
        return std::nullopt;
    // The explicit view selects the plain overload. A bare u16string converts equally well to a
    // view and to an optional, so the call would be ambiguous.
    return A(std::u16string_view(*text));
}

constexpr double kInf = std::numeric_limits<double>::infinity();
const std::nullopt_t kNone = std::nullopt;

// Field 0 text -> field 1, field 2, over the FAT32 limit, anything to copy.
struct SizeCase {
    const char* size;
    // kNone in this field or the next means that the formula gives no result.
    std::optional<std::string> fat32;
    std::optional<std::string> ntfs;
    // Comes from the lenient reading, so it can be true where both results are absent, as for
    // "40abc".
    bool over;
    bool canCopy;
};

// Some rows sit on edges. 16065 GB is exactly 2097152 cylinders, so an error just below that whole
// number would lose a cylinder. At 2 the NTFS size is the larger one, at 3 the FAT32 size is.
// 1.75e305 fits when multiplied by 1024 but not by 1028, so only FAT32 fails.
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
        {"", kNone, kNone, false, false},
        // pasted text
        {"-5", "-5144", "-5105", false, true},
        {"1.5", "1538", "1538", false, true},
        {"40abc", kNone, kNone, true, true},
        {"abc", kNone, kNone, false, true},
        {"12abc", kNone, kNone, false, true},
        {"   ", kNone, kNone, false, true},
        {" 7 ", "7192", "7170", false, true},
        {"0.001", "-2.972", "8", false, true},
        {"1e15", "1.028E+18", "1.024E+18", true, true},
        {"1e309", kNone, kNone, true, true},
        {"-1e309", kNone, kNone, false, true},
        {"1e306", kNone, kNone, true, true}, // x * 1024 overflows in both formulas
        {"1.75e305", kNone, "1.792E+308", true, true},
        // the FAT32 value rounds to 15 digits above the largest double
        {"1.7487287304108128e305", kNone, "1.79069821994067E+308", true, true},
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
        // The status decides whether there is a text to compare; a failed result is turned into
        // kNone, whatever the text holds.
        EXPECT_EQ(both.fat32Status == SizeStatus::Ok ? std::optional(A(both.fat32.View())) : kNone,
                  c.fat32);
        EXPECT_EQ(both.ntfsStatus == SizeStatus::Ok ? std::optional(A(both.ntfs.View())) : kNone,
                  c.ntfs);
    }
}

// SizeTextsInto takes a whole-number shortcut for sizes up to 999999; around its edges it
// must give what the two texts give one by one.
TEST(SizeTexts, BothAtOnceMatchOneByOne) {
    // 999999 is the last size on the shortcut; 1000000 and 999999.5 just miss it. "-0" takes it
    // too, since -0 >= 0 holds, while "-1" does not. "+5" and "5e0" reach it because the test is
    // on the value, not the spelling. 9007199254740993 is 2^53 + 1, which a double cannot hold
    // exactly.
    for (const char* size : {"999999", "1000000", "999999.5", "0", "-0", "-1", "+5", "5e0", "0.5",
                             "16065", "1e6", "9007199254740993", "abc", ""}) {
        SCOPED_TRACE(size);
        const std::u16string text = U(size);
        // With the comma, "0.5" and "999999.5" are no longer numbers, so the two ways must also
        // agree on failures.
        for (char16_t sep : {u'.', u','}) {
            SizeTexts both;
            SizeTextsInto(text, sep, both);
            ShortText fat, ntfs;
            EXPECT_EQ(both.fat32Status, Fat32SizeTextInto(text, sep, fat));
            EXPECT_EQ(both.ntfsStatus, NtfsSizeTextInto(text, sep, ntfs));
            // Texts are compared only after Ok, since the text is meaningful only then.
            if (both.fat32Status == SizeStatus::Ok) {
                EXPECT_EQ(A(both.fat32.View()), A(fat.View()));
            }
            if (both.ntfsStatus == SizeStatus::Ok) {
                EXPECT_EQ(A(both.ntfs.View()), A(ntfs.View()));
            }
        }
    }
}

// "1e309" already fails when read, while "1e306" is a valid double that overflows inside both
// formulas. Both report TooLarge. The last two rows need separate statuses, because only FAT32
// fails.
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
    // Reused for every size, so each call has to drop the previous text or the comparisons below
    // fail.
    ShortText fat, ntfs;
    for (std::int64_t x = 0; x <= 999999; ++x) {
        const std::u16string text = U(std::to_string(x));
        // Needs 64 bits: the product reaches about 2.1e12 at x = 999999.
        const std::int64_t n = x * 2097152 / 16065 + 1;
        const std::string exactNtfs = std::to_string(n * 16065 / 2048 + 1);
        const std::string exactFat = std::to_string(1028 * x - 4);
        for (char16_t sep : {u'.', u','}) {
            // The single calls go through the floating-point formulas, while SizeTextsInto below
            // takes its integer shortcut, so both routes are held to the same exact values. ASSERT
            // stops at the first mismatch instead of reporting up to a million.
            ASSERT_EQ(Fat32SizeTextInto(text, sep, fat), SizeStatus::Ok) << x;
            ASSERT_EQ(NtfsSizeTextInto(text, sep, ntfs), SizeStatus::Ok) << x;
            ASSERT_EQ(A(fat.View()), exactFat) << x;
            ASSERT_EQ(A(ntfs.View()), exactNtfs) << x;
            SizeTexts both;
            SizeTextsInto(text, sep, both);
            ASSERT_EQ(A(both.fat32.View()), exactFat) << x;
            ASSERT_EQ(A(both.ntfs.View()), exactNtfs) << x;
        }
        // Ten characters is also the MaxLength of the result fields; the largest size gives
        // 1027998968, which just fits.
        ASSERT_LE(fat.Size(), 10u);
        // Holds for whole sizes only: 1.5 gives 1538 for both.
        ASSERT_NE(exactFat, exactNtfs) << x;
        ASSERT_EQ(IsOverFat32Limit(text), x > 32) << x;
    }
}

// Whole results below 10^15 contain no separator and survive the reading back, as 102799999999996
// does. From 10^15 on the exponent form brings in a comma, and only the digit before it is left.
TEST(SizeTexts, CommaSeparator) {
    struct Case {
        const char* size;
        std::optional<std::string> fat32, ntfs;
    } const cases[] = {
        {"1,5", "1538", "1538"},
        {"1.5", kNone, kNone}, // the period is not this locale's separator
        {"0,001", "-2", "8"},  // -2,972 read back up to the comma
        {"1e15", "1", "1"},    // 1,028E+18 and 1,024E+18 read back up to the comma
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
    // The infinities and nan are bad from the start; DBL_MAX is finite, but the first
    // multiplication in either formula overflows.
    for (double bad : {kInf, -kInf, std::nan(""), DBL_MAX, -DBL_MAX}) {
        // Tests that the optional is empty, not that its value is zero.
        EXPECT_FALSE(Fat32Megabytes(bad)) << bad;
        EXPECT_FALSE(NtfsMegabytes(bad)) << bad;
    }
    // Exact equality is right here: 2048 is a power of two, so the quotient has an exact double.
    EXPECT_EQ(CylinderMb, 16065.0 / 2048.0);
    EXPECT_EQ(Fat32Limit, 32.0);
}

// The limit itself is not over, but 32.0000001 is. " 3 3" reads as 33, and "1e309" reads as
// infinity, which is above the limit even though the strict reading refuses it.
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

} // namespace
} // namespace drevalo
