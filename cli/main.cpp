// drevalo-calc: the FAT32 and NTFS sizes of the window, one line per size, for scripts.

#include "core/locale_separator.h"
#include "core/size_formulas.h"
#include "core/utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#ifndef DREVALO_VERSION
#error "DREVALO_VERSION must be defined by the build"
#endif

namespace {

using drevalo::SizeStatus;

constexpr std::size_t kBlockSize = 1 << 20;

constexpr std::string_view kHelpText =
    "Usage: drevalo-calc [OPTION]... [--] [SIZE]...\n"
    "Print the partition sizes in megabytes that come out as whole gigabytes.\n"
    "\n"
    "For each SIZE in gigabytes, prints one line: the SIZE as given, a tab, the size\n"
    "in MB for a FAT32 partition, a tab, and the size in MB for an NTFS partition;\n"
    "the same numbers the Drevalo window shows. A result that cannot be computed\n"
    "leaves its column empty and is reported on standard error, which quotes at most\n"
    "the first 40 characters of the size.\n"
    "With no SIZE, reads sizes from standard input, one per line (a carriage return\n"
    "before the line feed is dropped, and so is a UTF-8 byte order mark at the very\n"
    "start of the input).\n"
    "\n"
    "A SIZE is a decimal number, with the decimal separator of your locale\n"
    "(LC_ALL, LC_NUMERIC, LANG) and an optional exponent, e.g. 32, 1.5 or 2e3.\n"
    "An argument that starts with '-' followed by a digit or the separator is a\n"
    "size (-5 is minus five); after '--' every argument is a size.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when every result was computed, 1 when a result failed for some\n"
    "SIZE (or input or output failed), 2 for a wrong option.\n";

// Output through one large buffer, written with as few system calls as possible.
class Sink {
public:
    explicit Sink(int fd) : fd_(fd), buffer_(kBlockSize) {}
    ~Sink() { Flush(); }

    void Append(std::string_view s) {
        // A text longer than the buffer (a huge input line echoed) goes out in buffer-sized
        // pieces, so the buffer never grows to its size.
        while (s.size() > buffer_.size() - used_ && s.size() > buffer_.size()) {
            const std::size_t room = buffer_.size() - used_;
            std::memcpy(buffer_.data() + used_, s.data(), room);
            used_ += room;
            s.remove_prefix(room);
            Flush();
        }
        char* p = Reserve(s.size());
        std::memcpy(p, s.data(), s.size());
        used_ += s.size();
    }
    void Append(char c) {
        *Reserve(1) = c;
        ++used_;
    }
    // A result text: ASCII except perhaps the separator.
    void AppendText(std::u16string_view text) {
        char* p = drevalo::Utf16ToUtf8(text, Reserve(drevalo::MaxUtf8Size(text.size())));
        used_ = static_cast<std::size_t>(p - buffer_.data());
    }
    bool Flush() {
        const char* p = buffer_.data();
        std::size_t left = used_;
        while (left > 0 && ok_) {
            const ssize_t n = ::write(fd_, p, left);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                ok_ = false;
                error_ = errno;
                break;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        used_ = 0;
        return ok_;
    }
    bool Ok() const { return ok_; }
    int Error() const { return error_; }

private:
    // Room for n more bytes at the end of the buffer.
    char* Reserve(std::size_t n) {
        if (buffer_.size() - used_ < n) {
            Flush();
            if (buffer_.size() < n)
                buffer_.resize(n);
        }
        return buffer_.data() + used_;
    }

    int fd_;
    std::vector<char> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
    int error_ = 0;
};

// How much of a size a message quotes: a huge bad line must not come back whole on
// standard error.
constexpr std::size_t kQuotedCharacters = 40;
// Enough bytes of a line for that many characters (four bytes at most each) and a sign of more.
constexpr std::size_t kQuotedBytes = kQuotedCharacters * 4 + 1;

// The size as it can be shown in a message: quoted, with control characters and
// bytes that are not UTF-8 escaped; past its first 40 characters (an escaped byte
// counts as one) it is cut, and "…" says so. The first kQuotedBytes of a longer size
// are enough: they hold more than 40 characters.
std::string Quoted(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string q = "\"";
    bool more = false;
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t characters = 0;
    for (std::size_t i = 0; i < bytes.size(); ++characters) {
        if (characters == kQuotedCharacters) {
            more = true;
            break;
        }
        const unsigned char b = s[i];
        char32_t c = 0;
        const std::size_t len = drevalo::DecodeUtf8Sequence(bytes.substr(i), c);
        if (b == '"' || b == '\\') {
            q += '\\';
            q += static_cast<char>(b);
        } else if (b == '\t') {
            q += "\\t";
        } else if (b == '\r') {
            q += "\\r";
        } else if (len == 0 || b < 0x20 || b == 0x7F || (c >= 0x80 && c < 0xA0)) {
            // one escaped byte: a control character or a byte that is not UTF-8
            const std::size_t count = len == 0 ? 1 : len;
            for (std::size_t k = 0; k < count; ++k) {
                q += "\\x";
                q += kHex[s[i + k] >> 4];
                q += kHex[s[i + k] & 0xF];
            }
            i += count;
            continue;
        } else {
            q.append(bytes.substr(i, len));
            i += len;
            continue;
        }
        ++i;
    }
    if (more)
        q += "\u2026";
    q += '"';
    return q;
}

// A UTF-16 text that grows by whole pages of the heap without being copied or filled in
// advance (realloc moves large blocks by remapping), for a line too long for the read block:
// the line's memory is its UTF-16 text and little more.
class WideText {
public:
    WideText() = default;
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    ~WideText() { std::free(data_); }

