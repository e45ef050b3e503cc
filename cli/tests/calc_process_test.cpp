// drevalo-calc run as a process: its output, standard input, errors and exit status. Built a
// second time for the Windows program, which it runs under Wine (DREVALO_CALC_WINE): the same
// cases, the same bytes expected, but where Windows cannot be given the input.

#include "core/size_fields.h"
#include "core/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

#ifdef DREVALO_CALC_WINE
constexpr bool kWindowsProgram = true;
#else
constexpr bool kWindowsProgram = false;
#endif

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
    std::size_t inputTaken = 0; // bytes of standard input written before its reader closed it
};

struct Options {
    std::vector<std::string> env;     // LC_ALL=C unless set here
    const char* stdoutPath = nullptr; // instead of a pipe
    bool stdoutClosed = false;        // a pipe whose reader is gone before the child starts
    bool ignoreSigpipe = false;       // as under systemd: a write to a closed pipe fails instead
    // The input written again and again up to this many bytes: an input without end, as far
    // as the child can tell, that still ends the test.
    std::size_t repeatInputTo = 0;
    std::string inputEnd;       // after the repeated input
    std::size_t addressMax = 0; // RLIMIT_AS of the child, when set
};

Outcome Calc(const std::vector<std::string>& args, const std::string& input = {},
             const Options& options = {}) {
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0)
        return {};
    // The test's own settings, then the defaults it did not set.
    std::vector<std::string> envStrings = options.env;
    const auto setDefault = [&envStrings](const std::string& name, const std::string& value) {
        for (const std::string& set : envStrings)
            if (set.starts_with(name + "="))
                return;
        envStrings.push_back(name + "=" + value);
    };
    std::vector<char*> argv, envp;
#ifdef DREVALO_CALC_WINE
    // Wine hands the program its arguments as UTF-16 made from the locale's encoding: UTF-8,
    // so that every argument that is text arrives. The numbers' locale is C's. Wine's own prefix
    // and quiet.
    setDefault("LC_ALL", "C.UTF-8");
    for (const char* name : {"WINEPREFIX", "HOME"})
        if (const char* value = std::getenv(name))
            setDefault(name, value);
    setDefault("WINEDEBUG", "-all");
    std::string wine = DREVALO_CALC_WINE;
    argv.push_back(wine.data());
