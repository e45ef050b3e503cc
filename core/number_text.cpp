// A number's text as the fields show it (number_text.h).
#include "core/number_text.h"

#include "core/number_readers.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace drevalo {
namespace {

// Integers below this have at most 15 digits, so they are exact doubles and
// rounding them to 15 significant digits changes nothing.
constexpr double kPlainIntegerBound = 1e15;

// Between these bounds the read-back of a number's text changes nothing, so DisplayTextInto
// with "." need not do it. NumberText(v) is d, the decimal of 15 significant digits nearest v,
// on a grid of spacing s = 10^(E-14) for 10^E <= |d| < 10^(E+1). The bounds keep d normal and
// below the largest double, so the lenient reader returns b, the double nearest d, and
// |b - d| <= 2^-53 |d| < 2^-53 10^(E+1) < s/9. Every other decimal of 15 digits lies at least s
// from d (below d = 10^E, s/10, and there |b - d| <= 2^-53 10^E < s/90), so b rounded to 15
// digits is d again, without a tie, and its text is v's. This is the guarantee behind
// DBL_DIG = 15; core.DisplayText.ShortcutMatchesTheReadBack holds the two paths together.
constexpr double kRoundTripMin = 1e-307;
constexpr double kRoundTripMax = 1e308;

__extension__ typedef unsigned __int128 Wide; // GCC's and Clang's, for one exact product

// 10^0 to 10^18; and 10^-4 to 10^14 as doubles, the ones below 1 inexact.
constexpr auto kPowersOfTen = [] {
    std::array<std::uint64_t, 19> powers{1};
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();
constexpr double kNearPowersOfTen[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,  1e4, 1e5,
                                       1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14};

// The 15 significant digits of a, correctly rounded (a tie to the even one), and the decimal
// exponent of the first, for 10^-4 <= a < 10^15, where every fraction a field shows lies; no
// answer elsewhere. As std::to_chars does it, but by one exact product: a = m / 2^k with m below
// 2^53 and 3 <= k <= 66, so a 10^(14-E) = m 10^(14-E) / 2^k needs at most 113 bits.
// core.NumberText.MatchesTheCLibrary holds it to printf.
bool ExactDigits(double a, char digits[15], int& exponent) {
    if (!(a >= kNearPowersOfTen[0] && a < kPlainIntegerBound))
        return false;
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int k = 1075 - static_cast<int>(bits >> 52);
    const Wide half = Wide{1} << (k - 1);
    int e = 14;
    while (e > -4 && a < kNearPowersOfTen[e + 4])
        --e;
    // The guess came from inexact powers below 1; the whole part of a 10^(14-e) says exactly.
    std::uint64_t q = 0;
    Wide rest = 0;
    for (;;) {
        const Wide scaled = Wide{m} * kPowersOfTen[14 - e];
        q = static_cast<std::uint64_t>(scaled >> k);
        rest = scaled - (Wide{q} << k);
        if (q < kPowersOfTen[14] && e > -4)
            --e;
        else if (q >= kPowersOfTen[15])
            ++e;
        else
            break;
    }
    if (q < kPowersOfTen[14])
        return false; // below 10^-4 after all
    if (rest > half || (rest == half && (q & 1) != 0))
        ++q;
    if (q == kPowersOfTen[15]) { // 9.99...95 and up: the next power of ten
        q = kPowersOfTen[14];
        ++e;
    }
    for (int i = 14; i >= 0; --i, q /= 10)
        digits[i] = static_cast<char>('0' + q % 10);
    exponent = e;
    return true;
}

} // namespace

void NumberTextInto(double v, char16_t sep, ShortText& out) {
    out.Clear();
    if (std::isnan(v)) {
        out.Append(u"nan");
        return;
    }
    if (std::isinf(v)) {
        out.Append(v < 0 ? u"-inf" : u"inf");
        return;
    }
    if (v == 0.0) {
        out.Push(u'0');
        return;
    }

    if (std::fabs(v) < kPlainIntegerBound && v == std::trunc(v)) {
        out.AppendInteger(static_cast<std::int64_t>(v));
        return;
    }

    const bool negative = v < 0;
    char digits[15];
    int exponent = 0;
    if (!ExactDigits(std::fabs(v), digits, exponent)) {
        // 15 significant digits, correctly rounded: "-d.dddddddddddddde+XX".
        char buf[40];
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
        const char* p = buf + (negative ? 1 : 0);
        digits[0] = *p;
        std::memcpy(digits + 1, p + 2, 14); // after the point
        p += 17;                            // "d.dddddddddddddde"
        const bool exponentNegative = *p++ == '-';
        for (; p != r.ptr; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (exponentNegative)
            exponent = -exponent;
    }
    int count = 15;
    while (count > 1 && digits[count - 1] == '0')
        --count;

    // Built here and appended once: a store to the text itself would reload its size.
    char16_t text[ShortText::kCapacity];
    int n = 0;
    const auto digitsFrom = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            text[n++] = static_cast<char16_t>(digits[k]);
    };
    if (negative)
        text[n++] = u'-';
    if (exponent >= 15 || exponent < -4) {
        text[n++] = static_cast<char16_t>(digits[0]);
        if (count > 1) {
            text[n++] = sep;
            digitsFrom(1, count);
        }
        text[n++] = u'E';
        text[n++] = exponent < 0 ? u'-' : u'+';
        const int e = exponent < 0 ? -exponent : exponent; // 1 to 3 digits, at least 2 shown
        if (e >= 100)
            text[n++] = static_cast<char16_t>(u'0' + e / 100);
        text[n++] = static_cast<char16_t>(u'0' + e / 10 % 10);
        text[n++] = static_cast<char16_t>(u'0' + e % 10);
    } else if (exponent >= 0) {
        digitsFrom(0, std::min(count, exponent + 1));
        for (int k = count; k <= exponent; ++k)
            text[n++] = u'0';
        if (count > exponent + 1) {
            text[n++] = sep;
            digitsFrom(exponent + 1, count);
        }
    } else {
        text[n++] = u'0';
        text[n++] = sep;
        for (int k = -1; k > exponent; --k)
            text[n++] = u'0';
        digitsFrom(0, count);
    }
    out.Append({text, static_cast<std::size_t>(n)});
}

std::u16string NumberText(double v, char16_t sep) {
    ShortText t;
    NumberTextInto(v, sep, t);
    return std::u16string(t.View());
}

bool DisplayTextInto(double v, char16_t sep, ShortText& out) {
    if (std::fabs(v) < kPlainIntegerBound && v == std::trunc(v)) {
        // Plain integer text, which the lenient read-back returns exactly.
        out.Clear();
        out.AppendInteger(static_cast<std::int64_t>(v)); // -0 gives "0" as well
        return true;
    }
    if (sep == u'.' && std::fabs(v) >= kRoundTripMin && std::fabs(v) <= kRoundTripMax) {
        // The read-back gives the text back unchanged (above); "." is the one separator the
        // lenient reader takes.
        NumberTextInto(v, sep, out);
        return true;
    }
    ShortText first;
    NumberTextInto(v, sep, first);
    const double back = LenientValue(first.View());
    NumberTextInto(back, sep, out);
    return std::isfinite(back);
}

// The flag is dropped here, so a caller sees that overflow only as the text "inf" or "-inf".
std::u16string DisplayText(double v, char16_t sep) {
    ShortText t;
    DisplayTextInto(v, sep, t);
    return std::u16string(t.View());
}

} // namespace drevalo
