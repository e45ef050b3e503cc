// A line longer than drevalo-calc's read block, decoded as it arrives (long_line.h).
#include "cli/long_line.h"

#include "cli/line_reader.h"
#include "cli/quoted.h"
#include "core/utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace drevalo::cli {

namespace {

// How many bytes at the end of `bytes` begin a UTF-8 sequence that the next piece finishes.
std::size_t UnfinishedTail(std::string_view bytes) {
    for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
        const auto b = static_cast<unsigned char>(bytes[bytes.size() - k]);
        if ((b & 0xC0) == 0x80)
            continue; // a continuation byte: look further back
        const std::size_t length = Utf8SequenceLength(b);
        return length > k ? k : 0;
    }
    return 0;
}

} // namespace

WideText::~WideText() {
    std::free(data_);
}

bool WideText::Append(std::u16string_view units) {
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

void WideText::Release() {
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

void LongLine::Begin() {
    utf8_ = true;
    noMemory_ = false;
    tail_.clear();
    head_.clear();
}

void LongLine::AddBytes(std::string_view bytes) {
    head_.append(bytes.substr(0, kQuotedBytes - head_.size()));
    if (!utf8_ || noMemory_)
        return;
    if (!tail_.empty()) {
        // Finish the sequence the last piece began.
        const std::size_t wanted = Utf8SequenceLength(static_cast<unsigned char>(tail_[0]));
        const std::size_t take = std::min(wanted - tail_.size(), bytes.size());
        tail_.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (tail_.size() < wanted)
            return;
        Decode(tail_);
        tail_.clear();
    }
    const std::size_t unfinished = UnfinishedTail(bytes);
    tail_.assign(bytes.substr(bytes.size() - unfinished));
    bytes.remove_suffix(unfinished);
    // In block-sized parts, so the scratch units grow no larger than a short line's.
    while (utf8_ && !noMemory_ && !bytes.empty()) {
        std::string_view part = bytes.substr(0, kBlockSize);
        const std::size_t split = part.size() < bytes.size() ? UnfinishedTail(part) : 0;
        part.remove_suffix(split);
        Decode(part);
        bytes.remove_prefix(part.size());
    }
}

void LongLine::Decode(std::string_view bytes) {
    std::u16string_view units;
    if (!Utf8ToUtf16(bytes, units_, units)) {
        utf8_ = false;
        text_.Release();
    } else if (!text_.Append(units)) {
        noMemory_ = true; // not the input's fault: say so, not that it is no UTF-8
        text_.Release();
    }
}

LongLineText LongLine::Finish() {
    if (noMemory_)
        return LongLineText::NoMemory;
    if (!tail_.empty())
        utf8_ = false; // the line ended inside a sequence
    return utf8_ ? LongLineText::Ok : LongLineText::NotUtf8;
}

} // namespace drevalo::cli
