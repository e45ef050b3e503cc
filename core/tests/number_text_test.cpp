// Reading numbers (strict and lenient) and writing them as the fields show them.
#include "core/number_readers.h"
#include "core/number_text.h"
#include "core/size_formulas.h"
#include "core/tests/ascii_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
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

// The double std::from_chars reads from a text with '.' in place of the separator.
double FromChars(std::u16string_view text, char16_t sep) {
    std::string ascii;
    for (char16_t c : text)
        ascii += c == sep ? '.' : static_cast<char>(c);
    double v = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    return v;
}

// Digits with one separator, at most 15 digits, are read by a division of their own; it must
// give the very double std::from_chars gives. Every such text of up to six digits, then long
// ones at random, with a sign and other separators.
TEST(StrictValue, FractionsReadAsFromChars) {
    std::u16string text;
    for (int digits = 1; digits <= 6; ++digits) {
        int limit = 1;
        for (int d = 0; d < digits; ++d)
            limit *= 10;
        for (int n = 0; n < limit; ++n) {
            std::u16string number(static_cast<std::size_t>(digits), u'0');
            for (int d = digits - 1, rest = n; d >= 0; --d, rest /= 10)
                number[static_cast<std::size_t>(d)] = static_cast<char16_t>(u'0' + rest % 10);
            for (int at = 0; at <= digits; ++at) {
                text = number;
                text.insert(static_cast<std::size_t>(at), 1, u'.');
                const StrictResult r = ParseStrict(text, u'.');
                ASSERT_EQ(r.status, StrictStatus::Number) << A(text);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(r.value),
                          std::bit_cast<std::uint64_t>(FromChars(text, u'.')))
                    << A(text);
            }
        }
    }
    std::mt19937_64 random(31);
    for (int i = 0; i < 2'000'000; ++i) {
        const char16_t sep = i % 3 == 0 ? u',' : u'.';
        const auto digits = std::uniform_int_distribution<std::size_t>(1, 15)(random);
        text.clear();
        if (i % 5 == 0)
            text.push_back(i % 2 ? u'-' : u'+');
        const std::size_t signs = text.size();
        for (std::size_t d = 0; d < digits; ++d)
            text.push_back(static_cast<char16_t>(u'0' + random() % 10));
        text.insert(signs + std::uniform_int_distribution<std::size_t>(0, digits)(random), 1, sep);
        const StrictResult r = ParseStrict(text, sep);
        ASSERT_EQ(r.status, StrictStatus::Number) << A(text);
        const double expected = FromChars(text[0] == u'+' ? text.substr(1) : text, sep);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(r.value), std::bit_cast<std::uint64_t>(expected))
            << A(text);
    }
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

