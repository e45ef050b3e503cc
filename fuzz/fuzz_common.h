#pragma once

// Helpers shared by the fuzz targets: turning raw bytes into the texts and separators
// the calculator sees, and failing loudly when a property does not hold.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

namespace drevalo::fuzz {

// Aborts with a message, so libFuzzer records the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

inline void Check(bool holds, const char* what) {
    if (!holds)
        Fail(what);
}

// Separators that real locales use (a locale's separator is never a digit, sign or E).
inline char16_t PickSeparator(FuzzedDataProvider& data) {
    static constexpr char16_t separators[] = {u'.', u',', u'\u066b', u'\u00b7', u'\''};
    return separators[data.ConsumeIntegralInRange<std::size_t>(0, std::size(separators) - 1)];
}

// One UTF-16 unit: mostly characters that matter to numbers, sometimes any unit at all
// (full-width digits, surrogate halves, NUL and other control characters).
inline char16_t PickUnit(FuzzedDataProvider& data) {
    static constexpr char16_t alphabet[] =
        u"0123456789.,+-eEdD \t\n\r\v\f\x00a0\x3000\xff10\xff11\x0661";
    const std::uint8_t b = data.ConsumeIntegral<std::uint8_t>();
    if (b < 0xC0)
        return alphabet[b % (std::size(alphabet) - 1)];
    if (b < 0xE0)
        return char16_t(b - 0xC0); // control characters, NUL included
    return data.ConsumeIntegral<char16_t>();
}

inline std::u16string PickText(FuzzedDataProvider& data, std::size_t maxLength) {
    std::u16string text;
    const std::size_t length = data.ConsumeIntegralInRange<std::size_t>(0, maxLength);
    while (text.size() < length && data.remaining_bytes() > 0)
        text.push_back(PickUnit(data));
    return text;
}

} // namespace drevalo::fuzz
