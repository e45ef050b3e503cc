// The strict and the lenient reader of a number in a text (number_readers.h).
#include "core/number_readers.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace drevalo {
namespace {

constexpr int kMaxFastDigits = 15;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
bool IsStrictBlank(char16_t c) {
    return c == u' ' || c == u'\t';
}
bool IsLenientBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The fast path of both readers: a text of 1 to 15 digits and nothing else converts exactly
// by integer arithmetic. No value for any other text.
std::optional<double> PlainDigitsValue(std::u16string_view digits) {
    if (digits.empty() || digits.size() > static_cast<std::size_t>(kMaxFastDigits))
        return std::nullopt;
    std::uint64_t value = 0;
    for (char16_t c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return static_cast<double>(value);
}

// Powers of ten up to 10^15: each an exact double.
constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The strict reader's fast path for a fraction: digits with one separator among them, at most
// 15 digits in all, and nothing else. They make a whole number N below 10^15 and a count k of
// digits after the separator; N and 10^k are exact doubles, so the one correctly rounded
// division N / 10^k is the double nearest the text's value, the one std::from_chars gives.
// No value for any other text.
std::optional<double> PlainFractionValue(std::u16string_view text, char16_t sep) {
    if (text.size() < 2 || text.size() > static_cast<std::size_t>(kMaxFastDigits) + 1)
        return std::nullopt;
    std::uint64_t value = 0;
    std::size_t separatorAt = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsDigit(c))
            value = value * 10 + (c - u'0');
        else if (c == sep && separatorAt == text.size())
            separatorAt = i;
        else
            return std::nullopt;
    }
    if (separatorAt == text.size())
        return std::nullopt;
    return static_cast<double>(value) / kPowersOfTen[text.size() - 1 - separatorAt];
}

// The ASCII form of a number for std::from_chars: on the stack for anything a
// field can hold, on the heap only for long pasted or scripted text. The heap room is
// not filled in advance, so a long text that fails early costs no memory for it.
class NumberChars {
public:
    explicit NumberChars(std::size_t maxSize) {
        if (maxSize > sizeof(local_)) {
            heap_ = std::make_unique_for_overwrite<char[]>(maxSize);
            data_ = heap_.get();
        }
    }
    void Push(char c) { data_[size_++] = c; }
    const char* begin() const { return data_; }
    const char* end() const { return data_ + size_; }

private:
    char local_[64];
    std::unique_ptr<char[]> heap_;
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

    if (const std::optional<double> plain = PlainDigitsValue({text.data() + i, end - i}))
        return {StrictStatus::Number, negative ? -*plain : *plain};
    if (const std::optional<double> plain = PlainFractionValue({text.data() + i, end - i}, sep))
        return {StrictStatus::Number, negative ? -*plain : *plain};

    NumberChars chars(end - i + 1);
    Magnitude magnitude;
    if (negative)
        chars.Push('-');
    std::size_t digits = 0;
    bool seenSeparator = false;
    // Leading zeros of the whole part change nothing; one stands for them all, so a long
    // run of them (a script's padding) is not copied.
    bool leadingZeros = false;
    bool wholeDigits = false;
    const auto standForLeadingZeros = [&] {
        if (leadingZeros && !wholeDigits) {
            chars.Push('0');
            wholeDigits = true;
        }
    };
    for (; i < end; ++i) {
        const char16_t c = text[i];
        if (IsDigit(c)) {
            magnitude.Digit(c);
            ++digits;
            if (c == u'0' && !seenSeparator && !wholeDigits) {
                leadingZeros = true;
                continue;
            }
            wholeDigits = wholeDigits || !seenSeparator;
            chars.Push(static_cast<char>(c));
        } else if (c == sep && !seenSeparator) {
            standForLeadingZeros();
            chars.Push('.');
            seenSeparator = true;
            magnitude.inFraction = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return notANumber;
    standForLeadingZeros();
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

    if (const std::optional<double> plain = PlainDigitsValue({text.data() + i, n - i}))
        return negative ? -*plain : *plain;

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

} // namespace drevalo
