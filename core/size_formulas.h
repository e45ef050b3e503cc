#pragma once

// The two partition size formulas and the text/number conversions behind them.
// Pure functions: no state, no locale lookups (the decimal separator is passed in).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace drevalo {

// Megabytes in one cylinder of 255 heads x 63 sectors x 512 bytes: exactly 16065 / 2048.
inline constexpr double CylinderMb = 7.84423828125;
// Gigabytes; a size strictly above this is over the FAT32 limit.
inline constexpr double Fat32Limit = 32.0;

// A short text kept inline, so the hot paths (one keypress, one line of drevalo-calc)
// never allocate. Every text NumberText can produce fits.
class ShortText {
public:
    static constexpr std::size_t Capacity = 32;

    std::u16string_view View() const { return {data_, size_}; }
    std::size_t Size() const { return size_; }
    void Clear() { size_ = 0; }
    void Push(char16_t c) { data_[size_++] = c; }
    void Append(std::u16string_view s);
    void AppendInteger(std::int64_t value);

private:
    char16_t data_[Capacity];
    std::uint8_t size_ = 0;
};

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

// The number rounded to 15 significant digits: plain integer, fixed with the
// separator, or exponent form (1E+15, 1.028E+18) from 10^15 on and below 10^-4.
// Non-finite values give "inf", "-inf" or "nan".
std::u16string NumberText(double v, char16_t decimalSeparator);
void NumberTextInto(double v, char16_t decimalSeparator, ShortText& out);

// NumberText(LenientValue(NumberText(v))): what a result field shows.
std::u16string DisplayText(double v, char16_t decimalSeparator);
void DisplayTextInto(double v, char16_t decimalSeparator, ShortText& out);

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
