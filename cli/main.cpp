// drevalo-calc: the FAT32 and NTFS sizes of the window, one line per size, for scripts.

#include "core/locale_separator.h"
#include "core/size_formulas.h"
#include "core/utf8.h"

#include <cerrno>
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
    "leaves its column empty and is reported on standard error.\n"
    "With no SIZE, reads sizes from standard input, one per line (a carriage return\n"
    "before the line feed is dropped).\n"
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

// The size as it can be shown in a message: quoted, with control characters and
// bytes that are not UTF-8 escaped.
std::string Quoted(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string q = "\"";
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0; i < bytes.size();) {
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
    q += '"';
    return q;
}

class Calculator {
public:
    explicit Calculator(char16_t separator) : separator_(separator), out_(1), err_(2) {}

    // One size: its line on standard output and, when a result fails, one on
    // standard error. `line` is the input line number, 0 for an argument.
    void Size(std::string_view size, std::size_t line) {
        out_.Append(size);
        out_.Append('\t');
        std::u16string_view text;
        if (!drevalo::Utf8ToUtf16(size, units_, text)) {
            out_.Append('\t');
            out_.Append('\n');
            Fail(size, line, "not valid UTF-8");
            return;
        }
        drevalo::SizeTextsInto(text, separator_, results_);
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
            Fail(size, line, "not a number");
        else if (fat != SizeStatus::Ok && ntfs != SizeStatus::Ok)
            Fail(size, line, "too large for the formula");
        else if (fat != SizeStatus::Ok)
            Fail(size, line, "too large for the FAT32 formula");
        else
            Fail(size, line, "too large for the NTFS formula");
    }

    // Reads standard input in large blocks; a line longer than a block grows it.
    void Input() {
        std::vector<char> buffer(kBlockSize);
        std::size_t have = 0; // bytes of an unfinished line kept at the front
        std::size_t line = 0;
        for (;;) {
            if (have == buffer.size())
                buffer.resize(buffer.size() * 2);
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
            const char* p = begin;
            for (;;) {
                const auto* nl = static_cast<const char*>(std::memchr(p, '\n', end - p));
                if (!nl)
                    break;
                Line(std::string_view(p, nl - p), ++line);
                p = nl + 1;
            }
            have = static_cast<std::size_t>(end - p);
            std::memmove(buffer.data(), p, have);
            // Flushing per block keeps an interactive session answering line by line
            // and costs one write per block on bulk input.
            FlushBoth();
        }
        if (have > 0)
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

    void Fail(std::string_view size, std::size_t line, const char* why) {
        failed_ = true;
        err_.Append("drevalo-calc: ");
        if (line != 0) {
            err_.Append("line ");
            err_.Append(std::to_string(line));
            err_.Append(": ");
        }
        err_.Append(Quoted(size));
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
