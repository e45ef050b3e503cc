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
// past its first 40 characters (an escaped byte counts as one) it is cut, and "…" says so.
// The first kQuotedBytes of a longer size are enough: they hold more than 40 characters.
std::string Quoted(std::string_view bytes);

} // namespace drevalo::cli
