#pragma once

// drevalo-calc's output: a file descriptor written through one large buffer, with as few
// system calls as possible. The appends are inline: they run several times for every size.
// The buffer is not zeroed: a page never written is never touched, and a one-size run writes
// one page of it.

#include "core/utf8.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace drevalo::cli {

class Output {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    explicit Output(int fd)
        : fd_(fd), buffer_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}
    ~Output() { Flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Append(std::string_view s) {
        if (s.size() > size_) {
            AppendLong(s);
            return;
        }
        std::memcpy(Reserve(s.size()), s.data(), s.size());
        used_ += s.size();
    }
    void Append(char c) {
        *Reserve(1) = c;
        ++used_;
    }
    // A result text: ASCII except perhaps the separator.
    void AppendText(std::u16string_view text) {
        char* p = Utf16ToUtf8(text, Reserve(MaxUtf8Size(text.size())));
        used_ = static_cast<std::size_t>(p - buffer_.get());
    }
    // Writes out what the buffer holds; false once a write has failed.
    bool Flush();
    bool Ok() const { return ok_; }
    // The errno of the write that failed.
    int Error() const { return error_; }

private:
    // A text longer than the buffer (a huge input line echoed) goes out in buffer-sized
    // pieces, so the buffer never grows to its size.
    void AppendLong(std::string_view s);
    // An empty buffer of n bytes in place of the current one.
    void Grow(std::size_t n);
    // Room for n more bytes at the end of the buffer.
    char* Reserve(std::size_t n) {
        if (size_ - used_ < n) {
            Flush();
            if (size_ < n)
                Grow(n);
        }
        return buffer_.get() + used_;
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = kBufferSize;
    std::size_t used_ = 0;
    bool ok_ = true;
    int error_ = 0;
};

} // namespace drevalo::cli
