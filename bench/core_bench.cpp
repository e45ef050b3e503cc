// The calculator's hot paths: one keypress with its whole recalculation, and the two
// size texts. Run through bench/core, which also times drevalo-calc.
#include "core/size_fields.h"
#include "core/size_formulas.h"

#include <benchmark/benchmark.h>

#include <array>
#include <random>
#include <string>

namespace {

using namespace drevalo;

// Sizes a user might type: 1 to 6 digits, spread so no branch is always taken.
const std::array<std::u16string, 1024>& Sizes() {
    static const auto sizes = [] {
        std::array<std::u16string, 1024> out;
        std::mt19937 random(7);
        for (auto& text : out) {
            const int digits = std::uniform_int_distribution(1, 6)(random);
            text.push_back(char16_t(u'1' + std::uniform_int_distribution(0, 8)(random)));
            for (int i = 1; i < digits; ++i)
                text.push_back(char16_t(u'0' + std::uniform_int_distribution(0, 9)(random)));
        }
        return out;
    }();
    return sizes;
}

// Keypad: a digit goes in and the recalculation runs to its end; then a backspace
// (the field's own edit, passed on with SetText) runs the next one. Two keypresses a round.
void KeypressKeypadDigit(benchmark::State& state) {
    SizeFields fields;
    fields.SetText(0, u"3276");
    const std::u16string shorter = u"3276";
    for (auto _ : state) {
        fields.PressKeypadDigit(u"8");
        benchmark::DoNotOptimize(fields.Text(2).data());
        fields.SetText(0, shorter);
        benchmark::DoNotOptimize(fields.Text(2).data());
    }
    state.counters["keypresses"] = 2; // per iteration
}
BENCHMARK(KeypressKeypadDigit);

// Typing into field 0: the key filter, then the field's new text, across many sizes.
void KeypressTypedDigit(benchmark::State& state) {
    SizeFields fields;
    const auto& sizes = Sizes();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fields.TypeKey(u'5'));
        fields.SetText(0, sizes[i++ % sizes.size()]);
        benchmark::DoNotOptimize(fields.Text(1).data());
    }
    state.counters["keypresses"] = 1;
}
BENCHMARK(KeypressTypedDigit);

template <typename Convert> void OverSizes(benchmark::State& state, Convert convert) {
    const auto& sizes = Sizes();
    std::size_t i = 0;
    for (auto _ : state)
        convert(sizes[i++ % sizes.size()]);
    state.SetItemsProcessed(state.iterations());
}

void Fat32SizeTextBench(benchmark::State& state) {
    OverSizes(state, [](const std::u16string& text) {
        benchmark::DoNotOptimize(Fat32SizeText(text, u'.'));
    });
}
BENCHMARK(Fat32SizeTextBench)->Name("Fat32SizeText");

void NtfsSizeTextBench(benchmark::State& state) {
    OverSizes(state, [](const std::u16string& text) {
        benchmark::DoNotOptimize(NtfsSizeText(text, u'.'));
    });
}
BENCHMARK(NtfsSizeTextBench)->Name("NtfsSizeText");

// The forms the recalculation and drevalo-calc use: no allocation.
void Fat32SizeTextIntoBench(benchmark::State& state) {
    ShortText out;
    OverSizes(state, [&](const std::u16string& text) {
        benchmark::DoNotOptimize(Fat32SizeTextInto(text, u'.', out));
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(Fat32SizeTextIntoBench)->Name("Fat32SizeTextInto");

void NtfsSizeTextIntoBench(benchmark::State& state) {
    ShortText out;
    OverSizes(state, [&](const std::u16string& text) {
        benchmark::DoNotOptimize(NtfsSizeTextInto(text, u'.', out));
        benchmark::DoNotOptimize(out);
    });
}
BENCHMARK(NtfsSizeTextIntoBench)->Name("NtfsSizeTextInto");

} // namespace

BENCHMARK_MAIN();
