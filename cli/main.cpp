// drevalo-calc: the FAT32 and NTFS sizes of the window, one line per size, for scripts. This
// file reads the arguments; line_reader, size_writer and output do the rest.

#include "cli/line_reader.h"
#include "cli/output.h"
#include "cli/quoted.h"
#include "cli/size_writer.h"
#include "core/locale_separator.h"
#ifdef _WIN32
#include "core/utf8.h"
#endif

#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif
#include <unistd.h>

#ifndef DREVALO_VERSION
#error "DREVALO_VERSION must be defined by the build"
#endif

namespace {

using drevalo::cli::Output;

constexpr std::string_view kHelpText =
    "Usage: drevalo-calc [OPTION]... [--] [SIZE]...\n"
    "Print the partition sizes in megabytes that come out as whole gigabytes.\n"
    "\n"
    "For each SIZE in gigabytes, prints one line: the SIZE as given, a tab, the size\n"
    "in MB for a FAT32 partition, a tab, and the size in MB for an NTFS partition;\n"
    "the same numbers the Drevalo window shows. A result that cannot be computed\n"
    "leaves its column empty and is reported on standard error, which quotes at most\n"
    "the first 40 characters of the size. A SIZE holding a control character (a tab,\n"
    "say) or starting with '\"' is shown quoted in the same way, whole.\n"
    "With no SIZE, reads sizes from standard input, one per line (a carriage return\n"
    "before the line feed is dropped, and so is a UTF-8 byte order mark at the very\n"
    "start of the input).\n"
    "\n"
#ifdef _WIN32
    "A SIZE is a decimal number, with the decimal symbol of your region settings\n"
    "and an optional exponent, e.g. 32, 1.5 or 2e3.\n"
#else
    "A SIZE is a decimal number, with the decimal separator of your locale\n"
    "(LC_ALL, LC_NUMERIC, LANG) and an optional exponent, e.g. 32, 1.5 or 2e3.\n"
#endif
    "An argument that starts with '-' followed by a digit or the separator is a\n"
    "size (-5 is minus five); after '--' every argument is a size.\n"
    "\n"
    "Options:\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when every result was computed, 1 when a result failed for some\n"
    "SIZE (or input or output failed), 2 for a wrong option.\n";

// "-5" and "-.5" are sizes, not options: no option starts with a digit or the separator.
bool IsOption(std::string_view arg, char16_t separator) {
    // An empty argument or a lone "-" is too short to be an option and goes on as a size.
    if (arg.size() < 2 || arg[0] != '-')
        return false;
    // Unsigned, so that bytes from 0x80 up compare as large values below and not as negative ones.
    const unsigned char c = static_cast<unsigned char>(arg[1]);
    if (c >= '0' && c <= '9')
        return false;
    // With a comma as separator, "-,5" is a size while "-.5" stays an option, and an unknown one.
    if (separator < 0x80 && c == separator)
        return false;
    // Only the first byte of the separator's UTF-8 form would stand here, so any non-ASCII byte
    // after the dash is taken for a size.
    if (separator >= 0x80 && c >= 0x80)
        return false; // a separator outside ASCII
    return true;
}

// Everything written out; the exit status for a run whose sizes failed or not.
int Finish(Output& out, Output& err, bool failed) {
    // Ok() knows only of writes already tried, and a short run has tried none before this flush.
    out.Flush();
    err.Flush();
    // A failed write gives status 1 even if every size was computed. The message needs a flush of
    // its own, as err was emptied just before.
    if (!out.Ok()) {
        err.Append(std::string("drevalo-calc: cannot write output: ") + std::strerror(out.Error()) +
                   "\n");
        err.Flush();
        return 1;
    }
    return failed ? 1 : 0;
}

int Run(int argc, char** argv) {
    const char16_t separator = drevalo::UserDecimalSeparator();
    Output out(1);
    Output err(2);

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
                err.Append("drevalo-calc: unknown option " + drevalo::cli::Quoted(arg) +
                           "\nTry 'drevalo-calc --help' for more information.\n");
                Finish(out, err, false);
                return 2;
            }
        } else {
            sizes.push_back(arg);
        }
    }

    drevalo::cli::SizeWriter writer(separator, out, err);
    if (help) {
        out.Append(kHelpText);
    } else if (version) {
        out.Append("drevalo-calc " DREVALO_VERSION "\n");
    } else if (sizes.empty()) {
        drevalo::cli::ReadLines(0, writer);
    } else {
        for (std::string_view size : sizes) {
            if (!out.Ok())
                break; // the output is gone
            writer.WriteSize(size, 0);
        }
    }
    return Finish(out, err, writer.Failed());
}

// Memory the sizes' own paths do not reach (the buffers, the arguments): written without a
// buffer, which could not be had either.
int OutOfMemory() {
    static constexpr std::string_view kMessage = "drevalo-calc: out of memory\n";
    [[maybe_unused]] const auto n = ::write(2, kMessage.data(), kMessage.size());
    return 1;
}

int Main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}

#ifdef _WIN32
// Windows hands a program its arguments in UTF-16; they are read as UTF-8, as on Linux.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** wideArgv) {
    std::vector<std::string> args;
    args.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) {
        const std::u16string_view wide(reinterpret_cast<const char16_t*>(wideArgv[i]));
        std::string& arg = args.emplace_back(drevalo::MaxUtf8Size(wide.size()), '\0');
        const char* end = drevalo::Utf16ToUtf8(wide, arg.data());
        arg.resize(static_cast<std::size_t>(end - arg.data()));
    }
    return args;
}
#endif

} // namespace

#ifdef _WIN32
// The standard streams are bytes, as on Linux: in the C runtime's default text mode a line feed
// would go out as a carriage return and a line feed, and a Ctrl+Z would end standard input.
int wmain(int argc, wchar_t** wideArgv) {
    for (int fd : {0, 1, 2})
        _setmode(fd, _O_BINARY);
    try {
        std::vector<std::string> args = Utf8Arguments(argc, wideArgv);
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        return Main(argc, argv.data());
    } catch (const std::bad_alloc&) {
        return OutOfMemory();
    }
}
#else
int main(int argc, char** argv) {
    return Main(argc, argv);
}
#endif