    bool Append(std::u16string_view units) {
        if (capacity_ - size_ < units.size()) {
            std::size_t wanted = capacity_ < 4096 ? 4096 : capacity_;
            while (wanted - size_ < units.size())
                wanted *= 2;
            auto* grown = static_cast<char16_t*>(std::realloc(data_, wanted * sizeof(char16_t)));
            if (grown == nullptr)
                return false;
            data_ = grown;
            capacity_ = wanted;
        }
        std::memcpy(data_ + size_, units.data(), units.size() * sizeof(char16_t));
        size_ += units.size();
        return true;
    }
    std::u16string_view View() const { return {data_, size_}; }
    void Release() {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
    char16_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// How many bytes at the end of `bytes` begin a UTF-8 sequence that the next piece finishes.
std::size_t UnfinishedTail(std::string_view bytes) {
    for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const std::size_t length = drevalo::Utf8SequenceLength(b);
        return length > k ? k : 0;
    }
    return 0;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class Calculator {
public:
    explicit Calculator(char16_t separator) : separator_(separator), out_(1), err_(2) {}

    // One size: its line on standard output and, when a result fails, one on
    // standard error. `line` is the input line number, 0 for an argument.
    void Size(std::string_view size, std::size_t line) {
        out_.Append(size);
        std::u16string_view text;
        const bool utf8 = drevalo::Utf8ToUtf16(size, units_, text);
        Results(utf8 ? &text : nullptr, size, line);
    }

    // The rest of a size's line, after the size itself: its two results, and a message when
    // one fails, quoting `shown` (the size or its start). `text` is null when the size is
    // not UTF-8.
    void Results(const std::u16string_view* text, std::string_view shown, std::size_t line) {
        const auto fail = [&](const char* why) { Fail(Quoted(shown), line, why); };
        out_.Append('\t');
        if (text == nullptr) {
            out_.Append('\t');
            out_.Append('\n');
            fail("not valid UTF-8");
            return;
        }
        drevalo::SizeTextsInto(*text, separator_, results_);
        const SizeStatus fat = results_.fat32Status;
        const SizeStatus ntfs = results_.ntfsStatus;
        if (fat == SizeStatus::Ok)
            out_.AppendText(results_.fat32.View());
        out_.Append('\t');
        if (ntfs == SizeStatus::Ok)
            out_.AppendText(results_.ntfs.View());
        out_.Append('\n');
        if (fat == SizeStatus::Ok && ntfs == SizeStatus::Ok)
            return;

        if (fat == SizeStatus::NotANumber || ntfs == SizeStatus::NotANumber)
            fail("not a number");
        else if (fat != SizeStatus::Ok && ntfs != SizeStatus::Ok)
            fail("too large for the formula");
        else if (fat != SizeStatus::Ok)
            fail("too large for the FAT32 formula");
        else
            fail("too large for the NTFS formula");
    }

    // Reads standard input in blocks of a fixed size. A line within a block is taken where
    // it lies; a longer one is echoed and decoded piece by piece as it arrives, so its
    // memory is its UTF-16 text, not its bytes kept besides. A UTF-8 byte order mark at
    // the very start of the input is dropped.
    void Input() {
        std::vector<char> buffer(kBlockSize);
        std::size_t have = 0; // bytes of an unfinished line kept at the front
        std::size_t line = 0;
        bool atStart = true;
        for (;;) {
            const ssize_t n = ::read(0, buffer.data() + have, buffer.size() - have);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                Report(std::string("cannot read standard input: ") + std::strerror(errno));
                break;
            }
            if (n == 0)
                break;
            const char* begin = buffer.data();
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
                if (long_.active) {
                    LongPiece(piece);
                    LongEnd();
                } else {
                    Line(piece, ++line);
                }
                p = nl + 1;
            }
            have = static_cast<std::size_t>(end - p);
            if (have == buffer.size() || (long_.active && have > 0)) {
                // No line end in a whole block: the line goes on in pieces.
                if (!long_.active)
                    LongBegin(++line);
                LongPiece(std::string_view(p, have));
                have = 0;
            } else {
                std::memmove(buffer.data(), p, have);
            }
            // Flushing per block keeps an interactive session answering line by line
            // and costs one write per block on bulk input.
            FlushBoth();
        }
        if (long_.active)
            LongEnd();
        else if (have > 0)
            Line(std::string_view(buffer.data(), have), ++line);
    }

