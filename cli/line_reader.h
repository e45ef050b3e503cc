#pragma once

// drevalo-calc's input: standard input read in blocks of a fixed size and cut into lines. A
// carriage return before the line feed is dropped, and so is a UTF-8 byte order mark at the
// very start of the input.

#include <cstddef>
#include <string_view>

namespace drevalo::cli {

// The read block. A line within a block is handed over where it lies; a longer one is handed
// over piece by piece as it arrives, so that nothing keeps its bytes.
constexpr std::size_t kBlockSize = 1 << 20;

// What the reader hands its lines to; `number` counts lines from 1.
class LineHandler {
public:
    virtual void TakeLine(std::string_view line, std::size_t number) = 0;
    // A line longer than the read block: its start, its bytes in pieces, its end.
    virtual void BeginLongLine(std::size_t number) = 0;
    virtual void TakeLongLineBytes(std::string_view bytes) = 0;
    virtual void EndLongLine() = 0;
    // After each block: what was handed over so far may be passed on. False stops the reading
    // there (the output is gone: reading on would only burn an input that may have no end).
    virtual bool EndBlock() = 0;
    // Reading failed with this errno; the lines before it have been handed over, and what is
    // left of an unfinished line comes after.
    virtual void FailRead(int error) = 0;

protected:
    ~LineHandler() = default;
};

// Reads `fd` to its end (or a read error, or until the handler stops it) and hands every line
// to `handler`.
void ReadLines(int fd, LineHandler& handler);

} // namespace drevalo::cli
