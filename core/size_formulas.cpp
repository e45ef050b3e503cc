#include "core/size_formulas.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace drevalo {
namespace {

constexpr double MegabytesPerGigabyte = 1024.0;
constexpr double Fat32Step = 4.0;
constexpr double One = 1.0;
// Integers below this have at most 15 digits, so they are exact doubles and
// rounding them to 15 significant digits changes nothing.
constexpr double PlainIntegerBound = 1e15;
constexpr int MaxFastDigits = 15;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsStrictBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool IsLenientBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The ASCII form of a number for std::from_chars: on the stack for anything a
// field can hold, on the heap only for long pasted or scripted text.
class NumberChars {
public:
    explicit NumberChars(std::size_t maxSize) {
        if (maxSize > sizeof(local_)) {
            heap_.resize(maxSize);
            data_ = heap_.data();
        }
    }
    void Push(char c) { data_[size_++] = c; }
    const char* begin() const { return data_; }
    const char* end() const { return data_ + size_; }

private:
    char local_[64];
    std::string heap_;
    char* data_ = local_;
    std::size_t size_ = 0;
};

// Decimal magnitude of a parsed number, used only to tell overflow from underflow
// when from_chars reports the value out of range. Saturates far beyond both limits.
struct Magnitude {
    long digitsBeforePoint = 0; // significant integer digits
    long zerosAfterPoint = 0;   // leading fraction zeros while the integer part is zero
    bool seenNonZero = false;
    bool inFraction = false;
    long exponent = 0;
    bool exponentNegative = false;

    void Digit(char16_t c) {
        if (!inFraction) {
            if (c != u'0' || seenNonZero) {
                seenNonZero = true;
                if (digitsBeforePoint < 1000000)
                    ++digitsBeforePoint;
            }
        } else if (!seenNonZero) {
            if (c == u'0') {
                if (zerosAfterPoint < 1000000)
                    ++zerosAfterPoint;
            } else {
                seenNonZero = true;
            }
        }
    }
    void ExponentDigit(char16_t c) {
        if (exponent < 100000000)
            exponent = exponent * 10 + (c - u'0');
    }
    bool Overflows() const {
        const long e = exponentNegative ? -exponent : exponent;
        const long m = digitsBeforePoint > 0 ? digitsBeforePoint : -zerosAfterPoint;
        return m + e > 0;
    }
};

} // namespace

void ShortText::AppendInteger(std::int64_t value) {
    // Two digits per step from a table: this runs twice for every recalculated size.
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                                    "31323334353637383940414243444546474849505152535455565758596061"
                                    "62636465666768697071727374757677787980818283848586878889909192"
                                    "93949596979899";
    char16_t digits[20];
    int at = 20;
    std::uint64_t m =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    while (m >= 100) {
        const unsigned pair = static_cast<unsigned>(m % 100) * 2;
        m /= 100;
        digits[--at] = static_cast<char16_t>(Pairs[pair + 1]);
        digits[--at] = static_cast<char16_t>(Pairs[pair]);
    }
    if (m >= 10) {
        digits[--at] = static_cast<char16_t>(Pairs[m * 2 + 1]);
        digits[--at] = static_cast<char16_t>(Pairs[m * 2]);
    } else {
        digits[--at] = static_cast<char16_t>(u'0' + m);
    }
    // A local count: size_ is a byte type, which every store into data_ could alias.
    std::size_t size = size_;
    if (value < 0 && size < Capacity)
        data_[size++] = u'-';
    while (at < 20 && size < Capacity)
        data_[size++] = digits[at++];
    size_ = static_cast<std::uint8_t>(size);
}

void ShortText::Append(std::u16string_view s) {
    for (char16_t c : s) {
        if (size_ == Capacity)
            return;
        data_[size_++] = c;
    }
}