// With '.', a number's text is what the C library's "%.15G" writes, and the C library works it
// out on its own. Any bit pattern, any double from 10^-4 to 10^15 (where the digits are
// computed without the standard library's converter), the ties there, the powers of ten, and
// the results of every size from 0.000 to 999.999.
TEST(NumberText, MatchesTheCLibrary) {
    char expected[40];
    const auto check = [&](double v) {
        if (v == 0 || !std::isfinite(v))
            return true; // "0", "inf", "nan": the table above
        std::snprintf(expected, sizeof expected, "%.15G", v);
        const std::string text = A(NumberText(v, u'.'));
        if (text != expected) {
            ADD_FAILURE() << std::hexfloat << v << ": " << text << " against " << expected;
            return false;
        }
        return true;
    };
    std::mt19937_64 random(15);
    for (int i = 0; i < 500'000; ++i)
        ASSERT_TRUE(check(std::bit_cast<double>(random())));
    // Every exponent from 2^-14 to 2^50, with any significand.
    for (int i = 0; i < 1'000'000; ++i) {
        const std::uint64_t exponent = 1009 + random() % 64;
        ASSERT_TRUE(check(
            std::bit_cast<double>((random() & ~(std::uint64_t{0x7FF} << 52)) | (exponent << 52))));
    }
    // (2n + 1) / 2^j with 16 significant digits ends in 5: a tie at 15.
    for (int j = 1; j <= 15; ++j) {
        const double low = std::pow(10.0, 15 - j) * std::ldexp(1.0, j);
        for (int i = 0; i < 20'000; ++i) {
            const auto n = std::uniform_int_distribution<std::uint64_t>(
                static_cast<std::uint64_t>(low / 2),
                static_cast<std::uint64_t>(low * 5) - 1)(random);
            ASSERT_TRUE(check(std::ldexp(static_cast<double>(2 * n + 1), -j))) << j;
        }
    }
    for (int e = -6; e <= 16; ++e) {
        double v = std::pow(10.0, e);
        for (int step = 0; step < 64; ++step, v = std::nextafter(v, 0.0))
            ASSERT_TRUE(check(v) && check(-v));
    }
    ASSERT_TRUE(check(999999999999999.5) && check(0.00009999999999999995));
    for (int thousandths = 0; thousandths <= 999'999; ++thousandths) {
        const double x = thousandths / 1000.0;
        ASSERT_TRUE(check(*Fat32Megabytes(x)) && check(*NtfsMegabytes(x))) << x;
    }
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

// With '.' DisplayText leaves out the read-back where it cannot change the text. Over every
// kind of double that shortcut takes: any bit pattern, decimals of 15 digits and their
// neighbours, the powers of ten where the digits' grid changes, the shortcut's bounds, and the
// results of every size from 0.000 to 999.999. Each must give what the read-back gives.
TEST(DisplayText, ShortcutMatchesTheReadBack) {
    ShortText shown;
    const auto check = [&](double v) {
        const std::u16string first = NumberText(v, u'.');
        const double back = LenientValue(first);
        const std::u16string literal = NumberText(back, u'.');
        const bool ok = DisplayTextInto(v, u'.', shown);
        if (ok != std::isfinite(back) || shown.View() != literal) {
            ADD_FAILURE() << std::hexfloat << v << ": " << A(shown.View()) << " against "
                          << A(literal);
            return false;
        }
        return true;
    };
    const auto around = [&](double v, int steps) {
        for (double up = v, down = v; steps-- > 0;
             up = std::nextafter(up, kInf), down = std::nextafter(down, -kInf))
            if (!check(up) || !check(down) || !check(-up))
                return false;
        return true;
    };

    std::mt19937_64 random(15);
    for (int i = 0; i < 1'000'000; ++i)
        ASSERT_TRUE(check(std::bit_cast<double>(random())));
    char buf[40];
    for (int i = 0; i < 300'000; ++i) {
        const auto mantissa = std::uniform_int_distribution<std::int64_t>(
            100'000'000'000'000, 999'999'999'999'999)(random);
        const int exponent = std::uniform_int_distribution(-321, 308)(random);
        const auto end = std::to_chars(buf, buf + sizeof buf, mantissa).ptr;
        *std::to_chars(end, buf + sizeof buf - 1, exponent - 14).ptr = 0;
        double v = 0;
        std::from_chars(buf, buf + sizeof buf, v);
        ASSERT_TRUE(around(v, 2)) << buf;
    }
    for (int e = -324; e <= 308; ++e) {
        std::snprintf(buf, sizeof buf, "1e%d", e);
        ASSERT_TRUE(around(std::strtod(buf, nullptr), 4)) << buf;
    }
    for (double bound : {1e-307, 1e308, DBL_MIN, DBL_MAX, 1e15, 0.0001})
        ASSERT_TRUE(around(bound, 64)) << bound;

    for (int thousandths = 0; thousandths <= 999'999; ++thousandths) {
        const double x = thousandths / 1000.0;
        ASSERT_TRUE(check(*Fat32Megabytes(x))) << x;
        ASSERT_TRUE(check(*NtfsMegabytes(x))) << x;
    }
}

} // namespace
} // namespace drevalo
