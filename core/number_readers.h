#pragma once

// The two readers of a number in a text: the strict whole-text conversion with the
// locale's decimal separator (passed in), and the lenient prefix reader.

#include <cstdint>
#include <optional>
#include <string_view>

namespace drevalo {

// Whole-text conversion with the locale's decimal separator. Fails on empty or
// blank text, on anything that is not a plain decimal number, and on numbers
// beyond the double range.
std::optional<double> StrictValue(std::u16string_view text, char16_t decimalSeparator);

enum class StrictStatus : std::uint8_t { Number, NotANumber, OutOfRange };
struct StrictResult {
    StrictStatus status;
    double value; // meaningful only for Number
};
// StrictValue with the reason for a failure.
StrictResult ParseStrict(std::u16string_view text, char16_t decimalSeparator);

// Prefix reader that always takes "." and skips blanks, tabs and line feeds anywhere.
// Text without a leading number gives 0; a number beyond the double range gives
// +/-infinity (so comparisons still answer).
double LenientValue(std::u16string_view text);

} // namespace drevalo
