// drevalo-calc's standard input cut into lines (line_reader.h).
#include "cli/line_reader.h"

#include <cerrno>
#include <cstring>
#include <memory>

#include <unistd.h>

namespace drevalo::cli {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class LineReader {
public:
    explicit LineReader(LineHandler& handler) : handler_(handler) {}

    void Read(int fd) {
        // Not zeroed: read() fills what is used, and a short input touches few pages.
        const auto buffer = std::make_unique_for_overwrite<char[]>(kBlockSize);
        std::size_t have = 0; // bytes of an unfinished line kept at the front
        std::size_t line = 0;
        bool atStart = true;
        for (;;) {
            const ssize_t n = ::read(fd, buffer.get() + have, kBlockSize - have);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                handler_.FailRead(errno);
                break;
            }
            if (n == 0)
                break;
            const char* begin = buffer.get();
            const char* end = begin + have + static_cast<std::size_t>(n);
            if (atStart) {
                const std::string_view head(begin, static_cast<std::size_t>(end - begin));
                if (head.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(head)) {
                    have = head.size(); // could still be the mark: wait for more
                    continue;
                }
                atStart = false;
                if (head.starts_with(kByteOrderMark))
                    begin += kByteOrderMark.size();
            }
            const char* p = begin;
            for (;;) {
                const auto* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
                if (!nl)
                    break;
                const std::string_view piece(p, static_cast<std::size_t>(nl - p));
                if (inLongLine_) {
                    PassLongPiece(piece);
                    EndLongLine();
                } else {
                    PassLine(piece, ++line);
                }
                p = nl + 1;
            }
            have = static_cast<std::size_t>(end - p);
            if (have == kBlockSize || (inLongLine_ && have > 0)) {
                // No line end in a whole block: the line goes on in pieces.
                if (!inLongLine_)
                    BeginLongLine(++line);
                PassLongPiece(std::string_view(p, have));
                have = 0;
            } else {
                std::memmove(buffer.get(), p, have);
            }
            if (!handler_.EndBlock())
                return;
        }
        if (inLongLine_)
            EndLongLine();
        else if (have > 0)
            PassLine(std::string_view(buffer.get(), have), ++line);
    }

private:
    void PassLine(std::string_view line, std::size_t number) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        handler_.TakeLine(line, number);
    }

    void BeginLongLine(std::size_t number) {
        inLongLine_ = true;
        heldReturn_ = false;
        handler_.BeginLongLine(number);
    }

    void PassLongPiece(std::string_view piece) {
        if (piece.empty())
            return;
        if (heldReturn_) {
            heldReturn_ = false;
            handler_.TakeLongLineBytes("\r"); // it was not the one before the line feed
        }
        if (piece.back() == '\r') {
            // Dropped if the line ends right after it; the next piece says.
            heldReturn_ = true;
            piece.remove_suffix(1);
        }
        handler_.TakeLongLineBytes(piece);
    }

    void EndLongLine() {
        inLongLine_ = false;
        handler_.EndLongLine();
    }

    LineHandler& handler_;
    bool inLongLine_ = false;
    bool heldReturn_ = false; // a long line's last piece ended in a carriage return, not passed on
};

} // namespace

void ReadLines(int fd, LineHandler& handler) {
    LineReader(handler).Read(fd);
}

} // namespace drevalo::cli
