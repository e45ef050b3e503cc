#pragma once

// A size as drevalo-calc's messages quote it: a huge bad line must not come back whole on
// standard error.

#include <cstddef>
#include <string>
#include <string_view>

namespace drevalo::cli {

// How much of a size a message quotes.
constexpr std::size_t kQuotedCharacters = 40;
// Enough bytes of a line for that many characters (four bytes at most each) and a sign of more.
constexpr std::size_t kQuotedBytes = kQuotedCharacters * 4 + 1;

// The size in double quotes, with control characters and bytes that are not UTF-8 escaped;
// past its first `characters` (an escaped byte counts as one) it is cut, and "…" says so.
// The first kQuotedBytes of a longer size are enough for a message's 40 characters.
std::string Quoted(std::string_view bytes, std::size_t characters = kQuotedCharacters);

// Whether the output's size column must quote the size: a control character (a tab above
// all) would break the columns or the line, and one that starts with a double quote would
// look quoted.
bool EchoesQuoted(std::string_view bytes);

} // namespace drevalo::cli