    void Usage(std::string_view message) { err_.Append(message); }

    void Help() { out_.Append(kHelpText); }
    void Version() { out_.Append("drevalo-calc " DREVALO_VERSION "\n"); }

    int Finish() {
        FlushBoth();
        if (!out_.Ok()) {
            err_.Append(std::string("drevalo-calc: cannot write output: ") +
                        std::strerror(out_.Error()) + "\n");
            err_.Flush();
            return 1;
        }
        return failed_ ? 1 : 0;
    }

private:
    void Line(std::string_view line, std::size_t number) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        Size(line, number);
    }

    // A line longer than the read block, as its pieces arrive.
    void LongBegin(std::size_t number) {
        long_.active = true;
        long_.number = number;
        long_.utf8 = true;
        long_.heldReturn = false;
        long_.tail.clear();
        long_.head.clear();
    }

    void LongPiece(std::string_view piece) {
        if (piece.empty())
            return;
        if (long_.heldReturn) {
            long_.heldReturn = false;
            LongBytes("\r"); // it was not the one before the line feed
        }
        if (piece.back() == '\r') {
            // Dropped if the line ends right after it; the next piece says.
            long_.heldReturn = true;
            piece.remove_suffix(1);
        }
        LongBytes(piece);
    }

    void LongBytes(std::string_view bytes) {
        out_.Append(bytes);
        long_.head.append(bytes.substr(0, kQuotedBytes - long_.head.size()));
        if (!long_.utf8)
            return;
        if (!long_.tail.empty()) {
            // Finish the sequence the last piece began.
            const std::size_t wanted =
                drevalo::Utf8SequenceLength(static_cast<unsigned char>(long_.tail[0]));
            const std::size_t take = std::min(wanted - long_.tail.size(), bytes.size());
            long_.tail.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (long_.tail.size() < wanted)
                return;
            Decode(long_.tail);
            long_.tail.clear();
        }
        const std::size_t unfinished = UnfinishedTail(bytes);
        long_.tail.assign(bytes.substr(bytes.size() - unfinished));
        bytes.remove_suffix(unfinished);
        // In block-sized parts, through the short-line units.
        while (long_.utf8 && !bytes.empty()) {
            std::string_view part = bytes.substr(0, kBlockSize);
            const std::size_t split = part.size() < bytes.size() ? UnfinishedTail(part) : 0;
            part.remove_suffix(split);
            Decode(part);
            bytes.remove_prefix(part.size());
        }
    }

