// NumberText and DisplayText on any double: no crash, a text that fits the inline
// buffer, a text that reads back as the number rounded to 15 significant digits.
#include "core/number_readers.h"
#include "core/number_text.h"
#include "fuzz/fuzz_common.h"

#include <cmath>
#include <cstring>

using namespace drevalo;
using drevalo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const char16_t separator = drevalo::fuzz::PickSeparator(data);
    double v = 0;
    if (data.ConsumeBool()) {
        const auto bits = data.ConsumeIntegral<std::uint64_t>();
        std::memcpy(&v, &bits, sizeof v);
    } else {
        // Whole numbers and near-whole numbers, where most results live.
        v = double(data.ConsumeIntegral<std::int64_t>()) /
            double(1 + data.ConsumeIntegral<std::uint8_t>() % 16);
    }

    const std::u16string text = NumberText(v, separator);
    ShortText into;
    NumberTextInto(v, separator, into);
    Check(text == into.View(), "NumberText gives the in-place text");
    Check(!text.empty() && text.size() <= ShortText::kCapacity,
          "NumberText fits the inline buffer");

    const std::u16string shown = DisplayText(v, separator);
    DisplayTextInto(v, separator, into);
    Check(shown == into.View(), "DisplayText gives the in-place text");
    Check(!shown.empty() && shown.size() <= ShortText::kCapacity,
          "DisplayText fits the inline buffer");

    if (std::isfinite(v) && std::fabs(v) < 1e308) {
        const std::optional<double> back = StrictValue(text, separator);
        Check(back.has_value(), "NumberText reads back");
        const double tolerance = std::fabs(v) * 1e-14 + 1e-300;
        Check(std::fabs(*back - v) <= tolerance, "NumberText keeps 15 significant digits");
        if (separator == u'.')
            Check(shown == text, "with '.' DisplayText is NumberText");
    }
    return 0;
}