StrictResult ParseStrict(std::u16string_view text, char16_t sep) {
    const StrictResult notANumber{StrictStatus::NotANumber, 0.0};
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsStrictBlank(text[i]))
        ++i;
    std::size_t end = n;
    while (end > i && IsStrictBlank(text[end - 1]))
        --end;
    if (i == end)
        return notANumber;

    bool negative = false;
    if (text[i] == u'+' || text[i] == u'-') {
        negative = text[i] == u'-';
        ++i;
    }

    // Fast path: plain digits that fit 15 places convert exactly by integer arithmetic.
    if (end - i <= static_cast<std::size_t>(MaxFastDigits) && i < end) {
        std::uint64_t value = 0;
        std::size_t j = i;
        while (j < end && IsDigit(text[j]))
            value = value * 10 + (text[j++] - u'0');
        if (j == end) {
            const double d = static_cast<double>(value);
            return {StrictStatus::Number, negative ? -d : d};
        }
    }

    NumberChars chars(end - i + 1);
    Magnitude magnitude;
    if (negative)
        chars.Push('-');
    std::size_t digits = 0;
    bool seenSeparator = false;
    for (; i < end; ++i) {
        const char16_t c = text[i];
        if (IsDigit(c)) {
            chars.Push(static_cast<char>(c));
            magnitude.Digit(c);
            ++digits;
        } else if (c == sep && !seenSeparator) {
            chars.Push('.');
            seenSeparator = true;
            magnitude.inFraction = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return notANumber;
    if (i < end) {
        if (text[i] != u'e' && text[i] != u'E')
            return notANumber;
        chars.Push('e');
        ++i;
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            magnitude.exponentNegative = text[i] == u'-';
            chars.Push(static_cast<char>(text[i]));
            ++i;
        }
        const std::size_t exponentStart = i;
        for (; i < end && IsDigit(text[i]); ++i) {
            chars.Push(static_cast<char>(text[i]));
            magnitude.ExponentDigit(text[i]);
        }
        if (i == exponentStart || i != end)
            return notANumber;
    }

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(chars.begin(), chars.end(), value);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude.Overflows())
            return {StrictStatus::OutOfRange, 0.0};
        return {StrictStatus::Number, negative ? -0.0 : 0.0}; // the nearest double is zero
    }
    if (ec != std::errc() || ptr != chars.end())
        return notANumber;
    return {StrictStatus::Number, value};
}

std::optional<double> StrictValue(std::u16string_view text, char16_t sep) {
    const StrictResult r = ParseStrict(text, sep);
    if (r.status != StrictStatus::Number)
        return std::nullopt;
    return r.value;
}