    void Decode(std::string_view bytes) {
        std::u16string_view units;
        if (!drevalo::Utf8ToUtf16(bytes, units_, units) || !long_.text.Append(units)) {
            long_.utf8 = false;
            long_.text.Release();
        }
    }

    void LongEnd() {
        if (!long_.tail.empty())
            long_.utf8 = false; // the line ended inside a sequence
        const std::u16string_view text = long_.text.View();
        Results(long_.utf8 ? &text : nullptr, long_.head, long_.number);
        long_.text.Release();
        long_.active = false;
    }

    void Fail(const std::string& quoted, std::size_t line, const char* why) {
        failed_ = true;
        err_.Append("drevalo-calc: ");
        if (line != 0) {
            err_.Append("line ");
            err_.Append(std::to_string(line));
            err_.Append(": ");
        }
        err_.Append(quoted);
        err_.Append(": ");
        err_.Append(why);
        err_.Append('\n');
    }

    void Report(const std::string& message) {
        failed_ = true;
        err_.Append("drevalo-calc: " + message + "\n");
    }

    void FlushBoth() {
        out_.Flush();
        err_.Flush();
    }

    char16_t separator_;
    Sink out_;
    Sink err_;
    std::vector<char16_t> units_ = std::vector<char16_t>(256);
    drevalo::SizeTexts results_{};
    bool failed_ = false;
    struct {
        bool active = false;
        std::size_t number = 0;
        bool utf8 = true;        // every piece so far was UTF-8
        bool heldReturn = false; // the last piece ended in a carriage return, not yet passed on
        std::string tail;        // the start of a UTF-8 sequence the next piece finishes
        std::string head;        // the first kQuotedBytes, for a message
        WideText text;
    } long_;
};

// "-5" and "-.5" are sizes, not options: no option starts with a digit or the separator.
bool IsOption(std::string_view arg, char16_t separator) {
    if (arg.size() < 2 || arg[0] != '-')
        return false;
    const unsigned char c = static_cast<unsigned char>(arg[1]);
    if (c >= '0' && c <= '9')
        return false;
    if (separator < 0x80 && c == separator)
        return false;
    if (separator >= 0x80 && c >= 0x80)
        return false; // a separator outside ASCII
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const char16_t separator = drevalo::UserDecimalSeparator();
    Calculator calc(separator);

    std::vector<std::string_view> sizes;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && IsOption(arg, separator)) {
            if (arg == "-h" || arg == "--help") {
                help = true;
            } else if (arg == "--version") {
                version = true;
            } else {
                calc.Usage("drevalo-calc: unknown option " + Quoted(arg) +
                           "\nTry 'drevalo-calc --help' for more information.\n");
                calc.Finish();
                return 2;
            }
        } else {
            sizes.push_back(arg);
        }
    }

    if (help) {
        calc.Help();
    } else if (version) {
        calc.Version();
    } else if (sizes.empty()) {
        calc.Input();
    } else {
        for (std::string_view size : sizes)
            calc.Size(size, 0);
    }
    return calc.Finish();
}
