#pragma once

// A line of drevalo-calc's input too long for the read block, decoded from UTF-8 as its pieces
// arrive: its memory is its UTF-16 text and little more, not its bytes kept besides.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace drevalo::cli {

// A UTF-16 text that grows by whole pages of the heap without being copied or filled in
// advance (realloc moves large blocks by remapping), which a std::u16string does not do.
class WideText {
public:
    WideText() = default;
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    ~WideText();

    // False when there is no memory for it; the text is then as it was.
    bool Append(std::u16string_view units);
    std::u16string_view View() const { return {data_, size_}; }
    void Release();

private:
    char16_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// What a long line turned out to be once its last piece came.
enum class LongLineText { Ok, NotUtf8, NoMemory };

class LongLine {
public:
    // `units` is scratch room for decoding, shared with the short lines.
    explicit LongLine(std::vector<char16_t>& units) : units_(units) {}

    void Begin();
    void AddBytes(std::string_view bytes);
    // After the last piece: whether Text() holds the line.
    LongLineText Finish();
    std::u16string_view Text() const { return text_.View(); }
    // The first kQuotedBytes of the line, for a message.
    std::string_view Head() const { return head_; }
    void Release() { text_.Release(); }

private:
    void Decode(std::string_view bytes);

    std::vector<char16_t>& units_;
    bool utf8_ = true;      // every piece so far was UTF-8
    bool noMemory_ = false; // the text found no memory: decoding stopped there
    std::string tail_;      // the start of a UTF-8 sequence the next piece finishes
    std::string head_;
    WideText text_;
};

} // namespace drevalo::cli
