// A number's text as the fields show it (number_text.h).
#include "core/number_text.h"

#include "core/number_readers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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

    char buf[40];

    // 15 significant digits, correctly rounded: "-d.dddddddddddddde+XX".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[15];
    int count = 0;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            digits[count++] = *p;
    ++p; // 'e'
    int exponent = 0;
    if (*p == '+')
        ++p; // from_chars takes a leading '-', not '+'
    std::from_chars(p, r.ptr, exponent);
    while (count > 1 && digits[count - 1] == '0')
        --count;

    if (negative)
        out.Push(u'-');
    if (exponent >= 15 || exponent < -4) {
        out.Push(static_cast<char16_t>(digits[0]));
        if (count > 1) {
            out.Push(sep);
            for (int k = 1; k < count; ++k)
                out.Push(static_cast<char16_t>(digits[k]));
        }
        out.Push(u'E');
        out.Push(exponent < 0 ? u'-' : u'+');
        const int e = exponent < 0 ? -exponent : exponent;
        if (e < 10)
            out.Push(u'0');
        char ebuf[8];
        const auto er = std::to_chars(ebuf, ebuf + sizeof ebuf, e);
        for (const char* q = ebuf; q != er.ptr; ++q)
            out.Push(static_cast<char16_t>(*q));
    } else if (exponent >= 0) {
        for (int k = 0; k <= exponent; ++k)
            out.Push(k < count ? static_cast<char16_t>(digits[k]) : u'0');
        if (count > exponent + 1) {
            out.Push(sep);
            for (int k = exponent + 1; k < count; ++k)
                out.Push(static_cast<char16_t>(digits[k]));
        }
    } else {
        out.Push(u'0');
        out.Push(sep);
        for (int k = -1; k > exponent; --k)
            out.Push(u'0');
        for (int k = 0; k < count; ++k)
            out.Push(static_cast<char16_t>(digits[k]));
    }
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

std::u16string DisplayText(double v, char16_t sep) {
    ShortText t;
    DisplayTextInto(v, sep, t);
    return std::u16string(t.View());
}

} // namespace drevalo
