// drevalo-calc's line and message for each size (size_writer.h).
#include "cli/size_writer.h"

#include "cli/quoted.h"
#include "core/utf8.h"

#include <cstring>
#include <new>

namespace drevalo::cli {

namespace {

constexpr const char* kNotUtf8 = "not valid UTF-8";
constexpr const char* kNoMemory = "out of memory";

// Printable ASCII, as nearly every size is, in one pass: it is echoed as it is (no control
// character, no '"' in front) and its UTF-16 form is its bytes widened, which this does into
// `units`. False, with `units` of no use, for any other size.
bool WidenPlainAscii(std::string_view size, std::vector<char16_t>& units) {
    if (size.size() > units.size() || size.starts_with('"'))
        return false;
    char16_t* d = units.data();
    for (const char c : size) {
        if (c < 0x20 || c > 0x7E)
            return false;
        *d++ = static_cast<char16_t>(c);
    }
    return true;
}

} // namespace

void SizeWriter::WriteSize(std::string_view size, std::size_t line) {
    if (WidenPlainAscii(size, units_)) {
        out_.Append(size);
        const std::u16string_view text(units_.data(), size.size());
        WriteResults(&text, size, line, kNotUtf8);
        return;
    }
    if (EchoesQuoted(size))
        out_.Append(Quoted(size, size.size()));
    else
        out_.Append(size);
    std::u16string_view text;
    bool utf8 = false;
    const char* noText = kNotUtf8;
    try {
        utf8 = Utf8ToUtf16(size, units_, text);
    } catch (const std::bad_alloc&) {
        noText = kNoMemory;
    }
    WriteResults(utf8 ? &text : nullptr, size, line, noText);
}

void SizeWriter::WriteResults(const std::u16string_view* text, std::string_view shown,
                              std::size_t line, const char* noText) {
    const auto fail = [&](const char* why) { ReportFailure(Quoted(shown), line, why); };
    if (text != nullptr) {
        try {
            // A long number is copied once more to be read.
            SizeTextsInto(*text, separator_, results_);
        } catch (const std::bad_alloc&) {
            text = nullptr;
            noText = kNoMemory;
        }
    }
    out_.Append('\t');
    if (text == nullptr) {
        out_.Append('\t');
        out_.Append('\n');
        fail(noText);
        return;
    }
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

// Echoed as it arrives, because LongLine keeps only the decoded text and the head.
void SizeWriter::TakeLongLineBytes(std::string_view bytes) {
    out_.Append(bytes);
    longLine_.AddBytes(bytes);
}

void SizeWriter::EndLongLine() {
    const LongLineText outcome = longLine_.Finish();
    const std::u16string_view text = longLine_.Text();
    WriteResults(outcome == LongLineText::Ok ? &text : nullptr, longLine_.Head(), longLineNumber_,
                 outcome == LongLineText::NoMemory ? kNoMemory : kNotUtf8);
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
