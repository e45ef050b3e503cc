// The UTF-8 codec: decoding, encoding, and what is not UTF-8.
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace drevalo {
namespace {

// Decoding, by sequence and by whole text: what is UTF-8 and what is not.
TEST(Utf8, DecodesWellFormedAndRejectsTheRest) {
    // The sequence decoder looks only at the start and the converter at the whole text, so a row
    // can pass one and fail the other: "12\xFF" decodes '1' with length 1, yet has no units.
    // Literals are split before a digit because a hex escape would otherwise take the 5 as one
    // more hex digit.
    struct Case {
        const char* name;
        std::string_view bytes;
        std::size_t length; // of the first sequence, 0 for none
        char32_t codePoint;
        std::u16string_view units; // of the whole text, when it is UTF-8
    } const cases[] = {
        {"ASCII", "5", 1, U'5', u"5"},
        {"NUL", std::string_view("\0", 1), 1, 0, std::u16string_view(u"\0", 1)},
        {"two bytes", "\xC2\xB7", 2, 0xB7, u"\u00B7"},
        {"Arabic decimal separator", "\xD9\xAB", 2, 0x66B, u"\u066B"},
        {"full-width digit", "\xEF\xBC\x95", 3, 0xFF15, u"\uFF15"},
        {"four bytes, a pair", "\xF0\x9F\x98\x80", 4, 0x1F600, u"\U0001F600"},
        {"last code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF, u"\U0010FFFF"},
        {"mixed",
         "1\xC2\xB7"
         "5\xF0\x9F\x98\x80",
         1, U'1', u"1\u00B75\U0001F600"},
        {"empty", "", 0, 0, u""},
        {"stray continuation", "\x80", 0, 0, {}},
        {"overlong two bytes", "\xC0\xAF", 0, 0, {}},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 0, {}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", 0, 0, {}},
        {"surrogate", "\xED\xA0\x80", 0, 0, {}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0, {}},
        {"lead byte F5", "\xF5\x80\x80\x80", 0, 0, {}},
        {"cut short", "\xE4\xB8", 0, 0, {}},
        {"continuation missing",
         "\xE4"
         "5\x80",
         0,
         0,
         {}},
        {"bad byte after ASCII", "12\xFF", 1, U'1', {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A surrogate value, which the decoder never yields, so a success that leaves the code
        // point unwritten is caught.
        char32_t cp = 0xDEAD;
        EXPECT_EQ(DecodeUtf8Sequence(c.bytes, cp), c.length);
        if (c.length != 0) {
            EXPECT_EQ(cp, c.codePoint);
        }
        // Room for one unit is too little for the longer rows, which makes the converter grow the
        // buffer. The preset text matches no row, so a success that fails to set the view shows
        // up.
        std::vector<char16_t> units(1);
        std::u16string_view text = u"unchanged";
        // A default-constructed view has a null pointer, while one made from u"" does not. That
        // keeps the empty text, which is valid, apart from the rows marked {} as not UTF-8.
        const bool valid = c.units.data() != nullptr;
        EXPECT_EQ(Utf8ToUtf16(c.bytes, units, text), valid);
        if (valid) {
            EXPECT_EQ(std::u16string(text), std::u16string(c.units));
        }
    }
}

TEST(Utf8, EncodesUnitsAndReplacesUnpairedSurrogates) {
    struct Case {
        const char* name;
        std::u16string_view units;
        std::string_view bytes;
    } const cases[] = {
        {"ASCII", u"1,5", "1,5"},
        {"two bytes", u"1\u00B75",
         "1\xC2\xB7"
         "5"},
        {"Arabic decimal separator", u"1\u066B5",
         "1\xD9\xAB"
         "5"},
        {"a pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"lone high surrogate",
         std::u16string_view(u"\xD83D"
                             "5",
                             2),
         "\xEF\xBF\xBD"
         "5"},
        {"lone low surrogate", std::u16string_view(u"\xDE00", 1), "\xEF\xBF\xBD"},
        {"pair reversed", std::u16string_view(u"\xDE00\xD83D", 2), "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"high surrogate last", std::u16string_view(u"1\xD83D", 2), "1\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A lone surrogate fills its room exactly, one unit becoming the three bytes EF BF BD; a
        // pair has room for six and uses four.
        std::string out(MaxUtf8Size(c.units.size()), '\0');
        char* end = Utf16ToUtf8(c.units, out.data());
        ASSERT_LE(end - out.data(), static_cast<std::ptrdiff_t>(out.size()));
        EXPECT_EQ(std::string_view(out.data(), end - out.data()), c.bytes);
    }
}

// Every Unicode scalar value survives the way out and back, within the room promised.
TEST(Utf8, EveryCodePointRoundTrips) {
    // Declared outside the loop so its storage is reused; it never needs more than four units, one
    // for each encoded byte.
    std::vector<char16_t> units;
    char bytes[MaxUtf8Size(2)];
    for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
        // Surrogates are not scalar values: the encoder would turn each into U+FFFD, which cannot
        // come back as the same code point.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        std::u16string in;
        if (cp < 0x10000) {
            in.push_back(static_cast<char16_t>(cp));
        } else {
            // For U+1F600 the offset is 0xF600: its upper bits, 0x3D, give D83D and its low ten
            // bits, 0x200, give DE00.
            in.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            in.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        }
        const char* end = Utf16ToUtf8(in, bytes);
        const std::string_view encoded(bytes, end - bytes);
        char32_t decoded = 0;
        std::u16string_view back;
        // The decoded length must equal the whole encoding, so leftover bytes count as a failure
        // too.
        if (DecodeUtf8Sequence(encoded, decoded) != encoded.size() || decoded != cp ||
            !Utf8ToUtf16(encoded, units, back) || back != in) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(cp);
            // Stops at the first failure, since a broken codec could otherwise report over a
            // million.
            return;
        }
    }
}

} // namespace
} // namespace drevalo
