#pragma once

// The two partition size formulas, from a size text to the texts of the result fields,
// and the two yes/no rules the poll asks. Pure functions: no state, no locale lookups
// (the decimal separator is passed in). The conversions between text and number are
// number_readers.h's and number_text.h's.

#include "core/short_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drevalo {

// Megabytes in one cylinder of 255 heads x 63 sectors x 512 bytes: exactly 16065 / 2048.
inline constexpr double CylinderMb = 7.84423828125;
// Gigabytes; a size strictly above this is over the FAT32 limit.
inline constexpr double Fat32Limit = 32.0;

// The formulas; no result when a step overflows or is invalid.
std::optional<double> Fat32Megabytes(double sizeGb);
std::optional<double> NtfsMegabytes(double sizeGb);

// Why a size text gives no result.
enum class SizeStatus : std::uint8_t { Ok, NotANumber, TooLarge };

// Field 0 text -> field 1 / field 2 text, or no result.
std::optional<std::u16string> Fat32SizeText(std::u16string_view text, char16_t decimalSeparator);
std::optional<std::u16string> NtfsSizeText(std::u16string_view text, char16_t decimalSeparator);
// The same without allocating; `out` holds the text only when the result is Ok.
SizeStatus Fat32SizeTextInto(std::u16string_view text, char16_t decimalSeparator, ShortText& out);
SizeStatus NtfsSizeTextInto(std::u16string_view text, char16_t decimalSeparator, ShortText& out);

// Both results of one size text, converting it once; the same as the two calls above.
struct SizeTexts {
    SizeStatus fat32Status;
    SizeStatus ntfsStatus;
    ShortText fat32;
    ShortText ntfs;
};
void SizeTextsInto(std::u16string_view text, char16_t decimalSeparator, SizeTexts& out);

// Leading number of the text above Fat32Limit (empty text counts as 0).
bool IsOverFat32Limit(std::u16string_view text);
// Anything to copy: the text is not empty (blanks count).
bool CanCopy(std::u16string_view text);

} // namespace drevalo
