// The FAT32 and NTFS size formulas and the poll's two rules (size_formulas.h).
#include "core/size_formulas.h"

#include "core/number_readers.h"
#include "core/number_text.h"

#include <cmath>
#include <cstdint>

namespace drevalo {
namespace {

constexpr double kMegabytesPerGigabyte = 1024.0;
// Both terms together come to 1028 * x - 4 megabytes: 1024 for each gigabyte, plus 4 for each
// gigabyte after the first.
constexpr double kFat32Step = 4.0;
constexpr double kOne = 1.0;

} // namespace

// Nothing is rounded here, so fractions and negatives pass through: 5 gives 16 + 5120 = 5136, and
// 0.001 gives -3.996 + 1.024 = -2.972.
std::optional<double> Fat32Megabytes(double x) {
    double t = x - kOne;
    t = t * kFat32Step;
    if (!std::isfinite(t))
        return std::nullopt;
    double r = x * kMegabytesPerGigabyte;
    r = r + t;
    // A finite t is not enough: for 1e306 t is 4e306, but x * 1024 is beyond the largest double.
    if (!std::isfinite(r))
        return std::nullopt;
    return r;
}

// Rounds to whole cylinders and then to whole megabytes. For 5: 5120 / 7.84423828125 is 652.7,
// plus one and cut gives 653 cylinders, which is 5122.29 MB, plus one and cut gives 5123.
std::optional<double> NtfsMegabytes(double x) {
    double q = x * kMegabytesPerGigabyte;
    q = q / CylinderMb;
    q = q + kOne;
    if (!std::isfinite(q))
        return std::nullopt; // inf and nan both propagate to here
    // trunc goes toward zero, which matters below zero: -5 reaches -651.7 here and becomes -651,
    // where floor would give -652 and another result.
    const double n = std::trunc(q);
    double v = n * CylinderMb;
    v = v + kOne;
    if (!std::isfinite(v))
        return std::nullopt;
    return std::trunc(v);
}

namespace {

// Call this only with a failed status; Number would come out as TooLarge.
SizeStatus FromStrict(StrictStatus s) {
    return s == StrictStatus::NotANumber ? SizeStatus::NotANumber : SizeStatus::TooLarge;
}

SizeStatus ResultInto(std::optional<double> (*formula)(double), double x, char16_t sep,
                      ShortText& out) {
    const std::optional<double> r = formula(x);
    if (!r)
        return SizeStatus::TooLarge;
    // A finite result can still fail here, when rounding its text to 15 digits takes it above the
    // largest double.
    if (!DisplayTextInto(*r, sep, out)) {
        out.Clear();
        return SizeStatus::TooLarge;
    }
    return SizeStatus::Ok;
}

SizeStatus SizeTextInto(std::optional<double> (*formula)(double), std::u16string_view text,
                        char16_t sep, ShortText& out) {
    // Cleared before parsing, so the early return leaves no text from an earlier call.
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
        // Multiplying before dividing keeps the division exact to the whole cylinder. For 5:
        // 10485760 / 16065 is 652, plus one is 653. The largest product, about 2.1e12, needs the
        // 64-bit type.
        const std::int64_t cylinders = gb * 2097152 / 16065 + 1; // whole cylinders, plus one
        out.ntfs.AppendInteger(cylinders * 16065 / 2048 + 1);
        out.fat32Status = out.ntfsStatus = SizeStatus::Ok;
        return;
    }
    // The two results fail independently: 1.75e305 is TooLarge for FAT32 but Ok for NTFS.
    out.fat32Status = ResultInto(&Fat32Megabytes, x.value, sep, out.fat32);
    out.ntfsStatus = ResultInto(&NtfsMegabytes, x.value, sep, out.ntfs);
}

std::optional<std::u16string> Fat32SizeText(std::u16string_view text, char16_t sep) {
    ShortText t;
    // ToOptional takes t by reference, so it sees the finished text whichever argument is
    // evaluated first.
    return ToOptional(Fat32SizeTextInto(text, sep, t), t);
}

std::optional<std::u16string> NtfsSizeText(std::u16string_view text, char16_t sep) {
    ShortText t;
    return ToOptional(NtfsSizeTextInto(text, sep, t), t);
}

// Reads leniently, so "40abc" is over the limit although it gives no sizes. Exactly 32 is not
// over.
bool IsOverFat32Limit(std::u16string_view text) {
    return LenientValue(text) > Fat32Limit;
}

bool CanCopy(std::u16string_view text) {
    return !text.empty();
}

} // namespace drevalo