double LenientValue(std::u16string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < n && IsLenientBlank(text[i]))
            ++i;
    };

    skipBlanks();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    // Fast path: nothing but digits, at most 15 of them.
    if (n - i <= static_cast<std::size_t>(MaxFastDigits) && i < n) {
        std::uint64_t value = 0;
        std::size_t j = i;
        while (j < n && IsDigit(text[j]))
            value = value * 10 + (text[j++] - u'0');
        if (j == n) {
            const double d = static_cast<double>(value);
            return negative ? -d : d;
        }
    }

    NumberChars chars(n - i + 1);
    Magnitude magnitude;
    if (negative)
        chars.Push('-');
    std::size_t digits = 0;
    bool seenPeriod = false;
    for (skipBlanks(); i < n; ++i, skipBlanks()) {
        const char16_t c = text[i];
        if (IsDigit(c)) {
            chars.Push(static_cast<char>(c));
            magnitude.Digit(c);
            ++digits;
        } else if (c == u'.' && !seenPeriod) {
            chars.Push('.');
            seenPeriod = true;
            magnitude.inFraction = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0.0;

    // An exponent counts only when at least one digit follows its mark and sign.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        std::size_t j = i + 1;
        auto skip = [&] {
            while (j < n && IsLenientBlank(text[j]))
                ++j;
        };
        skip();
        bool exponentNegative = false;
        bool hasSign = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponentNegative = text[j] == u'-';
            hasSign = true;
            ++j;
            skip();
        }
        if (j < n && IsDigit(text[j])) {
            chars.Push('e');
            if (hasSign)
                chars.Push(exponentNegative ? '-' : '+');
            magnitude.exponentNegative = exponentNegative;
            for (; j < n && IsDigit(text[j]); ++j, skip()) {
                chars.Push(static_cast<char>(text[j]));
                magnitude.ExponentDigit(text[j]);
            }
        }
    }

    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(chars.begin(), chars.end(), value);
    if (ec == std::errc::result_out_of_range) {
        const double limit = magnitude.Overflows() ? std::numeric_limits<double>::infinity() : 0.0;
        return negative ? -limit : limit;
    }
    (void)ptr;
    return value;
}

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

    if (std::fabs(v) < PlainIntegerBound && v == std::trunc(v)) {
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

namespace {

// DisplayText, telling whether the text read back stayed in the double range:
// rounding to 15 digits can lift a number just below the largest double above it.
bool DisplayChecked(double v, char16_t sep, ShortText& out) {
    if (std::fabs(v) < PlainIntegerBound && v == std::trunc(v)) {
        // Plain integer text, which the lenient read-back returns exactly.
        out.Clear();
        out.AppendInteger(static_cast<std::int64_t>(v)); // -0 gives "0" as well
        return true;
    }
    ShortText first;
    NumberTextInto(v, sep, first);
    const double back = LenientValue(first.View());
    NumberTextInto(back, sep, out);
    return std::isfinite(back);
}

} // namespace

void DisplayTextInto(double v, char16_t sep, ShortText& out) {
    (void)DisplayChecked(v, sep, out);
}

std::u16string DisplayText(double v, char16_t sep) {
    ShortText t;
    DisplayTextInto(v, sep, t);
    return std::u16string(t.View());
}

std::optional<double> Fat32Megabytes(double x) {
    double t = x - One;
    t = t * Fat32Step;
    if (!std::isfinite(t))
        return std::nullopt;
    double r = x * MegabytesPerGigabyte;
    r = r + t;
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

std::optional<double> NtfsMegabytes(double x) {
    double q = x * MegabytesPerGigabyte;
    q = q / CylinderMb;
    q = q + One;
    if (!std::isfinite(q))
        return std::nullopt; // inf and nan both propagate to here
    const double n = std::trunc(q);
    double v = n * CylinderMb;
    v = v + One;
    if (!std::isfinite(v))
        return std::nullopt;
    return std::trunc(v);
}

namespace {

SizeStatus FromStrict(StrictStatus s) {
    return s == StrictStatus::NotANumber ? SizeStatus::NotANumber : SizeStatus::TooLarge;
}

SizeStatus ResultInto(std::optional<double> (*formula)(double), double x, char16_t sep,
                      ShortText& out) {
    const std::optional<double> r = formula(x);
    if (!r)
        return SizeStatus::TooLarge;
    if (!DisplayChecked(*r, sep, out)) {
        out.Clear();
        return SizeStatus::TooLarge;
    }
    return SizeStatus::Ok;
}

SizeStatus SizeTextInto(std::optional<double> (*formula)(double), std::u16string_view text,
                        char16_t sep, ShortText& out) {
    out.Clear();
    const StrictResult x = ParseStrict(text, sep);
    if (x.status != StrictStatus::Number)
        return FromStrict(x.status);
    return ResultInto(formula, x.value, sep, out);
}

std::optional<std::u16string> ToOptional(SizeStatus status, const ShortText& t) {
    if (status != SizeStatus::Ok)
        return std::nullopt;
    return std::u16string(t.View());
}

} // namespace

SizeStatus Fat32SizeTextInto(std::u16string_view text, char16_t sep, ShortText& out) {
    return SizeTextInto(&Fat32Megabytes, text, sep, out);
}

SizeStatus NtfsSizeTextInto(std::u16string_view text, char16_t sep, ShortText& out) {
    return SizeTextInto(&NtfsMegabytes, text, sep, out);
}

void SizeTextsInto(std::u16string_view text, char16_t sep, SizeTexts& out) {
    out.fat32.Clear();
    out.ntfs.Clear();
    const StrictResult x = ParseStrict(text, sep);
    if (x.status != StrictStatus::Number) {
        out.fat32Status = out.ntfsStatus = FromStrict(x.status);
        return;
    }
    // A whole size from 0 to 999999 (every text of up to six digits): each double step is
    // exact there, so whole-number arithmetic gives the same two results, without the long
    // chain of dependent floating-point steps. This is most of drevalo-calc's time.
    if (x.value >= 0 && x.value <= 999999 && x.value == std::trunc(x.value)) {
        const auto gb = static_cast<std::int64_t>(x.value);
        out.fat32.AppendInteger(gb * 1028 - 4);
        const std::int64_t cylinders = gb * 2097152 / 16065 + 1; // whole cylinders, plus one
        out.ntfs.AppendInteger(cylinders * 16065 / 2048 + 1);
        out.fat32Status = out.ntfsStatus = SizeStatus::Ok;
        return;
    }
    out.fat32Status = ResultInto(&Fat32Megabytes, x.value, sep, out.fat32);
    out.ntfsStatus = ResultInto(&NtfsMegabytes, x.value, sep, out.ntfs);
}

std::optional<std::u16string> Fat32SizeText(std::u16string_view text, char16_t sep) {
    ShortText t;
    return ToOptional(Fat32SizeTextInto(text, sep, t), t);
}

std::optional<std::u16string> NtfsSizeText(std::u16string_view text, char16_t sep) {
    ShortText t;
    return ToOptional(NtfsSizeTextInto(text, sep, t), t);
}

bool IsOverFat32Limit(std::u16string_view text) {
    return LenientValue(text) > Fat32Limit;
}

bool CanCopy(std::u16string_view text) {
    return !text.empty();
}

} // namespace drevalo
