#pragma once

// drevalo-calc's loop body: each size's line on standard output (the size as given, a tab, the
// FAT32 result, a tab, the NTFS result) and, when a result fails, a message on standard error.
// The results come from the core, as the window's do.

#include "cli/line_reader.h"
#include "cli/long_line.h"
#include "cli/output.h"
#include "core/size_formulas.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drevalo::cli {

class SizeWriter final : public LineHandler {
public:
    SizeWriter(char16_t separator, Output& out, Output& err)
        : separator_(separator), out_(out), err_(err), longLine_(units_) {}

    // One size; `line` is its input line number, 0 for an argument.
    void WriteSize(std::string_view size, std::size_t line);
    // Whether a result failed or the input could not be read.
    bool Failed() const { return failed_; }

    void TakeLine(std::string_view line, std::size_t number) override;
    void BeginLongLine(std::size_t number) override;
    void TakeLongLineBytes(std::string_view bytes) override;
    void EndLongLine() override;
    bool EndBlock() override;
    void FailRead(int error) override;

private:
    // The rest of a size's line, after the size itself: its two results, and a message when
    // one fails, quoting `shown` (the size or its start). `text` is null when the size has
    // none, for the reason `noText`.
    void WriteResults(const std::u16string_view* text, std::string_view shown, std::size_t line,
                      const char* noText);
    void ReportFailure(const std::string& quoted, std::size_t line, const char* why);

    char16_t separator_;
    Output& out_;
    Output& err_;
    std::vector<char16_t> units_ = std::vector<char16_t>(256);
    SizeTexts results_{};
    bool failed_ = false;
    LongLine longLine_;
    std::size_t longLineNumber_ = 0;
};

} // namespace drevalo::cli
