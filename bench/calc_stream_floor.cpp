// The floor bench/calc holds drevalo-calc's throughput to: sizes on standard input, one a line,
// each read with std::from_chars, put through the two formulas in the same double steps, and
// written back with std::to_chars (whole results as integers, the others to 15 significant
// digits), in 1 MiB blocks both ways. It checks
// nothing, quotes nothing and knows no locale. For the sizes bench/calc feeds it (whole sizes and
// sizes with three decimals, all far below 10^15) its lines are drevalo-calc's, byte for byte:
// bench/calc compares them before timing.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace {

constexpr std::size_t kBlock = 1 << 20;
constexpr double kCylinderMb = 7.84423828125;

void WriteAll(const char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(1, p, n);
        if (w <= 0)
            return;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

// A whole result by the integer conversion, the cheaper of the two.
char* Result(double v, char* p) {
    if (std::fabs(v) < 1e15 && v == std::trunc(v))
        return std::to_chars(p, p + 32, static_cast<long long>(v)).ptr;
    return std::to_chars(p, p + 32, v, std::chars_format::general, 15).ptr;
}

char* Line(const char* begin, const char* end, char* p) {
    std::memcpy(p, begin, static_cast<std::size_t>(end - begin));
    p += end - begin;
    *p++ = '\t';
    double x = 0;
    if (std::from_chars(begin, end, x).ec == std::errc()) {
        p = Result(x * 1024 + (x - 1) * 4, p);
        *p++ = '\t';
        p = Result(std::trunc(std::trunc(x * 1024 / kCylinderMb + 1) * kCylinderMb + 1), p);
    } else {
        *p++ = '\t';
    }
    *p++ = '\n';
    return p;
}

} // namespace

int main() {
    const auto in = std::make_unique_for_overwrite<char[]>(kBlock);
    const auto out = std::make_unique_for_overwrite<char[]>(kBlock);
    std::size_t have = 0;
    char* o = out.get();
    for (;;) {
        const ssize_t n = ::read(0, in.get() + have, kBlock - have);
        if (n <= 0)
            break;
        const char* p = in.get();
        const char* end = p + have + n;
        while (const auto* nl = static_cast<const char*>(std::memchr(p, '\n', end - p))) {
            if (out.get() + kBlock - o < (nl - p) + 80) { // the line and two results
                WriteAll(out.get(), static_cast<std::size_t>(o - out.get()));
                o = out.get();
            }
            o = Line(p, nl, o);
            p = nl + 1;
        }
        have = static_cast<std::size_t>(end - p);
        std::memmove(in.get(), p, have);
    }
    WriteAll(out.get(), static_cast<std::size_t>(o - out.get()));
    return 0;
}
