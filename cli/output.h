#pragma once

// drevalo-calc's output: a file descriptor written through one large buffer, with as few
// system calls as possible. The appends are inline: they run several times for every size.

#include "core/utf8.h"

#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace drevalo::cli {

class Output {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    explicit Output(int fd) : fd_(fd), buffer_(kBufferSize) {}
    ~Output() { Flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    void Append(std::string_view s) {
        if (s.size() > buffer_.size()) {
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
        used_ = static_cast<std::size_t>(p - buffer_.data());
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

} // namespace drevalo::cli
