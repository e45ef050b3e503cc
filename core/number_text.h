#pragma once

// A number as the fields show it: the formatter, and the text a result field shows
// after its lenient read-back.

#include "core/short_text.h"

#include <string>

namespace drevalo {

// The number rounded to 15 significant digits: plain integer, fixed with the
// separator, or exponent form (1E+15, 1.028E+18) from 10^15 on and below 10^-4.
// Non-finite values give "inf", "-inf" or "nan".
std::u16string NumberText(double v, char16_t decimalSeparator);
void NumberTextInto(double v, char16_t decimalSeparator, ShortText& out);

// NumberText(LenientValue(NumberText(v))): what a result field shows.
std::u16string DisplayText(double v, char16_t decimalSeparator);
// The same; false when the text read back left the double range (rounding to 15 digits
// can lift a number just below the largest double above it), so it shows no number.
bool DisplayTextInto(double v, char16_t decimalSeparator, ShortText& out);

} // namespace drevalo