#endif
    setDefault("LC_ALL", "C");
    setDefault("PATH", "/usr/bin:/bin");
    std::string path = DREVALO_CALC_PATH;
    argv.push_back(path.data());
    std::vector<std::string> argStrings = args;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        if (options.ignoreSigpipe)
            signal(SIGPIPE, SIG_IGN); // kept across execve
        if (options.addressMax != 0) {
            const rlimit limit{options.addressMax, options.addressMax};
            setrlimit(RLIMIT_AS, &limit);
        }
        dup2(in[0], 0);
        if (options.stdoutPath) {
            const int fd = open(options.stdoutPath, O_WRONLY);
            dup2(fd, 1);
        } else {
            dup2(out[1], 1);
        }
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
            close(fd);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    close(err[1]);
    Outcome run;
    std::thread writer([fd = in[1], &input, &options, &run] {
        signal(SIGPIPE, SIG_IGN);
        const auto writeAll = [&](const std::string& bytes) {
            std::size_t done = 0;
            while (done < bytes.size()) {
                const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
                if (n <= 0)
                    return false;
                done += static_cast<std::size_t>(n);
                run.inputTaken += static_cast<std::size_t>(n);
            }
            return true;
        };
        bool open = writeAll(input);
        if (open && !input.empty() && options.repeatInputTo > 0) {
            std::string block; // a few system calls, not one per copy
            while (block.size() < (64 << 10))
                block += input;
            while (open && run.inputTaken < options.repeatInputTo)
                open = writeAll(block);
        }
        if (open)
            writeAll(options.inputEnd);
        close(fd);
    });
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&run.out, &run.err};
    int open = 2;
    if (options.stdoutClosed) {
        close(out[0]);
        fds[0].fd = -1;
        open = 1;
    }
    char buf[65536];
    while (open > 0) {
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            const ssize_t n = read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    writer.join();
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

// One row of the table below: arguments and input going in, then the exact output, messages and
// status expected.
struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

// Made from the same macro the program prints, so test and program have to be built with the same
// value.
const std::string kVersion = "drevalo-calc " DREVALO_VERSION "\n";

bool IsUtf8(const std::string& text) {
    std::vector<char16_t> units;
    std::u16string_view view;
    return drevalo::Utf8ToUtf16(text, units, view);
}

// For characters of several bytes, which the count constructor of std::string cannot repeat.
std::string Repeat(const std::string& s, std::size_t times) {
    std::string r;
    for (std::size_t i = 0; i < times; ++i)
        r += s;
    return r;
}

TEST(DrevaloCalc, AnswersAsDocumented) {
    const std::string x40(40, 'x'), y41(41, 'y'), z38(38, 'z');
    const Case cases[] = {
        {"sizes",
         {"5", "0", "16065", "999999", "000032"},
         "",
         "5\t5136\t5123\n0\t-4\t8\n16065\t16514816\t16450568\n999999\t1027998968\t1023998977\n"
         "000032\t32892\t32774\n",
         "",
         0},
        {"pasted forms",
         {"1.5", " 7 ", "+2", "2e3"},
         "",
         "1.5\t1538\t1538\n 7 \t7192\t7170\n+2\t2052\t2056\n2e3\t2055996\t2048006\n",
         "",
         0},
        {"negative sizes", {"-5", "-.5"}, "", "-5\t-5144\t-5105\n-.5\t-518\t-501\n", "", 0},
        {"after --",
         {"--", "-5", "--help"},
         "",
         "-5\t-5144\t-5105\n--help\t\t\n",
         "drevalo-calc: \"--help\": not a number\n",
         1},
        {"failures keep the other sizes",
         {"", "abc", "40abc", "5"},
         "",
         "\t\t\nabc\t\t\n40abc\t\t\n5\t5136\t5123\n",
         "drevalo-calc: \"\": not a number\ndrevalo-calc: \"abc\": not a number\n"
         "drevalo-calc: \"40abc\": not a number\n",
         1},
        {"too large",
         {"1e309", "1e306", "1.75e305"},
         "",
         "1e309\t\t\n1e306\t\t\n1.75e305\t\t1.792E+308\n",
         "drevalo-calc: \"1e309\": too large for the formula\n"
         "drevalo-calc: \"1e306\": too large for the formula\n"
         "drevalo-calc: \"1.75e305\": too large for the FAT32 formula\n",
         1},
        {"escaped in messages",
         {"a\"b\\c\td\x01", "x\xff", "\xc3\xa9"},
         "",
         "\"a\\\"b\\\\c\\td\\x01\"\t\t\nx\xff\t\t\n\xc3\xa9\t\t\n",
         "drevalo-calc: \"a\\\"b\\\\c\\td\\x01\": not a number\n"
         "drevalo-calc: \"x\\xFF\": not valid UTF-8\n"
         "drevalo-calc: \"\xc3\xa9\": not a number\n",
         1},
        {"standard input",
         {},
         "1\r\n32\n\n5",
         "1\t1024\t1028\n32\t32892\t32774\n\t\t\n5\t5136\t5123\n",
         "drevalo-calc: line 3: \"\": not a number\n",
         1},
        {"sizes with control characters are echoed quoted, as messages quote them",
         {"\t10", "10\t", "1\t0", "5\n6", "\x7f", "\xc2\x85", "\"5\"", "\xEF\xBB\xBF\t"},
         "",
         "\"\\t10\"\t10276\t10245\n\"10\\t\"\t10276\t10245\n\"1\\t0\"\t\t\n\"5\\x0A6\"\t\t\n"
         "\"\\x7F\"\t\t\n\"\\xC2\\x85\"\t\t\n\"\\\"5\\\"\"\t\t\n\"\xEF\xBB\xBF\\t\"\t\t\n",
         "drevalo-calc: \"1\\t0\": not a number\ndrevalo-calc: \"5\\x0A6\": not a number\n"
         "drevalo-calc: \"\\x7F\": not a number\ndrevalo-calc: \"\\xC2\\x85\": not a number\n"
         "drevalo-calc: \"\\\"5\\\"\": not a number\n"
         "drevalo-calc: \"\xEF\xBB\xBF\\t\": not a number\n",
         1},
        {"a tab on standard input", {}, "\t10\n", "\"\\t10\"\t10276\t10245\n", "", 0},
        {"standard input after --", {"--"}, "7\n", "7\t7192\t7170\n", "", 0},
        {"bytes that are not text",
         {},
         std::string("x\xff\n\0"
                     "5\n1\r\r\n",
                     10),
         "x\xff\t\t\n\"\\x005\"\t\t\n\"1\\r\"\t\t\n",
         "drevalo-calc: line 1: \"x\\xFF\": not valid UTF-8\n"
         "drevalo-calc: line 2: \"\\x005\": not a number\n"
         "drevalo-calc: line 3: \"1\\r\": not a number\n",
         1},
        {"messages quote 40 characters at most",
         {x40, y41, z38 + "\x01\x02\x03", Repeat("\xc3\xa9", 45)},
         "",
         x40 + "\t\t\n" + y41 + "\t\t\n" + "\"" + z38 + "\\x01\\x02\\x03\"\t\t\n" +
             Repeat("\xc3\xa9", 45) + "\t\t\n",
         "drevalo-calc: \"" + x40 + "\": not a number\n" + "drevalo-calc: \"" + y41.substr(0, 40) +
             "\u2026\": not a number\n" + "drevalo-calc: \"" + z38 +
             "\\x01\\x02\u2026\": not a number\n" + "drevalo-calc: \"" + Repeat("\xc3\xa9", 40) +
             "\u2026\": not a number\n",
         1},
        {"a byte order mark starts standard input",
         {},
         "\xEF\xBB\xBF"
         "5\n\xEF\xBB\xBF"
         "6\n",
         "5\t5136\t5123\n\xEF\xBB\xBF"
         "6\t\t\n",
         "drevalo-calc: line 2: \"\xEF\xBB\xBF"
         "6\": not a number\n",
         1},
        {"a byte order mark alone", {}, "\xEF\xBB\xBF", "", "", 0},
        {"the start of a byte order mark is no mark",
         {},
         "\xEF\xBB",
         "\xEF\xBB\t\t\n",
         "drevalo-calc: line 1: \"\\xEF\\xBB\": not valid UTF-8\n",
         1},
        {"a byte order mark in an argument is kept",
         {"\xEF\xBB\xBF"
          "5"},
         "",
         "\xEF\xBB\xBF"
         "5\t\t\n",
         "drevalo-calc: \"\xEF\xBB\xBF"
         "5\": not a number\n",
         1},
        {"empty input", {}, "", "", "", 0},
        {"help", {"--help"}, "", "", "", 0},
        {"short help", {"5", "-h"}, "", "", "", 0},
        {"version", {"--version"}, "", kVersion, "", 0},
        {"unknown option",
         {"5", "--bogus"},
         "",
         "",
         "drevalo-calc: unknown option \"--bogus\"\nTry 'drevalo-calc --help' for more "
         "information.\n",
         2},
        {"unknown short option",
         {"-x"},
         "",
         "",
         "drevalo-calc: unknown option \"-x\"\nTry 'drevalo-calc --help' for more information.\n",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Windows hands a program its arguments as UTF-16 text: bytes that are not UTF-8 never
        // reach it as such (standard input carries them, in "bytes that are not text").
        if (kWindowsProgram && !std::all_of(c.args.begin(), c.args.end(), IsUtf8))
            continue;
        const Outcome run = Calc(c.args, c.input);
        if (std::string_view(c.name).find("help") != std::string_view::npos) {
            EXPECT_EQ(run.out.rfind("Usage: drevalo-calc ", 0), 0u) << run.out;
            EXPECT_NE(run.out.find("--version"), std::string::npos);
        } else {
            EXPECT_EQ(run.out, c.out);
        }
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, c.status);
    }
}

// The columns are what fields 1 and 2 of a freshly started window show once the
// size is in field 0; across many block-sized reads of standard input.
TEST(DrevaloCalc, MatchesAFreshWindowOverLargeInput) {
    // Together 79 characters, or 99 bytes a round with the line feeds. Keep them ASCII: they are
    // widened byte by byte below.
    const std::vector<std::string> sizes = {"0",
                                            "1",
                                            "33",
                                            "999999",
                                            "",
                                            "-5",
                                            "1.5",
                                            "12abc",
                                            "abc",
                                            " ",
                                            "1e15",
                                            "-1e15",
                                            "0.001",
                                            "1e-400",
                                            "1e309",
                                            "3.3e-5",
                                            "123456789012345678",
                                            "-0",
                                            ".5",
                                            "5."};
    std::string input, expected;
    int failing = 0;
    for (int round = 0; round < 30000; ++round) {
        for (const std::string& size : sizes) {
            // The expected lines are worked out in the first round only, since later rounds repeat
            // the same sizes.
            if (round == 0) {
                // New fields for every size, so that nothing an earlier size left in them can show
                // up in the expected line.
                drevalo::SizeFields fields;
                fields.SetText(0, std::u16string(size.begin(), size.end()));
                std::string line = size;
                for (int i : {1, 2}) {
                    line += '\t';
                    for (char16_t ch : fields.Text(i))
                        line += static_cast<char>(ch);
                }
                expected += line + '\n';
            }
            input += size + '\n';
        }
    }
    // A copy of one round, needed because expected grows in the loop below; the run with arguments
    // is compared with it at the end.
    const std::string once = expected;
    for (int round = 1; round < 30000; ++round)
        expected += once;
    for (const std::string& size : sizes) {
        drevalo::SizeFields fields;
        fields.SetText(0, std::u16string(size.begin(), size.end()));
        // Adds 1 when either column is empty and still only 1 when both are, as the program writes
        // one message per size.
        failing += fields.Text(1).empty() || fields.Text(2).empty();
    }
    // 30000 rounds of 99 bytes make 2970000, above the 2097152 asked for here, so lines do get cut
    // at block edges.
    ASSERT_GT(input.size(), 2u << 20); // more than one read block

    const Outcome run = Calc({}, input);
    // Compared as a bool, since EXPECT_EQ would print megabytes on a mismatch.
    EXPECT_TRUE(run.out == expected) << "output differs";
    EXPECT_EQ(run.status, 1);
    std::size_t errorLines = 0;
    for (char ch : run.err)
        errorLines += ch == '\n';
    EXPECT_EQ(errorLines, static_cast<std::size_t>(failing) * 30000);

    // The same sizes as arguments, where "-5", "-1e15" and "-0" must pass as sizes and not as
    // options.
    const Outcome asArguments = Calc(sizes);
    EXPECT_EQ(asArguments.out, once);
}

TEST(DrevaloCalc, LineLongerThanAReadBlock) {
    // Three blocks of zeros and a 5 are still the number 5, so the results must be 5136 and 5123,
    // while the echo keeps every zero.
    const std::string size = std::string(3 << 20, '0') + "5";
    const Outcome run = Calc({}, "1\n" + size + "\n2\n");
    EXPECT_EQ(run.out, "1\t1024\t1028\n" + size + "\t5136\t5123\n2\t2052\t2056\n");
    EXPECT_EQ(run.status, 0);
}

// Lines past drevalo-calc's read block (1 MiB) arrive in pieces: what falls on a piece's edge
// (a carriage return, a character's bytes) must count as it would within one line, and a
// message quotes only the start of the line while standard output echoes all of it.
TEST(DrevaloCalc, LongLinesAcrossReadBlocks) {
    // Has to equal the reader's kBlockSize. With another value the cases below would still pass,
    // but their special bytes would no longer fall on a block's edge.
    constexpr std::size_t kBlock = 1 << 20;
    // Two bytes short of a block: after one more digit, the next byte is the block's last. That
    // puts the carriage return, or the first byte of the two-byte character, right on the edge.
    // The reader gathers an unfinished line until its buffer is full, so the edge stays there
    // however the pipe divides the input.
    const std::string zeros(kBlock - 2, '0');
    const std::string letters(3 << 20, 'x');
    const std::string bom = "\xEF\xBB\xBF";
    const std::string e = "\xc3\xa9";
    struct LongCase {
        const char* name;
        std::string input;
        std::string out;
        std::string err;
    };
    // Starts with the quote that closes the quoted size.
    const std::string notANumber = "\": not a number\n";
    const std::string zeros40 = std::string(40, '0') + "\u2026";
    // The carriage return on the edge is dropped when a line feed follows and kept when a 5 does.
    // The split character must decode as one, giving "not a number", while the one cut off by the
    // end gives "not valid UTF-8", although the quoted start shows zeros in both.
    const LongCase cases[] = {
        {"a bad line", "5\n" + letters + "\n", "5\t5136\t5123\n" + letters + "\t\t\n",
         "drevalo-calc: line 2: \"" + std::string(40, 'x') + "\u2026" + notANumber},
        {"the return before the line feed ends the first block", zeros + "5\r\n",
         zeros + "5\t5136\t5123\n", ""},
        {"a return ending the first block inside the line", zeros + "5\r5\n", zeros + "5\r5\t\t\n",
         "drevalo-calc: line 1: \"" + zeros40 + notANumber},
        {"a character split between blocks", zeros + "0" + e + "\n", zeros + "0" + e + "\t\t\n",
         "drevalo-calc: line 1: \"" + zeros40 + notANumber},
        {"a character cut off by the end", zeros + "0\xc3", zeros + "0\xc3\t\t\n",
         "drevalo-calc: line 1: \"" + zeros40 + "\": not valid UTF-8\n"},
        {"a byte order mark before a long line", bom + zeros + zeros + "7\n",
         zeros + zeros + "7\t7192\t7170\n", ""},
    };
    for (const LongCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = Calc({}, c.input);
        // Compared whole, shown in part: a failure must not print megabytes.
        EXPECT_TRUE(run.out == c.out) << "standard output differs, " << run.out.size() << " bytes";
        EXPECT_TRUE(run.err == c.err) << run.err.substr(0, 200);
        // No status column is needed: a case that expects a message expects 1, the others 0.
        EXPECT_EQ(run.status, c.err.empty() ? 0 : 1);
    }
}

TEST(DrevaloCalc, WriteFailureIsAnError) {
    Options options;
    // Every write to this device fails for lack of space. The size itself is fine, so the status
    // of 1 can come only from the failed flush at the end of the run.
    options.stdoutPath = "/dev/full";
    const Outcome run = Calc({"5"}, "", options);
    EXPECT_EQ(run.status, 1);
    // Only the fixed words are looked for; the reason after them is the system's own text.
    EXPECT_NE(run.err.find("cannot write output"), std::string::npos) << run.err;
}

// With SIGPIPE ignored nothing but drevalo-calc itself ends it when its output is gone: it
// must stop at the first failed write, not read an input without end.
TEST(DrevaloCalc, StopsAtTheFirstFailedWrite) {
    struct WriteCase {
        const char* name;
        Options options;
        std::string err;
    };
    constexpr std::size_t kEndless = 64 << 20; // far more than drevalo-calc reads before a write
    Options closed;
    closed.stdoutClosed = true;
    Options full;
    full.stdoutPath = "/dev/full";
    const WriteCase cases[] = {
        {"a closed reader", closed, "drevalo-calc: cannot write output: Broken pipe\n"},
        {"a full disk", full, "drevalo-calc: cannot write output: No space left on device\n"},
    };
    for (WriteCase c : cases) {
        SCOPED_TRACE(c.name);
        c.options.ignoreSigpipe = true;
        c.options.repeatInputTo = kEndless;
        const Outcome run = Calc({}, "7\n", c.options);
        EXPECT_LT(run.inputTaken, kEndless) << "read on after the write failed";
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.status, 1);
    }
}

