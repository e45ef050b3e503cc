// The calculator's shortcuts against the long way round, on any input: the strict reader's
// division for digits with one separator against std::from_chars, the exact digits of
// NumberText against the C library's "%.15G", and DisplayText's '.' shortcut against the
// read-back it leaves out.
#include "core/number_readers.h"
#include "core/number_text.h"
#include "fuzz/fuzz_common.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

using namespace drevalo;
using drevalo::fuzz::Check;

namespace {

// Builds one number twice, as UTF-16 with the picked separator and as ASCII with '.', so that
// std::from_chars can judge what ParseStrict makes of the first.
void CheckFraction(FuzzedDataProvider& data) {
    const char16_t separator = drevalo::fuzz::PickSeparator(data);
    std::u16string text;
    std::string ascii;
    // At least one digit, so the text is never a lone separator; 17 digits go past 2^53, where not
    // every whole number has a double of its own.
    const auto digits = data.ConsumeIntegralInRange<std::size_t>(1, 17);
    const auto at = data.ConsumeIntegralInRange<std::size_t>(0, digits);
    for (std::size_t i = 0; i < digits; ++i) {
        if (i == at) {
            text.push_back(separator);
            ascii.push_back('.');
        }
        const char c = static_cast<char>('0' + data.ConsumeIntegralInRange<int>(0, 9));
        text.push_back(static_cast<char16_t>(c));
        ascii.push_back(c);
    }
    // The loop stops at digits - 1, so a separator in last place is added here: with 3 digits, at
    // = 0 gives ".123" and at = 3 gives "123.".
    if (at == digits) {
        text.push_back(separator);
        ascii.push_back('.');
    }
    double expected = 0;
    std::from_chars(ascii.data(), ascii.data() + ascii.size(), expected);
    const StrictResult r = ParseStrict(text, separator);
    Check(r.status == StrictStatus::Number, "digits with one separator are a number");
    // Comparing the bits leaves no tolerance, and would also tell -0.0 from 0.0, which == takes as
    // equal.
    Check(std::bit_cast<std::uint64_t>(r.value) == std::bit_cast<std::uint64_t>(expected),
          "the strict reader gives from_chars' double");
}

void CheckText(double v) {
    // For these printf writes forms such as "-0", "INF" and "NAN", which are left out of the
    // comparison.
    if (v == 0 || !std::isfinite(v))
        return;
    // The longest text is 22 characters, as in "-1.79769313486232E+308", and the terminator makes
    // it 23.
    char expected[40];
    std::snprintf(expected, sizeof expected, "%.15G", v);
    const std::u16string text = NumberText(v, u'.');
    Check(text == std::u16string(expected, expected + std::char_traits<char>::length(expected)),
          "NumberText is %.15G");
    // Rounding to 15 digits can carry a finite number out of range: the largest double becomes
    // 1.79769313486232E+308, which is above it. The text is compared below even when
    // DisplayTextInto returns false, so it must be filled in then too.
    const double back = LenientValue(text);
    ShortText shown;
    const bool ok = DisplayTextInto(v, u'.', shown);
    Check(ok == std::isfinite(back), "DisplayText fails where the read-back leaves the range");
    Check(shown.View() == NumberText(back, u'.'), "DisplayText is the read-back's text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    switch (data.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        CheckFraction(data);
        break;
    case 1:
        CheckText(std::bit_cast<double>(data.ConsumeIntegral<std::uint64_t>()));
        break;
    default: {
        // Near where fractions lie: 2^-14 to 2^50, any significand.
        const std::uint64_t exponent = 1009 + data.ConsumeIntegralInRange<std::uint64_t>(0, 63);
        // The shift leaves the 52 bits of a double's significand, so none spill into the exponent.
        const std::uint64_t significand = data.ConsumeIntegral<std::uint64_t>() >> 12;
        // The exponent field runs from 1009 to 1072, never 0 or 2047, so the number is normal and
        // CheckText does not return early.
        CheckText(std::bit_cast<double>((exponent << 52) | significand |
                                        (data.ConsumeBool() ? std::uint64_t{1} << 63 : 0)));
    }
    }
    return 0;
}
