// The inline short text: appends, and what it holds.
#include "core/short_text.h"
#include "core/tests/ascii_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace drevalo {
namespace {

using test::A;
using test::U;

TEST(ShortText, AppendInteger) {
    struct Case {
        const char* before; // already in the text
        std::int64_t value;
        const char* text;
    } const cases[] = {
        {"", 0, "0"},
        {"", 7, "7"},
        {"", 10, "10"},
        {"", 99, "99"},
        {"", 100, "100"},
        {"", -1, "-1"},
        {"", 32892, "32892"},
        {"", 1027996, "1027996"},
        {"", std::numeric_limits<std::int64_t>::max(), "9223372036854775807"},
        {"", std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {"x=", -205, "x=-205"},
        // What does not fit is dropped: 28 characters, then 4 of 5 digits.
        {"abcdefghijklmnopqrstuvwxyz01", 12345, "abcdefghijklmnopqrstuvwxyz011234"},
        {"abcdefghijklmnopqrstuvwxyz0123456", -9, "abcdefghijklmnopqrstuvwxyz012345"},
        {"abcdefghijklmnopqrstuvwxyz012345", 5, "abcdefghijklmnopqrstuvwxyz012345"},
    };
    for (const Case& c : cases) {
        ShortText text;
        text.Append(U(c.before));
        text.AppendInteger(c.value);
        EXPECT_EQ(A(text.View()), c.text) << c.before << " + " << c.value;
    }
}

} // namespace
} // namespace drevalo
