// SizeFields driven by a stream of the operations the window makes: typed keys (applied
// as a field with its length limit applies them), keypad digits, clear, pasted or edited
// texts, selections. After every operation its rules must hold.
#include "core/size_fields.h"
#include "core/size_formulas.h"
#include "core/testing/recalculation_depth.h"
#include "fuzz/fuzz_common.h"

#include <optional>
#include <string>

using namespace drevalo;
using drevalo::fuzz::Check;

namespace {

// What a single-line field does with a character that TypeKey let through.
void ApplyTypedCode(SizeFields& fields, std::int16_t code) {
    std::u16string text = fields.Text(0);
    const std::size_t start = std::size_t(fields.SelectionStart());
    const std::size_t length = std::size_t(fields.SelectionLength());
    if (code == 8) {
        if (length > 0)
            text.erase(start, length);
        else if (start > 0)
            text.erase(start - 1, 1);
    } else {
        text.replace(start, length, 1, char16_t(code));
        if (text.size() > std::size_t(SizeFields::MaxLength(0)))
            return; // the field refuses it
    }
    fields.SetText(0, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const char16_t separator = drevalo::fuzz::PickSeparator(data);
    SizeFields fields(separator);
    drevalo::testing::RecalculationDepth depth(fields);
    const std::size_t maxLength = std::size_t(SizeFields::MaxLength(0));

    // What fields 1 and 2 must hold: the results of the last field 0 text that converted.
    std::u16string expected1;
    std::u16string expected2;

    while (data.remaining_bytes() > 0) {
        const std::u16string before = fields.Text(0);
        depth.Reset();
        bool cleared = false;
        switch (data.ConsumeIntegralInRange(0, 5)) {
        case 0: { // a typed character, in any of the fields
            const int field = data.ConsumeIntegralInRange(0, SizeFields::kFieldCount - 1);
            const auto code = data.ConsumeIntegral<std::int16_t>();
            const std::int16_t passed = fields.TypeKey(code);
            Check(passed == code || passed == 0, "TypeKey gives the code or 0");
            Check((passed != 0) == ((code >= '0' && code <= '9') || code == 8),
                  "TypeKey passes digits and backspace");
            if (passed != 0 && !SizeFields::Locked(field))
                ApplyTypedCode(fields, passed);
            break;
        }
        case 1: { // a keypad key
            const char16_t digit = char16_t(u'0' + data.ConsumeIntegralInRange(0, 9));
            std::u16string expected = before;
            if (before.size() < maxLength && !(digit == u'0' && before.empty()))
                expected.replace(std::size_t(fields.SelectionStart()),
                                 std::size_t(fields.SelectionLength()), 1, digit);
            fields.PressKeypadDigit(std::u16string(1, digit));
            Check(fields.Text(0) == expected,
                  "a keypad digit replaces the selection, or is refused");
            break;
        }
        case 2: // the clear key
            fields.Clear();
            cleared = true;
            break;
        case 3: { // a paste, cut or delete in field 0: the field keeps what fits
            std::u16string text = drevalo::fuzz::PickText(data, maxLength + 4);
            if (text.size() > maxLength)
                text.resize(maxLength);
            fields.SetText(0, text);
            break;
        }
        case 4: { // a new caret or selection in field 0
            const int start = data.ConsumeBool() ? data.ConsumeIntegral<std::int8_t>()
                                                 : data.ConsumeIntegral<int>();
            const int length = data.ConsumeBool() ? data.ConsumeIntegral<std::int8_t>()
                                                  : data.ConsumeIntegral<int>();
            fields.SetSelection(start, length);
            if (start >= 0 && start <= int(before.size()))
                Check(fields.SelectionStart() == start,
                      "a selection inside the text is taken as given");
            break;
        }
        case 5: // the poll step's questions
            Check(fields.IsOverFat32Limit() == IsOverFat32Limit(fields.Text(0)),
                  "IsOverFat32Limit reads field 0");
            Check(fields.CanCopy() == !fields.Text(0).empty(), "CanCopy reads field 0");
            break;
        }

        const std::u16string& size = fields.Text(0);
        Check(size.size() <= maxLength, "field 0 never exceeds 6 characters");
        const int start = fields.SelectionStart();
        const int length = fields.SelectionLength();
        Check(start >= 0 && length >= 0 && start + length <= int(size.size()),
              "the selection lies inside field 0");
        // Each field's Change starts one run inside the one before it, and no more.
        Check(depth.Deepest() <= drevalo::SizeFields::kFieldCount,
              "a recalculation nests no deeper than there are fields");

        if (cleared) {
            expected1.clear();
            expected2.clear();
        } else if (size != before) {
            if (const auto fat32 = Fat32SizeText(size, separator))
                expected1 = *fat32;
            if (const auto ntfs = NtfsSizeText(size, separator))
                expected2 = *ntfs;
            Check(start == int(size.size()) && length == 0,
                  "after a change the caret is at the end of field 0");
        }
        Check(fields.Text(1) == expected1,
              "field 1 holds the FAT32 text of the last size that converted");
        Check(fields.Text(2) == expected2,
              "field 2 holds the NTFS text of the last size that converted");
    }
    return 0;
}