// Memory that runs out is said to be memory, never a fault of the input; the lines after it
// are answered. AddressSanitizer cannot run under an address-space limit.
TEST(DrevaloCalc, OutOfMemoryIsNamed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
#endif
#endif
    if (kWindowsProgram)
        GTEST_SKIP() << "Wine reserves its address space at its start: a limit on it stops Wine";
    struct MemoryCase {
        const char* name;
        std::string piece;        // repeated to lineSize, then a line feed and one more size
        std::size_t lineSize;     // a multiple of the piece's size
        std::size_t addressSpace; // RLIMIT_AS
    };
    const std::string sevens(1000000, '7');
    const MemoryCase cases[] = {
        // Room to start, not for the line's text (128 MiB at two bytes a character).
        {"the text of a long number", sevens, 64000000, 128 << 20},
        {"the text of a long line", std::string(1000000, 'x'), 64000000, 128 << 20},
        // Its text fits (64 MiB, with about 15 MB to spare), the copy the number reader makes
        // of its 33 MB does not.
        {"a long number read", sevens, 33000000, 92 << 20},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.name);
        Options options;
        options.addressMax = c.addressSpace;
        options.repeatInputTo = c.lineSize;
        options.inputEnd = "\n5\n";
        const Outcome run = Calc({}, c.piece, options);
        EXPECT_EQ(run.err,
                  "drevalo-calc: line 1: \"" + c.piece.substr(0, 40) + "\u2026\": out of memory\n");
        EXPECT_TRUE(run.out.ends_with("\t\t\n5\t5136\t5123\n")) << run.out.substr(0, 100);
        EXPECT_EQ(run.status, 1);
    }
}

// A comma locale, compiled into a private directory where localedef is available.
TEST(DrevaloCalc, UsesTheLocaleSeparator) {
    char dir[] = "/tmp/drevalo-calc-locale-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string locale = std::string(dir) + "/de_DE.UTF-8";
    const std::string command = "localedef -i de_DE -f UTF-8 '" + locale + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 || !std::filesystem::exists(locale)) {
        std::filesystem::remove_all(dir);
        GTEST_SKIP() << "localedef cannot build de_DE.UTF-8 here";
    }
    Options options;
    options.env = {"LOCPATH=" + std::string(dir), "LC_ALL=de_DE.UTF-8"};
    const Outcome run = Calc({"1,5", "1.5", "0,001", "-,5", "1e15"}, "", options);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(run.out, "1,5\t1538\t1538\n1.5\t\t\n0,001\t-2\t8\n-,5\t-518\t-501\n1e15\t1\t1\n");
    EXPECT_EQ(run.err, "drevalo-calc: \"1.5\": not a number\n");
    EXPECT_EQ(run.status, 1);
}

} // namespace
