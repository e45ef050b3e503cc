// StrictValue, LenientValue and the size texts on arbitrary text: no crash, the allocating,
// the in-place and the both-at-once forms agree, and what is accepted is read correctly.
#include "core/number_readers.h"
#include "core/size_formulas.h"
#include "fuzz/fuzz_common.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

using namespace drevalo;
using drevalo::fuzz::Check;

namespace {

bool SameDouble(double a, double b) {
    // Comparing bytes tells 0.0 from -0.0 and lets a NaN match an identical NaN, neither of which
    // == would do.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The text as the C library would read it: trimmed, the separator turned into '.',
// empty when anything is not ASCII.
std::string AsciiNumber(std::u16string_view text, char16_t separator) {
    std::string out;
    for (const char16_t c : text) {
        // The separator is tested first, so a non-ASCII one such as U+066B still becomes '.', and
        // a '.' passes only when it is the separator itself. With ',' the text "1,5" gives "1.5",
        // while "1.5" gives an empty string.
        if (c == separator)
            out.push_back('.');
        else if (c < 0x80 && c != '.')
            out.push_back(char(c));
        else
            return {};
    }
    // Trailing blanks have to go because strtod stops at the end of the number, and the caller
    // requires it to reach the end of the string. A text of blanks alone finds no first character
    // and gives an empty string.
    const auto first = out.find_first_not_of(" \t\n\r\v\f");
    const auto last = out.find_last_not_of(" \t\n\r\v\f");
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

bool DigitsOnly(std::u16string_view text) {
    // The limit of six digits keeps the caller's stoll from throwing and its products, about
    // 2.1e12 at most, well inside long long.
    if (text.empty() || text.size() > 6)
        return false;
    for (const char16_t c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::u16string Ascii16(const std::string& s) {
    return {s.begin(), s.end()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    // Separator first, then text: changing the order of these draws would give saved inputs a
    // different meaning.
    FuzzedDataProvider data(bytes, size);
    const char16_t separator = drevalo::fuzz::PickSeparator(data);
    const std::u16string text = drevalo::fuzz::PickText(data, 64);

    const StrictResult strict = ParseStrict(text, separator);
    const std::optional<double> value = StrictValue(text, separator);
    Check(value.has_value() == (strict.status == StrictStatus::Number),
          "StrictValue agrees with ParseStrict");
    if (value) {
        Check(SameDouble(*value, strict.value), "StrictValue gives ParseStrict's value");
        Check(std::isfinite(*value), "StrictValue gives a finite number");
        const std::string ascii = AsciiNumber(text, separator);
        // An empty string means there is no C reading to compare with, so such a text gets only
        // the checks above.
        if (!ascii.empty()) {
            char* end = nullptr;
            const double expected = std::strtod(ascii.c_str(), &end);
            // Comparing with the full size also catches an embedded NUL, where strtod would stop
            // early.
            Check(end == ascii.c_str() + ascii.size(), "what StrictValue accepts is a C number");
            Check(*value == expected, "StrictValue reads the nearest double");
        }
    }

    const double lenient = LenientValue(text);
    // Only NaN is ruled out here; an infinity would pass, unlike with StrictValue.
    Check(!std::isnan(lenient), "LenientValue gives a number");
    Check(IsOverFat32Limit(text) == (lenient > Fat32Limit),
          "IsOverFat32Limit follows LenientValue");
    Check(CanCopy(text) == !text.empty(), "CanCopy is 'not empty'");

    // Both in-place calls write to this one buffer, so the FAT32 text must be compared before the
    // NTFS call.
    ShortText into;
    const std::optional<std::u16string> fat32 = Fat32SizeText(text, separator);
    const SizeStatus fat32Status = Fat32SizeTextInto(text, separator, into);
    Check(fat32.has_value() == (fat32Status == SizeStatus::Ok),
          "Fat32SizeText agrees with its in-place form");
    if (fat32) {
        Check(*fat32 == into.View(), "Fat32SizeText gives the in-place text");
        Check(fat32->size() <= ShortText::kCapacity, "a FAT32 text fits the inline buffer");
    }
    const std::optional<std::u16string> ntfs = NtfsSizeText(text, separator);
    const SizeStatus ntfsStatus = NtfsSizeTextInto(text, separator, into);
    Check(ntfs.has_value() == (ntfsStatus == SizeStatus::Ok),
          "NtfsSizeText agrees with its in-place form");
    if (ntfs) {
        Check(*ntfs == into.View(), "NtfsSizeText gives the in-place text");
        Check(ntfs->size() <= ShortText::kCapacity, "an NTFS text fits the inline buffer");
    }
    // This holds one way only: an accepted number may still give no size.
    if (!value)
        Check(!fat32 && !ntfs, "a text StrictValue rejects gives no size");

    // Both at once, as drevalo-calc asks for them.
    SizeTexts both;
    SizeTextsInto(text, separator, both);
    Check(both.fat32Status == fat32Status && both.ntfsStatus == ntfsStatus,
          "SizeTextsInto agrees on what fails");
    // When a size failed, its buffer is not looked at; the statuses were compared above.
    Check(!fat32 || *fat32 == both.fat32.View(), "SizeTextsInto gives the FAT32 text");
    Check(!ntfs || *ntfs == both.ntfs.View(), "SizeTextsInto gives the NTFS text");

    // What the keyboard and the keypad can type: exact integer arithmetic decides.
    if (DigitsOnly(text)) {
        const long long x = std::stoll(std::string(text.begin(), text.end()));
        Check(value && *value == double(x), "digits read exactly");
        Check(lenient == double(x), "digits read leniently");
        Check(fat32 && *fat32 == Ascii16(std::to_string(1028 * x - 4)),
              "FAT32 of typed digits is 1028x - 4");
        const long long mb = x * 1024 * 2048;                  // in 1/2048 MB
        // For x = 1, mb is 2097152, which holds 130 whole cylinders, so this gives 131; then 131 *
        // 16065 / 2048 truncates to 1027 and ntfsMb is 1028. Zero still counts one cylinder and
        // gives 8.
        const long long cylinders = mb / 16065 + 1;            // whole cylinders plus one
        const long long ntfsMb = cylinders * 16065 / 2048 + 1; // truncated, plus one
        Check(ntfs && *ntfs == Ascii16(std::to_string(ntfsMb)),
              "NTFS of typed digits is whole cylinders");
    }
    return 0;
}
