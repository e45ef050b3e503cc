// drevalo-calc's line and message for each size (size_writer.h).
#include "cli/size_writer.h"

#include "cli/quoted.h"
#include "core/utf8.h"

#include <cstring>

namespace drevalo::cli {

void SizeWriter::WriteSize(std::string_view size, std::size_t line) {
    out_.Append(size);
    std::u16string_view text;
    const bool utf8 = Utf8ToUtf16(size, units_, text);
    WriteResults(utf8 ? &text : nullptr, size, line);
}

void SizeWriter::WriteResults(const std::u16string_view* text, std::string_view shown,
                              std::size_t line) {
    const auto fail = [&](const char* why) { ReportFailure(Quoted(shown), line, why); };
    out_.Append('\t');
    if (text == nullptr) {
        out_.Append('\t');
        out_.Append('\n');
        fail("not valid UTF-8");
        return;
    }
    SizeTextsInto(*text, separator_, results_);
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

void SizeWriter::TakeLine(std::string_view line, std::size_t number) {
    WriteSize(line, number);
}

void SizeWriter::BeginLongLine(std::size_t number) {
    longLineNumber_ = number;
    longLine_.Begin();
}

void SizeWriter::TakeLongLineBytes(std::string_view bytes) {
    out_.Append(bytes);
    longLine_.AddBytes(bytes);
}

void SizeWriter::EndLongLine() {
    const bool utf8 = longLine_.Finish();
    const std::u16string_view text = longLine_.Text();
    WriteResults(utf8 ? &text : nullptr, longLine_.Head(), longLineNumber_);
    longLine_.Release();
}

bool SizeWriter::EndBlock() {
    // Flushing per block keeps an interactive session answering line by line and costs one
    // write per block on bulk input.
    out_.Flush();
    err_.Flush();
    return out_.Ok();
}

void SizeWriter::FailRead(int error) {
    failed_ = true;
    err_.Append(std::string("drevalo-calc: cannot read standard input: ") + std::strerror(error) +
                "\n");
}

void SizeWriter::ReportFailure(const std::string& quoted, std::size_t line, const char* why) {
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

} // namespace drevalo::cli
